# Sourced by the scripts that start processes or keep files of their own.
# However the script ends (its last line, an error, exit, SIGINT, SIGTERM,
# SIGHUP) whatever it started that still runs (a scheduler, a server, the
# command it was waiting for, the whole of a command run by in_own_group)
# is stopped and waited for, and the folder work_folder made, $work, is
# removed. Ended by a signal, the script exits with 128 + its number.
work=
group=
zq_signal=    # the signal that ended the script
zq_pass=      # set: the group gets that signal, not SIGTERM
zq_held=      # a signal that came while zq_hold held them
zq_grace=10   # seconds from the signal until what is stopped is killed

# zq_running PID...: those of PID... that still run, one a line. An ended
# process its parent has not reaped yet runs nothing and holds no file.
zq_running() {
  local pid state
  for pid; do
    read -r state 2> /dev/null < "/proc/$pid/stat" || continue
    [[ ${state##*) } == Z* ]] || echo "$pid"
  done
}

# zq_session SID: the processes of the session SID that still run.
zq_session() { ps -o pid=,stat= -s "$1" 2> /dev/null | awk '$2 !~ /^Z/ { print $1 }'; }

# zq_after SECONDS [PARTS]: the time SECONDS (divided into PARTS) from
# now, in microseconds since the epoch. The clean-up's waits are timed on
# the clock: on a loaded machine a count of turns of a loop that runs ps
# each turn took half as long again, and more.
zq_after() {
  local now=${EPOCHREALTIME/[.,]/}
  echo $((now + $1 * 1000000 / ${2:-1}))
}

# zq_gone [-s SIGNAL] UNTIL LISTER [ARG...]: waits until LISTER ARG... lists
# no process (one id a line) any more; what it still lists at UNTIL (as
# zq_after gives it) is killed (or sent SIGNAL). A process that ignores the
# signal it was sent neither holds the script up nor outlives it.
zq_gone() {
  local signal=KILL until
  if [ "$1" = -s ]; then
    signal=$2
    shift 2
  fi
  until=$1
  shift
  while [ -n "$("$@")" ]; do
    if ((${EPOCHREALTIME/[.,]/} >= until)); then
      # shellcheck disable=SC2046
      kill -"$signal" $("$@") 2> /dev/null || true
      return 0
    fi
    sleep 0.05
  done
}

zq_cleanup() {
  local pids end
  # One clean-up, run to its end: a second Ctrl-C or kill while it waits
  # for what it stopped would end the script with its folder still there.
  trap '' INT TERM HUP
  # What the script stops first of its own (bench/lib.sh: what runs under
  # it that is no job of its own).
  if declare -F cleanup_first > /dev/null; then cleanup_first; fi
  # First the group, whose members would otherwise outlive their leader
  # when it is killed alone (xargs does not stop what it started). It gets
  # SIGTERM, or where $zq_pass is set the signal that ended the script (as
  # from a terminal, a Ctrl-C reaching each test program as a SIGINT);
  # SIGCONT wakes a stopped member to take it. Its members are not all ours
  # to reap, nor all in its process group (ninja gives each step a group of
  # its own): the clean-up waits until none of its session runs.
  if [ -n "$group" ]; then
    local signal=TERM third
    [ -z "$zq_pass" ] || signal=${zq_signal:-TERM}
    # Both counted from the signal: what still runs a third of the grace
    # on gets SIGTERM (a program may not take SIGINT: std::system() ignores
    # it while its command runs), what still runs at its end SIGKILL.
    third=$(zq_after "$zq_grace" 3)
    end=$(zq_after "$zq_grace")
    kill -"$signal" -- "-$group" 2> /dev/null || true
    kill -CONT -- "-$group" 2> /dev/null || true
    [ "$signal" = TERM ] || zq_gone -s TERM "$third" zq_session "$group"
    zq_gone "$end" zq_session "$group"
    wait "$group" 2> /dev/null || true
    group=
  fi
  pids=$(jobs -p)
  if [ -n "$pids" ]; then
    end=$(zq_after "$zq_grace")
    # shellcheck disable=SC2086
    kill $pids 2> /dev/null || true
    # shellcheck disable=SC2086
    kill -CONT $pids 2> /dev/null || true
    # shellcheck disable=SC2086
    zq_gone "$end" zq_running $pids
    # shellcheck disable=SC2086
    wait $pids 2> /dev/null || true
  fi
  if [ -n "$work" ]; then rm -rf -- "$work"; fi
}

# SIGTERM and SIGHUP end bash at once, through the EXIT trap, even while
# it waits for a command in the foreground, which runs on: what runs long
# runs through in_own_group. A SIGINT sent to the script alone would be
# let go once the command it waits for ends; the INT trap ends it then.
# (Bash also lets go a SIGINT that comes in the instant a short command
# starts or ends; in_own_group's wait, which any of the three cuts short,
# takes it.)
zq_stop() {
  zq_signal=$1
  exit $((128 + $(kill -l "$1")))
}
zq_traps() {  # what ends the script: INT only, or all three
  trap 'zq_stop INT' INT
  if [ "${1:-}" = all ]; then
    trap 'zq_stop TERM' TERM
    trap 'zq_stop HUP' HUP
  else
    trap - TERM HUP
  fi
}
trap zq_cleanup EXIT
zq_traps

# zq_hold, then zq_release [all]: a signal that comes between them is taken
# at zq_release, once what was made or started in between is known to the
# clean-up (untrapped, SIGTERM and SIGHUP would end bash at once); "all"
# traps all three from then on.
zq_hold() {
  zq_held=
  trap 'zq_held=${zq_held:-INT}' INT
  trap 'zq_held=${zq_held:-TERM}' TERM
  trap 'zq_held=${zq_held:-HUP}' HUP
}
zq_release() {
  zq_traps "${1:-}"
  if [ -n "$zq_held" ]; then zq_stop "$zq_held"; fi
}

# work_folder [TEMPLATE]: makes $work, a new folder (mktemp -d), which
# never outlives the script, whenever a signal comes.
work_folder() {
  zq_hold
  work=$(mktemp -d ${1:+"$1"})
  zq_release
}

# in_own_group COMMAND...: runs COMMAND in a session and process group of
# its own and waits for it, returning its status. The clean-up ends the
# whole group, and waits for it, should the script end meanwhile: what
# COMMAND started in turn too. The group gets no SIGINT from the terminal;
# the script's own ends it. SIGINT is not ignored in it, as a background
# command's would be: the signal passed on reaches each program as from a
# terminal. Its standard input is /dev/null.
in_own_group() {
  local status=0
  zq_hold
  # A background command leads no group, so setsid makes it the leader of
  # a new one without a fork: $! is the group's id. SIGINT, which bash
  # ignores in a background command, is let through before the group
  # exists, so that none sent to the group is lost.
  env --default-signal=INT setsid "$@" &
  group=$!
  # A signal that comes before setsid has made the group would find none
  # to end, and the script would wait for the whole command: it is held
  # until the group exists, or the command has ended.
  zq_grouped "$group"
  zq_release all
  wait "$group" || status=$?
  group=
  zq_traps
  return "$status"
}

# zq_grouped PID: waits until PID, a child of the shell, leads a process
# group, or has ended.
zq_grouped() {
  local stat state ppid pgid
  while read -r stat 2> /dev/null < "/proc/$1/stat"; do
    # After the command's name, which may hold anything: its state, parent
    # and process group.
    read -r state ppid pgid _ <<< "${stat##*) }"
    [[ $state != Z* && $ppid == "$BASHPID" && $pgid != "$1" ]] || return 0
    sleep 0.01
  done
}

# let_end COMMAND...: runs COMMAND to its end, whatever signal comes to the
# script meanwhile (it is taken then), and returns its status: for what
# must not be cut short, a package install. It gets no SIGINT from the
# terminal either, as a background command.
let_end() {
  local pid status
  zq_hold
  "$@" &
  pid=$!
  # A signal cuts the wait short, not the command.
  while :; do
    status=0
    wait "$pid" || status=$?
    kill -0 "$pid" 2> /dev/null || break
  done
  zq_release
  return "$status"
}
