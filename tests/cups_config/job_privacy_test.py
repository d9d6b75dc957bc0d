"""scripts/cups-job-privacy as an administrator meets it, on copies of CUPS's
stock cupsd.conf and on policies of other layouts, each beside a
cups-files.conf naming the copy's folder as the scheduler's.

    job_privacy_test.py SOURCE_DIR

The edit keeps the file's owner and mode and the old file as cupsd.conf.O,
and its check makes nothing in the folders the cups-files.conf names nor
leaves anything in TMPDIR; run again it says so and changes nothing;
whatever fails (a full disk, a file cupsd refuses, no policy to edit,
nothing to check the file with, a rule it cannot narrow) leaves the file as
it was and nothing beside it. On each layout, the block that decides an
operation after the edit keeps the policy's own AuthType and line ends.
That the lines decide, through a scheduler, is the end-to-end tests' to
show (SchedulerPolicy, PolicyEdit).
"""
import os
import re
import select
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SOURCE = sys.argv[1]
sys.path.insert(0, os.path.join(SOURCE, "tests", "support"))
import for_others  # noqa: E402

# Another user (nobody) reaches the test's files and folders: they lie
# where others pass through.
tempfile.tempdir = for_others.folder()
STOCK = "/usr/share/cups/cupsd.conf.default"
SCRIPT = os.path.join(SOURCE, "scripts", "cups-job-privacy")
# The runs that name the interpreter (to run it under strace, or as root
# without its first line) name the one that line names.
PY = ["/usr/bin/python3"]
ROOT = os.geteuid() == 0
AS_NOBODY = ("setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups")
ENDS = 60  # seconds: a run, however it is stopped, has ended by then on a loaded machine, else it hangs
failures = []
checks = 0
folders = []
TMP = tempfile.mkdtemp(prefix="zq-privacy-tmp-")


def check(what, ok):
    global checks
    checks += 1
    if not ok:
        failures.append(what)


def folder_with(text, files_conf=True, more=""):
    folder = tempfile.mkdtemp(prefix="zq-privacy-")
    folders.append(folder)
    if files_conf:
        with open(os.path.join(folder, "cups-files.conf"), "w") as f:
            for key, sub in (("ServerRoot", ""), ("RequestRoot", "/spool"), ("CacheDir", "/cache"),
                             ("StateDir", "/state"), ("TempDir", ""), ("ErrorLog", "/error_log"),
                             ("AccessLog", "/access_log"), ("PageLog", "/page_log"), ("Printcap", "/printcap")):
                f.write(f"{key} {folder}{sub}\n")
            f.write(more)
    path = os.path.join(folder, "cupsd.conf")
    with open(path, "w") as f:
        f.write(text)
    os.chmod(path, 0o640)
    return folder, path


def run(path, prefix=(), lines=None):
    env = dict(os.environ, TMPDIR=TMP)
    if lines is not None:
        env["ZQ_PRIVACY_LINES"] = lines
    r = bounded([*prefix, *(() if prefix else PY), SCRIPT, path], env=env)
    check(f"{path}: the check leaves nothing in TMPDIR ({os.listdir(TMP)})", os.listdir(TMP) == [])
    return r


def bounded(command, **kwargs):
    """subprocess.run of a command in a session of its own, which ends whole
    (SIGKILL to the session) where it has not ended within ENDS s: a run
    that hangs is a failure, not a test that never ends."""
    proc = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                            start_new_session=True, **kwargs)
    code, out, err = finish(proc, lambda: os.killpg(proc.pid, signal.SIGKILL))
    return subprocess.CompletedProcess(command, code, out, err)


def start(path, prefix=(), **env):
    """A run that goes on while the test acts on it."""
    return subprocess.Popen([*prefix, *PY, SCRIPT, path], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                            env={**os.environ, "TMPDIR": TMP, **env})


def finish(proc, end=None):
    """(status, stdout, stderr) of a run that ends within ENDS s; one that
    does not is ended here (by end(), else SIGKILL) and said to hang."""
    try:
        out, err = proc.communicate(timeout=ENDS)
    except subprocess.TimeoutExpired:
        (end or proc.kill)()
        out, err = proc.communicate()
        return None, out, err + f"(it hung: not ended {ENDS} s later)"
    return proc.returncode, out, err


def until(ready, seconds=60):
    """Whether ready() came true within seconds (a loaded machine's)."""
    end = time.monotonic() + seconds
    while not ready():
        if time.monotonic() > end:
            return False
        time.sleep(0.02)
    return True


def running(pid):
    """Whether the process runs (not ended, nor a zombie waiting to be
    reaped by whoever it was left to)."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def said_command(message):
    """The first command a message gives to deal with what it names."""
    m = re.search(r"\(((?:rm|rmdir|mv) [^)]*)\)", message)
    return shlex.split(m.group(1)) if m else None


def text(path):
    return open(path).read() if os.path.exists(path) else None


def names(folder):
    return sorted(n for n in os.listdir(folder) if n.startswith(".") or n.startswith("cupsd.conf"))


def stopped(code, err, sigs):
    """A run stopped by the first of the signals sigs that it took: it says
    which, and ends with 128 + its number, as a shell gives a command the
    signal ended."""
    m = re.fullmatch(r"cups-job-privacy: stopped by (SIG\w+); nothing changed\n", err)
    return bool(m) and m.group(1) in sigs and code == 128 + getattr(signal, m.group(1))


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
check(f"nothing else is left beside it, the check made no folder there ({os.listdir(folder)})",
      sorted(os.listdir(folder)) == ["cups-files.conf", "cupsd.conf", "cupsd.conf.O"])
r = run(path)
check(f"run again: done ({r.stderr})", r.returncode == 0)
check(f"run again: says the file holds the lines ({r.stdout})", "already" in r.stdout)
check("run again: the file is the same file, unchanged",
      open(path).read() == edited and os.stat(path).st_ino == after.st_ino)
check("run again: the old file is still the stock one", text(path + ".O") == stock)

# The lines as laid out anew (cupsctl) or annotated by hand stay as they
# are.
laid_out = edited.replace("  JobPrivateValues all\n", "# ours\n    JobPrivateValues all\n", 1)
with open(path, "w") as f:
    f.write(laid_out)
r = run(path)
check(f"the lines laid out anew: left as they are ({r.stdout}{r.stderr})",
      "already" in r.stdout and open(path).read() == laid_out)

# A link is followed: the file it names is edited and stays where it is;
# the cups-files.conf is the one beside the link, where cupsd reads it.
folder, path = folder_with(stock, more="User zq-no-such-user\n")
linked, _ = folder_with("")
link = os.path.join(linked, "cupsd.conf")
os.remove(link)
os.symlink(path, link)
r = run(link)
check(f"through a link: done ({r.stderr})", r.returncode == 0)
check("through a link: the link is still a link", os.path.islink(link) and open(path).read() != stock)

# What the script cannot use is said in a line, not a traceback.
folder, path = folder_with(stock)
os.chmod(folder, 0o755)  # another user reaches the file, and cannot read it
for name, prefix, lines, expected in (
        ("a folder where the old file is to be kept", (), None, "cupsd.conf.O, where the old file is to be kept"),
        ("lines that are a folder", (), folder, f"cannot read the lines file {folder}"),
        ("a file its user cannot read", ("setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"), None,
         f"cannot read {path} (Permission denied)")):
    if prefix and not ROOT:
        continue
    if os.path.isdir(path + ".O") != name.startswith("a folder"):
        (os.mkdir if name.startswith("a folder") else os.rmdir)(path + ".O")
    r = run(path, prefix, lines)
    check(f"{name}: said in one line ({r.stderr.strip()})",
          r.returncode == 1 and r.stderr.count("\n") == 1 and expected in r.stderr)
    check(f"{name}: the file is whole", open(path).read() == stock)

# Refusals leave everything as it was, and say why, naming the
# administrator's own file and line.
cases = [
    ("no policy to edit", "LogLevel warn\n<Location />\n</Location>\n", True, "",
     "{path}: no line names a DefaultPolicy or a <Policy default>"),
    ("a file cupsd refuses", stock + "BogusDirective 1\n", True, "",
     f"as it stands, before any change; nothing changed:\n  Unknown directive BogusDirective: {{path}}, line "
     f"{stock.count(chr(10)) + 1}"),
    ("no cups-files.conf to check it with", stock, False, "", "no cups-files.conf beside"),
    ("a policy not closed", stock + "<Policy mine>\n  JobPrivateAccess default\n", True, "", "nothing changed"),
    # Who the administrators are, and whom the scheduler runs as, are
    # checked as the administrator's cups-files.conf says them.
    ("administrators the machine does not know", stock, True, "SystemGroup zq-no-such-group\n",
     "Unknown SystemGroup \"zq-no-such-group\": {folder}/cups-files.conf, line 10"),
    ("a scheduler's user the machine does not know", stock, True, "User zq-no-such-user\n", "line 10"),
    ("a scheduler's group the machine does not know", stock, True, "Group zq-no-such-group\n", "line 10"),
    ("local users not known by their socket", stock, True, "PeerCred off\n", "cups-files.conf, line 10: PeerCred"),
    ("no <Location />", stock.replace("<Location />", "<Location /printers>"), True, "",
     "{path}: no line names a <Location />"),
]
for name, conf, files_conf, more, expected in cases:
    folder, path = folder_with(conf, files_conf, more)
    r = run(path)
    expected = expected.format(path=path, folder=folder)
    check(f"{name}: refused", r.returncode == 1)
    check(f"{name}: says why ({r.stderr.strip()})",
          r.stderr.startswith("cups-job-privacy: ") and "nothing changed" in r.stderr and expected in r.stderr)
    check(f"{name}: the file is left as it was", open(path).read() == conf)
    check(f"{name}: nothing is left beside it", names(folder) == ["cupsd.conf"])


def deciding(text, policy, op):
    """The directives, on one line, of the <Limit> that decides `op` in
    `policy`, as cupsd picks it: the first that names it, else the first
    <Limit All>."""
    body = re.search(rf"<Policy {policy}>(.*?)</Policy>", text, re.S | re.I).group(1)
    blocks = re.findall(r"<Limit\s+([^>]*)>(.*?)</Limit>", body, re.S | re.I)
    for want in (op.lower(), "all"):
        for ops, inner in blocks:
            if want in ["cancel-job" if w == "0x0008" else w for w in ops.lower().split()]:
                return " ".join(inner.split())
    return None


ROOT_LOCATION = "<Location />\n  Order allow,deny\n</Location>\n"


def policy(*blocks, name="default", all_block=("Order deny,allow",), head="  JobPrivateValues default\n"):
    """A file of a <Location /> and a policy of these blocks and a <Limit
    All>."""
    limits = "".join(f"  <Limit {ops}>\n" + "".join(f"    {line}\n" for line in lines) + "  </Limit>\n"
                     for ops, *lines in blocks + ((("All", *all_block),) if all_block else ()))
    return f"{ROOT_LOCATION}<Policy {name}>\n{head}{limits}</Policy>\n"


NEG = "AuthType Negotiate"
OWNERS = "Require user @OWNER @SYSTEM"
OURS = open(os.path.join(SOURCE, "resources", "cups", "job-privacy.conf")).read()
lines_dir = tempfile.mkdtemp(prefix="zq-privacy-lines-")
folders.append(lines_dir)


def lines_file(name, text):
    path = os.path.join(lines_dir, name)
    with open(path, "w") as f:
        f.write(text)
    return path


# The lines replace SubscriptionPrivateValues and ask for a login on the job
# pages.
MORE = lines_file("more.conf", OURS)
JOBS_OF_ITS_OWN = "<Location /jobs>\n  Order allow,deny\n  Allow from 10.1.1.1\n</Location>\n"
# The earlier version of the lines, standing first, let everyone print
# where the policy let only the administrators.
earlier = """  JobPrivateValues all
  <Limit Create-Job Print-Job Print-URI Validate-Job>
    AuthType Default
    Order deny,allow
  </Limit>
  <Limit Send-Document Send-URI Hold-Job Release-Job Restart-Job Purge-Jobs Set-Job-Attributes Create-Job-Subscription Renew-Subscription Cancel-Subscription Get-Notifications Reprocess-Job Cancel-Current-Job Suspend-Current-Job Resume-Job Cancel-My-Jobs Close-Job CUPS-Move-Job CUPS-Get-Document CUPS-Authenticate-Job 0x0008>
    AuthType Default
    Require user @OWNER @SYSTEM
    Order deny,allow
  </Limit>
  <Limit Get-Job-Attributes Get-Jobs>
    AuthType Default
    Require valid-user
    Order deny,allow
  </Limit>
"""
SYSTEM = "Require user @SYSTEM"
FIRST_VERSION = """  JobPrivateValues default job-printer-state-message
  JobPrivateValues com.tavelle.qdm.printsettings.PrintTypePasswordTicketKey
  <Limit Get-Job-Attributes Get-Jobs>
    AuthType Default
    Require valid-user
    Order deny,allow
  </Limit>
"""
# Per layout: what decides an operation after the edit (in the default
# policy), or the refusal. Every row that is edited is a fixed point.
layouts = [
    ("Create-Job first", policy(("Create-Job Print-Job Print-URI Validate-Job", NEG)),
     None, {"Create-Job": NEG, "Print-URI": NEG, "Send-Document": NEG + " " + OWNERS}),
    ("Create-Job last", policy(("Print-Job Validate-Job Create-Job", NEG)), None, {"Create-Job": NEG}),
    ("Create-Job alone, and the owner operations", policy(("Create-Job", NEG), ("Send-Document Cancel-Job", NEG, OWNERS)),
     None, {"Create-Job": NEG, "Print-Job": NEG, "Get-Jobs": NEG, "Cancel-Job": NEG + " " + OWNERS}),
    ("<Limit All> with Negotiate", policy(all_block=(NEG, "Order deny,allow")),
     None, {"Create-Job": NEG, "Hold-Job": NEG + " " + OWNERS, "Get-Jobs": NEG + " Require valid-user"}),
    ("tabs and CRLF", policy(("Print-Job Validate-Job Create-Job", NEG)).replace("  ", "\t").replace("\n", "\r\n"),
     None, {"Create-Job": NEG}),
    ("the earlier lines, first in a policy printing for the administrators",
     policy(("Create-Job Print-Job", SYSTEM)).replace("  JobPrivateValues default\n", earlier),
     None, {"Create-Job": "AuthType Default Require user @SYSTEM", "Get-Jobs": "Require valid-user"}),
    ("the administrator's own first block, like the earlier lines' first",
     policy(("Create-Job Print-Job Print-URI Validate-Job", "AuthType Default", "Order deny,allow"),
            all_block=("AuthType Default", SYSTEM),
            head="  JobPrivateValues all\n"),
     None, {"Create-Job": "AuthType Default Order deny,allow", "Hold-Job": SYSTEM}),
    # cupsd reads the sections of one name as one policy, at most 100
    # operations of a <Limit>, and AuthType None after a Require as open.
    ("two sections of one policy", policy(all_block=("Order deny,allow",)) +
     policy(("Cancel-Job Hold-Job", "AuthType Default", SYSTEM), all_block=(), head="").replace(ROOT_LOCATION, ""),
     None, {"Hold-Job": "AuthType Default Require user @SYSTEM", "Cancel-Job": SYSTEM, "Get-Jobs": "valid-user"}),
    ("a <Limit> of more than 100 operations",
     policy((" ".join(["Hold-Job"] * 100) + " Get-Jobs", "Order deny,allow"), ("Get-Jobs", SYSTEM)),
     None, {"Get-Jobs": SYSTEM, "Hold-Job": OWNERS}),
    ("AuthType None after a Require", policy(("Hold-Job Create-Job", SYSTEM, "Order deny,allow", "AuthType None")),
     None, {"Hold-Job": OWNERS, "Create-Job": "AuthType Default Order deny,allow"}),
    # Where a policy has more than one entry, Validate-Job takes a copy of
    # Print-Job's block; with one entry, nothing does, and the lines would
    # give CUPS-Get-Document and more Send-Document's.
    ("Validate-Job by Print-Job's block", policy(("Print-Job", SYSTEM)), None, {"Validate-Job": SYSTEM}),
    ("one entry", policy(("Send-Document", SYSTEM), all_block=()), None,
     "would decide Cancel-My-Jobs by the lines, where no block decides it today (in a policy of more than one"),
    ("a lone <Limit Print-Job>", policy(("Print-Job", "Order deny,allow"), all_block=()), None,
     "would decide Validate-Job by the lines, where no block decides it today"),
    ("the deciding block's Encryption", policy(("Hold-Job Cancel-Job", OWNERS, "Encryption Required")),
     None, {"Hold-Job": OWNERS + " Encryption Required"}),
    ("the owner operations to a group", policy(("Hold-Job Cancel-Job", "Require group staff")),
     None, "line 7: policy default: the <Limit Hold-Job Cancel-Job> on line 6 says \"Require group staff\""),
    ("Satisfy any", policy(all_block=("Satisfy any", "Order deny,allow", "Allow from 10.0.0.0/8")),
     None, "line 7: policy default: the <Limit All> says \"Satisfy any\""),
    ("JobPrivateAccess leaving out the owner", policy(head="  JobPrivateAccess all\n  JobPrivateValues none\n"),
     None, "line 5: policy default says \"JobPrivateAccess all\""),
    ("no <Policy default>", policy(name="office"), None, "no line names a DefaultPolicy or a <Policy default>"),
    # cupsd takes the policy DefaultPolicy names, and then makes none of its
    # own.
    ("DefaultPolicy naming the file's only policy", "DefaultPolicy office\n" + policy(("Hold-Job", SYSTEM), name="office"),
     None, {"Hold-Job": "AuthType Default Require user @SYSTEM", "Cancel-Job": OWNERS}),
    ("DefaultPolicy naming no policy of the file", "DefaultPolicy shop\n" + policy(name="office"), None,
     "line 1: DefaultPolicy names shop, which no <Policy> of the file is, and no line names a <Policy default>"),
    # The first version of the lines wrote its read block right after its
    # JobPrivateValues lines; the same block elsewhere is the
    # administrator's, and decides owners' lpstat -o.
    ("the first version's lines", policy(head=FIRST_VERSION), None,
     {"Get-Jobs": "AuthType Default Require valid-user Order deny,allow", "-": "Get-Jobs>"}),
    # Where the policy's <Limit All> is the administrators', the first
    # version's read block still lets owners read their own jobs, in
    # whichever section it stands.
    ("the first version's lines in a policy reading for the administrators",
     policy(head=FIRST_VERSION, all_block=("AuthType Default", SYSTEM)), None,
     {"Get-Jobs": "AuthType Default Require valid-user", "Get-Job-Attributes": "Require valid-user",
      "Hold-Job": SYSTEM, "-": "job-printer-state-message"}),
    ("the first version's lines in a second section",
     policy(("Hold-Job", SYSTEM), all_block=()) + policy(head=FIRST_VERSION, all_block=("AuthType Default", SYSTEM))
     .replace(ROOT_LOCATION, ""), None, {"Get-Jobs": "Require valid-user", "-": "job-printer-state-message"}),
    # The administrator's own read block right after the policy's
    # JobPrivateValues: theirs, kept, and narrowing the lines.
    ("the administrator's own read block first",
     policy(("Get-Jobs Get-Job-Attributes", "AuthType Default", "Require group lpadmin"),
            all_block=("AuthType Default", SYSTEM)),
     None, {"Get-Jobs": "Require group lpadmin", "Create-Job": SYSTEM, "+": "<Limit Get-Jobs Get-Job-Attributes>"}),
    ("the administrator's own print block first",
     policy(("Create-Job Print-Job", "AuthType Default", "Require group lpadmin"), all_block=("AuthType Default", SYSTEM)),
     None, {"Create-Job": "Require group lpadmin", "+": "<Limit Create-Job Print-Job>"}),
    ("the administrator's own block like the first version's",
     policy(("Get-Job-Attributes Get-Jobs", "AuthType Default", "Require valid-user", "Order deny,allow"),
            all_block=("AuthType Default", SYSTEM)),
     None, {"Get-Jobs": "AuthType Default Require valid-user", "Get-Job-Attributes": "Require valid-user",
            "Hold-Job": SYSTEM, "+": "<Limit Get-Job-Attributes Get-Jobs>"}),
    # A \# is no comment; a line longer than cupsd reads whole is two lines
    # to it (here a comment, then "JobPrivateAccess all").
    ("an escaped #", policy(head="  JobPrivateAccess @OWNER \\#staff @SYSTEM\n  JobPrivateValues default\n"), None,
     {"Hold-Job": OWNERS}),
    ("a line longer than cupsd reads whole",
     policy(head="  #" + "-" * 2044 + "JobPrivateAccess all\n  JobPrivateValues default\n"), None,
     "line 5: the line is longer than cupsd reads in one"),
    ("a <Location /> in two sections, which cupsd reads as one", policy() + ROOT_LOCATION.replace("Order", "Deny"),
     MORE, "line 10: <Location /> stands more than once"),
    # The same where the file's own <Location /jobs> leaves the job pages
    # alone, and a <Location /> that decides by method.
    ("a <Location /> in two sections, and a <Location /jobs>",
     JOBS_OF_ITS_OWN + policy() + ROOT_LOCATION.replace("Order", "Deny"), None,
     "line 14: <Location /> stands more than once"),
    ("a <Location /> deciding by method, and a <Location /jobs>",
     JOBS_OF_ITS_OWN + policy().replace(ROOT_LOCATION, "<Location />\n  <Limit POST>\n    Order allow,deny\n  </Limit>\n"
                                        "</Location>\n"), None,
     "line 5: the <Location /> decides requests by method"),
    ("DefaultAuthType None", "DefaultAuthType None\n" + policy(), None, "line 1: DefaultAuthType None"),
    ("lines asking for another AuthType", stock, lines_file("negotiate.conf", OURS.replace("Default", "Negotiate")),
     "must ask for AuthType Default"),
    ("lines with SubscriptionPrivateValues and a login on the job pages",
     stock, MORE, {"Create-Job": "AuthType Default Order deny,allow"}),
    ("a <Location /jobs> of the file's own", JOBS_OF_ITS_OWN + policy(), MORE, {"Create-Job": "AuthType Default"}),
    # cupsd matches a location's path in its letter case: a <Location /JOBS>
    # decides nothing of /jobs.
    ("a <Location /JOBS> of the file's own", "<Location /JOBS>\n  Order allow,deny\n</Location>\n" + policy(), MORE,
     {"Create-Job": "AuthType Default", "+": "<Location /JOBS>"}),
    ("a <Location /j> and a <Location /J>", "<Location /j>\n  Order allow,deny\n</Location>\n<Location /J>\n"
     "  Deny from all\n</Location>\n" + policy(), MORE, {"Create-Job": "AuthType Default"}),
    ("a <Location /jobs> the lines cannot reason about", JOBS_OF_ITS_OWN.replace("Allow", "Satisfy any\n  Allow")
     + policy(), MORE, "line 1: the <Location /jobs> says"),
    ("the <Location /> ending the file without a line end", policy().replace(ROOT_LOCATION, "") + ROOT_LOCATION[:-1],
     MORE, {"Hold-Job": OWNERS}),
    ("no lines", stock, lines_file("empty.conf", "# nothing\n"), "no lines in"),
    # What cupsd refuses of the edited file is named where it stands.
    ("lines cupsd refuses in the edited file", stock,
     lines_file("long.conf", OURS.replace("<Limit Create-Job", "<Limit" + (" 0x" + "0" * 36 + "5") * 60)),
     "refuses the edited file; nothing changed:\n  Syntax error: line 67 of the edited file, one the edit adds from"),
]
for name, conf, lines, expected in layouts:
    folder, path = folder_with(conf)
    r = run(path, lines=lines)
    after = open(path, newline="").read()
    if isinstance(expected, str):
        check(f"{name}: refused in one line naming it ({r.stderr.strip()})",
              r.returncode == 1 and expected in r.stderr and r.stderr.count("\n") == 1 + expected.count("\n") and
              (path in r.stderr or lines in r.stderr))
        check(f"{name}: the file is whole", after == conf and names(folder) == ["cupsd.conf"])
        continue
    check(f"{name}: edited ({r.stderr})", r.returncode == 0)
    written = after.replace("\r\n", "\n")
    taken = (re.findall(r"(?m)^DefaultPolicy (\w+)", written) or ["default"])[0]
    for op, says in expected.items():
        if op in "+-":
            check(f"{name}: the file {'holds' if op == '+' else 'no longer holds'} {says}",
                  (says in written) == (op == "+"))
            continue
        check(f"{name}: {op} is decided by a block saying {says} ({deciding(written, taken, op)})",
              says in (deciding(written, taken, op) or ""))
    if "\r\n" in conf:
        check(f"{name}: every line keeps its CRLF", "\n" not in after.replace("\r\n", ""))
    if "\t" in conf:
        check(f"{name}: the new lines are indented as the policy's own", not re.search(r"(?m)^ ", written))
    if lines == MORE:
        check(f"{name}: SubscriptionPrivateValues all replaces the policy's own",
              written.count("SubscriptionPrivateValues") == written.count("<Policy ") and
              written.count("SubscriptionPrivateValues all") == written.count("<Policy "))
        jobs = (re.findall(r"<Location /jobs>(.*?)</Location>", written, re.S) or [""])[0].split()
        rules = ["Order", "allow,deny", "Allow", "from", "10.1.1.1"] if JOBS_OF_ITS_OWN in conf \
            else ["Order", "allow,deny"]  # those of <Location />
        check(f"{name}: the job pages ask for a login with the address rules that decide them today ({jobs})",
              written.count("<Location /jobs>") == 1 and
              sorted(jobs) == sorted(["AuthType", "Default", "Require", "valid-user"] + rules))
    again = run(path, lines=lines)
    check(f"{name}: run again, nothing changed ({again.stdout}{again.stderr})",
          "already" in again.stdout and open(path, newline="").read() == after)

# Its arguments: --help says how it is used; what it does not know is
# refused with the usage, the file left alone.
folder, path = folder_with(stock)
for argv, status, says in ((["--help"], 0, "usage: cups-job-privacy CUPSD.CONF\n"),
                           (["--bogus", path], 2, "unknown option --bogus\nusage: cups-job-privacy CUPSD.CONF"),
                           ([path, path], 2, "usage: cups-job-privacy CUPSD.CONF"), ([], 2, "usage:")):
    r = subprocess.run([SCRIPT, *argv], capture_output=True, text=True)
    check(f"arguments {argv}: exit {status}, saying {says!r} ({r.returncode}: {r.stdout}{r.stderr})",
          r.returncode == status and says in (r.stderr if status else r.stdout))
check("arguments: the file is left alone", open(path).read() == stock and names(folder) == ["cupsd.conf"])


def left_by_kill(folder, path, when, is_what, file_now, next_says, check_folder=None):
    """A run killed outright (SIGKILL) left a file of its own beside path
    (where is_what says what it is), and where check_folder is given the
    folder of its cupsd -t check there: each later run names each, what it
    is and the command that deals with it, and changes nothing; once those
    commands have run, a run goes on (saying next_says). The file left is
    the old one where the edit is in place, else the edit. The lock the
    killed run held does not stand in the way."""
    kept = [os.path.join(folder, n) for n in names(folder) if re.fullmatch(r"\.cupsd\.conf\.\w{8}(\.O)?", n)]
    check(f"SIGKILL {when}: what the run left is there ({names(folder)}, {check_folder})",
          len(kept) == (1 if is_what else 0) and open(path).read() == file_now and
          all(text(k) == (stock if file_now == edited else edited) for k in kept) and
          (check_folder is None or os.path.isdir(check_folder)))
    said = [f"{kept[0]} is {is_what.format(path=path)}"] if kept else []
    if check_folder:
        said.append(f"{check_folder} is the folder of the cupsd -t check of a run that ended before it could remove it")
    for _ in range(2):
        r = run(path)
        check(f"SIGKILL {when}: a later run names each, says what it is and how to deal with it, changes nothing "
              f"({r.returncode}: {r.stderr.strip()})",
              r.returncode == 1 and said and all(x in r.stderr for x in said) and "nothing changed" in r.stderr and
              all(os.path.exists(k) for k in kept) and open(path).read() == file_now)
    # One message a leftover, each giving its command first.
    commands = [c for c in map(said_command, r.stderr.split("; ")) if c]
    done = len(commands) == len(said) and all(subprocess.run(c, capture_output=True).returncode == 0 for c in commands)
    r = run(path)
    check(f"SIGKILL {when}: once the commands said ({commands}) have run, a run goes on "
          f"({r.returncode}: {r.stdout}{r.stderr})",
          done and r.returncode == 0 and next_says in r.stdout and open(path).read() == edited and
          text(path + ".O") == stock and names(folder) == ["cupsd.conf", "cupsd.conf.O"])


# A signal as the old file is linked aside ends the run with every file as
# it was; one as the new file is renamed into place waits for the run to
# end, the old file then cupsd.conf.O (strace delivers it as the call
# begins).
if subprocess.run(["strace", "-o", "/dev/null", "true"], capture_output=True).returncode == 0:
    for sig in ("SIGINT", "SIGTERM", "SIGHUP", "SIGQUIT"):
        for call, status in (("link", 1), ("rename", 0)):
            folder, path = folder_with(stock)
            r = run(path, prefix=("strace", "-qq", "-o", "/dev/null", "-e", f"trace={call}", "-e",
                                  f"inject={call}:signal={sig}:when=1", *PY))
            what = f"{sig} at the {call}"
            if status:
                check(f"{what}: stopped, said ({r.returncode}: {r.stderr.strip()})", stopped(r.returncode, r.stderr, [sig]))
                check(f"{what}: the file is whole, nothing beside it ({names(folder)})",
                      open(path).read() == stock and names(folder) == ["cupsd.conf"])
            else:
                check(f"{what}: done ({r.returncode}: {r.stderr.strip()})", r.returncode == 0)
                check(f"{what}: the file is the edit, the old one cupsd.conf.O ({names(folder)})",
                      open(path).read() == edited and text(path + ".O") == stock and
                      names(folder) == ["cupsd.conf", "cupsd.conf.O"])
    # A SIGKILL between the two renames leaves the old file only under a
    # name of the run's own: later runs name it and change nothing until the
    # administrator has kept it (the command they give) or removed it.
    folder, path = folder_with(stock)
    r = run(path, prefix=("strace", "-qq", "-o", "/dev/null", "-e", "trace=rename", "-e",
                          "inject=rename:signal=SIGKILL:when=2", *PY))
    left_by_kill(folder, path, "between the renames", "{path} as it was before the edit", edited, "already")
else:
    print("a signal at the swap: not tried (no strace that may trace)")

# Two runs at once on one file, ten files at a time: the second waits for
# the first, so cupsd.conf.O is the file before the edit, never the edit.
together = [folder_with(stock) for _ in range(10)]
runs = [[start(path) for _ in range(2)] for _, path in together]
for (folder, path), pair in zip(together, runs):
    said = [(p.wait(), *p.communicate()) for p in pair]
    check(f"two runs at once: both done, one edits, one finds the lines ({said})",
          [x[0] for x in said] == [0, 0] and sorted("already" in x[1] for x in said) == [False, True])
    check(f"two runs at once: the file is the edit, cupsd.conf.O the file before it ({names(folder)})",
          open(path).read() == edited and text(path + ".O") == stock and names(folder) == ["cupsd.conf", "cupsd.conf.O"])
check(f"two runs at once: nothing left in TMPDIR ({os.listdir(TMP)})", os.listdir(TMP) == [])

# Signals while the check's cupsd runs, with no tracer: a stand-in for it,
# slow on one file (the given one, or the edited one beside it), notes its
# pid and closes or keeps its output; the signals come once the run waits
# for it. Whatever signals come, the run ends within seconds, the stand-in
# ended, every file as it was and nothing beside it, nothing in TMPDIR, and
# the lock released: the next run edits the file.
slow = tempfile.mkdtemp(prefix="zq-privacy-slow-")
folders.append(slow)
MARK = os.path.join(slow, "pid")
with open(os.path.join(slow, "cupsd"), "w") as f:
    f.write('#!/bin/sh\n# cupsd -t -c FILE -s FILES\ncase "$3" in */.*) file=edited ;; *) file=given ;; esac\n'
            '[ "$file" = "$ZQ_SLOW" ] || exec /usr/sbin/cupsd "$@"\n'
            '[ "$ZQ_OUTPUT" = kills ] && exec kill -KILL $PPID\n'
            '[ "$ZQ_OUTPUT" = kept ] || exec > /dev/null 2>&1\n'
            'echo $$ > "$ZQ_MARK.new" && mv "$ZQ_MARK.new" "$ZQ_MARK"\n'
            '# until it is ended, or the test is\n'
            'while kill -0 "$ZQ_TEST" 2> /dev/null; do sleep 0.1; done\n')
os.chmod(os.path.join(slow, "cupsd"), 0o755)


def slow_run(path, file, output, tmpdir=TMP, prefix=()):
    """A run whose check of file (given or edited) the stand-in holds up,
    and the stand-in's pid once the run waits for it (None if it never
    did); run by gdb (prefix), once the stand-in runs."""
    if os.path.exists(MARK):
        os.remove(MARK)
    proc = start(path, prefix, PATH=slow + ":" + os.environ["PATH"], ZQ_SLOW=file, ZQ_OUTPUT=output, ZQ_MARK=MARK,
                 ZQ_TEST=str(os.getpid()), TMPDIR=tmpdir)

    def waits():
        try:
            with open(f"/proc/{proc.pid}/wchan") as f:
                wchan = f.read()
        except OSError:
            wchan = ""
        return proc.poll() is not None or os.path.exists(MARK) and \
            (prefix or wchan.startswith("do_sigtimedwait") or wchan in ("0", ""))

    until(waits)
    return proc, int(open(MARK).read()) if os.path.exists(MARK) else None


# gdb holds a run in user space as it enters sigwaitinfo, its wait for the
# check's cupsd, and gives it SIGTERM there once the stand-in runs: a
# handler would run at once, and the wait begin after it. (strace, holding
# a call's entry, leaves the signal pending as the call begins, which ends
# the call.)
GDB = ("gdb", "-q", "-batch", "-nx", "-iex", "set debuginfod enabled off", "-iex", "set auto-load off", "-ex",
       "set disable-randomization off", "-ex", "set print frame-info short-location", "-ex",
       "set breakpoint pending on", "-ex", "break sigwaitinfo", "-ex", "run", "-ex",
       f"shell until [ -s {shlex.quote(MARK)} ]; do sleep 0.05; done", "-ex", "delete", "-ex", "signal SIGTERM", "-ex",
       "quit $_exitcode", "--args")
gdb_ok = shutil.which("gdb") and subprocess.run(["gdb", "-q", "-batch", "-nx", "-ex", "run", "-ex", "quit $_exitcode",
                                                  "--args", "true"], capture_output=True).returncode == 0
if not gdb_ok:
    print("SIGTERM as the run enters its wait for the check's cupsd: not tried (no gdb that may trace)")
for file, output, sigs, *by in (("given", "closed", ["SIGTERM"]), ("given", "closed", ["SIGINT"]),
                                ("given", "closed", ["SIGHUP"]), ("given", "closed", ["SIGQUIT"]),
                                ("given", "closed", ["SIGTERM", "SIGINT", "SIGHUP"]),
                                ("given", "kept", ["SIGINT"]), ("edited", "closed", ["SIGTERM"]),
                                ("edited", "closed", ["SIGQUIT"]),
                                ("edited", "closed", ["SIGHUP", "SIGTERM", "SIGINT", "SIGTERM"]),
                                *([("given", "closed", ["SIGTERM"], GDB)] if gdb_ok else [])):
    what = f"{'+'.join(sigs)} {'by gdb as the run enters its wait ' if by else ''}while cupsd checks the {file} " \
        f"file ({output} output)"
    folder, path = folder_with(stock)
    proc, stand_in = slow_run(path, file, output, prefix=by[0] if by else ())
    check(f"{what}: the run waits for the stand-in", stand_in is not None and (by or proc.poll() is None))
    if ROOT and file == "edited":
        # The lock meanwhile, in a folder and of a file as /etc/cups has
        # them: another user cannot open it, let alone lock it.
        lock = os.path.join(folder, ".cups-job-privacy.lock")
        os.chmod(folder, 0o755)
        os.chmod(path, 0o644)
        st = os.lstat(lock) if os.path.lexists(lock) else None
        taken = subprocess.run([*AS_NOBODY, "flock", "-n", "-x", lock, "true"], capture_output=True, text=True)
        check(f"{what}: the lock is root's alone ({st and oct(st.st_mode)}; {taken.returncode}: {taken.stderr})",
              st and st.st_mode == 0o100600 and st.st_uid == 0 and taken.returncode != 0 and
              "Permission denied" in taken.stderr)
        os.chmod(path, 0o640)
    for sig in sigs if not by else ():
        os.kill(proc.pid, getattr(signal, sig))
    code, out, err = finish(proc)
    check(f"{what}: stopped within {ENDS} s, said ({code}: {err.strip()})", stopped(code, err, sigs))
    check(f"{what}: the stand-in is ended", stand_in is not None and not running(stand_in))
    check(f"{what}: the file is whole, nothing beside it ({names(folder)})",
          open(path).read() == stock and names(folder) == ["cupsd.conf"])
    check(f"{what}: nothing left in TMPDIR ({os.listdir(TMP)})", os.listdir(TMP) == [])
    r = run(path)
    check(f"{what}: the lock released, the next run edits the file ({r.returncode}: {r.stderr.strip()})",
          r.returncode == 0 and open(path).read() == edited and "waiting" not in r.stderr)

# Another program writes the file while cupsd checks it (the given file or
# the edited one): as cupsd does for cupsctl, a new file renamed into place
# (the old one kept as cupsd.conf.O), or the file written in place. The run
# changes nothing and says so; that program's change and backup stay, and
# a run after it edits the file as it is then.
rewrites = tempfile.mkdtemp(prefix="zq-privacy-rewrites-")
folders.append(rewrites)
with open(os.path.join(rewrites, "cupsd"), "w") as f:
    f.write('#!/bin/sh\n# cupsd -t -c FILE -s FILES\ncase "$3" in */.*) file=edited ;; *) file=given ;; esac\n'
            'conf=$ZQ_CONF\n'
            'if [ "$file" = "$ZQ_WHEN" ]; then\n'
            '  case $ZQ_HOW in\n'
            '    renamed) { cat "$conf" && echo "LogLevel debug2"; } > "$conf.N" && mv "$conf" "$conf.O" &&'
            ' mv "$conf.N" "$conf" ;;\n'
            '    "in place") echo "LogLevel debug2" >> "$conf" ;;\n'
            '  esac || exit 99\n'
            'fi\n'
            'exec /usr/sbin/cupsd "$@"\n')
os.chmod(os.path.join(rewrites, "cupsd"), 0o755)
for when in ("given", "edited"):
    for how in ("renamed", "in place"):
        what = f"the file {how} by another program while cupsd checks the {when} file"
        folder, path = folder_with(stock)
        theirs = stock + "LogLevel debug2\n"
        code, out, err = finish(start(path, PATH=rewrites + ":" + os.environ["PATH"], ZQ_CONF=path, ZQ_WHEN=when,
                                      ZQ_HOW=how))
        check(f"{what}: refused, said ({code}: {out}{err})",
              code == 1 and err == f"cups-job-privacy: {path} changed while this run edited it (cupsctl or another "
              "program wrote it); its change stays; nothing changed: run this again to edit the file as it is now\n")
        check(f"{what}: their file and backup stay, nothing of the run's is left ({names(folder)})",
              text(path) == theirs and text(path + ".O") == (stock if how == "renamed" else None) and
              names(folder) == ["cupsd.conf"] + (["cupsd.conf.O"] if how == "renamed" else []) and
              os.listdir(TMP) == [])
        r = run(path)
        check(f"{what}: the next run edits their file ({r.returncode}: {r.stderr})",
              r.returncode == 0 and text(path + ".O") == theirs and "LogLevel debug2" in text(path) and
              text(path) != theirs)

# A signal while the interpreter starts (here as it reads its site
# module, where Python would raise KeyboardInterrupt) is held, run as a
# program: the run is stopped, said, with no traceback. The interpreter is
# Debian's, whatever python3 comes first on the PATH: a version manager's
# shim there, slower to start and letting go the signals the first line
# holds, is never run (a stand-in that notes it ran).
hook = tempfile.mkdtemp(prefix="zq-privacy-hook-")
folders.append(hook)
with open(os.path.join(hook, "sitecustomize.py"), "w") as f:
    f.write("import os\nimport signal\nos.kill(os.getpid(), getattr(signal, os.environ['ZQ_HOOK_SIGNAL']))\n")
shim = os.path.join(hook, "bin")
os.mkdir(shim)
with open(os.path.join(shim, "python3"), "w") as f:
    f.write(f'#!/bin/sh\ntouch "{shim}/ran"\nexec /usr/bin/python3 "$@"\n')
os.chmod(os.path.join(shim, "python3"), 0o755)
for sig, path_first in (("SIGINT", None), ("SIGTERM", None), ("SIGHUP", None), ("SIGQUIT", None), ("SIGINT", shim)):
    what = f"{sig} as the interpreter starts{' (a python3 first on the PATH)' if path_first else ''}"
    folder, path = folder_with(stock)
    env = dict(os.environ, TMPDIR=TMP, PYTHONPATH=hook, ZQ_HOOK_SIGNAL=sig)
    if path_first:
        env["PATH"] = path_first + ":" + env["PATH"]
    r = bounded([SCRIPT, path], env=env)
    check(f"{what}: stopped, said ({r.returncode}: {r.stderr.strip()})", stopped(r.returncode, r.stderr, [sig]))
    check(f"{what}: the file whole, nothing beside it, nothing in TMPDIR",
          text(path) == stock and names(folder) == ["cupsd.conf"] and os.listdir(TMP) == [])
    check(f"{what}: the python3 first on the PATH did not run", not os.path.exists(os.path.join(shim, "ran")))


def waits_said(proc):
    """The first line a run says on standard error (within ENDS s)."""
    return proc.stderr.readline() if select.select([proc.stderr], [], [], ENDS)[0] else ""


# Runs that wait for the first: one stopped as it waits (Ctrl-C, Ctrl-\);
# once the first is stopped, it hands the other the lock.
for sig in (signal.SIGINT, signal.SIGQUIT):
    folder, path = folder_with(stock)
    first, stand_in = slow_run(path, "given", "closed")
    second, third = start(path), start(path)
    said = [waits_said(p) for p in (second, third)]
    third.send_signal(sig)
    code3, out3, err3 = finish(third)
    first.send_signal(signal.SIGTERM)
    code, out, err = finish(first)
    code2, out2, err2 = finish(second)
    check(f"runs waiting for another: each says it waits ({said})",
          all(x.startswith(f"cups-job-privacy: another run edits a file in {folder}; waiting") for x in said))
    check(f"a run stopped by {sig.name} as it waits for another: said ({code3}: {err3})",
          stopped(code3, err3, [sig.name]))
    check(f"a run waiting for one that is stopped: edits ({code}: {err}; {code2}: {out2}{err2})",
          stopped(code, err, ["SIGTERM"]) and code2 == 0 and "the lines stand first" in out2 and
          open(path).read() == edited and text(path + ".O") == stock and
          names(folder) == ["cupsd.conf", "cupsd.conf.O"])

# The lock is taken anew where the file that was waited on was removed
# meanwhile: a run that comes while the run that waited edits waits in
# turn, rather than taking a lock of its own beside the removed one and
# edit the file at the same time.
folder, path = folder_with(stock)
first, _ = slow_run(path, "given", "closed")
second = start(path, PATH=slow + ":" + os.environ["PATH"], ZQ_SLOW="given", ZQ_OUTPUT="closed", ZQ_MARK=MARK,
               ZQ_TEST=str(os.getpid()))
said = [waits_said(second)]
os.remove(MARK)
first.send_signal(signal.SIGTERM)
finish(first)
check("the second run reaches its check once the first is stopped", until(lambda: os.path.exists(MARK)))
third = start(path)
said.append(waits_said(third))
second.send_signal(signal.SIGTERM)
codes = [finish(p)[0] for p in (second, third)]
check(f"a run that comes while the one that waited edits: waits for it ({said})",
      all(x.startswith(f"cups-job-privacy: another run edits a file in {folder}; waiting") for x in said))
check(f"a run that comes while the one that waited edits: edits once it is stopped ({codes})",
      codes == [143, 0] and open(path).read() == edited and text(path + ".O") == stock and
      names(folder) == ["cupsd.conf", "cupsd.conf.O"])

# Killed outright (SIGKILL) while a file is checked: the check's folder
# stays in its TMPDIR (nothing ends the check's cupsd, which ends itself),
# and where the edited file is checked, the edit it wrote beside the file;
# later runs name each.
for file, is_what in (("given", None), ("edited", "an edit of {path} that a run ended before it could put in place")):
    folder, path = folder_with(stock)
    killed_tmp = tempfile.mkdtemp(prefix="zq-privacy-killed-")
    folders.append(killed_tmp)
    proc, _ = slow_run(path, file, "kills", tmpdir=killed_tmp)
    code, out, err = finish(proc)
    check(f"SIGKILL as the {file} file is checked: killed ({code}: {err})", code == -signal.SIGKILL)
    left = [os.path.join(killed_tmp, n) for n in os.listdir(killed_tmp)]
    left_by_kill(folder, path, f"as the {file} file is checked", is_what, stock, "the lines stand first",
                 check_folder=left[0] if len(left) == 1 else f"one folder in {killed_tmp}: {left}")

if ROOT:
    # Another user's locks on all they can open (the folder, the file,
    # cups-files.conf), each held by a process that ends with the test:
    # the run goes on as if they were not there.
    folder, path = folder_with(stock)
    os.chmod(folder, 0o755)
    os.chmod(path, 0o644)
    holders = [subprocess.Popen([*AS_NOBODY, "flock", "-x", target, "-c", "echo held; read x"],
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
               for target in (folder, path, os.path.join(folder, "cups-files.conf"))]
    held = [h.stdout.readline() for h in holders]
    try:
        code, out, err = finish(start(path))
    finally:
        for h in holders:
            h.communicate("")
    check(f"another user's locks on the folder and its files: all held ({held})", held == ["held\n"] * 3)
    check(f"another user's locks on the folder and its files: the run edits, waiting for nobody ({code}: {err})",
          code == 0 and "waiting" not in err and open(path).read() == edited)

    # What stands at the lock's name and is no lock the script made is
    # refused, said with the command that removes it, never followed,
    # opened for more than a look or removed; once it is removed, a run
    # edits the file.
    def plant_file(lock, mode, owner=0):
        with open(lock, "w"):
            pass
        os.chmod(lock, mode)
        os.chown(lock, owner, owner)

    def plant_link(lock):
        other = os.path.join(os.path.dirname(lock), "other")
        plant_file(other, 0o600)
        os.link(other, lock)

    for what, plant, kind in (
            ("a symbolic link", lambda lock: os.symlink(os.path.join(os.path.dirname(lock), "through"), lock),
             "a symbolic link"),
            ("a FIFO", lambda lock: os.mkfifo(lock, 0o600), "not a regular file"),
            ("a folder", os.mkdir, "a folder"),
            ("another user's file", lambda lock: plant_file(lock, 0o600, 65534), "user 65534's"),
            ("a file others may open", lambda lock: plant_file(lock, 0o644), "open to others (mode 0644)"),
            ("a second name of another file", plant_link, "a file of 2 names")):
        folder, path = folder_with(stock)
        lock = os.path.join(folder, ".cups-job-privacy.lock")
        plant(lock)
        before = os.lstat(lock)
        code, out, err = finish(start(path))
        after = os.lstat(lock)
        check(f"{what} at the lock's name: refused in a line saying so and how to remove it ({code}: {err})",
              code == 1 and err.count("\n") == 1 and f"{lock}, where this script keeps its lock, is {kind}" in err and
              f"rm{'dir' if what == 'a folder' else ''} {lock})" in err and "nothing changed" in err)
        check(f"{what} at the lock's name: left as it was, nothing made through it, the file whole",
              (after.st_ino, after.st_mode, after.st_uid, after.st_nlink) ==
              (before.st_ino, before.st_mode, before.st_uid, before.st_nlink) and
              not os.path.exists(os.path.join(folder, "through")) and open(path).read() == stock)
        subprocess.run(said_command(err) or ["false"])
        r = run(path)
        check(f"{what} at the lock's name: removed as said, the next run edits ({r.returncode}: {r.stderr})",
              r.returncode == 0 and open(path).read() == edited)

# An immutable file, or folder where the new file cannot be written, is
# said to be so, and left whole.
if ROOT:
    for what in ("file", "folder"):
        folder, path = folder_with(stock)
        made = path if what == "file" else folder
        if subprocess.run(["chattr", "+i", made], capture_output=True).returncode != 0:
            print("an immutable file: not tried (the file system keeps no such attribute)")
            break
        try:
            r = run(path)
        finally:
            subprocess.run(["chattr", "-i", made])
        check(f"an immutable {what}: refused, named so ({r.stderr.strip()})",
              r.returncode == 1 and f"{made} is immutable (chattr +i" in r.stderr and "nothing changed" in r.stderr)
        check(f"an immutable {what}: whole, nothing beside it",
              open(path).read() == stock and names(folder) == ["cupsd.conf"])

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
    r = bounded(["unshare", "--mount", "--propagation", "private", "sh", "-c", shell, "zq", disk, folder,
                 os.path.join(folder, "stock.conf"), SCRIPT])
    if r.returncode != 97:
        check(f"a full disk: refused ({r.stderr.strip()})", r.returncode == 1 and "nothing changed" in r.stderr)
        check(f"a full disk: the file is whole and nothing is left beside it ({r.stdout.split()})",
              r.stdout.split() == ["unchanged", "cups-files.conf", "cupsd.conf", "filler"])
    def bound(suffix):
        """A run on the stock file, with an earlier backup, where the name
        path + suffix is bind-mounted onto itself and cannot be renamed
        onto."""
        folder, path = folder_with(stock)
        with open(path + ".O", "w") as f:
            f.write("earlier\n")
        shell = f'mount --bind "$1{suffix}" "$1{suffix}" && exec "$2" "$1"'
        return folder, path, bounded(["unshare", "--mount", "--propagation", "private", "sh", "-c", shell, "zq", path,
                                      SCRIPT])

    # The file cannot be renamed onto (a file bind-mounted on it, as a
    # container has it): the backup of an earlier run stays.
    folder, path, r = bound("")
    check(f"a file that cannot be replaced: refused, naming the bind mount ({r.stderr.strip()})",
          r.returncode == 1 and f"{path} is a mount point, a file bind-mounted onto it" in r.stderr and
          "nothing changed" in r.stderr)
    check("a file that cannot be replaced: it and the earlier backup are whole, nothing is left beside them",
          open(path).read() == stock and text(path + ".O") == "earlier\n" and
          names(folder) == ["cupsd.conf", "cupsd.conf.O"])
    # The backup's name cannot be taken: the new file stays in place and the
    # earlier backup as it was; the only copy of the old file is kept under
    # the name the message gives.
    folder, path, r = bound(".O")
    kept = [os.path.join(folder, n) for n in names(folder) if n.startswith(".")]
    check(f"a backup that cannot be replaced: said, naming where the old file is ({r.stderr.strip()})",
          r.returncode == 1 and f"{path}.O is a mount point" in r.stderr and len(kept) == 1 and
          r.stderr.endswith(f"it is kept as {kept[0]}\n"))
    check("a backup that cannot be replaced: the edit in place, the earlier backup whole, the old file kept",
          open(path).read() == edited and text(path + ".O") == "earlier\n" and [text(k) for k in kept] == [stock])
else:
    print("a full disk, a file that cannot be replaced: not tried (needs root and a private mount namespace)")

# The check never reaches the machine's scheduler, whenever a signal comes:
# in a mount namespace whose scheduler folders are empty file systems of its
# own, runs stopped as the check's cupsd starts (strace sends the signal as
# the script begins to wait for it, and holds back any kill the script sends
# for 0.3 s, as a loaded machine would), at random moments, and one whose cupsd
# finds the check's folder gone, leave those folders as they were, touch no
# path in them, and say truly what they did. A whole run finds libcups by
# its soname, running no ldconfig or compiler to look for it.
MACHINE = "/run /var/spool/cups /var/cache/cups /var/log/cups /etc/cups"
TOUCHED = re.compile(r'"/(?:etc/cups|var/spool/cups|var/cache/cups|var/log/cups|run/cups)\b')
LOOKED_FOR = re.compile(r'execve\("[^"]*/(?:ldconfig|gcc|cc|ld|objdump)"')
strace_ok = subprocess.run(["strace", "-o", "/dev/null", "true"], capture_output=True).returncode == 0
if probe is not None and probe.returncode == 0 and strace_ok:
    shims = tempfile.mkdtemp(prefix="zq-privacy-shim-")
    folders.append(shims)
    with open(os.path.join(shims, "cupsd"), "w") as f:
        f.write('#!/bin/sh\nfor a; do [ "$prev" = -s ] && rm -rf "$(dirname "$(readlink -f "$a")")"; prev=$a; done\n'
                'exec /usr/sbin/cupsd "$@"\n')
    os.chmod(os.path.join(shims, "cupsd"), 0o755)
    shell = f"""
      for d in {MACHINE}; do mount -n -t tmpfs -o mode=0755 zq-machine "$d" || exit 97; done
      eval "$ZQ_SETUP"
      "$@" >&2; status=$?
      find {MACHINE} -mindepth 1
      stat -c '%n %a %u:%g' {MACHINE} | grep -v ' 755 0:0$'
      exit $status
    """
    trace = os.path.join(shims, "trace")
    delayed = "inject=kill:delay_enter=300000"  # a loaded machine: cupsd goes on a while before it is ended
    # (what, strace's injections or a SIGTERM after seconds, the PATH's
    # cupsd, the signal, how the run ends). The injections go to the script's
    # python, whose n-th such call is the script's own.
    sweep = [("a whole run", [], None, "", "", "done")] + \
        [(f"{sig} at the wait for the check's cupsd {n}", [f"inject=rt_sigtimedwait:signal={sig}:when={n}", delayed],
          None, "", "", "stopped")
         for sig, n in (("SIGTERM", 1), ("SIGINT", 1), ("SIGHUP", 1), ("SIGQUIT", 1), ("SIGTERM", 2))] + \
        [("SIGTERM at the wait for the check's cupsd, SIGINT as it is ended",
          ["inject=rt_sigtimedwait:signal=SIGTERM:when=1", "inject=kill:signal=SIGINT:delay_enter=300000"], None, "",
          "", "stopped"),
         # The wait that a signal cuts short is slow to begin with.
         ("SIGTERM at the wait for the check's cupsd, the wait 0.3 s long",
          ["inject=rt_sigtimedwait:signal=SIGTERM:delay_exit=300000:when=1", delayed], None, "", "", "stopped"),
         ("SIGTERM as the check's folder is made", ["inject=mkdir:signal=SIGTERM:when=1"], None, "", "", "stopped"),
         ("SIGTERM as the check's cupsd is started",
          ["inject=clone,clone3,fork,vfork:signal=SIGTERM:when=1", delayed], None, "", "", "stopped")] + \
        [(f"SIGTERM after {t} s", [], t, "", "", "stopped or done or ended at once") for t in (0.05, 0.15, 0.25, 0.5)] + \
        [("the check's folder gone as its cupsd starts", [], None, shims + ":", "", "refused"),
         # cupsd gets its cups-files.conf as /dev/fd/N: where there is none
         # (no /proc) it would take its built-in folders.
         ("no /dev/fd", [], None, "", "mount -n -t tmpfs zq-dev /dev && mknod -m 666 /dev/null c 1 3", "refused")]
    for what, injects, after_s, path_first, setup, ends in sweep:
        sig = re.search(r"SIG[A-Z]+", what).group(0) if "SIG" in what else None
        folder, path = folder_with(stock)
        before = os.stat(folder)
        if after_s:
            wrapper = ["timeout", "--preserve-status", "-s", "TERM", str(after_s), *PY, SCRIPT]
        else:
            wrapper = ["strace", "-f", "-q", "-o", trace, "-e",
                       "trace=%file,kill,wait4,clone,clone3,fork,vfork,rt_sigtimedwait"]
            wrapper += [x for i in injects for x in ("-e", i)] + [*PY, SCRIPT]
        if os.path.exists(trace):
            os.remove(trace)
        r = bounded(["unshare", "--mount", "--propagation", "private", "sh", "-c", shell, "zq", *wrapper, path],
                    env=dict(os.environ, TMPDIR=TMP, PATH=path_first + os.environ["PATH"], ZQ_SETUP=setup,
                             PYTHONDONTWRITEBYTECODE="1"))
        if r.returncode == 97:
            print("the machine's scheduler folders: not tried (no file system to mount over them)")
            break
        after, now = os.stat(folder), open(path).read()
        outcome = {
            "stopped": stopped(r.returncode, r.stderr, [sig]) and now == stock and names(folder) == ["cupsd.conf"],
            "refused": r.returncode == 1 and "nothing changed" in r.stderr and now == stock and
            names(folder) == ["cupsd.conf"],
            "done": r.returncode == 0 and now == edited and names(folder) == ["cupsd.conf", "cupsd.conf.O"],
            # before the script could set its handlers
            "ended at once": r.returncode == 128 + 15 and r.stderr == "" and now == stock and
            names(folder) == ["cupsd.conf"]}
        check(f"{what}: says what it did, {ends} ({r.returncode}: {r.stderr.strip()}; {names(folder)})",
              any(outcome[x] for x in ends.split(" or ")))
        check(f"{what}: the machine's scheduler folders as they were ({r.stdout.split()})", r.stdout == "")
        check(f"{what}: the file's folder as it was",
              (after.st_mode, after.st_uid, after.st_gid) == (before.st_mode, before.st_uid, before.st_gid) and
              not os.path.exists(os.path.join(folder, "ppd")))
        check(f"{what}: nothing left in TMPDIR ({os.listdir(TMP)})", os.listdir(TMP) == [])
        if after_s:
            continue
        lines = open(trace, errors="replace").read().splitlines()
        check(f"{what}: no path of the machine's scheduler touched ({[x for x in lines if TOUCHED.search(x)][:3]})",
              not any(TOUCHED.search(x) for x in lines))
        # Each cupsd has ended before the script removes the first of the
        # check's folders.
        script = lines[0].split()[0] if lines else ""
        for began in [k for k, x in enumerate(lines) if 'execve("/usr/sbin/cupsd"' in x]:
            pid = lines[began].split()[0]
            ended = next((k for k in range(began, len(lines)) if lines[k].startswith(script + " ") and
                          re.search(rf"wait4.* = {pid}$", lines[k])), len(lines))
            gone = next((k for k in range(began, len(lines)) if "unlinkat(" in lines[k] and
                         lines[k].startswith(script + " ")), len(lines))
            check(f"{what}: cupsd {pid} ended before its folder is removed (lines {ended}, {gone})", ended < gone)
        if what == "a whole run":
            check(f"a whole run: libcups found by its soname ({[x for x in lines if LOOKED_FOR.search(x)][:1]})",
                  not any(LOOKED_FOR.search(x) for x in lines) and any("libcups.so.2" in x for x in lines))
else:
    print("the machine's scheduler folders: not tried (needs root, a private mount namespace and strace)")

for folder in folders + [TMP]:
    shutil.rmtree(folder, ignore_errors=True)
for f in failures:
    print("FAILED:", f)
print(f"{checks - len(failures)} passed, {len(failures)} failed")
sys.exit(1 if failures else 0)
