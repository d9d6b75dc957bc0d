#!/usr/bin/env bash
# scripts/demo, scripts/fuzz and scripts/test refuse a ZQ_JOBS that is no
# whole number above 0 with the same message and status, before they
# install or build anything, and take a good one. They run from a copy
# whose scripts/setup only says it was reached, so a check that lets a bad
# value through installs, builds and starts nothing.
set -uo pipefail
source_root=$1
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts/lib"
cp "$source_root"/scripts/{demo,fuzz,test} "$work/scripts/"
cp "$source_root"/scripts/lib/*.sh "$work/scripts/lib/"
printf '#!/bin/sh\necho "setup reached"\nexit 99\n' > "$work/scripts/setup"
chmod +x "$work/scripts/setup"

failures=0
expect() {  # SCRIPT ZQ_JOBS STATUS STDERR
  local out err status
  out=$(ZQ_JOBS=$2 "$work/scripts/$1" 2> "$work/err")
  status=$?
  err=$(cat "$work/err")
  if [[ $status != "$3" || $err != "$4" ]]; then
    echo "FAIL: ZQ_JOBS='$2' scripts/$1: status $status (want $3), stderr '$err' (want '$4'), stdout '$out'"
    failures=$((failures + 1))
  fi
}
for script in demo fuzz test; do
  for bad in 0 -1 abc 2x " 3" 07 ""; do
    # An empty ZQ_JOBS is unset: one job per processor.
    [[ -z $bad ]] && { expect "$script" "$bad" 99 ""; continue; }
    expect "$script" "$bad" 2 "ZQ_JOBS must be a whole number above 0, not '$bad'"
  done
  expect "$script" 3 99 ""
done
[[ $failures == 0 ]] && echo "ok: the three scripts check ZQ_JOBS alike"
exit $((failures > 0))
