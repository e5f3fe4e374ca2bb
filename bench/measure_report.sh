#!/usr/bin/env bash
# Whole-process measurements of the built korvenal-report on large tables:
#
# 1. 20 000 rows x 20 fields (5.4 MB) and 100 000 rows x 20 fields (27 MB):
#    a peak of -dS per field over temperatures 0.01 K apart, every file
#    written;
# 2. 1 GB of random bytes, which is no table: refused at line 1.
#
# Each is run RUNS times (default 3) with /usr/bin/time; the script prints the
# median wall time, the median processor time (user and system; less moved
# by other work on the machine) and the largest peak resident memory.
#
#   bench/measure_report.sh [BUILD_DIR]        (default: build/default)
#
# The files go to a fresh directory under ${TMPDIR:-/tmp}, removed at the end.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-$source_dir/build/default}
report=$build_dir/korvenal-report
runs=${RUNS:-3}
if [[ ! -x $report ]]; then
  echo "measure_report.sh: $report is missing; build it with: cmake --build $build_dir --target korvenal-report" >&2
  exit 2
fi
if [[ ! -x /usr/bin/time ]]; then
  echo "measure_report.sh: /usr/bin/time is missing (Debian package time)" >&2
  exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/korvenal-report-measure.XXXXXX")
trap 'rm -rf "$work"' EXIT

# A table of ROWS rows and FIELDS fields in korvenal's layout, CR LF.
make_table() {
  awk -v rows="$1" -v fields="$2" 'BEGIN {
    printf " T/B    "; for (k = 1; k <= fields; ++k) printf "%13.2f", 0.25 * k; printf "\r\n"
    for (r = 0; r < rows; ++r) {
      x = (r - rows / 2) / (rows / 6)
      printf "%8.3f", 100 + r * 0.01
      for (k = 1; k <= fields; ++k) printf "%13.3f", 5 * k * exp(-x * x) + 0.01
      printf "\r\n"
    }
  }'
}

# Runs the report on $1 in the work directory RUNS times; prints the median
# seconds, the largest peak memory and the exit status.
measure() {
  local name=$1 times=() cpus=() memory=0 status=0
  for ((i = 0; i < runs; ++i)); do
    rm -f "$work"/*.svg "$work"/*.csv
    status=0
    (cd "$work" && /usr/bin/time -f "%e %U %S %M" -o "$work/time.txt" "$report" "$name" >/dev/null 2>&1) || status=$?
    read -r seconds user system kib < <(tail -n 1 "$work/time.txt")
    times+=("$seconds")
    cpus+=("$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.2f", u + s }')")
    ((kib > memory)) && memory=$kib
  done
  local median cpu
  median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")
  cpu=$(printf '%s\n' "${cpus[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")
  printf '%-14s %7s s wall %7s s processor %8d KiB  status %d\n' "$name" "$median" "$cpu" "$memory" "$status"
}

make_table 20000 20 >"$work/rows20k.dat"
make_table 100000 20 >"$work/rows100k.dat"
head -c 1073741824 /dev/urandom >"$work/random1g.dat"
echo "korvenal-report, medians of $runs runs and the largest peak resident memory:"
measure rows20k.dat
measure rows100k.dat
measure random1g.dat
