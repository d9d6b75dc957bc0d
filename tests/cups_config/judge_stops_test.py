"""scripts/policy-judge as whoever runs it meets it: it says how it is used,
refuses what it does not know before it starts anything, and however it
ends (SIGTERM from kill or timeout, Ctrl-C, a scheduler whose set-up
failed, a signal while a command of its run leaves its process group)
leaves no process of its run and nothing in its TMPDIR; it judges from a
TMPDIR other users cannot pass through, and a long one. It fails
where it judged less than it says: no request made, a client's answers
unread, one short or of another shape; and it catches an edit that leaves
the owner's jobs to others and a table of losses that hides one.

    judge_stops_test.py SOURCE_DIR
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SOURCE = sys.argv[1]
sys.path.insert(0, os.path.join(SOURCE, "tests", "support"))
import for_others  # noqa: E402
JUDGE = os.path.join(SOURCE, "scripts", "policy-judge")
LOSSES = os.path.join("docs", "job-privacy.md")  # the table of what the lines take away
# Two schedulers, a layout each.
SMALL = ["--only", "the stock file", "--random", "0", "--schedulers", "2"]
ONE = ["--random", "0", "--schedulers", "1", "--only"]  # and the name of the one layout
# What the judge makes below its TMPDIR: a folder of its own and the
# schedulers' sockets in it.
JUDGE_ROOM = len("/zq-judge-stops-12345678/zq-policy-judge-12345678/1/run/cups.sock")
failures = []
checks = 0


def check(what, ok):
    global checks
    checks += 1
    if not ok:
        failures.append(what)


def of_run(tmp):
    """The processes whose command line names the folder (the run's TMPDIR):
    its schedulers, their holders of the socket, its clients."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                words = f.read().split(b"\0")
        except OSError:
            continue
        if any(tmp.encode() in w for w in words) and int(pid) != os.getpid():
            found.append((int(pid), b" ".join(words)[:120].decode(errors="replace")))
    return found


def judge(args, when=None, sig=None, path=None, command=(JUDGE,), reader_gone=False, alone=False, tmpdir=None):
    """Runs the judge in a TMPDIR (a new folder in tmpdir) and a session of
    its own, with the fakes of folder path before the PATH, its output to a
    pipe whose reader is gone if so asked; once when(tmp, pid) holds, sends
    sig to its process group, as a terminal's Ctrl-C does (to the judge
    alone if so asked). Returns (status, stdout, stderr, processes of the
    run left, what is left in its TMPDIR)."""
    # The judge's other users reach its schedulers' sockets through it, as
    # through /tmp: where they cannot, it takes another.
    tmp = tempfile.mkdtemp(prefix="zq-judge-stops-", dir=tmpdir or for_others.folder(JUDGE_ROOM))
    os.chmod(tmp, 0o755)
    env = dict(os.environ, TMPDIR=tmp, PATH=(path + ":" if path else "") + os.environ["PATH"])
    gone, output = os.pipe() if reader_gone else (None, subprocess.PIPE)
    if gone:
        os.close(gone)
    proc = subprocess.Popen([*command, *args], stdout=output, stderr=subprocess.PIPE, text=True, env=env,
                            start_new_session=True)
    if gone:
        os.close(output)
    early = ""
    if when:
        end = time.monotonic() + 120
        while not when(tmp, proc.pid) and proc.poll() is None and time.monotonic() < end:
            time.sleep(0.1)
        if proc.poll() is None:
            (os.kill if alone else os.killpg)(proc.pid, sig)
        else:
            early = "\n(the judge ended before the moment to signal it)"
    try:
        out, err = proc.communicate(timeout=120)
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        out, err = proc.communicate()
        err += "\n(the judge did not end within 120 s)"
    left = of_run(tmp) + (of_run(path) if path else [])
    for pid, _ in left:  # this test's own leftovers, so the next runs clean
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    leftover = os.listdir(tmp)
    shutil.rmtree(tmp, ignore_errors=True)
    return proc.returncode, out or "", err + early, left, leftover


def fakes(folder=None, **scripts):
    """A folder (a new one) of shell scripts, by name, to stand before the
    PATH."""
    folder = folder or tempfile.mkdtemp(prefix="zq-judge-stops-bin-")
    for name, text in scripts.items():
        with open(os.path.join(folder, name), "w") as f:
            f.write("#!/bin/sh\n" + text)
        os.chmod(os.path.join(folder, name), 0o755)
    return folder


def client_over_tcp(answers):
    """Fakes whose client over TCP says, of its true answers a (a list),
    answers (a Python expression of a)."""
    return fakes(nsenter='case "$*" in */usr/bin/python3*) /usr/bin/nsenter "$@" | /usr/bin/python3 -c "import json, '
                         f'sys; a = json.load(sys.stdin); print(json.dumps({answers}))"; exit ;; esac\n'
                         'exec /usr/bin/nsenter "$@"\n')


def beside(losses=None, edit=None):
    """The checkout's judge in a folder of its own, beside the checkout's
    scripts and lines, its docs/job-privacy.md changed by losses(text), or the
    cups-job-privacy it judges (and its schedulers start with) replaced by
    the shell script edit. Returns the folder and the command that runs the
    judge in it."""
    folder = tempfile.mkdtemp(prefix="zq-judge-stops-tree-")
    os.makedirs(os.path.join(folder, "tests", "cups_config"))
    judge_at = shutil.copy(os.path.join(SOURCE, "tests", "cups_config", "policy_judge.py"),
                           os.path.join(folder, "tests", "cups_config"))
    os.symlink(os.path.join(SOURCE, "resources"), os.path.join(folder, "resources"))
    os.symlink(os.path.join(SOURCE, "tests", "support"), os.path.join(folder, "tests", "support"))
    os.mkdir(os.path.join(folder, "docs"))
    with open(os.path.join(SOURCE, LOSSES)) as f, open(os.path.join(folder, LOSSES), "w") as out:
        out.write((losses or str)(f.read()))
    os.mkdir(os.path.join(folder, "scripts"))
    for name in os.listdir(os.path.join(SOURCE, "scripts")):
        if not (edit and name == "cups-job-privacy"):
            os.symlink(os.path.join(SOURCE, "scripts", name), os.path.join(folder, "scripts", name))
    if edit:
        fakes(os.path.join(folder, "scripts"), **{"cups-job-privacy": edit})
    return folder, [sys.executable, "-B", judge_at]


def run_has(*names):
    """Whether the run's folder holds these (a scheduler's error_log, a
    worker's folder for the layout it judges)."""
    return lambda tmp, _=None: any(all(os.path.exists(os.path.join(tmp, run, n)) for n in names) for run in os.listdir(tmp))


if os.geteuid() != 0 or shutil.which("cupsd", path="/usr/sbin:/sbin") is None:
    print("needs root and cups-daemon")
    sys.exit(77)

# How it is used, and what it does not know, before anything starts.
for args, status, says in ((["--help"], 0, "usage: policy-judge"), (["--bogus"], 2, "unrecognized arguments: --bogus"),
                           (["--random", "abc"], 2, "argument --random: not a whole number"),
                           (["--schedulers", "0"], 2, "argument --schedulers"),
                           (["--only", "no such layout"], 2, "argument --only: no layout's name holds 'no such layout'")):
    code, out, err, left, leftover = judge(args)
    check(f"{args}: exit {status}, saying {says!r} ({code}: {out[:200]}{err[:300]})",
          code == status and says in (out if status == 0 else err) and "usage: policy-judge" in out + err)
    check(f"{args}: started nothing ({left}, {leftover})", not left and not leftover)

# kill (SIGTERM) while its first scheduler is set up; Ctrl-C (SIGINT to its
# process group) while both judge a layout; SIGHUP likewise.
judging = run_has("w0/edit", "w1/edit")
for sig, when in ((signal.SIGTERM, run_has("0/log/error_log")), (signal.SIGINT, judging), (signal.SIGHUP, judging)):
    name = sig.name
    code, out, err, left, leftover = judge(SMALL, when, sig)
    check(f"{name}: ends with 128 + the signal, saying so ({code}: {err[-400:]})",
          code == 128 + sig and f"policy-judge: stopped by {name}" in err)
    check(f"{name}: no traceback and no FAIL ({out[-300:]}{err[-600:]})",
          "Traceback" not in out + err and "FAIL" not in out)
    check(f"{name}: no process of the run is left ({left})", not left)
    check(f"{name}: nothing is left in its TMPDIR ({leftover})", not leftover)

# Ctrl-C reaches the judge alone: a command of its run (cupsctl, held here
# until the signal comes) stands outside the process group the terminal
# signals, which would cut it short into a verdict; the judge ends it.
held = fakes(cupsctl='group() { cut -d" " -f5 "/proc/$1/stat"; }\n'
                     '[ "$(group $$)" != "$(group $PPID)" ] || touch "$(dirname "$0")/in-the-group"\n'
                     'touch "$(dirname "$0")/running"\ni=0\nwhile [ $i -lt 600 ]; do sleep 0.1; i=$((i + 1)); done\n')
code, out, err, left, leftover = judge(ONE + ["cupsctl --user-cancel-any"], lambda *_: os.path.exists(
    os.path.join(held, "running")), signal.SIGINT, path=held)
check(f"Ctrl-C during cupsctl: stopped by SIGINT ({code}: {err[-400:]})",
      code == 130 and "policy-judge: stopped by SIGINT" in err)
check("Ctrl-C during cupsctl: cupsctl ran outside the judge's process group",
      os.path.exists(os.path.join(held, "running")) and not os.path.exists(os.path.join(held, "in-the-group")))
check(f"Ctrl-C during cupsctl: nothing of the run is left ({left}, {leftover})", not left and not leftover)

# From a TMPDIR other users cannot pass through (mode 0700), and a long
# one, as libpam-tmpdir makes them: the schedulers lie where the clients
# and the filters (as lp) reach them, and their sockets at a path that
# fits, and the judge judges.
closed = tempfile.mkdtemp(prefix="zq-judge-stops-closed-" + "x" * 40 + "-")
code, out, err, left, leftover = judge(ONE + ["the stock file"], tmpdir=closed)
check(f"a TMPDIR of mode 0700, {len(closed)} bytes long: the judge judges ({code}: {out[-300:]}{err[-600:]})",
      code == 0 and "ok   the stock file: edited" in out)
check(f"a TMPDIR of mode 0700: nothing of the run is left ({left}, {leftover}, {os.listdir(closed)})",
      not left and not leftover and not os.listdir(closed))
shutil.rmtree(closed)

# A signal that comes while a command of the run has been forked and not
# yet left the judge's process group (its setsid): the command does not
# die of it into a verdict, the run ends as the signal says. strace,
# attached to the judge once a worker judges its layout, holds the next
# command the judge starts right before its setsid while the signal comes
# (to the group, and to the judge alone as kill sends it).
def tracing_attaches():
    """Whether strace may attach to a running process here."""
    sleeper = subprocess.Popen(["sleep", "1"])
    try:
        return subprocess.run(["strace", "-o", "/dev/null", "-p", str(sleeper.pid)], capture_output=True,
                              timeout=30).returncode == 0
    finally:
        sleeper.kill()
        sleeper.wait()


def children(pid):
    """The children of a process, whichever of its threads started them."""
    found = []
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/children") as f:
                found += [int(c) for c in f.read().split()]
        except OSError:
            pass
    return found


def stopped(pid):
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] == "t"
    except OSError:
        return False


def cmdline(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            return f.read()
    except OSError:
        return None


def held_before_setsid(log):
    """A moment for judge(): strace (its log at log), attached once a worker
    judges, holds a child of the judge that has not run its command yet
    (its command line is the judge's), now and 50 ms on. Its process id and
    strace are kept in the moment's attributes."""
    def when(tmp, pid):
        if when.strace is None:
            if not run_has("w0/edit")(tmp):
                return False
            when.strace = subprocess.Popen(["strace", "-f", "-o", log, "-e", "trace=setsid", "-e",
                                            "inject=setsid:delay_enter=3000000", "-p", str(pid)],
                                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        own = cmdline(pid)
        for child in children(pid):
            if cmdline(child) == own and stopped(child):
                time.sleep(0.05)
                if cmdline(child) == own and stopped(child):
                    when.child = child
                    return True
        return False
    when.strace, when.child = None, None
    return when


if tracing_attaches():
    for sig, alone in ((signal.SIGINT, False), (signal.SIGHUP, False), (signal.SIGTERM, False),
                       (signal.SIGTERM, True)):
        what = f"{sig.name} to the {'judge alone' if alone else 'group'} while a command leaves the group"
        fd, log = tempfile.mkstemp(prefix="zq-judge-stops-strace-")
        os.close(fd)
        moment = held_before_setsid(log)
        code, out, err, left, leftover = judge(ONE + ["the stock file"], moment, sig, alone=alone)
        traced = ""
        if moment.strace:
            try:
                traced = moment.strace.communicate(timeout=60)[1]
            except subprocess.TimeoutExpired:
                moment.strace.kill()
                traced = moment.strace.communicate()[1] + "(strace ran 60 s on)"
            with open(log, errors="replace") as f:
                traced += f.read()
            os.unlink(log)
        ended = re.search(rf"^{moment.child} +\+\+\+ (.*) \+\+\+$", traced, re.M) if moment.child else None
        check(f"{what}: the command was held ({moment.child}; {err[-300:]})", moment.child is not None)
        said = [line for line in traced.splitlines() if line.split()[:1] == [str(moment.child)]][-4:]
        check(f"{what}: it ran to its end, not cut short by the signal ({said or traced[-500:]})",
              ended is not None and ended.group(1).startswith("exited with"))
        check(f"{what}: ends with 128 + the signal, saying so ({code}: {err[-400:]})",
              code == 128 + sig and f"policy-judge: stopped by {sig.name}" in err)
        check(f"{what}: no verdict, no traceback ({out[-300:]}{err[-600:]})",
              "Traceback" not in out + err and not re.search(r"^(ok  |FAIL) ", out, re.M))
        check(f"{what}: nothing of the run is left ({left}, {leftover})", not left and not leftover)
else:
    print("a signal while a command leaves the judge's group: not tried (strace may not attach here)")

# Runs that fail, saying why, and stop what they started: a scheduler's
# set-up that fails (lpadmin refuses its queues); output to a reader that
# has gone (a worker cannot say its verdict); a run that made no
# request (the script refuses its one layout); a layout whose clients'
# answers cannot be read, are one short or not answers (those over TCP
# here: it passed with the rest); an edit that changes nothing, where
# another user may act on the owner's jobs; a table of losses that leaves
# out lpmove of a whole queue, which owners lose where every user could
# move a queue.
refused = fakes(lpadmin="echo 'lpadmin: refused by the test' >&2\nexit 1\n")
unread = fakes(nsenter='case "$*" in */usr/bin/python3*) echo "no answer"; exit 0 ;; esac\nexec /usr/bin/nsenter "$@"\n')
short = client_over_tcp("a[:-1]")
shapeless = client_over_tcp("[{} for _ in a]")
lazy, lazy_judge = beside(edit='echo "cups-job-privacy: $1 holds the lines in every policy already; nothing changed"\n')
whole_queue = ", `CUPS-Move-Job` of a whole queue"
silent, silent_judge = beside(losses=lambda text: text.replace(whole_queue, "", 1))
with open(os.path.join(SOURCE, LOSSES)) as f:
    check("the table of losses lists lpmove of a whole queue, for the judge to miss", whole_queue in f.read())
OPEN_ALL = ONE + ["one entry: <Limit All> alone"]
for what, args, says, how in (
        ("a failed set-up", SMALL, "policy-judge: failed: lpadmin -p q: lpadmin: refused by the test", {"path": refused}),
        ("its reader gone", SMALL, "policy-judge: failed: a worker ended: BrokenPipeError", {"reader_gone": True}),
        ("no request made", ONE + ["no <Location>"], "policy-judge: no request was made", {}),
        ("a client's answers unread", OPEN_ALL, "a client over TCP: nobody's client answered 35 requests with 'no answer",
         {"path": unread}),
        ("a client's answers one short", OPEN_ALL, "client answered 35 requests with \\'[{", {"path": short}),
        # What ends an actor's requests other than the judge's own failures.
        ("a client's answers of another shape", OPEN_ALL, "a client over TCP: KeyError('http')", {"path": shapeless}),
        ("an edit that changes nothing", OPEN_ALL,
         "other: Hold-Job answered after the edit, which the lines keep to the owner", {"command": lazy_judge}),
        ("a table of losses that leaves one out", OPEN_ALL,
         f"owner: CUPS-Move-Job of a whole queue lost, and {LOSSES} does not list it", {"command": silent_judge})):
    code, out, err, left, leftover = judge(args, **how)
    check(f"{what}: exit 1, saying {says!r} ({code}: {out[-600:]}{err[-600:]})",
          code == 1 and says in out + err and "Traceback" not in err)
    check(f"{what}: nothing of the run is left ({left}, {leftover})", not left and not leftover)
for folder in (held, refused, unread, short, shapeless, lazy, silent):
    shutil.rmtree(folder)

# The holder of a scheduler's socket (scripts/cupsd-on-socket), which the
# judge signals to reload and to stop: a SIGHUP that comes once its
# scheduler has ended, before the holder has seen it end, is for the one it
# starts next. strace holds the holder right after it reaps the first one
# while the signal comes.
if subprocess.run(["strace", "-o", "/dev/null", "true"], capture_output=True).returncode == 0:
    tmp = tempfile.mkdtemp(prefix="zq-judge-stops-holder-")
    fake = os.path.join(tmp, "scheduler")
    with open(fake, "w") as f:  # the first ends at once, the next runs until stopped
        f.write(f'#!/bin/sh\n[ -e {tmp}/first ] && {{ touch {tmp}/next; exec sleep 60; }}\ntouch {tmp}/first\n')
    os.chmod(fake, 0o755)
    holder = subprocess.Popen(["strace", "-qq", "-o", "/dev/null", "-e", "trace=wait4", "-e",
                               "inject=wait4:delay_exit=3000000:when=1", "/usr/bin/python3",
                               os.path.join(SOURCE, "scripts", "cupsd-on-socket"), os.path.join(tmp, "sock"), fake],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, start_new_session=True)
    end = time.monotonic() + 60
    while not os.path.exists(os.path.join(tmp, "first")) and time.monotonic() < end:
        time.sleep(0.05)
    pids = [pid for pid, cmd in of_run(tmp) if "cupsd-on-socket" in cmd and not cmd.startswith("strace")]

    def held(pid):  # strace holds it in its delayed wait4 (now and 50 ms on): the first has ended, unseen
        if not stopped(pid):
            return False
        time.sleep(0.05)
        return stopped(pid)
    while pids and not held(pids[0]) and time.monotonic() < end:
        time.sleep(0.01)
        pids = [pid for pid, cmd in of_run(tmp) if "cupsd-on-socket" in cmd and not cmd.startswith("strace")]
    for pid in pids:
        os.kill(pid, signal.SIGHUP)
    while not os.path.exists(os.path.join(tmp, "next")) and holder.poll() is None and time.monotonic() < end:
        time.sleep(0.05)
    check(f"the holder: the scheduler started again after a SIGHUP at its end ({holder.poll()})",
          len(pids) == 1 and os.path.exists(os.path.join(tmp, "next")))
    for pid in pids:
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:  # it did not survive the SIGHUP
            pass
    try:
        out, err = holder.communicate(timeout=60)
    except subprocess.TimeoutExpired:
        os.killpg(holder.pid, signal.SIGKILL)
        out, err = holder.communicate()
    check(f"the holder: stopped by SIGTERM, exit 143, no traceback ({holder.returncode}: {err[-500:]})",
          holder.returncode == 128 + signal.SIGTERM and "Traceback" not in err)
    for pid, _ in of_run(tmp):
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    shutil.rmtree(tmp, ignore_errors=True)
else:
    print("the holder's signal at its scheduler's end: not tried (no strace that may trace)")

for f in failures:
    print("FAILED:", f)
print(f"{checks - len(failures)} passed, {len(failures)} failed")
sys.exit(1 if failures else 0)
