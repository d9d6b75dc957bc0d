#!/usr/bin/env bash
# The pass-through benchmarks leave nothing running and no folder, however
# they end: SIGTERM or SIGHUP to the script alone, SIGINT to its whole
# process group (Ctrl-C). bench/passthrough.sh is stopped while it times a
# stand-in filter that reads the job from the script's folder without end
# (in a command substitution's pipeline, no job of the script), and while
# it times one that ignores SIGTERM, which is killed; bench/side_by_side.sh
# while it builds an older revision's filter in its folder, where a
# stand-in cmake reads the sources without end.
set -uo pipefail
source_root=$1
work=$(mktemp -d) || exit 1
source "$(dirname "$0")/lib.sh"
group=
# A run the test leaves is stopped as kill stops it; what a failing script
# left is stopped here too: it all runs in the script's own process group.
trap 'end_started 20 "$group"; [[ -z $group ]] || kill -KILL -- "-$group" 2> /dev/null; rm -rf "$work"' EXIT
mkdir "$work/tmp" "$work/bin" "$work/deaf"
printf '#!/bin/sh\necho "$6" > "%s/reading"\nexec tail -f "$6"\n' "$work" > "$work/teld-job-filter"
printf '#!/bin/sh\ntrap "" TERM\necho "$6" > "%s/reading"\nexec tail -f "$6" > /dev/null\n' "$work" > "$work/deaf/teld-job-filter"
printf '#!/bin/sh\npwd > "%s/reading"\nexec tail -f CMakeLists.txt\n' "$work" > "$work/bin/cmake"
chmod +x "$work/teld-job-filter" "$work/deaf/teld-job-filter" "$work/bin/cmake"

failures=0
# What runs for a script names its folder on its command line or works in
# it (the build).
running() {
  local proc
  for proc in /proc/[0-9]*; do
    [[ $(readlink "$proc/cwd" 2> /dev/null) == "$work/tmp/"* ]] ||
      tr '\0' ' ' 2> /dev/null < "$proc/cmdline" | grep -qF -- "$work/tmp/" || continue
    tr '\0' ' ' 2> /dev/null < "$proc/cmdline"
  done
}
# ends SIGNAL SCRIPT WORD...: starts SCRIPT in a process group of its own,
# sends SIGNAL once a stand-in reads in its folder, and checks that the
# script ends by it and leaves nothing.
ends() {
  local signal=$1 script=$2 status left reached=
  shift 2
  rm -f "$work/reading"
  # As from a terminal: SIGINT is not ignored (a background job's would be).
  PATH=$work/bin:$PATH TMPDIR=$work/tmp setsid env --default-signal=INT "$source_root/$script" "$@" > "$work/out" 2>&1 &
  group=$!
  for _ in $(seq 1200); do
    [[ -s $work/reading ]] && reached=1 && break
    kill -0 "$group" 2> /dev/null || break
    sleep 0.05
  done
  user_stops "$signal" "$group"
  # A filter that ignores SIGTERM is killed 10 s on.
  local until=$((SECONDS + 60))
  while ((SECONDS <= until)) && kill -0 "$group" 2> /dev/null; do sleep 0.1; done
  if kill -0 "$group" 2> /dev/null; then
    echo "FAIL: $script $signal: still runs 60 s on"
    failures=$((failures + 1))
  else
    wait "$group" 2> /dev/null
    status=$?
    left=$(running)
    if [[ -z $reached || $status == 0 || -n $left || -n $(ls -A "$work/tmp") ]]; then
      echo "FAIL: $script $signal: status $status, running: '$left', left: '$(ls -A "$work/tmp")';" \
        "it said: $(cat "$work/out")"
      failures=$((failures + 1))
    fi
  fi
  kill -KILL -- "-$group" 2> /dev/null
  group=
  rm -rf "${work:?}/tmp/"*
}
for signal in TERM HUP INT; do
  ends "$signal" bench/passthrough.sh 1 "$work/teld-job-filter"
done
ends TERM bench/passthrough.sh 1 "$work/deaf/teld-job-filter"
# Its build takes the sources from the repository's history.
if git -C "$source_root" rev-parse --verify --quiet HEAD > /dev/null; then
  for signal in TERM INT; do
    ends "$signal" bench/side_by_side.sh HEAD 1 1 "$work/teld-job-filter"
  done
else
  echo "bench/side_by_side.sh skipped: $source_root is no git repository"
fi
[[ $failures == 0 ]] && echo "ok: the benchmarks leave nothing running and no folder, however they end"
exit $((failures > 0))
