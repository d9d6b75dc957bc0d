#!/usr/bin/env bash
# scripts/cupsd-on-socket, told to stop (SIGTERM, or a Ctrl-C's SIGINT),
# stops its scheduler, starts no other, exits with 128 + the signal's
# number and removes its socket; also when the stop comes at the worst
# moments, which strace makes last: while it reaps a scheduler that has
# just ended (the pid is then no longer its child's), and once it has
# reaped it and taken the signals that came, before it starts the next;
# and as it enters its wait for the scheduler, where gdb gives it the
# signal (a handler would run at once, and the wait begin after it).
# A socket another holder has put at its path meanwhile is left to them.
# Its status is that of the first signal, though a second comes while the
# scheduler ends. A stop while the interpreter starts (as it reads its site
# module, where Python would raise KeyboardInterrupt) ends it the same way,
# with no scheduler started and no socket made. The scheduler is a
# stand-in that notes each start; the first one runs until stopped, ends
# at once as on a reload, or ends when the test lets it, noting each
# SIGTERM.
set -uo pipefail
source_root=$1
work=$(mktemp -d) || exit 1
source "$(dirname "$0")/lib.sh"
# Whatever runs for the test has its folder as working folder. A run the
# test leaves is stopped as kill stops it (its scheduler, its socket).
left() { working_in "$work"; }
pid=
trap 'end_started 20 "$pid"; kill -KILL $(left) 2> /dev/null; rm -rf "$work"' EXIT
# (The slow one notes SIGTERMs from before it notes its start. The start
# is noted before the holder, which the test waits for to send its stop.)
cat > "$work/scheduler" << EOF
#!/bin/sh
[ "\$FIRST" != slow ] || trap 'echo TERM >> "$work/terms"' TERM
echo start >> "$work/starts"
echo \$PPID > "$work/holder"
[ "\$FIRST" = ends ] && [ ! -e "$work/ended" ] && { touch "$work/ended"; exit 0; }
if [ "\$FIRST" = slow ]; then
  while [ ! -e "$work/let-end" ]; do sleep 0.05; done
  exit 0
fi
exec sleep 60
EOF
chmod +x "$work/scheduler"
# The interpreter the script's first line names: strace traces what it
# starts.
python=/usr/bin/python3

failures=0
# traced PID: PID is held in a tracing stop (strace's delay) now and 50 ms on.
traced() {
  local state
  read -r state 2> /dev/null < "/proc/$1/stat" && [[ ${state##*) } == t* ]] || return 1
  sleep 0.05
  read -r state 2> /dev/null < "/proc/$1/stat" && [[ ${state##*) } == t* ]]
}
# stops NAME FIRST SIGNAL [STRACE-WORD...]: SIGNAL to cupsd-on-socket once
# its first scheduler runs (FIRST=runs) or, FIRST=ends, once that one has
# ended and strace holds cupsd-on-socket in the call it delays; run by gdb
# (GDB-WORD...), gdb gives it the signal.
stops() {
  local name=$1 first=$2 signal=$3 status err running holder= theirs=
  shift 3
  rm -f "$work/holder" "$work/starts" "$work/ended" "$work/theirs"
  (cd "$work" && FIRST=$first exec "$@" "$python" "$source_root/scripts/cupsd-on-socket" sock ./scheduler) \
    > /dev/null 2> "$work/err" &
  pid=$!
  for _ in $(seq 600); do
    [[ -s $work/holder ]] && holder=$(cat "$work/holder")
    if [[ -n $holder ]]; then
      [[ $first == runs ]] && break
      [[ -e $work/ended ]] && traced "$holder" && break
    fi
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.05
  done
  if [[ $name == *"another holder"* ]]; then
    # Their socket replaces this one's at the path, as a second run would.
    python3 -c 'import os, socket, sys, time
os.unlink(sys.argv[1]); s = socket.socket(socket.AF_UNIX); s.bind(sys.argv[1]); open(sys.argv[2], "w").close(); time.sleep(60)' \
      "$work/sock" "$work/theirs" &
    theirs=$!
    for _ in $(seq 200); do [[ -e $work/theirs ]] && break; sleep 0.05; done
  fi
  [[ -n $holder && ${1:-} != gdb ]] && kill -"$signal" "$holder"
  for _ in $(seq 300); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
  running=$(left)
  kill -KILL $running 2> /dev/null
  wait "$pid"
  status=$?
  err=$(cat "$work/err")
  local socket_fault=
  if [[ -n $theirs ]]; then
    [[ -S $work/sock ]] || socket_fault="their socket was removed"
    kill "$theirs"
    wait "$theirs" 2> /dev/null
    rm -f "$work/sock"
  elif [[ -e $work/sock ]]; then
    socket_fault="socket left"
  fi
  if [[ $status != $((128 + $(kill -l "$signal"))) || -n $err || $(cat "$work/starts") != start || -n $socket_fault ||
        -n $running ]]; then
    echo "FAIL: $name: status $status, said '$err', started $(cat "$work/starts" 2> /dev/null | wc -l) times (want 1)," \
      "${socket_fault:-the socket went}, left running: '$running'"
    failures=$((failures + 1))
  fi
}
stops "a stop while the scheduler runs" runs TERM
stops "a Ctrl-C while the scheduler runs" runs INT
stops "a stop once another holder has put their socket at the path" runs TERM
if strace -o /dev/null true 2> /dev/null; then
  held=(strace -qq -o /dev/null)
  stops "a stop as the scheduler that ended is reaped" ends TERM \
    "${held[@]}" -e trace=wait4 -e inject=wait4:delay_exit=2000000
  # Its fourth look for signals (the first two: as it starts, before the
  # first scheduler; the third, its wait, which the scheduler's end ends).
  stops "a stop once it is reaped, before the next starts" ends TERM \
    "${held[@]}" -e trace=rt_sigtimedwait -e inject=rt_sigtimedwait:delay_exit=2000000:when=4
else
  echo "the stops at a scheduler's end: not tried (no strace that may trace)"
fi
# gdb holds it in user space as it enters sigwaitinfo (strace, holding a
# call's entry, would leave the signal pending as the call begins, which
# ends the call) and, once the scheduler runs, gives it SIGTERM there.
if gdb -q -batch -nx -ex run -ex 'quit $_exitcode' --args true > /dev/null 2>&1; then
  stops "a stop as the wait for the scheduler is entered" runs TERM gdb -q -batch -nx \
    -iex 'set debuginfod enabled off' -iex 'set auto-load off' -ex 'set disable-randomization off' \
    -ex 'set print frame-info short-location' -ex 'set breakpoint pending on' -ex 'break sigwaitinfo' -ex run \
    -ex 'shell until [ -s holder ]; do sleep 0.05; done' -ex delete -ex 'signal SIGTERM' -ex 'quit $_exitcode' --args
else
  echo "a stop as the wait for the scheduler is entered: not tried (no gdb that may trace)"
fi
# lines FILE N: FILE has N lines within 30 s.
lines() {
  for _ in $(seq 600); do [[ $(cat "$1" 2> /dev/null | wc -l) == "$2" ]] && return 0; sleep 0.05; done
  return 1
}
# SIGTERM, then SIGINT while the scheduler ends: the status is SIGTERM's.
rm -f "$work/holder" "$work/starts" "$work/terms" "$work/let-end"
(cd "$work" && FIRST=slow exec "$python" "$source_root/scripts/cupsd-on-socket" sock ./scheduler) > /dev/null 2>&1 &
pid=$!
lines "$work/starts" 1 && kill -TERM "$pid" && lines "$work/terms" 1 && kill -INT "$pid" && lines "$work/terms" 2
touch "$work/let-end"
for _ in $(seq 300); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
kill -KILL $(left) 2> /dev/null
wait "$pid"
status=$?
if [[ $status != 143 || $(cat "$work/terms" 2> /dev/null | wc -l) != 2 ]]; then
  echo "FAIL: SIGTERM, then SIGINT as the scheduler ends: status $status (want 143, the first signal's)," \
    "the scheduler got $(cat "$work/terms" 2> /dev/null | wc -l) SIGTERMs (want 2)"
  failures=$((failures + 1))
fi
rm -f "$work/sock"

# A stop as the interpreter starts, run as a program (the first line holds
# the signals): a stale socket at the path (of an earlier holder killed
# outright), which a start replaces, stays as it was.
mkdir "$work/hook"
printf '%s\n' 'import os, signal' 'os.kill(os.getpid(), getattr(signal, os.environ["ZQ_HOOK_SIGNAL"]))' \
  > "$work/hook/sitecustomize.py"
for signal in INT TERM QUIT; do
  rm -f "$work/holder" "$work/starts"
  python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$work/sock"
  stale=$(stat -c %i "$work/sock")
  (cd "$work" && PYTHONPATH=$work/hook ZQ_HOOK_SIGNAL=SIG$signal exec env --default-signal=INT \
    "$source_root/scripts/cupsd-on-socket" sock ./scheduler) > /dev/null 2> "$work/err" &
  pid=$!
  for _ in $(seq 300); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
  running=$(left)
  kill -KILL $running 2> /dev/null
  wait "$pid"
  status=$?
  now=$(stat -c %i "$work/sock" 2> /dev/null)
  if [[ $status != $((128 + $(kill -l $signal))) || -s $work/err || -e $work/starts || $now != "$stale" ||
        -n $running ]]; then
    echo "FAIL: SIG$signal as the interpreter starts: status $status, said '$(cat "$work/err")'," \
      "scheduler started: $([[ -e $work/starts ]] && echo yes || echo no), the stale socket" \
      "$([[ $now == "$stale" ]] && echo stays || echo "was replaced or removed"), left running: '$running'"
    failures=$((failures + 1))
  fi
  rm -f "$work/sock"
done
# Run through the interpreter, it holds the signals from its first
# statement on: a Ctrl-C as it makes its socket.
if [[ -n ${held:-} ]]; then
  rm -f "$work/holder" "$work/starts"
  (cd "$work" && exec "${held[@]}" -e trace=socket -e inject=socket:signal=SIGINT:when=1 "$python" \
    "$source_root/scripts/cupsd-on-socket" sock ./scheduler) > /dev/null 2> "$work/err"
  status=$?
  if [[ $status != 130 || -s $work/err || -e $work/starts || -e $work/sock || -n $(left) ]]; then
    echo "FAIL: SIGINT as the socket is made: status $status (want 130), said '$(cat "$work/err")'," \
      "scheduler started: $([[ -e $work/starts ]] && echo yes || echo no), socket: $([[ -e $work/sock ]] && echo left ||
      echo none), left running: '$(left)'"
    failures=$((failures + 1))
  fi
fi
[[ $failures == 0 ]] && echo "ok: cupsd-on-socket stops its scheduler, starts no other and removes its socket"
exit $((failures > 0))
