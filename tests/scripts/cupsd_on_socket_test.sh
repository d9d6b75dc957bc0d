#!/usr/bin/env bash
# scripts/cupsd-on-socket, told to stop (SIGTERM, or a Ctrl-C's SIGINT),
# stops its scheduler, starts no other, exits with 128 + the signal's
# number and removes its socket; also when the stop comes at the worst
# moments, which strace makes last: while it reaps a scheduler that has
# just ended (the pid is then no longer its child's), and once it has
# reaped it and taken the signals that came, before it starts the next.
# A socket another holder has put at its path meanwhile is left to them.
# The scheduler is a stand-in that notes each start; the first one runs
# until stopped, or ends at once as on a reload.
set -uo pipefail
source_root=$1
work=$(mktemp -d)
source "$(dirname "$0")/lib.sh"
# Whatever runs for the test has its folder as working folder.
left() { working_in "$work"; }
trap 'kill -KILL $(left) 2> /dev/null; rm -rf "$work"' EXIT
cat > "$work/scheduler" << EOF
#!/bin/sh
echo \$PPID > "$work/holder"
echo start >> "$work/starts"
[ "\$FIRST" = ends ] && [ ! -e "$work/ended" ] && { touch "$work/ended"; exit 0; }
exec sleep 60
EOF
chmod +x "$work/scheduler"
# The interpreter itself: strace traces what it starts, not a launcher's
# shell that would start it.
python=$(python3 -c 'import sys; print(sys.executable)')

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
# ended and strace holds cupsd-on-socket in the call it delays.
stops() {
  local name=$1 first=$2 signal=$3 pid status err running holder= theirs=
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
  [[ -n $holder ]] && kill -"$signal" "$holder"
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
  stops "a stop once it is reaped, before the next starts" ends TERM \
    "${held[@]}" -e trace=rt_sigtimedwait -e inject=rt_sigtimedwait:delay_exit=2000000:when=2
else
  echo "the stops at a scheduler's end: not tried (no strace that may trace)"
fi
[[ $failures == 0 ]] && echo "ok: cupsd-on-socket stops its scheduler, starts no other and removes its socket"
exit $((failures > 0))
