#!/usr/bin/env bash
# A script that sources scripts/lib/cleanup.sh ends on a signal sent to it
# alone, with 128 + the signal's number, goes no further and leaves no
# folder: a SIGINT while it waits for a command (which bash alone would let
# go once the command ends), before and after it made its work folder, and
# a SIGINT, SIGTERM or SIGHUP while that folder is being made (mktemp is a
# stand-in that sends it, the folder made). A SIGTERM while it waits for a
# command of its own group, or for a job of its own, that ignores SIGTERM
# (the group's leader, or another member) ends it too, within its grace
# (here 2 s), with nothing of it left running; and a second signal while
# its clean-up waits for what it stopped does not cut the clean-up short.
set -uo pipefail
source_root=$1
work=$(mktemp -d)
# What runs for a case names its ready file on its command line; a leak
# found is stopped here, so that a failing run leaves nothing either.
running() { pgrep -f -- "$work/ready"; }
trap 'kill -KILL $(running) 2> /dev/null; rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/made"
cat > "$work/script" << EOF
source "$source_root/scripts/lib/cleanup.sh"
zq_grace=2
export ZQ_SCRIPT=\$\$
waits() { sh -c 'echo ready > "\$0"; exec sleep 1' "$work/ready"; }
# Runs until killed, ignoring SIGTERM.
deaf='trap "" TERM; echo ready > "\$0"; exec tail -f "\$0"'
[ "\$WHEN" != before ] || waits
work_folder "$work/made/w.XXXXXX"
[ "\$WHEN" != after ] || waits
case \$WHEN in
  leader) in_own_group sh -c "\$deaf" "$work/ready" ;;
  member) in_own_group sh -c '(eval "\$1") & wait' "$work/ready" "\$deaf" ;;
  job) sh -c "\$deaf" "$work/ready" & wait ;;
  slow) in_own_group sh -c 'trap "touch \$0.got; sleep 1; exit 1" TERM; echo ready > "\$0"; while :; do sleep 0.1; done' \
          "$work/ready" ;;
esac
echo went on
EOF
cat > "$work/bin/mktemp" << 'EOF'
#!/bin/sh
made=$(/usr/bin/mktemp "$@") || exit
[ -z "$SIGNAL" ] || kill -"$SIGNAL" "$ZQ_SCRIPT"
echo "$made"
EOF
chmod +x "$work/bin/mktemp"

failures=0
ends() {  # WHEN SIGNAL STATUS [SECOND-SIGNAL]
  local pid status out left
  rm -f "$work/ready" "$work/ready.got"
  export SIGNAL=
  [[ $1 != making ]] || SIGNAL=$2
  WHEN=$1 PATH=$work/bin:$PATH env --default-signal=INT bash "$work/script" > "$work/out" 2>&1 &
  pid=$!
  if [[ $1 != making ]]; then
    for _ in $(seq 600); do [[ -e $work/ready ]] && break; sleep 0.05; done
    kill -"$2" "$pid"
  fi
  if [[ -n ${4:-} ]]; then
    for _ in $(seq 200); do [[ -e $work/ready.got ]] && break; sleep 0.05; done
    kill -"$4" "$pid"
  fi
  for _ in $(seq 300); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2> /dev/null && echo "still runs 30 s on" >> "$work/out" && kill -KILL "$pid"
  wait "$pid"
  status=$?
  out=$(cat "$work/out")
  left=$(running)
  if [[ $status != "$3" || $out == *"went on"* || -n $(ls -A "$work/made") || -n $left ]]; then
    echo "FAIL: SIG$2 ${4:+then SIG$4 }while $1: status $status (want $3), said '$out', left: $(ls -A "$work/made")," \
      "running: $left"
    failures=$((failures + 1))
    kill -KILL $left 2> /dev/null
    rm -rf "${work:?}/made/"*
  fi
}
ends before INT 130
ends after INT 130
ends making INT 130
ends making TERM 143
ends making HUP 129
ends leader TERM 143
ends member TERM 143
ends job TERM 143
ends slow TERM 143 INT
ends slow INT 130 TERM
[[ $failures == 0 ]] && echo "ok: a signal to the script alone ends it, and leaves no folder nor anything running"
exit $((failures > 0))
