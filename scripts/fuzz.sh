#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour checks) into
# build-fuzz, then either
#   scripts/fuzz.sh replay                 runs each target once over its seeds (CI does this)
#   scripts/fuzz.sh campaign SECONDS CORES fuzzes each target for SECONDS, one per core of the
#                                          list CORES (e.g. 0-5 or 0,2,4), from its seeds
# A campaign keeps what it learns in build-fuzz/campaign/<target>/ (corpus, log, and any input
# that found a fault as crash-*, leak-*, timeout-* or oom-*) and ends with each target's figures.
# A fault's input belongs in fuzz/regress/<target without fuzz_>/ once it is fixed.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
BUILD_DIR="${FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
TARGETS=(fuzz_bmp fuzz_picture_data fuzz_form_binary fuzz_form_text fuzz_form_load fuzz_icon)

usage() {
  sed -n '2,6s/^# //p' "$0" >&2
  exit 2
}

mode="${1:-}"
case "$mode" in
  replay) [ $# -eq 1 ] || usage ;;
  campaign) [ $# -eq 3 ] && [[ "$2" =~ ^[0-9]+$ ]] || usage ;;
  *) usage ;;
esac

ensure_packages "${BUILD_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"
CMAKE_ARGS="${CMAKE_ARGS:-} -DCMAKE_CXX_COMPILER=clang++ -DVANTREL_BUILD_FUZZ=ON \
  -DVANTREL_BUILD_TESTS=OFF -DVANTREL_BUILD_BENCH=OFF" build_project fuzz

if [ "$mode" = replay ]; then
  exec ctest --test-dir "$BUILD_DIR/fuzz" --output-on-failure --parallel "$(nproc)"
fi

seconds="$2"
mapfile -t cores < <(tr ',' '\n' <<<"$3" | while IFS=- read -r a b; do seq "$a" "${b:-$a}"; done)
[ "${#cores[@]}" -ge "${#TARGETS[@]}" ] || { echo "need ${#TARGETS[@]} cores, got '$3'" >&2; exit 2; }
# The runs read the same suppressions and options as the replay tests (fuzz/CMakeLists.txt).
export LSAN_OPTIONS="suppressions=$ROOT/tests/support/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1
pids=()
for i in "${!TARGETS[@]}"; do
  t="${TARGETS[$i]}"
  dir="$BUILD_DIR/campaign/$t"
  mkdir -p "$dir/corpus"
  unwind=1
  [ "$t" = fuzz_form_load ] && unwind=0
  # Fork mode goes on after a finding, so that one fault does not end the target's campaign.
  (cd "$dir" && ASAN_OPTIONS="fast_unwind_on_malloc=$unwind" exec taskset -c "${cores[$i]}" \
     "$BUILD_DIR/fuzz/$t" -fork=1 -ignore_crashes=1 -ignore_ooms=1 -ignore_timeouts=1 \
     -max_total_time="$seconds" -artifact_prefix="$dir/" corpus "$BUILD_DIR/fuzz/seeds/$t" \
     >log 2>&1) &
  pids+=($!)
done
status=0
for i in "${!TARGETS[@]}"; do wait "${pids[$i]}" || status=1; done

# The last progress line of each: "#runs: cov: N ft: N corp: N exec/s N oom/timeout/crash: ...".
printf '%-18s %12s %8s %8s %8s %7s  %s\n' target executions exec/s cov ft corpus findings
for t in "${TARGETS[@]}"; do
  dir="$BUILD_DIR/campaign/$t"
  last=$(grep -E '^#[0-9]+: cov:' "$dir/log" | tail -1 || true)
  field() { sed -n "s|.*$1 \\([0-9/]*\\).*|\\1|p" <<<"$last"; }
  runs=$(sed -n 's/^#\([0-9]*\):.*/\1/p' <<<"$last")
  findings=$(find "$dir" -maxdepth 1 \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
    -o -name 'oom-*' \) | wc -l)
  printf '%-18s %12s %8s %8s %8s %7s  %s (oom/timeout/crash %s)\n' "$t" "${runs:-?}" \
    "$(field exec/s)" "$(field cov:)" "$(field ft:)" "$(field corp:)" "$findings" \
    "$(field oom/timeout/crash:)"
done
exit "$status"
