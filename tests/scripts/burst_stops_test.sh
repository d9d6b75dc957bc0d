#!/usr/bin/env bash
# bench/burst.sh, run as root, stops the private scheduler and the lp it
# started and removes its folder however it ends: at its end, and on
# SIGINT, SIGTERM or SIGHUP while it waits for its lp. The scheduler it
# runs is the real one, through a stand-in that tells the test its ROOT;
# lp is a stand-in that notes its start and, once the test lets it, runs
# the real lp: the signal comes once the first has started and before any
# is let go, so that burst.sh is sure to be starting them or waiting for
# them. Its folder lies in the TMPDIR it is given, or, where the
# scheduler's user lp cannot pass through that (mode 0700), where it can.
# What a faulty burst.sh leaves (a scheduler, lp, its folder) the test ends
# and removes.
set -uo pipefail
source_root=$1
[[ $(id -u) == 0 ]] || { echo "skipped: burst.sh needs root"; exit 0; }
work=$(mktemp -d) || exit 1
source "$(dirname "$0")/lib.sh"
# The scheduler (lp) passes through to burst.sh's folder.
chmod 711 "$work"
mkdir -m 711 "$work/tmp"
mkdir -m 700 "$work/closed"
tmpdir=$work/tmp  # the TMPDIR burst.sh is given
pid=
folder=
# A run the test leaves is stopped as kill stops it, then swept.
trap 'end_started 20 "$pid"; sweep; rm -rf "$work"' EXIT
printf '#!/bin/sh\necho "$1" > "%s/root"\nexec "%s/scripts/private-cupsd" "$@"\n' "$work" "$source_root" \
  > "$work/private-cupsd"
chmod +x "$work/private-cupsd"
mkdir "$work/bin"
printf '#!/bin/sh\necho $$ >> "%s/lps"\nwhile [ ! -e "%s/go" ]; do sleep 0.05; done\nexec %s "$@"\n' \
  "$work" "$work" "$(command -v lp)" > "$work/bin/lp"
chmod +x "$work/bin/lp"

failures=0
# Whatever runs for burst.sh (its scheduler, its lp) names its folder on
# its command line.
running() { ps -eo args | grep -F -- "$1/" | grep -v grep; }
lp_passes() { setpriv --reuid=lp --regid=lp --clear-groups test -x "$1" 2> /dev/null; }
# Whether burst.sh's folder lies where it should.
placed() {
  local parent
  parent=$(dirname "$folder")
  if lp_passes "$tmpdir"; then
    [[ $parent == "$tmpdir" ]]
  else
    [[ $parent != "$tmpdir"* ]] && lp_passes "$parent"
  fi
}
# What a faulty burst.sh left (its scheduler, its lp, its folder) is ended
# here, by process id, and removed: a run that finds a leak leaves none.
sweep() {
  [[ -n $folder ]] || return 0
  local signal pids
  for signal in TERM KILL; do
    pids=$(ps -eo pid=,args= | grep -F -- "$folder/" | grep -v grep | awk '{ print $1 }')
    [[ -n $pids ]] || break
    kill -"$signal" $pids 2> /dev/null
    for _ in $(seq 50); do [[ -z $(running "$folder") ]] && break; sleep 0.1; done
  done
  rm -rf -- "$folder"
  folder=
}
ends() {  # SIGNAL|end N
  rm -f "$work/root" "$work/lps" "$work/go"
  [[ $1 != end ]] || touch "$work/go"
  # As from a terminal: SIGINT is not ignored (a background job's would be).
  TMPDIR=$tmpdir PATH=$work/bin:$PATH PRIVATE_CUPSD=$work/private-cupsd env --default-signal=INT "$source_root/bench/burst.sh" "$2" \
    > "$work/out" 2>&1 &
  pid=$!
  local root= status
  folder=
  for _ in $(seq 1200); do
    [[ -s $work/root ]] && root=$(cat "$work/root") folder=$(dirname "$root")
    [[ -n $folder && -s $work/lps ]] && break
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.05
  done
  [[ $1 == end ]] || kill -"$1" "$pid"
  for _ in $(seq 300); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2> /dev/null; then
    echo "FAIL: $1: burst.sh still runs 30 s on"
    failures=$((failures + 1))
    kill -KILL "$pid"
    wait "$pid"
    pid=
    sweep
    return
  fi
  wait "$pid" 2> /dev/null
  status=$?
  pid=
  if [[ -z $root ]] || [[ $1 == end && $status != 0 ]] || [[ $1 != end && $status == 0 ]] ||
     [[ -e $folder ]] || [[ -n $(running "$folder") ]] || ! placed || [[ -n $(ls -A "$tmpdir") ]]; then
    echo "FAIL: $1: status $status, ROOT '$root' (TMPDIR $tmpdir: left '$(ls -A "$tmpdir")')," \
      "folder left: $([[ -e $folder ]] && echo yes || echo no)," \
      "running ($(running "$folder" | wc -l) processes): '$(running "$folder" | head -n 3)'; it said: $(cat "$work/out")"
    failures=$((failures + 1))
  fi
  sweep
}
ends end 2
for signal in INT TERM HUP; do ends "$signal" 20; done
tmpdir=$work/closed
ends end 2
[[ $failures == 0 ]] && echo "ok: burst.sh leaves nothing running and no folder, however it ends"
exit $((failures > 0))
