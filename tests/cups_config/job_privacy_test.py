"""scripts/cups-job-privacy as an administrator meets it, on copies of CUPS's
stock cupsd.conf, each beside a cups-files.conf of its own (so cupsd's check
makes its folders in the copy's folder, never in the machine's).

    job_privacy_test.py SOURCE_DIR

The edit keeps the file's owner and mode and the old file as cupsd.conf.O;
run again it says so and changes nothing; whatever fails (a full disk, a
file cupsd refuses, no policy to edit, nothing to check the file with)
leaves the file as it was and nothing beside it. Where the lines stand and
that they decide is the end-to-end SchedulerPolicy tests' to show.
"""
import os
import shutil
import subprocess
import sys
import tempfile

SOURCE = sys.argv[1]
STOCK = "/usr/share/cups/cupsd.conf.default"
SCRIPT = os.path.join(SOURCE, "scripts", "cups-job-privacy")
ROOT = os.geteuid() == 0
failures = []
checks = 0
folders = []


def check(what, ok):
    global checks
    checks += 1
    if not ok:
        failures.append(what)


def folder_with(text, files_conf=True):
    folder = tempfile.mkdtemp(prefix="zq-privacy-")
    folders.append(folder)
    if files_conf:
        with open(os.path.join(folder, "cups-files.conf"), "w") as f:
            for key, sub in (("ServerRoot", ""), ("RequestRoot", "/spool"), ("CacheDir", "/cache"),
                             ("StateDir", "/state"), ("TempDir", ""), ("ErrorLog", "/error_log"),
                             ("AccessLog", "/access_log"), ("PageLog", "/page_log"), ("Printcap", "/printcap")):
                f.write(f"{key} {folder}{sub}\n")
    path = os.path.join(folder, "cupsd.conf")
    with open(path, "w") as f:
        f.write(text)
    os.chmod(path, 0o640)
    return folder, path


def run(path, prefix=()):
    return subprocess.run([*prefix, SCRIPT, path], capture_output=True, text=True)


def text(path):
    return open(path).read() if os.path.exists(path) else None


def names(folder):
    return sorted(n for n in os.listdir(folder) if n.startswith(".") or n.startswith("cupsd.conf"))


if not os.path.exists(STOCK):
    print("no stock cupsd.conf (cups-daemon)")
    sys.exit(77)
stock = open(STOCK).read()

# The edit, and the same edit again.
folder, path = folder_with(stock)
if ROOT:
    os.chown(path, 65534, 65534)
before = os.stat(path)
r = run(path)
check(f"the stock file is edited: {r.stderr}", r.returncode == 0)
after = os.stat(path)
edited = open(path).read()
check("the file changed", edited != stock)
check("the mode is kept", after.st_mode & 0o7777 == 0o640)
check("the owner is kept", (after.st_uid, after.st_gid) == (before.st_uid, before.st_gid))
check("the old file is kept as cupsd.conf.O", text(path + ".O") == stock)
check("nothing else is left beside it", names(folder) == ["cupsd.conf", "cupsd.conf.O"])
r = run(path)
check(f"run again: done ({r.stderr})", r.returncode == 0)
check(f"run again: says the file holds the lines ({r.stdout})", "already" in r.stdout)
check("run again: the file is the same file, unchanged",
      open(path).read() == edited and os.stat(path).st_ino == after.st_ino)
check("run again: the old file is still the stock one", text(path + ".O") == stock)

# A link is followed: the file it names is edited and stays where it is.
folder, path = folder_with(stock)
link = os.path.join(folder, "link.conf")
os.symlink(path, link)
r = run(link)
check(f"through a link: done ({r.stderr})", r.returncode == 0)
check("through a link: the link is still a link", os.path.islink(link) and open(path).read() != stock)

# Refusals leave everything as it was.
cases = [
    ("no policy to edit", "LogLevel warn\nListen /run/cups/cups.sock\n", True),
    ("a file cupsd refuses", stock + "BogusDirective 1\n", True),
    ("no cups-files.conf to check it with", stock, False),
    ("a policy not closed", stock + "<Policy mine>\n  JobPrivateAccess default\n", True),
]
for name, text, files_conf in cases:
    folder, path = folder_with(text, files_conf)
    r = run(path)
    check(f"{name}: refused", r.returncode == 1)
    check(f"{name}: says why ({r.stderr.strip()})",
          r.stderr.startswith("cups-job-privacy: ") and "nothing changed" in r.stderr)
    check(f"{name}: the file is left as it was", open(path).read() == text)
    check(f"{name}: nothing is left beside it", names(folder) == ["cupsd.conf"])

# A full disk: the new file cannot be written whole (a small file system of
# the test's own, in a mount namespace of its own).
probe = subprocess.run(["unshare", "--mount", "--propagation", "private", "true"], capture_output=True) \
    if ROOT else None
if probe is not None and probe.returncode == 0:
    folder, path = folder_with("")
    disk = os.path.join(folder, "disk")
    os.mkdir(disk)
    shell = """
      mount -t tmpfs -o size=32k zq-full "$1" || exit 97
      cp "$2/cups-files.conf" "$3" "$1/" && cp "$3" "$1/cupsd.conf" && rm "$1/$(basename "$3")"
      dd if=/dev/zero of="$1/filler" bs=1k 2> /dev/null
      "$4" "$1/cupsd.conf"; status=$?
      cmp -s "$3" "$1/cupsd.conf" && echo unchanged
      ls -A "$1"
      exit $status
    """
    with open(os.path.join(folder, "stock.conf"), "w") as f:
        f.write(stock)
    r = subprocess.run(["unshare", "--mount", "--propagation", "private", "sh", "-c", shell, "zq", disk, folder,
                        os.path.join(folder, "stock.conf"), SCRIPT], capture_output=True, text=True)
    if r.returncode != 97:
        check(f"a full disk: refused ({r.stderr.strip()})", r.returncode == 1 and "nothing changed" in r.stderr)
        check(f"a full disk: the file is whole and nothing is left beside it ({r.stdout.split()})",
              r.stdout.split() == ["unchanged", "cups-files.conf", "cupsd.conf", "filler"])
else:
    print("a full disk: not tried (needs root and a private mount namespace)")

for folder in folders:
    shutil.rmtree(folder, ignore_errors=True)
for f in failures:
    print("FAILED:", f)
print(f"{checks - len(failures)} passed, {len(failures)} failed")
sys.exit(1 if failures else 0)
