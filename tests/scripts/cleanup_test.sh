#!/usr/bin/env bash
# A script that sources scripts/lib/cleanup.sh ends on a signal sent to it
# alone, with 128 + the signal's number, goes no further and leaves no
# folder: a SIGINT while it waits for a command (which bash alone would let
# go once the command ends), before and after it made its work folder, and
# a SIGINT, SIGTERM or SIGHUP while that folder is being made (mktemp is a
# stand-in that sends it, the folder made).
set -uo pipefail
source_root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/made"
cat > "$work/script" << EOF
source "$source_root/scripts/lib/cleanup.sh"
export ZQ_SCRIPT=\$\$
waits() { sh -c 'echo ready > "\$0"; exec sleep 1' "$work/ready"; }
[ "\$WHEN" != before ] || waits
work_folder "$work/made/w.XXXXXX"
[ "\$WHEN" != after ] || waits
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
ends() {  # WHEN SIGNAL STATUS
  local pid status out
  rm -f "$work/ready"
  export SIGNAL=
  [[ $1 != making ]] || SIGNAL=$2
  WHEN=$1 PATH=$work/bin:$PATH env --default-signal=INT bash "$work/script" > "$work/out" 2>&1 &
  pid=$!
  if [[ $1 != making ]]; then
    for _ in $(seq 100); do [[ -e $work/ready ]] && break; sleep 0.05; done
    kill -"$2" "$pid"
  fi
  wait "$pid"
  status=$?
  out=$(cat "$work/out")
  if [[ $status != "$3" || $out == *"went on"* || -n $(ls -A "$work/made") ]]; then
    echo "FAIL: SIG$2 while $1: status $status (want $3), said '$out', left: $(ls -A "$work/made")"
    failures=$((failures + 1))
    rm -rf "${work:?}/made/"*
  fi
}
ends before INT 130
ends after INT 130
ends making INT 130
ends making TERM 143
ends making HUP 129
[[ $failures == 0 ]] && echo "ok: a signal to the script alone ends it, and leaves no folder, when it waits or makes its folder"
exit $((failures > 0))
