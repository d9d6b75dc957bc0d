#!/usr/bin/env bash
# A script that sources scripts/lib/cleanup.sh ends on a signal sent to it
# alone, with 128 + the signal's number, goes no further and leaves no
# folder: a SIGINT while it waits for a command (which bash alone would let
# go once the command ends), before and after it made its work folder, and
# a SIGINT, SIGTERM or SIGHUP while that folder is being made (mktemp is a
# stand-in that sends it, the folder made), and a SIGTERM as a command's
# group is being made (setsid is a stand-in that sends it, then takes a
# second to start the command, which runs until stopped): it ends within
# seconds, the command ended too. A SIGTERM while it waits for a
# command of its own group, or for a job of its own, that ignores SIGTERM
# (the group's leader, or another member) ends it too, within its grace
# (here 2 s), with nothing of it left running; and a second signal while
# its clean-up waits for what it stopped does not cut the clean-up short.
# A member of its group, or a job, that is stopped (SIGSTOP) is woken to
# take SIGTERM (its own clean-up runs). A member that has ended but is not
# yet reaped (where nothing reaps an orphan at once, as a first process of
# a container that reaps late) does not hold the clean-up up (its grace
# here 30 s), nor does such a process under the script that the
# benchmarks' clean-up (bench/lib.sh) ends. A SIGINT while it waits for a
# command that must not be cut short (let_end; strace sends it as bash
# waits) lets the command end first. A group that has ended is no longer
# the script's: a new process group that gets its id (in a PID namespace of
# the test's own) is left alone.
set -uo pipefail
source_root=$1
work=$(mktemp -d) || exit 1
source "$(dirname "$0")/lib.sh"
# What runs for a case names its ready file on its command line; a leak
# found is stopped here, so that a failing run leaves nothing either. A
# script the test leaves is stopped first, as kill stops it.
running() { pgrep -f -- "$work/ready"; }
pid=
script_pid=
trap 'end_started 20 "$script_pid" "$pid"; kill -KILL $(running) 2> /dev/null; rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/made"
cat > "$work/script" << EOF
source "$source_root/scripts/lib/cleanup.sh"
zq_grace=\${GRACE:-2}
export ZQ_SCRIPT=\$\$
waits() { sh -c 'echo ready > "\$0"; exec sleep 1' "$work/ready"; }
# Runs until killed, ignoring SIGTERM.
deaf='trap "" TERM; echo ready > "\$0"; exec tail -f "\$0"'
# Stops itself; woken, its SIGTERM trap notes it.
stopper='trap "touch \$0.got; exit 1" TERM; echo \$\$ > "\$0"; kill -STOP \$\$; while :; do sleep 0.1; done'
[ "\$WHEN" != before ] || waits
work_folder "$work/made/w.XXXXXX"
[ "\$WHEN" != after ] || waits
case \$WHEN in
  grouping) in_own_group sh -c 'echo ready > "\$0"; exec tail -f "\$0"' "$work/ready" ;;
  leader) in_own_group sh -c "\$deaf" "$work/ready" ;;
  member) in_own_group sh -c '(eval "\$1") & wait' "$work/ready" "\$deaf" ;;
  job) sh -c "\$deaf" "$work/ready" & wait ;;
  stopped-member) in_own_group sh -c 'sh -c "\$1" "\$0" & trap "" TERM; wait' "$work/ready" "\$stopper" ;;
  stopped-job) sh -c "\$stopper" "$work/ready" & wait ;;
  zombie) in_own_group sh -c 'sleep 60 & echo ready > "\$0"; wait' "$work/ready" ;;
  # The benchmarks end each process under the script, however deep.
  descendant-zombie)
    source "$source_root/bench/lib.sh"
    sh -c 'sleep 60 & echo ready > "\$0"; wait' "$work/ready" &
    wait ;;
  slow) in_own_group sh -c 'trap "touch \$0.got; sleep 1; exit 1" TERM; echo ready > "\$0"; while :; do sleep 0.1; done' \
          "$work/ready" ;;
esac
echo went on
EOF
cat > "$work/bin/mktemp" << 'EOF'
#!/bin/sh
made=$(/usr/bin/mktemp "$@") || exit
[ "$WHEN" != making ] || kill -"$SIGNAL" "$ZQ_SCRIPT"
echo "$made"
EOF
cat > "$work/bin/setsid" << EOF
#!/bin/sh
[ "\$WHEN" != grouping ] || { kill -"\$SIGNAL" "\$ZQ_SCRIPT"; sleep 1; }
exec $(command -v setsid) "\$@"
EOF
chmod +x "$work/bin/mktemp" "$work/bin/setsid"

failures=0
ends() {  # WHEN SIGNAL STATUS [SECOND-SIGNAL]
  local status out left
  rm -f "$work/ready" "$work/ready.got"
  # Where a stand-in signals the script as it runs.
  local by_stand_in=
  [[ $1 != making && $1 != grouping ]] || by_stand_in=1
  export SIGNAL=$2
  if [[ $1 == *zombie ]]; then
    # Its parent is a subreaper that reaps nothing until the script ends.
    WHEN=$1 GRACE=30 python3 -c 'import ctypes, os, sys
ctypes.CDLL(None).prctl(36, 1)  # PR_SET_CHILD_SUBREAPER
pid = os.fork()
if pid == 0:
    os.execvp("bash", ["bash", sys.argv[1]])
with open(sys.argv[2], "w") as f:
    f.write(str(pid))
code = os.waitstatus_to_exitcode(os.waitpid(pid, 0)[1])
sys.exit(128 - code if code < 0 else code)' "$work/script" "$work/script.pid" > "$work/out" 2>&1 &
    pid=$!
    for _ in $(seq 600); do [[ -s $work/script.pid ]] && break; sleep 0.05; done
    script_pid=$(cat "$work/script.pid")
    rm "$work/script.pid"
  else
    WHEN=$1 PATH=$work/bin:$PATH env --default-signal=INT bash "$work/script" > "$work/out" 2>&1 &
    pid=$!
    script_pid=$pid
  fi
  local began=$SECONDS
  if [[ -z $by_stand_in ]]; then
    for _ in $(seq 600); do [[ -s $work/ready ]] && break; sleep 0.05; done
    # A stopper has stopped itself.
    [[ $1 != stopped-* ]] || for _ in $(seq 600); do
      state=$(cut -d' ' -f3 "/proc/$(cat "$work/ready")/stat" 2> /dev/null)
      [[ $state == T ]] && break
      sleep 0.05
    done
    began=$SECONDS
    kill -"$2" "$script_pid"
  fi
  if [[ -n ${4:-} ]]; then
    for _ in $(seq 200); do [[ -e $work/ready.got ]] && break; sleep 0.05; done
    kill -"$4" "$pid"
  fi
  for _ in $(seq 300); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2> /dev/null && echo "still runs 30 s on" >> "$work/out" && kill -KILL "$pid"
  wait "$pid"
  status=$?
  pid=
  script_pid=
  out=$(cat "$work/out")
  left=$(running)
  local took=$((SECONDS - began)) woken=yes
  [[ $1 != stopped-* || -e $work/ready.got ]] || woken=no
  if [[ $status != "$3" || $out == *"went on"* || -n $(ls -A "$work/made") || -n $left || $took -gt 15 ||
        $woken == no ]]; then
    echo "FAIL: SIG$2 ${4:+then SIG$4 }while $1: status $status (want $3), said '$out', left: $(ls -A "$work/made")," \
      "running: $left, took $took s$([[ $woken == yes ]] || echo ", a stopped one not woken")"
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
ends grouping TERM 143
ends leader TERM 143
ends member TERM 143
ends job TERM 143
ends slow TERM 143 INT
ends slow INT 130 TERM
ends stopped-member TERM 143
ends stopped-job TERM 143
ends zombie TERM 143
ends descendant-zombie TERM 143
# A SIGINT as the script waits for a command run by let_end: the command
# ends as it would have (the clean-up's SIGTERM would cut it short), then
# the script, with 130.
cat > "$work/let-end" << EOF
source "$source_root/scripts/lib/cleanup.sh"
let_end sh -c 'trap "touch \"\\\$0.cut\"; exit 1" TERM; sleep 0.5; touch "\$0.done"' "$work/command"
echo went on
EOF
if strace -o /dev/null true 2> /dev/null; then
  strace -qq -o /dev/null -e trace=wait4 -e inject=wait4:signal=SIGINT:when=1 env --default-signal=INT \
    bash "$work/let-end" > "$work/out" 2>&1
  status=$?
  if [[ $status != 130 || ! -e $work/command.done || -e $work/command.cut || -s $work/out ]]; then
    echo "FAIL: SIGINT while let_end waits: status $status (want 130), said '$(cat "$work/out")', the command" \
      "$([[ -e $work/command.done ]] && echo ended || echo "was cut short")"
    failures=$((failures + 1))
  fi
else
  echo "a SIGINT while let_end waits: not tried (no strace that may trace)"
fi

# A group that ended, then a new one with its id (the PID namespace's next
# pid set to it), then SIGTERM to the script: the new group is not ended.
mkdir "$work/reuse"
cat > "$work/reuse/script" << EOF
source "$source_root/scripts/lib/cleanup.sh"
in_own_group sh -c 'echo \$\$ > "\$0"' "$work/reuse/group"
sleep 60 &
echo ready > "$work/reuse/ready"
wait
EOF
cat > "$work/reuse/run" << EOF
bash "$work/reuse/script" &
script=\$!
for _ in \$(seq 600); do [[ -e $work/reuse/ready ]] && break; sleep 0.05; done
group=\$(cat "$work/reuse/group")
echo \$((group - 1)) > /proc/sys/kernel/ns_last_pid
setsid sleep 60 &
theirs=\$!
[[ \$theirs == "\$group" ]] || { echo "not tried: the new group got \$theirs, not \$group"; kill "\$script"; exit 0; }
kill -TERM "\$script"
wait "\$script"
kill -0 "\$theirs" 2> /dev/null || echo "FAIL: a new group with the id of one the script ran, which had ended: ended too"
EOF
if [[ $(id -u) == 0 ]] && unshare --pid --fork --mount-proc true 2> /dev/null; then
  said=$(unshare --pid --fork --mount-proc bash "$work/reuse/run" 2>&1)
  [[ $said != *FAIL* ]] || failures=$((failures + 1))
  [[ -z $said ]] || echo "$said"
else
  echo "a new group with an ended one's id: not tried (needs root and a PID namespace)"
fi
[[ $failures == 0 ]] && echo "ok: a signal to the script alone ends it, and leaves no folder nor anything running"
exit $((failures > 0))
