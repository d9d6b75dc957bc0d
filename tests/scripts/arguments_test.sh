#!/usr/bin/env bash
# Every script of scripts/ and bench/ a person runs answers --help with its
# usage (status 0) and refuses a word it does not know, or a count that is
# no whole number above 0, with its usage (status 2), at once, and either
# way starts nothing. They run from a copy of the checkout's scripts in
# which what they would start (scripts/setup, the build and test tools,
# the CUPS clients, cupsd itself, the namespaces, the scheduler burst.sh
# runs) only says it was reached, with TMPDIR a folder that must stay
# empty; scripts/setup itself runs from a copy of its own, with apt-get
# such a stand-in. No word given to a script names the machine's cupsd: a
# script that failed to refuse it would start a scheduler on the machine.
set -uo pipefail
source_root=$1
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/co" "$work/bin" "$work/tmp"
cp -r "$source_root/scripts" "$source_root/bench" "$work/co/"
mkdir -p "$work/setup/scripts"
cp -r "$source_root/scripts/setup" "$source_root/scripts/lib" "$work/setup/scripts/"
reached() { printf '#!/bin/sh\necho "%s reached" >> "%s/reached"\nexit 99\n' "$1" "$work" > "$2"; chmod +x "$2"; }
reached setup "$work/co/scripts/setup"
reached private-cupsd "$work/private-cupsd"
for tool in cmake ctest apt-get lp lpadmin lpstat unshare openssl gs cupsd; do reached "$tool" "$work/bin/$tool"; done

failures=0
# expect STATUS SCRIPT WORD...: the status, the usage on standard output
# (help: it names the script) or on standard error (refusal) with $said
# where that is set, nothing reached, nothing made.
expect() {
  local want=$1 script=$2 out err status run=()
  shift 2
  [[ $script == *.py ]] && run=(python3)
  [[ $script == scripts/setup ]] && script=../setup/scripts/setup
  out=$(cd "$work" && PATH=$work/bin:$PATH TMPDIR=$work/tmp PRIVATE_CUPSD=$work/private-cupsd \
    timeout 20 "${run[@]}" "$work/co/$script" "$@" 2> "$work/err")
  status=$?
  err=$(cat "$work/err")
  local fault=
  [[ $status == "$want" ]] || fault="status $status (want $want)"
  if [[ $want == 0 ]]; then
    [[ $out == *"${script##*/}"* && -z $err ]] || fault+=" no usage, or more"
  else
    [[ $err == *usage:* ]] || fault+=" no usage"
    [[ $err == *"${said:-}"* ]] || fault+=" did not say '$said'"
  fi
  [[ ! -e $work/reached ]] || fault+=" started: $(tr '\n' ' ' < "$work/reached")"
  [[ -z $(ls -A "$work/tmp") && ! -e $work/root && ! -e $work/sock ]] || fault+=" made files"
  if [[ -n $fault ]]; then
    echo "FAIL: $script $*:$fault; stdout '$out', stderr '$err'"
    failures=$((failures + 1))
  fi
  rm -rf "$work/reached" "$work/root" "$work/sock" "$work/tmp"/* "$work/tmp"/.[!.]*
}

for script in scripts/demo scripts/test scripts/setup scripts/upload-client-run scripts/fuzz scripts/private-cupsd \
              scripts/cupsd-on-socket bench/burst.sh bench/passthrough.sh bench/side_by_side.sh bench/zqburst \
              bench/make_postscript.py bench/print_check.py; do
  expect 0 "$script" --help
  expect 0 "$script" -h
done
for script in scripts/demo scripts/test scripts/setup scripts/upload-client-run scripts/fuzz bench/burst.sh \
              bench/passthrough.sh bench/side_by_side.sh; do
  said="unknown option '--bogus'" expect 2 "$script" --bogus
done
for script in scripts/demo scripts/test scripts/setup scripts/upload-client-run; do expect 2 "$script" extra; done
# An option is refused as one wherever it stands; a negative number is a
# count, and refused as one.
said="unknown option '-x'" expect 2 scripts/fuzz -x
said="unknown option '--bogus'" expect 2 scripts/fuzz 10 --bogus
for count in 0 -1 abc 07 2x; do
  said="must be a whole number above 0, not '$count'"
  expect 2 scripts/fuzz "$count"
  expect 2 bench/burst.sh "$count"
  expect 2 bench/passthrough.sh "$count"
done
said=
expect 2 scripts/fuzz 10 20
expect 2 bench/burst.sh 10 20
expect 2 bench/passthrough.sh 1 "$work/no-filter"
expect 2 bench/passthrough.sh 1 /bin/true
expect 2 bench/passthrough.sh 1 "$work/co/scripts/demo" extra
# Each of side_by_side.sh's checks refuses with words of its own: another
# (the copy is no git repository, and has no filter built) would refuse
# with the same status.
said="REVISION must be a commit of this repository, not 'no-such-revision'" expect 2 bench/side_by_side.sh no-such-revision
said="PAIRS must be a whole number above 0, not '0'" expect 2 bench/side_by_side.sh HEAD 0
said="MB must be a whole number above 0, not '0'" expect 2 bench/side_by_side.sh HEAD 1 0
said=
expect 2 scripts/private-cupsd
expect 2 scripts/private-cupsd --bogus
expect 2 scripts/private-cupsd "$work/root" --bogus
expect 2 scripts/private-cupsd "$work/root" "$work/no-filter"
expect 2 scripts/private-cupsd "$work/root" -- "$work/no-backend"
expect 2 scripts/private-cupsd "$work/root" -- /bin/true -- /bin/true
expect 2 scripts/cupsd-on-socket
expect 2 scripts/cupsd-on-socket --bogus "$work/bin/cupsd"
expect 2 scripts/cupsd-on-socket "$work/sock"
# A CUPSD that is no executable file is refused before the socket is made
# (relative to the folder it runs in, where the socket would be left).
said="no executable file 'no-cupsd'" expect 2 scripts/cupsd-on-socket sock no-cupsd
expect 2 bench/zqburst 1 root
expect 2 bench/make_postscript.py 1 long
expect 2 bench/make_postscript.py short
expect 2 bench/print_check.py a.ps b.prn 0 TEXT
[[ $failures == 0 ]] && echo "ok: every script answers --help and refuses what it does not know, starting nothing"
exit $((failures > 0))
