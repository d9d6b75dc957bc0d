#!/usr/bin/env bash
# A burst of local submissions through a private scheduler
# (scripts/private-cupsd): N `lp` started at once, as root, first with the
# lines that keep jobs to their owners (as private-cupsd sets the
# scheduler up), then without them (the stock cupsd.conf private-cupsd
# kept as cupsd.conf.O, the scheduler told to reload). For each it prints
# how many were submitted, accepted (lp said "request id") and arrived (the
# device took them in), and what lp said of those it refused. Not a test.
#   bench/burst.sh [N]        (default 80; needs root)
# PRIVATE_CUPSD=PATH runs another private-cupsd (an older one, to compare).
set -euo pipefail
cd "$(dirname "$0")/.."
usage="usage: bench/burst.sh [N]
Starts N lp at once (default 80) through a private scheduler, with the
job-privacy lines and without them, and counts what arrived; needs root.
PRIVATE_CUPSD=PATH runs another private-cupsd."
source scripts/lib/usage.sh
usage_words 1 "$@"
n=${1:-80}
usage_count N "$n"
private_cupsd=${PRIVATE_CUPSD:-scripts/private-cupsd}
[ "$(id -u)" -eq 0 ] || { echo "burst.sh: needs root, as the private scheduler does" >&2; exit 2; }
# The scheduler, the lp still running and the folder go with the script,
# however it ends. The folder, which holds the scheduler's ROOT, lies in
# TMPDIR where lp (what the scheduler runs as lp) passes through that and
# ROOT/run/cups.sock still fits a socket's path; else in /tmp.
source scripts/lib/cleanup.sh
source scripts/lib/for-others.sh
below=/zqburst.XXXXXX/root/run/cups.sock
base=$(for_others ${#below}) || exit 1
work_folder "$base/zqburst.XXXXXX"
chmod 711 "$work"  # what the scheduler runs as lp passes through to ROOT
# What lp and lpadmin keep for a while lies in the folder too: one that
# a signal ends leaves it there.
mkdir "$work/tmp"
export TMPDIR=$work/tmp
root=$work/root
# The device counts into ROOT/out, which is root's alone: cupsd runs a
# backend of mode 0700 as root.
install -m 700 bench/zqburst "$work/zqburst"
"$private_cupsd" "$root" -- "$work/zqburst" > "$work/scheduler.log" 2>&1 &
pid=$!
export CUPS_SERVER=$root/run/cups.sock
up() {
  for _ in $(seq 100); do lpstat -r 2> /dev/null | grep -q 'is running' && return 0; sleep 0.1; done
  echo "burst.sh: the scheduler did not come up:" >&2
  cat "$work/scheduler.log" >&2
  exit 1
}
up
# A queue without a PPD passes each job to the device as it is.
lpadmin -p burst -E -v "zqburst:$root/out/arrived" -o printer-error-policy=abort-job
echo "burst $n" > "$work/doc.txt"

burst() {  # LABEL
  local out=$work/$1 t0 t1 lps=()
  mkdir "$out"
  rm -f "$root/out/arrived"  # the device makes it
  t0=$(date +%s.%N)
  for i in $(seq "$n"); do
    lp -d burst -t "burst $i" "$work/doc.txt" > "$out/$i.out" 2> "$out/$i.err" &
    lps+=($!)
  done
  wait "${lps[@]}" || true  # its status is the last lp's
  t1=$(date +%s.%N)
  local accepted
  accepted=$(cat "$out"/*.out | grep -c 'request id is burst-' || true)
  # Every accepted job reaches the device or ends otherwise; wait for that.
  for _ in $(seq 600); do
    [ -z "$(lpstat -o burst 2> /dev/null)" ] && break
    sleep 0.1
  done
  printf '%-36s submitted %4d  accepted %4d  arrived %4d  (lp took %.1f s)\n' "$1:" "$n" "$accepted" \
    "$(cat "$root/out/arrived" 2> /dev/null | wc -l)" "$(/usr/bin/python3 -c "print($t1 - $t0)")"
  cat "$out"/*.err | sort | uniq -c | sed 's/^/    refused: /'
}

burst "with the job-privacy lines"
# The stock file, which private-cupsd kept before it made the edit.
cp "$root/cupsd.conf.O" "$root/cupsd.conf"
size=$(stat -c %s "$root/log/error_log")
kill -HUP $pid
for _ in $(seq 100); do
  tail -c +"$((size + 1))" "$root/log/error_log" | grep -q 'reload complete' && break
  sleep 0.1
done
up
burst "without them (stock cupsd.conf)"
