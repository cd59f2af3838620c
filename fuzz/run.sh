#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang (ASan + UBSan) and runs each from
# its seed corpus for a while. Exits non-zero on a finding, after printing the
# input that reproduces it.
#   fuzz/run.sh [SECONDS] [HARNESS...]       SECONDS per harness, default 30
# Environment: FUZZ_BUILD_DIR (default build-fuzz), FUZZ_RUNS (stop each
# harness after that many executions instead; SECONDS then only caps the time).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

seconds=${1:-30}
shift || true
build_dir=${FUZZ_BUILD_DIR:-build-fuzz}
harnesses=("$@")
if ((${#harnesses[@]} == 0)); then
  harnesses=(fuzz_question_file fuzz_windows1250 fuzz_start_time fuzz_results_file fuzz_admin_setting
             fuzz_text_encoding fuzz_class_results)
fi

launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DKVIZOMAT_BUILD_FUZZERS=ON -DKVIZOMAT_BUILD_TESTS=OFF -DKVIZOMAT_BUILD_BENCHMARKS=OFF "${launcher[@]}" >/dev/null
cmake --build "$build_dir" --target fuzzers

# Seeds: the harness's own (from the tests' fixtures) and the sample data.
seed_dirs() {
  echo "fuzz/seeds/$1"
  case "$1" in
    fuzz_question_file | fuzz_windows1250 | fuzz_text_encoding) echo data ;;
    fuzz_admin_setting) echo "$build_dir/fuzz/seeds-admin" ;;
  esac
}
mkdir -p "$build_dir/fuzz/seeds-admin"
cp data/kvizomat_admin.conf "$build_dir/fuzz/seeds-admin/"

failed=()
for harness in "${harnesses[@]}"; do
  corpus="$build_dir/fuzz/corpus/$harness"
  findings="$build_dir/fuzz/findings/$harness"
  mkdir -p "$corpus" "$findings"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$findings/")
  if [ -n "${FUZZ_RUNS:-}" ]; then options+=(-runs="$FUZZ_RUNS"); fi
  # Short inputs keep the executions fast; the chunked reader sees chunk
  # borders everywhere in 256 bytes already.
  case "$harness" in
    fuzz_question_file) options+=(-max_len=256) ;;
    *) options+=(-max_len=1024) ;;
  esac
  dict="fuzz/${harness#fuzz_}.dict"
  if [ -f "$dict" ]; then options+=(-dict="$dict"); fi
  log="$findings/log.$$.txt"  # one per run: runs may go on side by side
  mapfile -t seeds < <(seed_dirs "$harness")
  echo "== $harness: ${seconds}s from ${seeds[*]}"
  if ! "$build_dir/fuzz/$harness" "${options[@]}" "$corpus" "${seeds[@]}" 2>"$log"; then
    failed+=("$harness")
  fi
  grep -a -E '^(#[0-9]+ +DONE|stat::number_of_executed_units|stat::peak_rss_mb)|cov: ' "$log" | tail -3 || true
  for artifact in "$findings"/crash-* "$findings"/leak-* "$findings"/timeout-* "$findings"/oom-* "$findings"/slow-unit-*; do
    [ -e "$artifact" ] || continue
    echo "!! $harness: finding $artifact"
    tail -n 40 "$log"
    echo "-- the input, in hex:"
    od -A d -t x1 -v "$artifact" | head -n 40
    echo "-- reproduce: $build_dir/fuzz/$harness $artifact"
    [[ " ${failed[*]} " == *" $harness "* ]] || failed+=("$harness")
  done
done

if ((${#failed[@]})); then
  echo "fuzzing found problems in: ${failed[*]}"
  exit 1
fi
echo "fuzzing: ${#harnesses[@]} harnesses ran without a finding"
