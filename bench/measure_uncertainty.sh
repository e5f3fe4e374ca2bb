#!/usr/bin/env bash
# Whole-process measurement of korvenal-report's uncertainties: a campaign of
# 100 isotherms x 100 points (make_campaign), asked for 20 table fields (0.25
# to 5 T every 0.25 T), run through korvenal; then korvenal-report beside the
# table and its isotherms with 400 copies of the run (the default), and once
# more with the table alone for comparison.
#
#   bench/measure_uncertainty.sh [BUILD_DIR]        (default: build/default)
#
# Needs korvenal, korvenal-report and bench/make_campaign in BUILD_DIR (the
# bench preset builds them). Environment: RUNS (default 3), COPIES (default
# 400), WORK_DIR (default a fresh directory under ${TMPDIR:-/tmp}, removed at
# the end).
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
source "$source_dir/bench/measure_support.sh"
build_dir=${1:-$source_dir/build/default}
korvenal=$build_dir/korvenal
report=$build_dir/korvenal-report
campaign_generator=$build_dir/bench/make_campaign
runs=${RUNS:-3}
copies=${COPIES:-400}

require_built "$korvenal" "$report" "$campaign_generator"
if [[ ! -x /usr/bin/time ]]; then
  echo "measure_uncertainty.sh: /usr/bin/time is missing (Debian package time)" >&2
  exit 2
fi

work=$(work_directory korvenal-uncertainty-measure)
cleanup() {
  if [[ -z ${WORK_DIR:-} ]]; then rm -rf "$work"; fi
}
trap cleanup EXIT

"$campaign_generator" "$work" 100 100 >/dev/null
fields=$(awk 'BEGIN { for (k = 1; k <= 20; ++k) printf "%s%g", (k > 1 ? " " : ""), 0.25 * k }')
awk -v fields="$fields" 'NR == 2 { printf "20 1\r\n"; next } NR == 3 { printf "%s\r\n", fields; next } { print }' \
  "$work/KORVENAL.inp" >"$work/control.tmp"
mv "$work/control.tmp" "$work/KORVENAL.inp"
(cd "$work" && "$korvenal" </dev/null >/dev/null) || { echo "measure_uncertainty.sh: korvenal failed" >&2; exit 1; }

# Runs the report RUNS times with the arguments given; prints the medians.
measure() {
  local label=$1 times=() cpus=() memory=0 seconds kib cpu
  shift
  for ((i = 0; i < runs; ++i)); do
    read -r seconds kib cpu < <(timed "$report" "$@")
    times+=("$seconds")
    cpus+=("$cpu")
    ((kib > memory)) && memory=$kib
  done
  printf '%-30s %7s s wall %7s s processor %8d KiB\n' "$label" \
    "$(printf '%s\n' "${times[@]}" | median)" "$(printf '%s\n' "${cpus[@]}" | median)" "$memory"
}

echo "korvenal-report on 100 isotherms x 100 points x 20 fields, medians of $runs runs:"
measure "with $copies copies" --copies "$copies"
mv "$work/KORVENAL.inp" "$work/control.kept"
measure "the table alone"
mv "$work/control.kept" "$work/KORVENAL.inp"
