#!/usr/bin/env bash
# scripts/test ended while the tests run (Ctrl-C, SIGTERM or SIGHUP to the
# script alone) passes the signal on to ctest and the test programs, which
# ctest leaves running when it is ended, and waits until they have ended
# (each removes what it made) before it ends, with the signal's status. It
# runs in a copy of the checkout's scripts where setup, fuzz, cmake and
# ctest are stand-ins; the stand-in ctest runs a stand-in test program that
# takes a second to end once signalled, and notes which signal ended it.
set -uo pipefail
source_root=$1
work=$(mktemp -d)
pid=
trap '[[ -z $pid ]] || { kill -KILL "$pid"; wait "$pid"; } 2> /dev/null
      [[ ! -s $work/started ]] || kill -KILL "$(cat "$work/started")" 2> /dev/null; rm -rf "$work"' EXIT
co=$work/co
mkdir -p "$co/scripts/lib" "$work/bin"
cp "$source_root/scripts/test" "$co/scripts/"
cp "$source_root"/scripts/lib/*.sh "$co/scripts/lib/"
printf '#!/bin/sh\nexit 0\n' > "$co/scripts/setup"
cp "$co/scripts/setup" "$co/scripts/fuzz"
cp "$co/scripts/setup" "$work/bin/cmake"
printf '#!/bin/sh\nenv --default-signal=INT %q &\nwait\n' "$work/program" > "$work/bin/ctest"
cat > "$work/program" <<PROGRAM
#!/usr/bin/env bash
for s in INT TERM HUP; do trap "sleep 1; echo \$s > '$work/ended'; exit 1" \$s; done
echo \$\$ > '$work/started'
while :; do sleep 0.1; done
PROGRAM
chmod +x "$co/scripts/"{setup,fuzz} "$work/bin/"{cmake,ctest} "$work/program"

failures=0
ended() {  # SIGNAL
  rm -f "$work/started" "$work/ended"
  # As from a terminal: SIGINT is not ignored (a background job's would be).
  PATH=$work/bin:$PATH env --default-signal=INT "$co/scripts/test" > "$work/out" 2>&1 &
  pid=$!
  for _ in $(seq 100); do [[ -s $work/started ]] && break; sleep 0.1; done
  kill -"$1" "$pid"
  for _ in $(seq 200); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2> /dev/null && echo "scripts/test still runs 20 s on" >> "$work/out" && kill -KILL "$pid"
  wait "$pid" 2> /dev/null
  local status=$? program
  pid=
  program=$(cat "$work/started" 2> /dev/null)
  if [[ $status != $((128 + $(kill -l "$1"))) || $(cat "$work/ended" 2> /dev/null) != "$1" ]] ||
     { [[ -n $program ]] && kill -0 "$program" 2> /dev/null; }; then
    echo "FAIL: SIG$1: status $status, the test program ended by '$(cat "$work/ended" 2> /dev/null)'" \
      "$(kill -0 "$program" 2> /dev/null && echo "and still runs")" "; it said: $(cat "$work/out")"
    failures=$((failures + 1))
    [[ -z $program ]] || kill -KILL "$program" 2> /dev/null
  fi
}
for signal in INT TERM HUP; do ended "$signal"; done
[[ $failures == 0 ]] && echo "ok: scripts/test ended passes the signal on to the tests and waits for them"
exit $((failures > 0))
