#!/usr/bin/env bash
# scripts/demo, run from a copy of the checkout's scripts (its out/ in the
# copy) where setup and cmake are stand-ins. Ended by a signal to it alone
# while it builds (SIGTERM, a SIGINT), it ends the build's compiler, a
# child of the stand-in cmake as ninja's are of cmake, at once, with 128 +
# the signal's number. Run whole as root, on the build given, it passes,
# shows the page log's line of its main job, leaves out/ and everything in
# it its user's alone (0700 folders, 0600 files, what an earlier run left
# open too), and leaves nothing running and no folder of its own; the
# dialog's preferences and caches go to the test's folder. Its folder (the
# scheduler's ROOT in it) lies in the TMPDIR it is given, and goes with
# it also when it is ended (kill of it alone, a Ctrl-C) while its
# scheduler runs; from a TMPDIR that the filters' user, lp, cannot pass
# through (mode 0700, as libpam-tmpdir makes it) or one too long for the
# scheduler's socket, it runs whole with its folder where lp passes and
# the socket fits. A scheduler that does not start stops it with what its
# script said.
set -uo pipefail
source_root=$1
build=$2
work=$(mktemp -d) || exit 1
co=$work/co
# Whatever runs for the demo works in the copy, or names the scheduler's
# folder (the lpadmin stand-in notes it).
source "$(dirname "$0")/lib.sh"
left() {
  working_in "$co"
  [[ ! -s $work/server ]] || pgrep -f -- "$(demo_folder)/"
}
demo_folder() { dirname "$(dirname "$(dirname "$(cat "$work/server")")")"; }
# A demo the test leaves is stopped as kill stops it, so that it stops its
# scheduler and removes its folder; what runs on, or is left, goes then.
pid=
trap 'end_started 20 "$pid"; kill -KILL $(left) 2> /dev/null
  [[ ! -s $work/server ]] || rm -rf "$(demo_folder)"; rm -rf "$work"' EXIT
# The filters (user lp) pass through to the demo's own folder.
chmod 711 "$work"
mkdir -p "$co" "$work/bin" "$work/home"
mkdir -m 711 "$work/tmp" "$work/closed" "$work/tmp/a-temporary-folder-whose-path-leaves-no-room-for-the-socket"
chmod 700 "$work/closed"
cp -r "$source_root/scripts" "$co/"
for d in ppd samples resources; do ln -s "$source_root/$d" "$co/$d"; done
ln -s "$build" "$co/build"
printf '#!/bin/sh\nexit 0\n' > "$co/scripts/setup"
cat > "$work/bin/cmake" << EOF
#!/bin/sh
[ "\$1" = --build ] && [ "\$(cat "$work/stage")" = build ] || exit 0
sh -c 'echo \$\$ > "$work/started"; exec tail -f /dev/null'
EOF
# Where the test asks, the lpadmin stand-in keeps a file in TMPDIR, as
# lpadmin keeps its copy of a PPD there while it sends it, until a Ctrl-C
# ends it.
cat > "$work/bin/lpadmin" << EOF
#!/bin/sh
if [ -e "$work/hold" ]; then
  mktemp > /dev/null && echo "\$CUPS_SERVER" > "$work/server" && exec sleep 60
fi
echo "\$CUPS_SERVER" > "$work/server"
exec $(command -v lpadmin) "\$@"
EOF
chmod +x "$co/scripts/setup" "$work/bin/cmake" "$work/bin/lpadmin"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
lp_passes() { setpriv --reuid=lp --regid=lp --clear-groups test -x "$1" 2> /dev/null; }
# The TMPDIR the demo is given; its folder lies there where lp passes
# through it and ROOT/run/cups.sock below it fits a socket's path.
tmpdir=$work/tmp
fits() { (($(printf %s "$1/zqdemo.XXXXXX/root/run/cups.sock" | wc -c) <= 107)); }
demo() {  # runs the demo in the background, in a group of its own as from a terminal, $pid
  TMPDIR=$tmpdir PATH=$work/bin:$PATH HOME=$work/home ZQ_ROOT=$work/zq-root ZQ_PREFS_DIR=$work/preferences \
    XDG_CONFIG_HOME=$work/config setsid env --default-signal=INT "$co/scripts/demo" > "$work/out" 2>&1 &
  pid=$!
}
ends() {  # waits up to 60 s for the demo's end; STATUS
  local status
  reaped "$pid" 60 "$*: the demo" left
  [[ $status == "$1" ]] || fail "$*: status $status; it said: $(tail -n 20 "$work/out")"
  if [[ -s $work/server ]]; then
    local parent
    parent=$(dirname "$(demo_folder)")
    if lp_passes "$tmpdir" && fits "$tmpdir"; then
      [[ $parent == "$tmpdir" ]] || fail "$*: its folder $(demo_folder) is not in the TMPDIR it was given ($tmpdir)"
    else
      [[ $parent != "$tmpdir"* ]] && lp_passes "$parent" && fits "$parent" ||
        fail "$*: its folder $(demo_folder) is where lp cannot reach it or its socket does not fit (TMPDIR $tmpdir)"
    fi
    if [[ -e $(demo_folder) ]]; then
      fail "$*: its folder $(demo_folder) is left"
      rm -rf "$(demo_folder)"
    fi
  fi
  local in_tmpdir
  in_tmpdir=$(ls -A "$tmpdir" | grep -v '^a-temporary-folder')
  if [[ -n $in_tmpdir ]]; then
    fail "$*: it left in TMPDIR: $in_tmpdir"
    find "$tmpdir" -mindepth 1 -maxdepth 1 ! -name 'a-temporary-folder*' -exec rm -rf {} +
  fi
  rm -f "$work/server"
}

echo build > "$work/stage"
for signal in TERM INT; do
  rm -f "$work/started"
  demo
  for _ in $(seq 600); do [[ -s $work/started ]] && break; sleep 0.05; done
  [[ -s $work/started ]] || fail "SIG$signal during the build: the build did not start"
  kill -"$signal" "$pid"
  ends $((128 + $(kill -l "$signal"))) "SIG$signal during the build"
done

if [[ $(id -u) == 0 ]]; then
  echo run > "$work/stage"
  # What an earlier run left there, open to others.
  mkdir -m 755 "$co/out" "$co/out/earlier"
  install -m 644 /dev/null "$co/out/demo.prn"
  install -m 666 /dev/null "$co/out/earlier/ticket.options"
  demo
  ends 0 "a whole run"
  grep -A1 '^The scheduler.s page log' "$work/out" | grep -qE '^  zq-ark [^ ]+ [0-9]+ \[.*\] total 3 .* Quarterly report ' ||
    fail "no page log line of the main job: $(grep -A2 '^== 2' "$work/out")"
  open=$(find "$co/out" \( -type d ! -perm 700 \) -o \( -type f ! -perm 600 \) -printf '%m %p\n')
  [[ -z $open && -s $co/out/demo.prn && -s $co/out/ticket.options ]] ||
    fail "out/ is not the user's alone, or has no job: $open$(ls -l "$co/out")"
  # Ended while its scheduler runs (its first queue being added).
  for signal in TERM INT; do
    [[ $signal == TERM ]] || touch "$work/hold"
    demo
    for _ in $(seq 1200); do [[ -s $work/server ]] && break; kill -0 "$pid" 2> /dev/null || break; sleep 0.05; done
    user_stops "$signal" "$pid"
    ends $((128 + $(kill -l "$signal"))) "SIG$signal while its scheduler runs"
    rm -f "$work/hold"
  done
  for tmpdir in "$work/closed" "$work/tmp/a-temporary-folder-whose-path-leaves-no-room-for-the-socket"; do
    demo
    ends 0 "a whole run from TMPDIR $tmpdir"
  done
  tmpdir=$work/tmp
  # A scheduler that does not start: the demo stops and says what its
  # script said (as private-cupsd says why it refuses a ROOT).
  mv "$co/scripts/private-cupsd" "$work/private-cupsd"
  printf '#!/bin/sh\necho "private-cupsd: not taking ROOT $1: a stand-in refusal" >&2\nexit 2\n' \
    > "$co/scripts/private-cupsd"
  chmod +x "$co/scripts/private-cupsd"
  demo
  ends 1 "a scheduler that does not start"
  grep -q '^private-cupsd: not taking ROOT .*: a stand-in refusal$' "$work/out" ||
    fail "a scheduler that does not start: the demo did not say why: $(tail -n 5 "$work/out")"
  mv "$work/private-cupsd" "$co/scripts/private-cupsd"
else
  echo "the whole demo: skipped (its scheduler needs root)"
fi
[[ $failures == 0 ]] && echo "ok: the demo stops its build at once, keeps out/ its user's alone and leaves nothing in its TMPDIR"
exit $((failures > 0))
