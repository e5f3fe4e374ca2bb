#!/usr/bin/env bash
# Whole-process measurements of the built korvenal:
#
# 1. A typical campaign: 100 isotherm files of 100 rows each (about 1.7 MB,
#    eight table fields), standard input from /dev/null, standard output to a
#    regular file, beside `cat` of the same files into a file. Both programs
#    are started directly by bench/run_timer (no shell, an explicit argument
#    list); CAMPAIGN_RUNS timed runs each after one warm-up, medians in
#    milliseconds and their ratio.
# 2. A large data file: a control file whose single entry names a generated
#    data file with no row at the entry's temperature (so every row is read),
#    timed with /usr/bin/time -v (wall time, peak resident memory), beside
#    `wc -l` on the same file.
#
#   bench/measure.sh [BUILD_DIR]        (default: build/bench)
#
# Environment: CAMPAIGN_RUNS (default 21; 0 leaves the campaign out), SIZES
# (megabytes, default "2 20 200 2000"; empty leaves the large files out), RUNS
# (timed runs per size, default 5; the figures are medians), WORK_DIR (where
# the files go, default a fresh directory under ${TMPDIR:-/tmp}). The
# generated files are removed at the end, also after an interruption.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
source "$source_dir/bench/measure_support.sh"
build_dir=${1:-$source_dir/build/bench}
korvenal=$build_dir/korvenal
generator=$build_dir/bench/make_big_data
campaign_generator=$build_dir/bench/make_campaign
timer=$build_dir/bench/run_timer
sizes=${SIZES-2 20 200 2000}
runs=${RUNS:-5}
campaign_runs=${CAMPAIGN_RUNS:-21}

require_built "$korvenal" "$generator" "$campaign_generator" "$timer"

if [[ ! -x /usr/bin/time ]]; then
  echo "measure.sh: /usr/bin/time is missing; installing the time package" >&2
  sudo=$([[ $(id -u) -eq 0 ]] || echo sudo)
  $sudo apt-get install -y time >/dev/null || { $sudo apt-get update >/dev/null && $sudo apt-get install -y time >/dev/null; }
fi

work=$(work_directory korvenal-measure)
# Removes what the script made: the whole directory when it made it.
cleanup() {
  if [[ -n ${WORK_DIR:-} ]]; then
    rm -f "$work"/campaign_*.csv "$work"/{time,k,w}.txt "$work"/KORVENAL.{inp,dat}
    rm -rf "$work/campaign" "$work"/campaign_{korvenal,cat}.out
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The control file: mass 0 (taken from the data file), six fields, the rising
# branch, one entry at 400 K, where the campaign has no row.
write_control() {
  printf '0\r\n6 1\r\n0.5 1 2 3 4 5\r\n400\r\n%s\r\n' "$1" >"$work/KORVENAL.inp"
}

# Medians of $runs timed runs of korvenal and of wc -l on the data file named
# $1: "korvenal-seconds korvenal-KiB wc-seconds".
measure_file() {
  write_control "$1"
  # One run to bring the file into the page cache and check that the run
  # ends normally; its figures are not kept.
  (cd "$work" && "$korvenal" </dev/null >/dev/null) || { echo "measure.sh: korvenal failed" >&2; exit 1; }
  : >"$work/k.txt"
  : >"$work/w.txt"
  for ((run = 0; run < runs; run++)); do
    timed "$korvenal" >>"$work/k.txt"
    timed wc -l "$1" >>"$work/w.txt"
  done
  echo "$(cut -d' ' -f1 "$work/k.txt" | median) $(cut -d' ' -f2 "$work/k.txt" | median)" \
    "$(cut -d' ' -f1 "$work/w.txt" | median)"
}

echo "korvenal: $korvenal"
echo "work directory: $work"

# The campaign: korvenal and cat, each started directly by run_timer, which
# prints "median-ms min-ms max-ms failed-runs".
if ((campaign_runs > 0)); then
  mkdir -p "$work/campaign"
  mapfile -t campaign_files < <("$campaign_generator" "$work/campaign")
  campaign_bytes=$(cat "$work/campaign"/* | wc -c)
  read -r k_ms _ _ k_failed < <("$timer" "$campaign_runs" "$work/campaign" "$work/campaign_korvenal.out" \
    "$korvenal" || true)
  cat_path=$(command -v cat)
  read -r c_ms _ _ _ < <("$timer" "$campaign_runs" "$work/campaign" "$work/campaign_cat.out" \
    "$cat_path" "${campaign_files[@]}")
  if [[ $k_failed != 0 ]]; then
    echo "measure.sh: korvenal failed on the campaign" >&2
    exit 1
  fi
  printf 'campaign: %d files, %d bytes, %d console lines; %d runs each, medians\n' "${#campaign_files[@]}" \
    "$campaign_bytes" "$(grep -c $'\r$' "$work/campaign_korvenal.out" || true)" "$campaign_runs"
  awk -v k="$k_ms" -v c="$c_ms" 'BEGIN { printf "  korvenal %.1f ms   cat %.1f ms   ratio %.2f\n", k, c, k / c }'
  rm -rf "$work/campaign" "$work"/campaign_{korvenal,cat}.out
fi
[[ -n $sizes ]] || exit 0

echo "large files: $runs timed runs per size, medians"
# The cost of starting the process and reading the control file and the
# header: the same run on a data file that holds the header alone.
"$generator" "$work/campaign_header.csv" 0.000001 >/dev/null
read -r base_seconds base_kib base_wc < <(measure_file campaign_header.csv)
rm -f "$work/campaign_header.csv"
printf 'start-up (header-only data file): korvenal %.4f s, %d KiB peak; wc -l %.4f s\n' \
  "$base_seconds" "$base_kib" "$base_wc"
printf '%7s %11s %9s %11s %11s %9s %9s %9s %9s %9s\n' "MB" "bytes" "lines" "korvenal s" \
  "above s-u" "MB/s" "ns/byte" "peak KiB" "wc -l s" "wc MB/s"
for size in $sizes; do
  file=campaign_${size}MB.csv
  "$generator" "$work/$file" "$size" >/dev/null
  bytes=$(stat -c %s "$work/$file")
  lines=$(wc -l <"$work/$file")
  read -r k_seconds k_kib w_seconds < <(measure_file "$file")
  awk -v mb="$size" -v b="$bytes" -v l="$lines" -v ks="$k_seconds" -v kk="$k_kib" -v ws="$w_seconds" \
    -v base="$base_seconds" 'BEGIN {
      above = ks - base
      rate = above > 0 ? b / 1e6 / above : 0
      printf "%7s %11d %9d %11.4f %11.4f %9.1f %9.3f %9d %9.4f %9.1f\n",
             mb, b, l, ks, above, rate, above * 1e9 / b, kk, ws, b / 1e6 / ws }'
  rm -f "$work/$file"
done
