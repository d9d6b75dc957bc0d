# Sourced by the scripts that start processes or keep files of their own.
# However the script ends (its last line, an error, exit, SIGINT, SIGTERM,
# SIGHUP) whatever it started that still runs (a scheduler, a server, the
# command it was waiting for) is stopped and waited for, and the folder
# work_folder made, $work, is removed.
work=
zq_cleanup() {
  local pids
  pids=$(jobs -p)
  if [ -n "$pids" ]; then
    # shellcheck disable=SC2086
    kill $pids 2> /dev/null || true
    # shellcheck disable=SC2086
    wait $pids 2> /dev/null || true
  fi
  if [ -n "$work" ]; then rm -rf -- "$work"; fi
}
trap zq_cleanup EXIT
# SIGTERM and SIGHUP end bash at once, through the trap above. A SIGINT
# sent to the script alone would be let go once the command it waits for
# ends; this one ends it then.
trap 'exit 130' INT

# work_folder [TEMPLATE]: makes $work, a new folder (mktemp -d). A signal
# while it is made is answered once $work is known, so the folder never
# outlives the script.
work_folder() {
  local stop=
  trap 'stop=1' INT TERM HUP
  work=$(mktemp -d ${1:+"$1"})
  trap 'exit 130' INT
  trap - TERM HUP
  if [ -n "$stop" ]; then exit 1; fi
}
