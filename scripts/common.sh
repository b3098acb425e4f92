# Shared by the Quick start commands: install what is missing, configure and build.
# Sourced, not run. Honours BUILD_DIR (default: build), BUILD_TYPE (default: RelWithDebInfo) and
# CMAKE_ARGS (more options for the configure step, e.g. -DVANTREL_WERROR=ON).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}"

# Debian packages the build, the tests and the benchmarks need.
PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libfreetype-dev libfontconfig-dev libpng-dev libsdl2-dev libx11-dev libcairo2-dev
  libwayland-dev fonts-liberation xfonts-base xvfb xauth openbox weston xdotool
)

missing_packages() {
  local p
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
  done
}

ensure_packages() {
  local missing
  missing=$(missing_packages)
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: $missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    # shellcheck disable=SC2086
    apt-get install -y $missing
  else
    echo "These Debian packages are missing. Install them, then run this command again:"
    echo "  sudo apt-get install -y $(echo $missing)"
    exit 1
  fi
}

build_project() {
  # shellcheck disable=SC2086
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" ${CMAKE_ARGS:-} >/dev/null
  cmake --build "$BUILD_DIR" --parallel "$(nproc)"
}
