"""scripts/cups-job-privacy makes the README's edit of a cupsd.conf, or none.

    job_privacy_test.py SOURCE_DIR

On a copy of CUPS's stock cupsd.conf, every <Policy> gets the lines of
resources/cups/job-privacy.conf, indented as the policy is, exactly where
its "JobPrivateValues default" line stood (before its first <Limit>), and
nothing else changes, the file's mode neither. A file in which a policy
lacks that line (one edited already, or a policy of the administrator's
own) is left as it was, and the policy is named.
"""
import os
import subprocess
import sys
import tempfile

SOURCE = sys.argv[1]
STOCK = "/usr/share/cups/cupsd.conf.default"
SCRIPT = os.path.join(SOURCE, "scripts", "cups-job-privacy")
LINES = [l for l in open(os.path.join(SOURCE, "resources", "cups", "job-privacy.conf")).read().splitlines()
         if l and not l.startswith("#")]
failures = []
checks = 0


def check(what, ok):
    global checks
    checks += 1
    if not ok:
        failures.append(what)


def edit(text, mode=0o640):
    """(status, stderr, the file after the edit, its mode)"""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "cupsd.conf")
        with open(path, "w") as f:
            f.write(text)
        os.chmod(path, mode)
        r = subprocess.run([SCRIPT, path], capture_output=True, text=True)
        return r.returncode, r.stderr, open(path).read(), os.stat(path).st_mode & 0o7777


def expected(text):
    out = []
    for line in text.splitlines(keepends=True):
        if line.strip() == "JobPrivateValues default":
            indent = line[:len(line) - len(line.lstrip())]
            out += [indent + l + "\n" for l in LINES]
        else:
            out.append(line)
    return "".join(out)


if not os.path.exists(STOCK):
    print("no stock cupsd.conf (cups-daemon)")
    sys.exit(77)
stock = open(STOCK).read()
for policy in stock.split("<Policy ")[1:]:
    check("each stock policy has the line before its first <Limit>",
          -1 < policy.find("JobPrivateValues default\n") < policy.find("<Limit "))

status, err, edited, mode = edit(stock)
check(f"the stock file is edited: {err}", status == 0)
check("the lines stand where each policy's JobPrivateValues default line stood", edited == expected(stock))
check("the mode is kept", mode == 0o640)

cases = [
    ("edited already", edited, "<Policy default> <Policy authenticated> <Policy kerberos>"),
    ("a policy of the administrator's own without the line",
     stock + "<Policy mine>\n  JobPrivateAccess default\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n",
     "<Policy mine>"),
]
for name, text, named in cases:
    status, err, after, _ = edit(text)
    check(f"{name}: refused", status != 0)
    check(f"{name}: the file is left as it was", after == text)
    check(f"{name}: the policies are named ({err.strip()})", err.rstrip().endswith(named))

for f in failures:
    print("FAILED:", f)
print(f"{checks - len(failures)} passed, {len(failures)} failed")
sys.exit(1 if failures else 0)
