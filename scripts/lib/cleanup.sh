# Sourced by the scripts that start processes or keep files of their own.
# However the script ends (its last line, an error, exit, SIGINT, SIGTERM,
# SIGHUP) whatever it started that still runs (a scheduler, a server, the
# command it was waiting for, the whole of a command run by in_own_group)
# is stopped and waited for, and the folder work_folder made, $work, is
# removed.
work=
group=
zq_cleanup() {
  local pids
  # First the group, whose members would otherwise outlive their leader
  # when it is killed alone (xargs does not stop what it started).
  if [ -n "$group" ]; then
    kill -TERM -- "-$group" 2> /dev/null || true
    wait "$group" 2> /dev/null || true
    # Its other members are not ours to reap: wait until none runs (a
    # zombie whose reaper is slow runs nothing), ten seconds at most.
    local _
    for _ in $(seq 100); do
      ps -o stat= -s "$group" 2> /dev/null | grep -qv '^Z' || break
      sleep 0.1
    done
    kill -KILL -- "-$group" 2> /dev/null || true
    group=
  fi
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

# work_folder [TEMPLATE]: makes $work, a new folder (mktemp -d). A SIGTERM
# or SIGHUP while it is made is answered once $work is known, so the folder
# never outlives the script (untrapped, they would end bash at once); the
# INT trap runs only once the command it came in has ended.
work_folder() {
  local stop=
  trap 'stop=143' TERM
  trap 'stop=129' HUP
  work=$(mktemp -d ${1:+"$1"})
  trap - TERM HUP
  if [ -n "$stop" ]; then exit "$stop"; fi
}

# in_own_group COMMAND...: runs COMMAND in a session and process group of
# its own and waits for it, returning its status. The clean-up ends the
# whole group, and waits for it, should the script end meanwhile: what
# COMMAND started in turn too. The group gets no SIGINT from the terminal;
# the script's own ends it. Its standard input is /dev/null.
in_own_group() {
  local status=0
  # A background command leads no group, so setsid makes it the leader of
  # a new one without a fork: $! is the group's id.
  setsid "$@" &
  group=$!
  wait "$group" || status=$?
  group=
  return "$status"
}
