# What the whole-process measuring scripts share; sourced by them (bash).

# Ends the script with status 2 when one of the programs named is not built.
require_built() {
  local tool
  for tool in "$@"; do
    if [[ ! -x $tool ]]; then
      echo "$(basename "$0"): $tool is missing; build with: cmake --workflow --preset bench" >&2
      exit 2
    fi
  done
}

# The directory the files go to: $WORK_DIR when it is set (made when it is
# missing), else a fresh one under ${TMPDIR:-/tmp} whose name begins with $1.
work_directory() {
  if [[ -n ${WORK_DIR:-} ]]; then
    mkdir -p "$WORK_DIR"
    echo "$WORK_DIR"
  else
    mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX"
  fi
}

# Runs "$@" under /usr/bin/time -v in $work, standard input from /dev/null
# and standard output discarded; prints "seconds kilobytes processor-seconds":
# the wall time measured around the process (to the microsecond), the peak
# resident set size, and the user and system time, as time -v reports them.
timed() {
  local start end kilobytes user system
  start=$(date +%s%N)
  (cd "$work" && /usr/bin/time -v -o "$work/time.txt" "$@" </dev/null >/dev/null)
  end=$(date +%s%N)
  kilobytes=$(sed -n 's/^\tMaximum resident set size (kbytes): //p' "$work/time.txt")
  user=$(sed -n 's/^\tUser time (seconds): //p' "$work/time.txt")
  system=$(sed -n 's/^\tSystem time (seconds): //p' "$work/time.txt")
  echo "$(( (end - start) / 1000 ))" "$kilobytes" "$user" "$system" |
    awk '{ printf "%.6f %d %.2f\n", $1 / 1e6, $2, $3 + $4 }'
}

# The median of the numbers on standard input.
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
