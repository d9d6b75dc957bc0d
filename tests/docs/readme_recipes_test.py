"""The README's recipes for the filter and the private scheduler run as pasted.

    readme_recipes_test.py SOURCE_DIR BUILD_DIR

Each runs in plain bash (no -e: as pasted into a shell, every line runs
whatever the one before did) in a folder laid out like the checkout (ppd/,
samples/ and scripts/ of the source, build/ the build under test):

- "Running the filter": its command writes a job whose PJL header carries
  the option it names;
- "The print dialog", as root: the private scheduler's recipe, the dialog's
  (a secure-print job on its queue) and the one that reads the job and stops
  the scheduler, in that order, pasted by root on a machine without sudo
  (a `sudo` that is not found), and by a user who has sudo (an `id` that
  answers 1000, a `sudo -E` that runs the command as it is, the test being
  root). The job reaches the device with its hold, nothing runs on, the
  scheduler's folder is gone and nothing is left in TMPDIR. A stand-in
  mktemp notes the scheduler's folder, which the test removes should the
  recipe not. A recipe that does not wait for what it needs (lpadmin before the
  scheduler listens) prints nothing.

Ended by SIGINT, SIGTERM or SIGHUP, the test stops the recipe (its scheduler
too) and removes its folder before it exits.
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SOURCE, BUILD = sys.argv[1], sys.argv[2]


class Stopped(Exception):
    pass


def on_signal(number, _frame):
    # The first signal ends the test; one that comes while it cleans up
    # does not cut that short.
    for s in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(s, signal.SIG_IGN)
    raise Stopped(number)


def section(text, title):
    """The text of the README section TITLE (to the next heading of its level)."""
    at = text.index(f"\n## {title}\n")
    end = text.find("\n## ", at + 1)
    return text[at:end if end >= 0 else len(text)]


def blocks(text):
    return re.findall(r"^```[^\n]*\n(.*?)^```", text, re.M | re.S)


def one(found, what):
    if len(found) != 1:
        raise SystemExit(f"FAIL: the README has {len(found)} blocks {what}, not one")
    return found[0]


def running_in(folder):
    """The processes that name FOLDER on their command line, but this test."""
    out = subprocess.run(["ps", "-eo", "pid=,args="], capture_output=True, text=True).stdout
    return [line.strip() for line in out.splitlines()
            if folder + "/" in line and int(line.split()[0]) != os.getpid()]


def made_by_recipes(work):
    """The folders the recipes made with `mktemp -d -p /tmp`."""
    try:
        return [line for line in open(os.path.join(work, "made")).read().splitlines() if line]
    except FileNotFoundError:
        return []


def kill_all(lines):
    """Kills the processes of running_in's lines and waits until they are gone."""
    pids = [int(line.split()[0]) for line in lines]
    for pid in pids:
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    for _ in range(300):
        if not any(os.path.exists(f"/proc/{pid}") for pid in pids):
            return
        time.sleep(0.1)


def stand_in(folder, name, text):
    path = os.path.join(folder, name)
    with open(path, "w") as f:
        f.write("#!/bin/sh\n" + text)
    os.chmod(path, 0o755)


# The two ways the recipes are pasted: the stand-ins each puts first on PATH
# (a folder of their own). A sudo stand-in leaves them behind, as sudo's
# own PATH has none of them.
WAYS = {
    "by root without sudo": {"sudo": 'echo "bash: sudo: command not found" >&2\nexit 127\n'},
    "by a user with sudo": {
        "id": '[ "$1" = -u ] && [ $# = 1 ] && { echo 1000; exit; }\nexec /usr/bin/id "$@"\n',
        "sudo": '[ "$1" = -E ] || { echo "sudo without -E: $*" >&2; exit 1; }\nshift\n'
                'echo "$1" >> "$ZQ_SUDO_RAN"\nPATH=${PATH#*:} exec "$@"\n',
    },
}


def stop(proc):
    """Ends PROC's session (the recipe and what it started in the background) and reaps it."""
    if proc.poll() is None:
        os.killpg(proc.pid, signal.SIGTERM)
        try:
            proc.wait(30)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()
    # The scheduler answers SIGTERM by stopping cupsd; a session member still
    # there was left by the recipe.
    for _ in range(300):
        try:
            os.killpg(proc.pid, 0)
        except ProcessLookupError:
            return
        time.sleep(0.1)
    os.killpg(proc.pid, signal.SIGKILL)


def run(script, co, env, timeout):
    proc = subprocess.Popen(["bash", "-c", script], cwd=co, env=env, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True, start_new_session=True)
    try:
        out, err = proc.communicate(timeout=timeout)
        return proc.returncode, out, err
    except subprocess.TimeoutExpired:
        return None, "", f"still ran {timeout} s on"
    finally:
        stop(proc)


def main(work):
    readme = open(os.path.join(SOURCE, "README.md"), encoding="utf-8").read()
    co = os.path.join(work, "co")
    tmp = os.path.join(work, "tmp")
    os.mkdir(tmp)
    bins, user_bins = os.path.join(work, "bin"), os.path.join(work, "user-bin")
    for folder in (co, bins, user_bins, os.path.join(work, "home"), os.path.join(work, "remembered")):
        os.mkdir(folder)
    for name in ("ppd", "samples", "scripts"):
        os.symlink(os.path.join(SOURCE, name), os.path.join(co, name))
    os.symlink(BUILD, os.path.join(co, "build"))
    # The dialog's remembered values stay in the test's folder.
    remembered = os.path.join(work, "remembered")
    env = dict(os.environ, PATH=user_bins + ":" + bins + ":" + os.environ["PATH"], TMPDIR=tmp,
               HOME=os.path.join(work, "home"), ZQ_ROOT=remembered, ZQ_PREFS_DIR=remembered)
    for name in ("CUPS_SERVER", "CUPS_SERVERROOT"):
        env.pop(name, None)
    failures = []

    filter_block = one([b for b in blocks(section(readme, "Running the filter")) if "-job-filter" in b],
                       "that run a filter in \"Running the filter\"")
    status, out, err = run(filter_block, co, env, 60)
    job = os.path.join(co, "job.prn")
    header = open(job, "rb").read(4096) if os.path.exists(job) else b""
    if status != 0 or b"@PJL SET ECONOMODE=ON" not in header:
        failures.append(f"the filter's recipe: status {status}, its job's header {header[:300]!r}; it said {err[-1500:]}")

    if os.geteuid() != 0:
        print("the print dialog's recipes: skipped (the private scheduler needs root)")
        ways = {}
    else:
        dialog = blocks(section(readme, "The print dialog"))
        start = one([b for b in dialog if "scripts/private-cupsd" in b], "that start the private scheduler")
        job = one([b for b in dialog if b.startswith("opts=$(build/bin/printdialog --printer zq-office")],
                  "that print from the dialog on zq-office")
        end = one([b for b in dialog if "kill %1" in b], "that stop the private scheduler")
        ways = WAYS
    ran = os.path.join(work, "sudo-ran")
    for way, stand_ins in ways.items():
        for name in os.listdir(user_bins):
            os.remove(os.path.join(user_bins, name))
        stand_in(bins, "mktemp", f'[ "$*" = "-d -p /tmp" ] || exec /usr/bin/mktemp "$@"\n'
                                 f'/usr/bin/mktemp "$@" | tee -a "{work}/made"\n')
        for name, text in stand_ins.items():
            stand_in(user_bins, name, text)
        status, out, err = run(start + job + end, co, dict(env, ZQ_SUDO_RAN=ran), 120)
        made = made_by_recipes(work)
        what = f"the print dialog's recipes pasted {way}"
        if len(made) != 1:
            failures.append(f"{what} made {made} with mktemp, not one scheduler's folder")
        if status != 0 or "@PJL SET HOLD=STORE" not in out or 'USERNAME="alice"' not in out:
            failures.append(f"{what}: status {status}, the job's PJL lines {out[-1500:]!r}; they said {err[-1500:]}")
        through = open(ran).read().split() if os.path.exists(ran) else []
        if "id" in stand_ins and sorted(set(through)) != ["grep", "lpadmin", "mktemp", "rm", "scripts/private-cupsd"]:
            failures.append(f"{what}: ran through sudo {through}")
        for root in made:
            left = running_in(root)
            if left:
                failures.append(f"{what} left running: {left}")
                kill_all(left)
            if os.path.lexists(root):
                failures.append(f"{what} left the scheduler's folder {root}")
            shutil.rmtree(root, ignore_errors=True)
        for name in ("made", "sudo-ran"):
            if os.path.exists(os.path.join(work, name)):
                os.remove(os.path.join(work, name))
        if os.listdir(tmp):
            failures.append(f"{what} left in TMPDIR: {os.listdir(tmp)}")

    for f in failures:
        print("FAIL", f)
    if not failures:
        print("ok: the README's filter and private scheduler recipes run as pasted")
    return 1 if failures else 0


if __name__ == "__main__":
    for s in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(s, on_signal)
    work = tempfile.mkdtemp()
    try:
        status = main(work)
    except Stopped as stopped:
        status = 128 + stopped.args[0]
    finally:
        for s in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            signal.signal(s, signal.SIG_IGN)
        # What is left of a scheduler that did not stop is ended before its
        # folder goes (the recipe's, which it removes itself where it runs
        # to its end, and the test's).
        for folder in made_by_recipes(work) + [work]:
            kill_all(running_in(folder))
            shutil.rmtree(folder, ignore_errors=True)
    sys.exit(status)
