# Shared by the Quick start commands, CI and the fuzzing script: install what is missing,
# configure and build. Sourced, not run. Honours BUILD_DIR (default: build), BUILD_TYPE
# (default: RelWithDebInfo) and CMAKE_ARGS (more options for the configure step, e.g.
# -DVANTREL_WERROR=ON) and JOBS (default: all cores).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}"

# Debian packages the build, the tests and the benchmarks need.
BUILD_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libfreetype-dev libfontconfig-dev libpng-dev libsdl2-dev libx11-dev libxcursor-dev libxcb1-dev libxcb-shm0-dev libcairo2-dev
  libwayland-dev libwayland-bin wayland-protocols libxkbcommon-dev libdecor-0-dev adwaita-icon-theme
  libxtst-dev libxfixes-dev libxdamage-dev fonts-liberation xfonts-base xvfb xauth
  openbox weston xdotool help2man desktop-file-utils x11-apps
)
# What the fuzz targets need besides: clang with libFuzzer and the sanitizer runtimes.
FUZZ_PACKAGES=(clang libclang-rt-dev)
# What the check of the Debian packages needs: a fresh system to install them on, and lintian.
DEB_CHECK_PACKAGES=(debootstrap lintian)
# What the API reference is made with (the docs target).
DOC_PACKAGES=(doxygen)
# Everything CI installs.
PACKAGES=("${BUILD_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}" "${DEB_CHECK_PACKAGES[@]}" "${DOC_PACKAGES[@]}")

missing_packages() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
  done
}

# Installs the packages named (default: all of PACKAGES) that are missing.
ensure_packages() {
  local missing
  if [ $# -eq 0 ]; then set -- "${PACKAGES[@]}"; fi
  missing=$(missing_packages "$@")
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: $(echo $missing)"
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

# Configures, then builds the targets named (default: everything).
build_project() {
  # shellcheck disable=SC2086
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" ${CMAKE_ARGS:-} >/dev/null
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  cmake --build "$BUILD_DIR" --parallel "${JOBS:-$(nproc)}" "${targets[@]}"
}
