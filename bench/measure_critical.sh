#!/usr/bin/env bash
# Whole-process measurement of the built korvenal-critical on a 100-isotherm
# run (the most a control file holds): isotherms of the 3D Heisenberg
# Arrott-Noakes magnet every 0.3 K from 285.15 K, T_C 300 K, 0.05 % moment
# noise (tools/make_critical), so that all 100 lie in the 5 % window and every
# fit and the 200 bootstrap resamples work on all of them; then the same run
# with the table beside it (korvenal run first), which adds the order check.
#
# Each is run RUNS times (default 3) under /usr/bin/time -v; the script prints
# the median wall time, the median processor time (user and system), the
# largest peak resident memory and the largest exit status.
#
#   bench/measure_critical.sh [BUILD_DIR]        (default: build/default)
#
# Environment: RUNS (default 3), WORK_DIR (default a fresh directory under
# ${TMPDIR:-/tmp}, removed at the end).
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
source "$source_dir/bench/measure_support.sh"
build_dir=${1:-$source_dir/build/default}
critical=$build_dir/korvenal-critical
korvenal=$build_dir/korvenal
generator=$build_dir/tools/make_critical
runs=${RUNS:-3}

require_built "$critical" "$korvenal" "$generator"
if [[ ! -x /usr/bin/time ]]; then
  echo "measure_critical.sh: /usr/bin/time is missing (Debian package time)" >&2
  exit 2
fi

work=$(work_directory korvenal-critical-measure)
cleanup() {
  if [[ -n ${WORK_DIR:-} ]]; then
    rm -f "$work"/KORVENAL* "$work"/isotherm_*.csv "$work/time.txt"
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT

# Runs korvenal-critical in the work directory RUNS times; prints the
# medians, the largest peak memory and the largest exit status under `$1`.
measure() {
  local label=$1 times=() cpus=() memory=0 status=0 seconds kib cpu run_status
  for ((i = 0; i < runs; ++i)); do
    rm -f "$work"/KORVENAL-*
    read -r seconds kib cpu < <(timed "$critical" 2>/dev/null || true)
    run_status=$(sed -n 's/^\tExit status: //p' "$work/time.txt")
    times+=("$seconds")
    cpus+=("$cpu")
    ((kib > memory)) && memory=$kib
    ((run_status > status)) && status=$run_status
  done
  printf '%-22s %7s s wall %7s s processor %8d KiB  status %d\n' "$label" \
    "$(printf '%s\n' "${times[@]}" | median)" "$(printf '%s\n' "${cpus[@]}" | median)" "$memory" "$status"
}

"$generator" "$work" --beta 0.365 --gamma 1.386 --tc 300 --first 285.15 --step 0.3 --count 100 --noise 0.0005 \
  >/dev/null
echo "korvenal-critical on 100 isotherms, medians of $runs runs and the largest peak resident memory:"
measure "100 isotherms"
(cd "$work" && "$korvenal" </dev/null >/dev/null)
measure "100 isotherms + table"
