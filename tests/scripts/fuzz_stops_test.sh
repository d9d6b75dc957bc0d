#!/usr/bin/env bash
# scripts/fuzz stops and waits for everything it started, however it ends:
# SIGTERM or SIGHUP to the script alone, or Ctrl-C (SIGINT to its process
# group), while three harnesses fuzz or while it builds; and it still says
# what its harnesses found when it runs to its end. It runs from a copy
# whose setup, cmake and harnesses are stand-ins; a harness takes half a
# second to end on a signal, as a fuzzer writing its last words does, so a
# script that does not wait for it leaves it running. Each harness makes
# its scratch folder in its TMPDIR and, as libFuzzer ends on a signal
# without its clean-up, leaves it: the script's folder for them lies in
# the TMPDIR it is given and goes, with them, however it ends.
set -uo pipefail
source_root=$1
work=$(mktemp -d) || exit 1
co=$work/co
source "$(dirname "$0")/lib.sh"
# Whatever runs for the copy has its folder as working folder.
left() { working_in "$co"; }
# A run the test leaves is stopped as kill stops it; a leak found is
# stopped here, so that a failing run leaves nothing either.
pid=
trap 'end_started 20 "$pid"; kill -KILL $(left) 2> /dev/null; rm -rf "$work"' EXIT
mkdir -p "$co/scripts/lib" "$co/build-fuzz/bin" "$co/fuzz" "$work/bin" "$work/tmp"
cp "$source_root/scripts/fuzz" "$co/scripts/"
cp "$source_root"/scripts/lib/*.sh "$co/scripts/lib/"
printf '#!/bin/sh\nexit 0\n' > "$co/scripts/setup"
# Stand-ins that run until signalled record their pid, in "started", once
# they take the signals.
cat > "$work/bin/cmake" << EOF
#!/bin/sh
[ "\$1" = --build ] && [ "\$(cat "$work/mode")" = build ] || exit 0
trap 'sleep 0.5; exit 1' TERM INT HUP
echo \$\$ >> "$work/started"
sleep 60 & wait
EOF
cat > "$work/harness" << EOF
#!/bin/sh
mkdir "\$TMPDIR/zq-fuzz-\$\$" && echo "\$TMPDIR" >> "$work/tmpdirs" || exit 1
case \$(cat "$work/mode") in
  finding) rmdir "\$TMPDIR/zq-fuzz-\$\$"; [ "\${0##*_}" = b ] && { echo "ERROR: stand-in finding"; exit 1; }; exit 0 ;;
  fuzz) trap 'sleep 0.5; exit 72' TERM INT HUP; echo \$\$ >> "$work/started"; sleep 60 & wait ;;
esac
EOF
chmod +x "$co/scripts/setup" "$work/bin/cmake" "$work/harness"
for name in a b c d; do cp "$work/harness" "$co/build-fuzz/bin/fuzz_$name"; done

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ends() {  # MODE SIGNAL|end STATUS SAID
  echo "$1" > "$work/mode"
  rm -f "$work/started" "$work/tmpdirs"
  # A group of its own, as a terminal's foreground job has; SIGINT not
  # ignored, as a background job's would be.
  TMPDIR=$work/tmp ZQ_JOBS=3 PATH=$work/bin:$PATH setsid env --default-signal=INT "$co/scripts/fuzz" 5 > "$work/out" 2>&1 &
  pid=$!
  local want=3
  [[ $1 == build ]] && want=1
  if [[ $2 != end ]]; then
    for _ in $(seq 600); do
      [[ -f $work/started && $(wc -l < "$work/started") == "$want" ]] && break
      kill -0 "$pid" 2> /dev/null || break
      sleep 0.1
    done
    [[ -f $work/started && $(wc -l < "$work/started") == "$want" ]] || fail "$1 $2: not all $want stand-ins started"
    user_stops "$2" "$pid"
  fi
  reaped "$pid" 15 "$1 $2: fuzz" left
  pid=
  [[ $status == "$3" && $(cat "$work/out") == *"$4"* ]] ||
    fail "$1 $2: status $status (want $3), said '$(cat "$work/out")' (want '$4')"
  local left_over
  left_over=$(find "$work/tmp" "$co" -mindepth 1 \( -path "$work/tmp/*" -o -name 'zq-fuzz-*' \) -print)
  [[ -z $left_over ]] || fail "$1 $2: left $left_over"
  [[ $1 == build ]] || [[ $(grep -cv "^$work/tmp/." "$work/tmpdirs") == 0 ]] ||
    fail "$1 $2: the harnesses' TMPDIR was not in the one given ($work/tmp): $(sort -u "$work/tmpdirs")"
  rm -rf "${work:?}/tmp/"*
}
ends finding end 1 "fuzz b: FINDING"
ends fuzz TERM 143 ""
ends fuzz HUP 129 ""
ends fuzz INT 130 ""
ends build TERM 143 ""
[[ $failures == 0 ]] && echo "ok: fuzz stops and waits for all it started, however it ends"
exit $((failures > 0))
