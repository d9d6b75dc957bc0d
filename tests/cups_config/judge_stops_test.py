"""scripts/policy-judge as whoever runs it meets it: it says how it is used,
refuses what it does not know before it starts anything, and however it
ends (SIGTERM from kill or timeout, Ctrl-C, a scheduler whose set-up
failed) leaves no process of its run and nothing in its TMPDIR.

    judge_stops_test.py SOURCE_DIR
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SOURCE = sys.argv[1]
JUDGE = os.path.join(SOURCE, "scripts", "policy-judge")
# Two schedulers, a layout each (and the cupsctl layouts the first makes).
SMALL = ["--only", "the stock file", "--random", "0", "--schedulers", "2"]
failures = []
checks = 0


def check(what, ok):
    global checks
    checks += 1
    if not ok:
        failures.append(what)


def of_run(tmp):
    """The processes whose command line names the run's TMPDIR: its
    schedulers, their holders of the socket, its clients."""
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


def judge(args, when=None, sig=None, path=None):
    """Runs the judge in a TMPDIR and a session of its own; once when(tmp)
    holds, sends sig to its process group, as a terminal's Ctrl-C does.
    Returns (status, stdout, stderr, processes of the run left)."""
    tmp = tempfile.mkdtemp(prefix="zq-judge-stops-")
    os.chmod(tmp, 0o755)  # the judge's other users reach its schedulers' sockets through it, as through /tmp
    env = dict(os.environ, TMPDIR=tmp, PATH=(path + ":" if path else "") + os.environ["PATH"])
    proc = subprocess.Popen([JUDGE, *args], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=env,
                            start_new_session=True)
    early = ""
    if when:
        end = time.monotonic() + 120
        while not when(tmp) and proc.poll() is None and time.monotonic() < end:
            time.sleep(0.1)
        if proc.poll() is None:
            os.killpg(proc.pid, sig)
        else:
            early = "\n(the judge ended before the moment to signal it)"
    try:
        out, err = proc.communicate(timeout=120)
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        out, err = proc.communicate()
        err += "\n(the judge did not end within 120 s)"
    left = of_run(tmp)
    for pid, _ in left:  # this test's own leftovers, so the next runs clean
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    leftover = os.listdir(tmp)
    shutil.rmtree(tmp, ignore_errors=True)
    return proc.returncode, out, err + early, left, leftover


def run_has(*names):
    """Whether the run's folder holds these (a scheduler's error_log, a
    worker's folder for the layout it judges)."""
    return lambda tmp: any(all(os.path.exists(os.path.join(tmp, run, n)) for n in names) for run in os.listdir(tmp))


if os.geteuid() != 0 or shutil.which("cupsd", path="/usr/sbin:/sbin") is None:
    print("needs root and cups-daemon")
    sys.exit(77)

# How it is used, and what it does not know, before anything starts.
for args, status, says in ((["--help"], 0, "usage: policy-judge"), (["--bogus"], 2, "unrecognized arguments: --bogus"),
                           (["--random", "abc"], 2, "argument --random: not a whole number"),
                           (["--schedulers", "0"], 2, "argument --schedulers")):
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

# A scheduler whose set-up fails once it runs (lpadmin refuses its queues).
fake = tempfile.mkdtemp(prefix="zq-judge-stops-bin-")
with open(os.path.join(fake, "lpadmin"), "w") as f:
    f.write("#!/bin/sh\necho 'lpadmin: refused by the test' >&2\nexit 1\n")
os.chmod(os.path.join(fake, "lpadmin"), 0o755)
code, out, err, left, leftover = judge(SMALL, path=fake)
shutil.rmtree(fake)
check(f"a failed set-up: exit 1, saying why ({code}: {err[-400:]})",
      code == 1 and "policy-judge: failed: lpadmin -p q: lpadmin: refused by the test" in err)
check(f"a failed set-up: no process of the run is left ({left})", not left)
check(f"a failed set-up: nothing is left in its TMPDIR ({leftover})", not leftover)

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
                               "inject=wait4:delay_exit=3000000:when=1", sys.executable,
                               os.path.join(SOURCE, "scripts", "cupsd-on-socket"), os.path.join(tmp, "sock"), fake],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, start_new_session=True)
    end = time.monotonic() + 60
    while not os.path.exists(os.path.join(tmp, "first")) and time.monotonic() < end:
        time.sleep(0.05)
    time.sleep(0.5)  # it has ended; the holder waits 3 s in its wait4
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
    check(f"the holder: stopped by SIGTERM, exit 0, no traceback ({holder.returncode}: {err[-500:]})",
          holder.returncode == 0 and "Traceback" not in err)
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
