#!/usr/bin/env bash
# scripts/test ended by a signal to it alone (SIGTERM, SIGHUP, or a SIGINT)
# while it builds, tests or fuzzes ends at once what it started, and ends
# with 128 + the signal's number, leaving no folder in TMPDIR: the build's
# compilers, the fuzzing, and ctest with its test programs, which ctest
# leaves running when it is ended: these get the signal itself and the
# script waits until they have ended (each removes what it made), also when
# a second signal comes meanwhile. A package install under way is let end
# first. It runs in a copy of the checkout's scripts where setup, fuzz,
# cmake and ctest are stand-ins. The stand-in ctest runs two test programs
# in turn, as ctest does, each taking a second to end once signalled (it
# takes the signal whatever it inherited, as a test program's handler
# does), noting which signal ended it and leaving a folder in its TMPDIR
# (the script's own, which goes with it, and which other users pass
# through: a test runs programs as nobody there, also where the script's
# TMPDIR is closed to them); one ignores SIGINT, as a test program does
# while std::system() runs a command, and is sent SIGTERM; one takes 20 s
# to end once Ctrl-C came (stopping a scheduler may take that long), and is
# let end. The build and the fuzzing run until ended, the install for two
# seconds. The folder the script makes (mktemp is a stand-in that notes
# it) goes, however it ends.
set -uo pipefail
source_root=$1
work=$(mktemp -d) || exit 1
co=$work/co
source "$(dirname "$0")/lib.sh"
# Whatever runs for the copy has its folder as working folder.
left() { working_in "$co"; }
# A copy the test leaves is stopped as kill stops it, so that it ends what
# it started and removes its folder (in /tmp: the test's TMPDIR is closed
# to other users); a leak found is stopped and removed here, so that a
# failing run leaves nothing either.
pid=
made() { xargs -r -d '\n' "$@" < "$work/made"; }  # COMMAND... on the folders the copy made
trap 'end_started 20 "$pid"; kill -KILL $(left) 2> /dev/null; made rm -rf -- 2> /dev/null; rm -rf "$work"' EXIT
mkdir -p "$co/scripts/lib" "$work/bin" "$work/tmp"
: > "$work/made"
cat > "$work/bin/mktemp" << EOF
#!/bin/sh
made=\$($(command -v mktemp) "\$@") || exit
echo "\$made" >> "$work/made"
echo "\$made"
EOF
cp "$source_root/scripts/test" "$co/scripts/"
cp "$source_root"/scripts/lib/*.sh "$co/scripts/lib/"
# Each stand-in acts at its stage only; else it passes at once.
cat > "$co/scripts/setup" << EOF
#!/bin/sh
[ "\$(cat "$work/stage")" = install ] || exit 0
echo \$\$ > "$work/started"
sleep 2
touch "$work/installed"
EOF
# The build's compiler and the fuzzer are children of the command the
# script runs, as ninja's are of cmake.
cat > "$work/bin/cmake" << EOF
#!/bin/sh
[ "\$1" = --build ] && [ "\$(cat "$work/stage")" = build ] || exit 0
sh -c 'echo \$\$ > "$work/started"; exec tail -f /dev/null'
EOF
cat > "$co/scripts/fuzz" << EOF
#!/bin/sh
[ "\$(cat "$work/stage")" = fuzz ] || exit 0
sh -c 'echo \$\$ > "$work/started"; exec tail -f /dev/null'
EOF
cat > "$work/bin/ctest" << EOF
#!/bin/sh
case \$(cat "$work/stage") in
  tests) first=first ;;
  deaf | slow) first=\$(cat "$work/stage") ;;
  *) exit 0 ;;
esac
env --default-signal=INT "$work/program" \$first
env --default-signal=INT "$work/program" second
EOF
cat > "$work/program" << EOF
#!/usr/bin/env bash
echo "\$1" >> "$work/programs"
echo "\$TMPDIR" > "$work/tmpdir"
# What it leaves in TMPDIR when ended, as some test programs do.
mkdir "\$TMPDIR/program-\$1"
# What a test that runs a program as another user makes there.
[ "\$(id -u)" != 0 ] || setpriv --reuid=nobody --regid=nogroup --clear-groups mkdir "\$TMPDIR/theirs" &&
  touch "$work/theirs"
for s in INT TERM HUP; do trap "touch '$work/got'; sleep 1; echo \$s > '$work/ended'; exit 1" \$s; done
[ "\$1" != deaf ] || trap '' INT
if [ "\$1" = slow ]; then
  trap '' TERM HUP
  trap "touch '$work/got'; sleep 20; echo INT > '$work/ended'; exit 1" INT
fi
echo \$\$ > "$work/started"
while :; do sleep 0.1; done
EOF
chmod +x "$co/scripts/"{setup,fuzz} "$work/bin/"{cmake,ctest,mktemp} "$work/program"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ended() {  # STAGE SIGNAL [again]: SIGNAL once STAGE's stand-in runs; again once the program got it
  local stage=$1 signal=$2
  echo "$stage" > "$work/stage"
  rm -f "$work/"{started,installed,programs,got,ended,tmpdir,theirs}
  # SIGINT not ignored, as a background job's would be.
  PATH=$work/bin:$PATH TMPDIR=$work/tmp env --default-signal=INT "$co/scripts/test" > "$work/out" 2>&1 &
  pid=$!
  for _ in $(seq 1200); do
    [[ -s $work/started ]] && break
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.05
  done
  kill -"$signal" "$pid"
  if [[ ${3:-} == again ]]; then
    for _ in $(seq 200); do [[ -e $work/got ]] && break; sleep 0.05; done
    [[ -e $work/got ]] || fail "$stage $signal again: the test program did not get the first"
    kill -"$signal" "$pid"
  fi
  reaped "$pid" 60 "$stage $signal ${3:-}: scripts/test" left
  pid=
  [[ -z $(made ls -d 2> /dev/null) ]] || fail "$stage $signal ${3:-}: its folder is left: $(made ls -d 2> /dev/null)"
  made rm -rf --
  : > "$work/made"
  [[ -n $(cat "$work/started" 2> /dev/null) ]] || fail "$stage $signal: the stage was not reached"
  [[ $status == $((128 + $(kill -l "$signal"))) ]] || fail "$stage $signal ${3:-}: status $status"
  [[ -z $(ls -A "$work/tmp") ]] || fail "$stage $signal ${3:-}: left in TMPDIR: $(ls -A "$work/tmp")"
  case $stage in
    install)
      [[ -e $work/installed && $(cat "$work/out") != *"== default build"* ]] ||
        fail "install $signal: the install was cut, or the script went on: $(cat "$work/out")" ;;
    tests | deaf | slow)
      local want=$signal tmpdir
      [[ $stage != deaf ]] || want=TERM
      [[ $(cat "$work/ended" 2> /dev/null) == "$want" && $(cat "$work/programs") == "${stage/tests/first}" ]] ||
        fail "$stage $signal ${3:-}: the test program was ended by '$(cat "$work/ended" 2> /dev/null)';" \
          "programs run: $(tr '\n' ' ' < "$work/programs")"
      tmpdir=$(cat "$work/tmpdir")
      [[ -e $work/theirs ]] ||
        fail "$stage $signal ${3:-}: another user could not make a folder in the tests' TMPDIR, $tmpdir"
      [[ $tmpdir == */tmp && ! -e $(dirname "$tmpdir") ]] ||
        fail "$stage $signal ${3:-}: the tests' TMPDIR, $tmpdir, is left, or in no folder of the run's" ;;
  esac
  rm -rf "${work:?}/tmp/"*
}
ended install TERM
ended build TERM
ended build INT
for signal in INT TERM HUP; do ended tests "$signal"; done
ended tests INT again
ended deaf INT
ended slow INT
ended fuzz TERM
[[ $failures == 0 ]] && echo "ok: scripts/test ended stops its build, tests and fuzzing at once and leaves no folder"
exit $((failures > 0))
