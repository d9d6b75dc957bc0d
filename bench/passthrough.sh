#!/usr/bin/env bash
# Throughput of the job filter's PostScript pass-through against cat on the
# same file and machine, on a document of short lines (about 70 bytes, the
# common case of generated PostScript) with every hook active (a watermark
# drawn on each page, secure print). Not a test: it prints both rates, the
# filter's peak memory, and checks that the output into a pipe and into a
# file are the same bytes and, with Ghostscript, that it prints.
#   bench/passthrough.sh [size-in-MB] [filter]
set -euo pipefail
cd "$(dirname "$0")/.."
usage="usage: bench/passthrough.sh [MB] [FILTER]
Times FILTER (an edition's job filter, default build/bin/teld-job-filter)
on MB megabytes (default 512) of generated PostScript against cat, and
checks that its output prints."
source scripts/lib/usage.sh
usage_words 2 "$@"
size_mb=${1:-512}
usage_count MB "$size_mb"
filter=${2:-build/bin/teld-job-filter}
source scripts/lib/cleanup.sh
source bench/lib.sh
filter_edition "$filter"
work_folder

make_job "$size_mb"
bytes=$(stat -c %s "$work/job.ps")

rate() {  # seconds -> MB/s
  /usr/bin/python3 -c "import sys; print(f'{$bytes / 1e6 / float(sys.argv[1]):8.0f} MB/s  ({float(sys.argv[1]):.3f} s)')" "$1"
}
best() {  # best of three wall-clock runs of "$@"
  local best=""
  for _ in 1 2 3; do
    local t0 t1
    t0=$(date +%s.%N)
    "$@"
    t1=$(date +%s.%N)
    local d
    d=$(/usr/bin/python3 -c "print($t1 - $t0)")
    if [ -z "$best" ] || /usr/bin/python3 -c "import sys; sys.exit(0 if $d < $best else 1)"; then best=$d; fi
  done
  echo "$best"
}

# Under CUPS a filter writes into a pipe that the next program reads; that
# is the comparison that matters. Into a file, cat copies inside the kernel
# (copy_file_range), which no filter that looks at its data can do; that
# rate is shown for information.
filter_to() { run_filter "$filter" "$ppd"; }
pipe_cat() { cat "$work/job.ps" | cat > /dev/null; }
pipe_filter() { filter_to | cat > /dev/null; }
pipe_filter_kept() { filter_to | cat > "$work/out.pipe"; }
file_cat() { cat "$work/job.ps" > "$work/out.cat"; }
file_filter() { filter_to > "$work/out.prn"; }

echo "input: $((bytes / 1000000)) MB of PostScript, $(wc -l < "$work/job.ps") lines"
tc=$(best pipe_cat)
tf=$(best pipe_filter)
echo "into a pipe:  cat          $(rate "$tc")"
printf 'into a pipe:  %-13s%s\n' "$edition filter" "$(rate "$tf")"
/usr/bin/python3 -c "print(f'into a pipe:  filter / cat {$tc / $tf:8.2f}')"
# CUPS's own pass over the same job, for scale: the filter should take a
# fraction of its time.
pstops=$(cups-config --serverbin)/filter/pstops
if [ -x "$pstops" ]; then
  pipe_pstops() { PPD=$ppd "$pstops" 1 bench Benchmark 1 '' "$work/job.ps" 2> /dev/null | cat > /dev/null; }
  tp=$(best pipe_pstops)
  printf 'into a pipe:  %-13s%s\n' "pstops" "$(rate "$tp")"
  /usr/bin/python3 -c "print(f'into a pipe:  filter / pstops {$tf / $tp:6.2f} of its time')"
fi
fc=$(best file_cat)
ff=$(best file_filter)
echo "into a file:  cat          $(rate "$fc")"
printf 'into a file:  %-13s%s\n' "$edition filter" "$(rate "$ff")"

# The same bytes whichever way the output goes, and the watermark on the pages.
pipe_filter_kept
file_filter
cmp -s "$work/out.pipe" "$work/out.prn" && echo "output:       the same bytes into a pipe and into a file" ||
  { echo "output:       DIFFERS between pipe and file"; exit 1; }
if [ -n "$mark" ]; then
  echo "watermarks:   $(grep -c "$mark" "$work/out.prn") drawn, $(grep -c '^ep$' "$work/job.ps") pages"
else
  echo "watermarks:   none (the $edition filter draws none), $(grep -c '^ep$' "$work/job.ps") pages"
fi
# Rates of output that does not print would mean nothing.
/usr/bin/python3 bench/print_check.py "$work/job.ps" "$work/out.prn" 200 "${mark:-body text}"

# Peak memory, which must not grow with the job: from the file (the spool
# file CUPS gives the first filter) and through a pipe (after pstops), for
# the job and for one an eighth of its size.
peak() {  # FILE pipe|file -> the filter's peak memory in KB
  local input=$1 how=$2
  if [ "$how" = pipe ]; then
    { /usr/bin/time -f %M sh -c "cat '$input' | PPD='$ppd' '$filter' 1 bench Benchmark 1 '$options' 2>/dev/null | cat > /dev/null"; } 2>&1
  else
    { /usr/bin/time -f %M sh -c "PPD='$ppd' '$filter' 1 bench Benchmark 1 '$options' '$input' 2>/dev/null | cat > /dev/null"; } 2>&1
  fi
}
head -c $((bytes / 8)) "$work/job.ps" > "$work/eighth.ps"
echo "memory:       $(peak "$work/job.ps" file) KB peak for $((bytes / 1000000)) MB from the file," \
  "$(peak "$work/job.ps" pipe) KB through a pipe"
echo "memory:       $(peak "$work/eighth.ps" file) KB peak for $((bytes / 8000000)) MB from the file," \
  "$(peak "$work/eighth.ps" pipe) KB through a pipe"
rm "$work/eighth.ps" "$work/out.pipe" "$work/out.prn" "$work/out.cat"

# Line ends of every kind cost alike: the job with CR line ends (classic
# Mac files) and with CR LF (Windows) against itself with LF, from the file
# and through a pipe, the same pages and watermarks drawn. On at most 128 MB
# of it, so the three copies fit beside it.
twin=$((bytes < 128000000 ? bytes : 128000000))
head -c "$twin" "$work/job.ps" > "$work/lf.ps"
tr '\n' '\r' < "$work/lf.ps" > "$work/cr.ps"
sed 's/$/\r/' "$work/lf.ps" > "$work/crlf.ps"
rm "$work/job.ps"
declare -A drawn logged file_time pipe_time
ends_run() { run_filter "$filter" "$ppd" "$work/$1.ps" | cat > /dev/null; }
ends_pipe() { cat "$work/$1.ps" | PPD=$ppd "$filter" 1 bench Benchmark 1 "$options" 2> /dev/null | cat > /dev/null; }
for kind in lf cr crlf; do
  run_filter "$filter" "$ppd" "$work/$kind.ps" "$work/$kind.log" > "$work/$kind.prn"
  drawn[$kind]=$(grep -ao "${mark:-body text}" "$work/$kind.prn" | wc -l)
  logged[$kind]=$(grep -c '^PAGE:' "$work/$kind.log")
  rm "$work/$kind.prn" "$work/$kind.log"
  file_time[$kind]=$(best ends_run "$kind")
  pipe_time[$kind]=$(best ends_pipe "$kind")
done
for kind in cr crlf; do
  /usr/bin/python3 -c "import sys; f, p = (float(a) for a in sys.argv[2:]); print(f'line ends:    {sys.argv[1]:6} {f:5.2f} from the file, {p:5.2f} through a pipe, of LF\'s time')" \
    "$([ $kind = cr ] && echo CR || echo 'CR LF')" \
    "$(/usr/bin/python3 -c "print(${file_time[$kind]} / ${file_time[lf]})")" "$(/usr/bin/python3 -c "print(${pipe_time[$kind]} / ${pipe_time[lf]})")"
  if [ "${logged[$kind]}" != "${logged[lf]}" ] || [ "${drawn[$kind]}" != "${drawn[lf]}" ]; then
    echo "passthrough.sh: with $kind line ends ${logged[$kind]} pages logged and ${drawn[$kind]} marks, with LF ${logged[lf]} and ${drawn[lf]}" >&2
    exit 1
  fi
done
echo "line ends:    ${logged[lf]} pages logged on $((twin / 1000000)) MB with each kind of line end"
