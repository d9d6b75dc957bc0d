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
# scheduler runs.
set -uo pipefail
source_root=$1
build=$2
work=$(mktemp -d)
co=$work/co
# Whatever runs for the demo works in the copy, or names the scheduler's
# folder (the lpadmin stand-in notes it).
source "$(dirname "$0")/lib.sh"
left() {
  working_in "$co"
  [[ ! -s $work/server ]] || pgrep -f -- "$(demo_folder)/"
}
demo_folder() { dirname "$(dirname "$(dirname "$(cat "$work/server")")")"; }
trap 'kill -KILL $(left) 2> /dev/null; [[ ! -s $work/server ]] || rm -rf "$(demo_folder)"; rm -rf "$work"' EXIT
# The filters (user lp) pass through to the demo's own folder.
chmod 711 "$work"
mkdir -p "$co" "$work/bin" "$work/home"
mkdir -m 711 "$work/tmp"
cp -r "$source_root/scripts" "$co/"
for d in ppd samples resources; do ln -s "$source_root/$d" "$co/$d"; done
ln -s "$build" "$co/build"
printf '#!/bin/sh\nexit 0\n' > "$co/scripts/setup"
cat > "$work/bin/cmake" << EOF
#!/bin/sh
[ "\$1" = --build ] && [ "\$(cat "$work/stage")" = build ] || exit 0
sh -c 'echo \$\$ > "$work/started"; exec tail -f /dev/null'
EOF
printf '#!/bin/sh\necho "$CUPS_SERVER" > "%s/server"\nexec %s "$@"\n' "$work" "$(command -v lpadmin)" \
  > "$work/bin/lpadmin"
chmod +x "$co/scripts/setup" "$work/bin/cmake" "$work/bin/lpadmin"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
demo() {  # runs the demo in the background, in a group of its own as from a terminal, $pid
  TMPDIR=$work/tmp PATH=$work/bin:$PATH HOME=$work/home ZQ_ROOT=$work/zq-root ZQ_PREFS_DIR=$work/preferences \
    XDG_CONFIG_HOME=$work/config setsid env --default-signal=INT "$co/scripts/demo" > "$work/out" 2>&1 &
  pid=$!
}
ends() {  # waits up to 60 s for the demo's end; STATUS
  local status
  reaped "$pid" 60 "$*: the demo" left
  [[ $status == "$1" ]] || fail "$*: status $status; it said: $(tail -n 20 "$work/out")"
  if [[ -s $work/server ]]; then
    [[ $(dirname "$(demo_folder)") == "$work/tmp" ]] ||
      fail "$*: its folder $(demo_folder) is not in the TMPDIR it was given ($work/tmp)"
    if [[ -e $(demo_folder) ]]; then
      fail "$*: its folder $(demo_folder) is left"
      rm -rf "$(demo_folder)"
    fi
  fi
  [[ -z $(ls -A "$work/tmp") ]] || fail "$*: it left in TMPDIR: $(ls -A "$work/tmp")"
  rm -f "$work/server"
}

echo build > "$work/stage"
for signal in TERM INT; do
  rm -f "$work/started"
  demo
  for _ in $(seq 600); do [[ -s $work/started ]] && break; sleep 0.05; done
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
    demo
    for _ in $(seq 1200); do [[ -s $work/server ]] && break; kill -0 "$pid" 2> /dev/null || break; sleep 0.05; done
    if [[ $signal == INT ]]; then kill -INT -- "-$pid"; else kill -TERM "$pid"; fi
    ends $((128 + $(kill -l "$signal"))) "SIG$signal while its scheduler runs"
  done
else
  echo "the whole demo: skipped (its scheduler needs root)"
fi
[[ $failures == 0 ]] && echo "ok: the demo stops its build at once, keeps out/ its user's alone and leaves nothing in its TMPDIR"
exit $((failures > 0))
