#!/usr/bin/env bash
# Whole-process measurements of the built korvenal-import on large exports
# (bench/make_big_export: 90 columns, about 100 kB per isotherm, 2000
# isotherms in 200 MB): for each size, one warm-up run (the file in the page
# cache, the run checked to end with status 0), then RUNS timed runs of
#   korvenal-import FILE --split --out OUT
# under /usr/bin/time -v (wall time around the process, processor time
# (user + system), peak resident memory), OUT removed before each run, beside
# `wc -l FILE`. Prints medians, the ratios by wall time and by processor time
# (which a busy machine disturbs less) and the machine's load average.
#
#   bench/measure_import.sh [BUILD_DIR]        (default: build/bench)
#
# Environment: SIZES (megabytes, default "2 20 200"), RUNS (default 5),
# WORK_DIR (default a fresh directory under ${TMPDIR:-/tmp}, removed at the end),
# SWEEPS=1 for M(T) sweep exports instead (bench/make_big_sweeps: 100 curves
# of 90 columns, 100 K to 400 K, the temperature step making the size; the
# "isotherms" column then counts curves).
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
source "$source_dir/bench/measure_support.sh"
build_dir=${1:-$source_dir/build/bench}
importer=$build_dir/korvenal-import
generator=$build_dir/bench/make_big_export
if [[ ${SWEEPS:-0} == 1 ]]; then generator=$build_dir/bench/make_big_sweeps; fi
sizes=${SIZES-2 20 200}
runs=${RUNS:-5}

require_built "$importer" "$generator"
if [[ ! -x /usr/bin/time ]]; then
  echo "measure_import.sh: /usr/bin/time is missing (Debian package time)" >&2
  exit 2
fi

work=$(work_directory korvenal-import-measure)
cleanup() {
  if [[ -n ${WORK_DIR:-} ]]; then
    rm -rf "$work"/export_*.dat "$work/out" "$work"/{time,k,w}.txt
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

echo "korvenal-import: $importer"
echo "work directory: $work; load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%6s %10s %8s %9s %9s %9s %9s %7s %9s %9s %7s\n' "MB" "bytes" "lines" "isotherms" "import s" \
  "peak KiB" "wc -l s" "ratio" "import cpu" "wc cpu" "ratio"
for size in $sizes; do
  file=export_${size}MB.dat
  read -r _ _ _ isotherms _ < <("$generator" "$work/$file" "$size" | tr -d ',')  # curves, with SWEEPS=1
  bytes=$(stat -c %s "$work/$file")
  lines=$(wc -l <"$work/$file")
  rm -rf "$work/out"
  (cd "$work" && "$importer" "$file" --split --out out >/dev/null) || { echo "measure_import.sh: the import failed" >&2; exit 1; }
  : >"$work/k.txt"
  : >"$work/w.txt"
  for ((run = 0; run < runs; run++)); do
    rm -rf "$work/out"
    timed "$importer" "$file" --split --out out >>"$work/k.txt"
    timed wc -l "$file" >>"$work/w.txt"
  done
  k=$(cut -d' ' -f1 "$work/k.txt" | median)
  kib=$(cut -d' ' -f2 "$work/k.txt" | median)
  kc=$(cut -d' ' -f3 "$work/k.txt" | median)
  w=$(cut -d' ' -f1 "$work/w.txt" | median)
  wc=$(cut -d' ' -f3 "$work/w.txt" | median)
  awk -v mb="$size" -v b="$bytes" -v l="$lines" -v n="$isotherms" -v k="$k" -v kib="$kib" -v w="$w" \
    -v kc="$kc" -v wc="$wc" 'BEGIN {
    cpu = (wc > 0) ? sprintf("%.2f", kc / wc) : "-"
    printf "%6s %10d %8d %9d %9.4f %9d %9.4f %7.2f %9.2f %9.2f %7s\n", mb, b, l, n, k, kib, w, k / w, kc, wc, cpu }'
  rm -f "$work/$file"
  rm -rf "$work/out"
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
