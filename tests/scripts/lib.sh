# Sourced by the script tests that start a script, end it and look for
# what it left; they define fail MESSAGE, which counts a failure.

# A signal ends the test through its EXIT trap, with 128 + its number.
# SIGINT is trapped too: untrapped, bash lets go one that comes as a
# command in the foreground ends (taking it for the command's own), and the
# test would run on, starting more.
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# working_in FOLDER: the processes working in FOLDER or a folder in it,
# one id a line.
working_in() {
  find /proc -mindepth 2 -maxdepth 2 -name cwd \( -lname "$1" -o -lname "$1/*" \) -printf '%h\n' 2> /dev/null |
    cut -d/ -f3
}

# runs PID: whether PID runs (an ended process not yet reaped does not).
runs() {
  local stat
  read -r stat 2> /dev/null < "/proc/$1/stat" && [[ ${stat##*) } != Z* ]]
}

# group_made PID [SECONDS [SIGNAL...]]: waits up to SECONDS (60) until PID,
# started by setsid, leads a process group of its own (a signal to -PID
# reaches it only then) and holds each SIGNAL in hand, caught or blocked
# (as a script does once it has set its traps, or from its first line on);
# fails where it has ended first, or has not by then.
group_made() {
  local pid=$1 until=$((SECONDS + ${2:-60})) stat pgid key value held signal
  shift $(($# < 2 ? $# : 2))
  while ((SECONDS <= until)) && runs "$pid"; do
    read -r stat 2> /dev/null < "/proc/$pid/stat"
    read -r _ _ pgid _ <<< "${stat##*) }"
    held=0
    while read -r key value; do
      case $key in SigBlk: | SigCgt:) held=$((held | 16#$value)) ;; esac
    done 2> /dev/null < "/proc/$pid/status"
    for signal; do ((held >> ($(kill -l "$signal") - 1) & 1)) || pgid=; done
    [[ $pgid != "$pid" ]] || return 0
    sleep 0.01
  done
  return 1
}

# user_stops SIGNAL PID: SIGNAL as a user sends it to PID, a script started
# by setsid once it runs what the test waits for: SIGINT (a Ctrl-C) to its
# whole group, which exists by then (1 s at most to see it); any other
# (kill) to PID alone.
user_stops() {
  if [[ $1 == INT ]] && group_made "$2" 1; then kill -INT -- "-$2"; else kill -"$1" "$2"; fi
}

# end_started SECONDS PID...: for a test's EXIT trap, before it removes its
# folders: each PID (a script or program it started: a child of the test,
# or of another PID) that still runs gets SIGTERM, and SECONDS to end as
# its own clean-up stops what it started and removes its folders; what
# still runs then is killed. The test itself takes no further signal
# meanwhile (the signal that ended it may be followed by SIGTERM).
end_started() {
  local until=$((SECONDS + $1)) pid ours=() left stat ppid
  shift
  trap '' INT TERM HUP
  for pid; do
    if [[ -n $pid ]] && read -r stat 2> /dev/null < "/proc/$pid/stat"; then
      read -r _ ppid _ <<< "${stat##*) }"
      [[ " $$ $* " != *" $ppid "* ]] || ours+=("$pid")
    fi
  done
  for pid in "${ours[@]}"; do
    if runs "$pid"; then kill -TERM "$pid" && kill -CONT "$pid"; fi 2> /dev/null
  done
  while ((SECONDS <= until)); do
    left=
    for pid in "${ours[@]}"; do if runs "$pid"; then left+=" $pid"; fi; done
    [[ -n $left ]] || break
    sleep 0.05
  done
  # shellcheck disable=SC2086
  [[ -z $left ]] || kill -KILL $left 2> /dev/null
  for pid in "${ours[@]}"; do wait "$pid" 2> /dev/null; done
  return 0
}

# reaped PID SECONDS WHAT LISTER [ARG...]: waits up to SECONDS for PID, a
# child, to end (it fails WHAT, and kills it, where it runs on), fails WHAT
# where LISTER ARG... lists processes left running (it kills them), and
# reaps PID, leaving its status in $status.
reaped() {
  local pid=$1 seconds=$2 what=$3 running until=$((SECONDS + $2))
  shift 3
  while ((SECONDS <= until)) && kill -0 "$pid" 2> /dev/null; do sleep 0.1; done
  if kill -0 "$pid" 2> /dev/null; then
    fail "$what: still runs $seconds s on"
    kill -KILL "$pid"
  fi
  running=$("$@")
  [[ -z $running ]] || fail "$what: left running: $(ps -o pid=,args= -p "${running//$'\n'/,}")"
  # shellcheck disable=SC2086
  kill -KILL $running 2> /dev/null
  wait "$pid" 2> /dev/null
  status=$?
}
