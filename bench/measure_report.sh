#!/usr/bin/env bash
# Whole-process measurements of the built korvenal-report on large tables:
#
# 1. 20 000 rows x 20 fields (5.4 MB) and 100 000 rows x 20 fields (27 MB):
#    a peak of -dS per field over temperatures 0.01 K apart, every file
#    written;
# 2. 1 GB of random bytes, which is no table: refused at line 1.
#
# Each is run RUNS times (default 3) under /usr/bin/time -v; the script prints
# the median wall time (measured around the process, to the microsecond), the
# median processor time (user and system; less moved by other work on the
# machine), the largest peak resident memory and the largest exit status.
#
#   bench/measure_report.sh [BUILD_DIR]        (default: build/default)
#
# Environment: RUNS (default 3), WORK_DIR (default a fresh directory under
# ${TMPDIR:-/tmp}, removed at the end).
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
source "$source_dir/bench/measure_support.sh"
build_dir=${1:-$source_dir/build/default}
report=$build_dir/korvenal-report
runs=${RUNS:-3}

require_built "$report"
if [[ ! -x /usr/bin/time ]]; then
  echo "measure_report.sh: /usr/bin/time is missing (Debian package time)" >&2
  exit 2
fi

work=$(work_directory korvenal-report-measure)
cleanup() {
  if [[ -n ${WORK_DIR:-} ]]; then
    rm -f "$work"/rows20k* "$work"/rows100k* "$work"/random1g* "$work/time.txt"
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT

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
# seconds, the median processor seconds, the largest peak memory and the
# largest exit status of the runs (a refused table ends with 1 every time).
measure() {
  local name=$1 times=() cpus=() memory=0 status=0 seconds kib cpu run_status
  for ((i = 0; i < runs; ++i)); do
    rm -f "$work"/*.svg "$work"/*.csv
    read -r seconds kib cpu < <(timed "$report" "$name" 2>/dev/null || true)
    run_status=$(sed -n 's/^\tExit status: //p' "$work/time.txt")
    times+=("$seconds")
    cpus+=("$cpu")
    ((kib > memory)) && memory=$kib
    ((run_status > status)) && status=$run_status
  done
  printf '%-14s %7s s wall %7s s processor %8d KiB  status %d\n' "$name" \
    "$(printf '%s\n' "${times[@]}" | median)" "$(printf '%s\n' "${cpus[@]}" | median)" "$memory" "$status"
}

make_table 20000 20 >"$work/rows20k.dat"
make_table 100000 20 >"$work/rows100k.dat"
head -c 1073741824 /dev/urandom >"$work/random1g.dat"
echo "korvenal-report, medians of $runs runs and the largest peak resident memory:"
measure rows20k.dat
measure rows100k.dat
measure random1g.dat
