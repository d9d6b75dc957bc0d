#!/usr/bin/env bash
# scripts/test fails, naming what and how, when the tests changed the mode
# of anything that was in the checkout (through a link, as a test's own
# chmod of its work folder did), before it fuzzes; what the tests made or
# removed, and a run that changed nothing, pass. It runs in a copy of the
# checkout's layout where setup, fuzz, cmake and ctest are stand-ins; the
# stand-in ctest does what the case says.
set -uo pipefail
source_root=$1
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
co=$work/co
mkdir -p "$co/scripts/lib" "$co/ppd" "$co/samples" "$co/build/tmp" "$work/bin" "$work/tmp"
cp "$source_root/scripts/test" "$co/scripts/"
cp "$source_root"/scripts/lib/*.sh "$co/scripts/lib/"
chmod 755 "$co/ppd" "$co/samples" "$co/build"
touch "$co/ppd/a.ppd" "$co/build/old"
printf '#!/bin/sh\nexit 0\n' > "$co/scripts/setup"
printf '#!/bin/sh\necho "fuzz reached"\n' > "$co/scripts/fuzz"
printf '#!/bin/sh\nexit 0\n' > "$work/bin/cmake"
printf '#!/bin/sh\nsh -c "$CASE"\n' > "$work/bin/ctest"
chmod +x "$co/scripts/"{setup,fuzz} "$work/bin/"{cmake,ctest}

failures=0
expect() {  # STATUS SAID CASE
  local out status fuzzed=no
  out=$(CASE=$3 PATH=$work/bin:$PATH TMPDIR=$work/tmp "$co/scripts/test" 2>&1)
  status=$?
  [[ $out == *"fuzz reached"* ]] && fuzzed=yes
  if [[ $status != "$1" || $out != *"$2"* || ($1 == 0 && $fuzzed == no) || ($1 != 0 && $fuzzed == yes) ||
        -n $(ls -A "$work/tmp") ]]; then
    echo "FAIL: '$3': status $status (want $1), said '$out' (want '$2'), left in TMPDIR: '$(ls -A "$work/tmp")'"
    failures=$((failures + 1))
  fi
  chmod 755 "$co/ppd" "$co/samples"
  rm -rf "${work:?}/tmp/"*
}
expect 1 "  ./ppd: 755 -> 1777" 'ln -sfn ../../ppd build/tmp/link && chmod 1777 build/tmp/link'
expect 1 "  ./ppd/a.ppd: 644 -> 666" 'chmod 666 samples/../ppd/a.ppd'
expect 0 "fuzz reached" 'touch build/new && chmod 600 build/new && rm -f build/old'
expect 7 "== default tests" 'exit 7'
[[ $failures == 0 ]] && echo "ok: scripts/test names a mode the tests changed in the checkout, and fails"
exit $((failures > 0))
