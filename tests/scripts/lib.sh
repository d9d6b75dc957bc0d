# Sourced by the script tests that start a script, end it and look for
# what it left; they define fail MESSAGE, which counts a failure.

# working_in FOLDER: the processes working in FOLDER or a folder in it,
# one id a line.
working_in() {
  find /proc -mindepth 2 -maxdepth 2 -name cwd \( -lname "$1" -o -lname "$1/*" \) -printf '%h\n' 2> /dev/null |
    cut -d/ -f3
}

# reaped PID SECONDS WHAT LISTER [ARG...]: waits up to SECONDS for PID, a
# child, to end (it fails WHAT, and kills it, where it runs on), fails WHAT
# where LISTER ARG... lists processes left running (it kills them), and
# reaps PID, leaving its status in $status.
reaped() {
  local pid=$1 seconds=$2 what=$3 running tries
  shift 3
  for ((tries = 0; tries < seconds * 10; tries++)); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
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
