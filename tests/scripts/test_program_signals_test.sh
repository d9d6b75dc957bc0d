#!/usr/bin/env bash
# A test program ended in the middle of a test, by a terminal's Ctrl-C
# (SIGINT to the whole process group: the program and all it started) or
# by SIGTERM, SIGHUP or SIGPIPE (its reader gone) to it alone, ends its
# children, the private scheduler's holder and the scheduler among them,
# waits for them, removes its private folder with the scheduler's in it,
# and dies of the signal, within 30 s: nothing of it runs on or stays in
# the temporary folder, nor is the scheduler's folder (which it names when
# ready) or the program's private folder that holds it left anywhere (in
# TMPDIR, or in /tmp where TMPDIR is closed to other users or too long for
# a socket's path). The program is a stand-in whose one test holds a
# scheduler and a child reading its folder, which a thread of its own
# started.
set -uo pipefail
stand_in=$1
[[ $(id -u) == 0 ]] || { echo "skipped: the private scheduler needs root"; exit 0; }
work=$(mktemp -d) || exit 1
source "$(dirname "$0")/lib.sh"
pid=
# Whether the program still runs, as this shell's table of jobs says: the
# shell reaps it by itself, and its process id may be another process's
# soon after (kill -0 would find that one).
program_runs() { [[ -n $pid && -n $(jobs -rp) ]]; }
# waits SECONDS: waits up to SECONDS for the program to end.
waits() {
  local tries
  for ((tries = 0; tries < $1 * 10; tries++)); do program_runs || return 0; sleep 0.1; done
  ! program_runs
}
# stop: ends the program with a signal it cleans up after (it stops its
# scheduler and removes its folder) and reaps it; one that does not end in
# 30 s, or is not the program yet (still the shell that starts it, which
# would run this script's traps, or env or setsid), is killed with its
# group.
stop() {
  if program_runs; then
    if [[ $(tr '\0' ' ' < "/proc/$pid/cmdline") == "$stand_in " ]]; then
      kill -TERM "$pid"
      waits 30
    fi
    program_runs && kill -KILL -- -"$pid" "$pid"
    wait "$pid"
  fi 2> /dev/null
}
# However the test ends (a timeout's SIGTERM, a Ctrl-C too), the program
# is ended first, and then what the test made for it removed.
trap 'stop; rm -rf "$work"' EXIT
# Whatever the program started names its folder on its command line.
running() { ps -eo args | grep -F -e "$work/" ${root:+-e "$root"} | grep -v grep; }
failures=0
root=
ended() {  # SIGNAL group|alone
  mkdir "$work/tmp"
  # The output of this run alone: the program appends to a file emptied
  # before it starts, so a "ready" the last run said is not taken for its.
  : > "$work/out"
  # A process group of its own, as a terminal's foreground job is, and
  # SIGINT not ignored, as a background job's would be.
  TMPDIR=$work/tmp env --default-signal=INT setsid "$stand_in" >> "$work/out" 2>&1 &
  pid=$!
  # The signal comes once the program says ready: by then it is the
  # program (no longer the shell that starts it, which the signal would
  # end instead), its group is made and its handlers are in place.
  local tries ready=
  for ((tries = 0; tries < 300; tries++)); do
    grep -q '^ready' "$work/out" && { ready=1; break; }
    program_runs || break
    sleep 0.1
  done
  if [[ -n $ready ]] && program_runs; then
    if [[ $2 == group ]]; then kill -"$1" -- -"$pid"; else kill -"$1" "$pid"; fi
    if ! waits 30; then
      echo "(still ran 30 s on)" >> "$work/out"
      kill -KILL -- -"$pid" "$pid" 2> /dev/null
    fi
  elif [[ -z $ready ]]; then
    echo "(it did not say ready: not signalled)" >> "$work/out"
    stop
  fi
  wait "$pid" 2> /dev/null
  local status=$? left
  pid=
  left=$(cd "$work/tmp" && find . -mindepth 1 -maxdepth 3)
  # The scheduler's ROOT, the folder it lies in, and the program's private
  # folder, whose tmp/ holds that.
  root=$(sed -n 's/^ready //p' "$work/out")
  local folder
  for folder in "$(dirname "$root")" "${root%/tmp/*}"; do
    [[ -z $root || ! -e $folder ]] || left+=" $folder"
  done
  if [[ -z $root || $status != $((128 + $(kill -l "$1"))) || -n $left || -n $(running) ]]; then
    echo "FAIL: SIG$1 to the $2: status $status, left '$left', running '$(running)'; it said: $(cat "$work/out")"
    failures=$((failures + 1))
    # What it left is ended here, by its process id.
    local pids
    pids=$(ps -eo pid=,args= | grep -F -e "$work/" ${root:+-e "$root"} | grep -v grep | awk '{ print $1 }')
    [[ -z $pids ]] || kill -KILL $pids 2> /dev/null
    for _ in $(seq 50); do [[ -z $(running) ]] && break; sleep 0.1; done
    [[ -z $root ]] || rm -rf -- "${root%/tmp/*}"
  fi
  rm -rf "$work/tmp"
}
ended INT group
ended TERM alone
ended HUP alone
ended PIPE alone
[[ $failures == 0 ]] && echo "ok: a test program ended by a signal stops its scheduler and leaves no folder"
exit $((failures > 0))
