#!/usr/bin/env bash
# scripts/private-cupsd stopped at each moment of its start, and once its
# scheduler answers: a Ctrl-C (SIGINT to its process group), or SIGINT or
# SIGTERM to it alone. Each time it ends with 128 + the signal's number,
# says nothing but that the edit it runs was stopped (no traceback), leaves
# nothing of its session running and no socket, and ROOT holds what its
# set-up made and nothing of the edit's own: cupsd.conf is absent, whole
# as written, or whole as edited with the file before the edit kept as
# cupsd.conf.O. It goes no further than where it takes the signal: one that
# comes by the last command before the edit starts no edit, one by the last
# command before the scheduler's namespace is made makes none. The moments are met, not waited for: each command the
# script and its children run by name is a stand-in first on PATH that
# counts its turn, sends the signal at the turn asked for and runs the
# real command; each interpreter (the edit, cupsd-on-socket) does the same
# as it starts (a sitecustomize module), and the edit's cupsd -t is such a
# command. A run with no signal counts the turns. A few signals at random
# moments of the start follow, each once the script holds the signals
# (its first line) as the leader of its own process group.
set -uo pipefail
source_root=$1
script=$source_root/scripts/private-cupsd
[[ $(id -u) == 0 ]] || { echo "needs root (the private scheduler): not tried"; exit 77; }
source "$source_root/scripts/lib/for-others.sh"
# ROOTs where lp passes through to them and their sockets fit (21 bytes below).
work=$(mktemp -d "$(for_others 21)/tmp.XXXXXXXXXX") || exit 1
chmod 711 "$work"
session=
source "$(dirname "$0")/lib.sh"
# A run the test leaves is stopped as kill stops it (its scheduler, its
# socket), and what still runs of it then is killed.
trap 'end_started 20 "$session"
  [[ -z $session ]] || kill -KILL -- $(ps -o pid= -s "$session") 2> /dev/null; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The stand-ins: each counts its turn in $ZQ_TURNS (without a fork, so the
# signals it holds stay held), notes its name, and at turn $ZQ_AT sends
# $ZQ_SIGNAL to the process group it runs in ($ZQ_TO=group) or to that
# group's leader, the script ($ZQ_TO=script).
mkdir "$work/bin" "$work/hook"
for name in id stat dirname realpath basename mkdir ls chmod ln sed cat unshare grep mount cupsd; do
  real=$(PATH=$PATH:/usr/sbin:/sbin command -v "$name")
  cat > "$work/bin/$name" << EOF
#!/bin/sh
read -r turn < "\$ZQ_TURNS"; turn=\$((turn + 1)); echo "\$turn" > "\$ZQ_TURNS"; echo "\$turn $name" >> "\$ZQ_TURNS.names"
if [ "\$turn" = "\$ZQ_AT" ]; then
  read -r _ _ _ _ group _ < /proc/self/stat
  if [ "\$ZQ_TO" = group ]; then kill -s "\$ZQ_SIGNAL" -- "-\$group"; else kill -s "\$ZQ_SIGNAL" "\$group"; fi
fi
exec "$real" "\$@"
EOF
  chmod +x "$work/bin/$name"
done
cat > "$work/hook/sitecustomize.py" << 'EOF'
import os
import sys
with open(os.environ["ZQ_TURNS"]) as f:
    turn = int(f.read()) + 1
with open(os.environ["ZQ_TURNS"], "w") as f:
    f.write(f"{turn}\n")
with open(os.environ["ZQ_TURNS"] + ".names", "a") as f:
    f.write(f"{turn} start of {os.path.basename(sys.argv[0])}\n")
if str(turn) == os.environ["ZQ_AT"]:
    group = os.getpgrp()
    os.kill(-group if os.environ["ZQ_TO"] == "group" else group, getattr(__import__("signal"), "SIG" + os.environ["ZQ_SIGNAL"]))
EOF

answers() { CUPS_SERVER=$1/run/cups.sock lpstat -r 2> /dev/null | grep -q 'is running'; }
# What a run's ROOT holds, its path written ROOT.
as_written() { sed "s|$1|ROOT|g" "$2"; }

# start ROOT AT SIGNAL TO: private-cupsd started in a session of its own
# (SIGINT not ignored, as in a terminal), its pid in $session.
start() {
  echo 0 > "$work/turns"
  : > "$work/turns.names"
  PATH=$work/bin:$PATH PYTHONPATH=$work/hook ZQ_TURNS=$work/turns ZQ_AT=$2 ZQ_SIGNAL=$3 ZQ_TO=$4 \
    setsid env --default-signal=INT "$script" "$1" > /dev/null 2> "$work/err" &
  session=$!
}

# The turns of a whole start, and the files it writes.
start "$work/whole" 0 INT group
for _ in $(seq 600); do answers "$work/whole" && break; kill -0 "$session" 2> /dev/null || break; sleep 0.05; done
answers "$work/whole" || fail "a start with no signal: the scheduler does not answer: $(cat "$work/err")"
turns=$(cat "$work/turns")
cp "$work/turns.names" "$work/names"
# The turns of the edit's interpreter and of the namespace's first mount,
# and of the last command before each: cups-files.conf written (cat), the
# look at cupsd (grep).
edit=$(awk '$4 == "cups-job-privacy" { print $1; exit }' "$work/names")
mount=$(awk '$2 == "mount" { print $1; exit }' "$work/names")
before_edit=$(awk '$4 == "cups-job-privacy" { exit } $2 == "cat" { t = $1 } END { print t + 0 }' "$work/names")
before_mount=$(awk '$2 == "mount" { exit } $2 == "grep" { t = $1 } END { print t + 0 }' "$work/names")
written=$(as_written "$work/whole" "$work/whole/cupsd.conf.O")
edited=$(as_written "$work/whole" "$work/whole/cupsd.conf")
kill -TERM "$session"
reaped "$session" 60 "a start with no signal, then SIGTERM" true
[[ $status == 143 ]] || fail "a start with no signal, then SIGTERM: status $status (want 143)"
session=
[[ $turns -gt 20 && $before_edit -gt 1 && $edit -gt $before_edit && $before_mount -gt $edit &&
   $mount -gt $before_mount && $edited == *"JobPrivateValues all"* &&
   $written != *"JobPrivateValues all"* ]] ||
  fail "a start with no signal: $turns turns ($(tr '\n' ' ' < "$work/names")), cupsd.conf not edited as expected"

# stopped WHAT ROOT SIGNAL [AT]: the run started on ROOT has been
# signalled (or is to be, by its stand-ins, at turn AT): it ends, and is
# looked at.
stopped() {
  local what=$1 root=$2 signal=$3 at=${4:-0} err left conf ran
  reaped "$session" 60 "$what" true
  # What its last process started may still be ending (a mount it left).
  for _ in $(seq 50); do [[ -z $(ps -o pid= -s "$session") ]] && break; sleep 0.1; done
  left=$(ps -o pid=,args= -s "$session")
  kill -KILL $(ps -o pid= -s "$session") 2> /dev/null
  session=
  ran=$(cat "$work/turns")
  if ((at && at <= before_edit && ran >= edit)); then fail "$what: went on to the edit (turn $ran)"; fi
  if ((at && at <= before_mount && ran >= mount)); then fail "$what: went on to make the namespace (turn $ran)"; fi
  err=$(grep -v "^cups-job-privacy: stopped by SIG$signal; nothing changed$" "$work/err")
  [[ $status == $((128 + $(kill -l "$signal"))) && -z $err && -z $left ]] ||
    fail "$what: status $status (want $((128 + $(kill -l "$signal")))), said '$err', left running '$left'"
  [[ ! -e $root/run/cups.sock ]] || fail "$what: its socket is left"
  [[ -z $(ls -A "$root" 2> /dev/null | grep '^\.') ]] || fail "$what: the edit's own files are left: $(ls -A "$root")"
  if [[ -e $root/cupsd.conf.O ]]; then
    [[ $(as_written "$root" "$root/cupsd.conf") == "$edited" &&
       $(as_written "$root" "$root/cupsd.conf.O") == "$written" ]] || fail "$what: cupsd.conf is not the whole edit"
  elif [[ -e $root/cupsd.conf ]]; then
    [[ $(as_written "$root" "$root/cupsd.conf") == "$written" ]] || fail "$what: cupsd.conf is not whole"
  fi
  rm -rf "$root"
}

# At each turn: a Ctrl-C, SIGINT to the script alone, and SIGTERM to it
# alone; and once the scheduler answers.
for case in "INT group" "INT script" "TERM script"; do
  read -r signal to <<< "$case"
  for ((at = 1; at <= turns; at++)); do
    start "$work/root" "$at" "$signal" "$to"
    stopped "SIG$signal to the $to at turn $at ($(grep "^$at " "$work/names" | cut -d' ' -f2-))" "$work/root" "$signal" \
      "$at"
  done
  start "$work/root" 0 "$signal" "$to"
  for _ in $(seq 600); do answers "$work/root" && break; kill -0 "$session" 2> /dev/null || break; sleep 0.05; done
  if [[ $to == group ]]; then kill -"$signal" -- "-$session"; else kill -"$signal" "$session"; fi
  stopped "SIG$signal to the $to once the scheduler answers" "$work/root" "$signal"
done

# A Ctrl-C at random moments of the start, once there is a group to take
# it.
for _ in $(seq 6); do
  start "$work/root" 0 INT group
  group_made "$session" 60 INT TERM || fail "a start: no process group holding SIGINT and SIGTERM within 60 s"
  sleep "0.$((RANDOM % 8))$((RANDOM % 10))"
  kill -INT -- "-$session"
  stopped "SIGINT to the group at a random moment" "$work/root" INT
done
[[ $failures == 0 ]] && echo "ok: private-cupsd stopped at each of $turns turns of its start ends as the signal asks, leaving nothing"
exit $((failures > 0))
