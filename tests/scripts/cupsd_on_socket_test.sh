#!/usr/bin/env bash
# scripts/cupsd-on-socket, told to stop (SIGTERM), stops its scheduler,
# starts no other, exits 0 and removes its socket; also when the stop comes
# at the worst moments, which strace makes last: while it reaps a
# scheduler that has just ended (the pid is then no longer its child's),
# and once it has reaped it and taken the signals that came, before it
# starts the next. The scheduler is a stand-in that notes each start; the
# first one runs until stopped, or ends at once as on a reload.
set -uo pipefail
source_root=$1
work=$(mktemp -d)
# Whatever runs for the test has its folder as working folder.
left() {
  find /proc -mindepth 2 -maxdepth 2 -name cwd \( -lname "$work" -o -lname "$work/*" \) -printf '%h\n' 2> /dev/null |
    cut -d/ -f3
}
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
stops() {  # NAME FIRST [STRACE-WORD...]: a SIGTERM half a second after the first start
  local name=$1 first=$2 pid status err running
  shift 2
  rm -f "$work/holder" "$work/starts" "$work/ended"
  (cd "$work" && FIRST=$first exec "$@" "$python" "$source_root/scripts/cupsd-on-socket" sock ./scheduler) \
    > /dev/null 2> "$work/err" &
  pid=$!
  for _ in $(seq 100); do [[ -s $work/holder ]] && break; sleep 0.1; done
  sleep 0.5
  [[ -s $work/holder ]] && kill -TERM "$(cat "$work/holder")"
  for _ in $(seq 100); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
  running=$(left)
  kill -KILL $running 2> /dev/null
  wait "$pid"
  status=$?
  err=$(cat "$work/err")
  if [[ $status != 0 || -n $err || $(cat "$work/starts") != start || -e $work/sock || -n $running ]]; then
    echo "FAIL: $name: status $status (want 0), said '$err', started $(cat "$work/starts" 2> /dev/null | wc -l) times (want 1)," \
      "socket left: $([[ -e $work/sock ]] && echo yes || echo no), left running: '$running'"
    failures=$((failures + 1))
  fi
}
stops "a stop while the scheduler runs" runs
if strace -o /dev/null true 2> /dev/null; then
  held=(strace -qq -o /dev/null)
  stops "a stop as the scheduler that ended is reaped" ends \
    "${held[@]}" -e trace=wait4 -e inject=wait4:delay_exit=2000000
  stops "a stop once it is reaped, before the next starts" ends \
    "${held[@]}" -e trace=rt_sigtimedwait -e inject=rt_sigtimedwait:delay_exit=2000000:when=2
else
  echo "the stops at a scheduler's end: not tried (no strace that may trace)"
fi
[[ $failures == 0 ]] && echo "ok: cupsd-on-socket stops its scheduler, starts no other and removes its socket"
exit $((failures > 0))
