#!/usr/bin/env bash
# Start-up of Kvizomat against a bare Qt Widgets program, both ending right
# after their first painted frame on the offscreen platform.
#   bench/startup/run.sh [ROUNDS]     (default 30; BUILD_DIR defaults to build-bench)
# Reports the median wall time to exit, the median peak RSS, the instructions
# of one whole run (callgrind) and the ratios Kvizomat / bare against targets.
# Needs the Debian packages `time` (/usr/bin/time) and `valgrind`.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build_dir=${BUILD_DIR:-$root/build-bench}
rounds=${1:-30}
programs=(startup_bare startup_kvizomat)

for program in "${programs[@]}"; do
  if [ ! -x "$build_dir/bench/$program" ]; then
    echo "missing $build_dir/bench/$program: cmake --build $build_dir --target ${programs[*]}" >&2
    exit 2
  fi
done
for tool in /usr/bin/time valgrind; do
  if ! command -v "$tool" >/dev/null; then
    echo "missing $tool: apt-get install time valgrind" >&2
    exit 2
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

# One run: wall milliseconds and peak RSS in KiB appended to the program's files.
run_once() {
  local program=$1 start end
  start=$(date +%s%N)
  /usr/bin/time -f %M -o "$work/rss.last" "$build_dir/bench/$program" >/dev/null 2>"$work/stderr.last" || {
    echo "$program failed:" >&2
    cat "$work/stderr.last" >&2
    exit 1
  }
  end=$(date +%s%N)
  echo $(((end - start) / 1000)) >>"$work/$program.us"
  tail -n 1 "$work/rss.last" >>"$work/$program.kib"
}

median() {
  sort -n "$1" | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Warm the file cache and the font cache once, uncounted.
for program in "${programs[@]}"; do
  run_once "$program"
  rm -f "$work/$program.us" "$work/$program.kib"
done

# Interleaved, so that a slow spell of the machine hits both alike.
for ((round = 1; round <= rounds; round++)); do
  for program in "${programs[@]}"; do
    run_once "$program"
  done
done

declare -A ms kib instructions
for program in "${programs[@]}"; do
  ms[$program]=$(awk -v us="$(median "$work/$program.us")" 'BEGIN { printf "%.1f", us / 1000 }')
  kib[$program]=$(median "$work/$program.kib")
  out=${CALLGRIND_DIR:-$work}/callgrind.$program.out
  valgrind --tool=callgrind --callgrind-out-file="$out" "$build_dir/bench/$program" >/dev/null 2>"$work/callgrind.log"
  instructions[$program]=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/callgrind.log")
done

echo "start-up to the first painted frame, offscreen, $rounds interleaved rounds ($(date +%F))"
printf '%-18s %12s %16s %16s\n' program "median ms" "median RSS KiB" instructions
for program in "${programs[@]}"; do
  printf '%-18s %12s %16s %16s\n' "$program" "${ms[$program]}" "${kib[$program]}" "${instructions[$program]}"
done

missed=0
ratio() {
  local name=$1 kvizomat=$2 bare=$3 target=$4
  local value
  value=$(awk -v a="$kvizomat" -v b="$bare" 'BEGIN { printf "%.2f", a / b }')
  local verdict=met
  if awk -v v="$value" -v t="$target" 'BEGIN { exit !(v > t) }'; then
    verdict=MISSED
    missed=1
  fi
  printf 'kvizomat/bare %-13s %5sx   target <= %sx   %s\n' "$name" "$value" "$target" "$verdict"
}
ratio "time" "${ms[startup_kvizomat]}" "${ms[startup_bare]}" 1.25
ratio "peak RSS" "${kib[startup_kvizomat]}" "${kib[startup_bare]}" 1.15
ratio "instructions" "${instructions[startup_kvizomat]}" "${instructions[startup_bare]}" 1.5
if [ -n "${CALLGRIND_DIR:-}" ]; then
  echo "callgrind profiles kept in $CALLGRIND_DIR (callgrind_annotate --inclusive=yes FILE)"
fi
exit $missed
