"""cupsd judges scripts/cups-job-privacy. Policy layouts that `cupsd -t`
takes (the stock file, what cupsctl writes of it, and many more) each run on
a private scheduler before and after the edit, with the same requests: who
may do what with a job, its documents and its subscriptions, and with the
queue. Root, the job's owner (nobody), another user (daemon) as themselves
and naming the owner, and a client over TCP from another address, naming
the owner, each send every request.

A request's outcome ranks: answered (the policy let it through; for a job's
attributes, also whether its owner shows), a login asked for, refused (or
no answer). The edit fails the layout where a request ranks higher after it
than before, or lower where the table of what the lines take away
(docs/job-privacy.md, "Who loses what") does not list it; where the script refuses, it must
exit 1 and leave the file as it was. An edited file, edited again, must stay
as it is. A run judges every request it makes and every layout it chose: a
client whose answers cannot be read fails its layout, and a worker that
ends otherwise, or a run that made no request, fails the run.

    policy_judge.py [--sample | --all] [--random N] [--seed S] [--schedulers N] [--only NAME]

--sample (the default) runs the fixed sample CI runs; --all the whole
generator (scripts/policy-judge). Needs root (the schedulers); exits 77
where it cannot run, 2 on an argument it does not know or an --only that
no layout's name holds, before anything starts. However the run ends
(SIGINT, SIGTERM, SIGHUP, a failure) every scheduler it started is stopped
and its temporary folder removed; a signal ends it with 128 and the
signal's number, saying so.
"""
import argparse
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(SOURCE, "tests", "support"))
import for_others  # noqa: E402
SCRIPT = os.path.join(SOURCE, "scripts", "cups-job-privacy")
LOSSES = os.path.join("docs", "job-privacy.md")  # the table of what the lines take away
STOCK = "/usr/share/cups/cupsd.conf.default"
REMOTE = "10.9.9.9"
OWNER, OTHER = "nobody", "daemon"
AS = {"root": [], OWNER: ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"],
      OTHER: ["setpriv", "--reuid=daemon", "--regid=daemon", "--clear-groups"]}
# Who asks: (actor, the user running the client, the name the request
# carries, over TCP from another address).
ACTORS = [("root", "root", "root", False), ("owner", OWNER, OWNER, False), ("other", OTHER, OTHER, False),
          ("other naming the owner", OTHER, OWNER, False), ("a client over TCP", OWNER, OWNER, True)]

# A command of the run starts with the judge's signals blocked (spawn())
# and drops any that reached it in the judge's process group: a signal
# ignored is dropped, blocked or not. Then they reach it as usual.
LEAVE = """import signal
for s in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
    signal.signal(s, signal.SIG_IGN)
    signal.signal(s, signal.SIG_DFL)
signal.pthread_sigmask(signal.SIG_UNBLOCK, (signal.SIGINT, signal.SIGTERM, signal.SIGHUP))
"""
# What runs a command that does not do so itself (every one but the
# clients), with SIGPIPE and SIGXFSZ as a command finds them.
EXEC = [sys.executable, "-I", "-S", "-c", LEAVE + """import os, sys
signal.signal(signal.SIGPIPE, signal.SIG_DFL)
signal.signal(signal.SIGXFSZ, signal.SIG_DFL)
try:
    os.execvp(sys.argv[1], sys.argv[1:])
except OSError as e:
    sys.exit(f"policy-judge: cannot run {sys.argv[1]}: {e.strerror}")
"""]


# The client each actor runs: libcups over the scheduler's socket, as lp
# and ipptool are known there (by the socket's credentials where a login is
# asked for, never a password); over TCP a bare request that logs in to
# nothing, so what the scheduler answered first is what counts.
ACTOR = LEAVE + r'''
import concurrent.futures, ctypes, http.client, json, struct, sys
host, port, requests = json.loads(sys.stdin.read())
def encode(r):
    tags = {"integer": 0x21, "boolean": 0x22, "enum": 0x23, "keyword": 0x44, "uri": 0x45, "name": 0x42,
            "charset": 0x47, "naturalLanguage": 0x48, "mimeMediaType": 0x49}
    groups = {"operation-attributes-tag": 1, "job-attributes-tag": 2, "subscription-attributes-tag": 6}
    out, group = struct.pack(">hhi", 0x0200, r["code"], 1), None
    for g, tag, name, value in [["operation-attributes-tag", "charset", "attributes-charset", "utf-8"],
                                ["operation-attributes-tag", "naturalLanguage", "attributes-natural-language", "en"]] + r["attrs"]:
        if g != group:
            out += bytes([groups[g]])
            group = g
        v = struct.pack(">i", value) if tag in ("integer", "enum") else bytes([1 if value else 0]) if tag == "boolean" \
            else str(value).encode()
        out += bytes([tags[tag]]) + struct.pack(">h", len(name)) + name.encode() + struct.pack(">h", len(v)) + v
    return out + b"\x03" + (open(r["file"], "rb").read() if r.get("file") else b"")
def bare(r):
    c = http.client.HTTPConnection(host, port, timeout=TIMEOUT)
    try:
        c.request("POST", r["resource"], encode(r), {"Content-Type": "application/ipp"})
        a = c.getresponse()
        body = a.read()
    except OSError:
        return {"http": -1, "ipp": -1}
    return {"http": a.status, "ipp": struct.unpack(">h", body[2:4])[0] if a.status == 200 else -1,
            "shown": b"job-originating-user-name" in body}
cups = ctypes.CDLL("libcups.so.2")
P, S = ctypes.c_void_p, ctypes.c_char_p
for f, res, args in (("httpConnect2", P, [S, ctypes.c_int, P, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_int, P]),
                     ("httpSetTimeout", None, [P, ctypes.c_double, P, P]), ("httpClose", None, [P]),
                     ("ippNewRequest", P, [ctypes.c_int]), ("ippAddString", P, [P, ctypes.c_int, ctypes.c_int, S, S, S]),
                     ("ippAddInteger", P, [P, ctypes.c_int, ctypes.c_int, S, ctypes.c_int]),
                     ("ippAddBoolean", P, [P, ctypes.c_int, S, ctypes.c_char]), ("cupsDoFileRequest", P, [P, P, S, S]),
                     ("ippDelete", None, [P]), ("httpGetStatus", ctypes.c_int, [P]), ("cupsLastError", ctypes.c_int, []),
                     ("ippFindAttribute", P, [P, S, ctypes.c_int]), ("ippFindNextAttribute", P, [P, S, ctypes.c_int]),
                     ("ippGetInteger", ctypes.c_int, [P, ctypes.c_int]), ("ippGetCount", ctypes.c_int, [P]),
                     ("ippTagValue", ctypes.c_int, [S]), ("cupsSetPasswordCB2", None, [P, P])):
    getattr(cups, f).restype, getattr(cups, f).argtypes = res, args
NOPASS = ctypes.CFUNCTYPE(S, S, P, S, S, P)(lambda *a: None)
cups.cupsSetPasswordCB2(ctypes.cast(NOPASS, P), None)
TIMEOUT = 8.0  # no answer: no block decides the operation (cupsd sends nothing)
def local(r):
    http = cups.httpConnect2(host.encode(), port, None, 0, 0, 1, 30000, None)
    if not http:
        return {"http": -1, "ipp": -1}
    cups.httpSetTimeout(http, TIMEOUT, None, None)
    req = cups.ippNewRequest(r["code"])
    for group, tag, name, value in r["attrs"]:
        g, t = cups.ippTagValue(group.encode()), cups.ippTagValue(tag.encode())
        if tag in ("integer", "enum"):
            cups.ippAddInteger(req, g, t, name.encode(), int(value))
        elif tag == "boolean":
            cups.ippAddBoolean(req, g, name.encode(), bytes([1 if value else 0]))
        else:
            cups.ippAddString(req, g, t, name.encode(), None, str(value).encode())
    resp = cups.cupsDoFileRequest(http, req, r["resource"].encode(), r["file"].encode() if r.get("file") else None)
    out = {"http": cups.httpGetStatus(http), "ipp": cups.cupsLastError()}
    if resp:
        out["shown"] = bool(cups.ippFindAttribute(resp, b"job-originating-user-name", 0))
        for want in r.get("get", []):
            a, values = cups.ippFindAttribute(resp, want.encode(), 0), []
            while a:
                values += [cups.ippGetInteger(a, i) for i in range(cups.ippGetCount(a))]
                a = cups.ippFindNextAttribute(resp, want.encode(), 0)
            out[want] = values
        cups.ippDelete(resp)
    cups.httpClose(http)
    return out
with concurrent.futures.ThreadPoolExecutor(64) as pool:
    print(json.dumps(list(pool.map(local if port == 0 else bare, requests))))
'''

SIGNALS = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP)
stopping = threading.Event()  # the run is ending: the workers stop and say nothing more
started = []  # every scheduler process the run started, each the leader of its own process group
deferring = []  # the main thread starts a command: a signal waits until it is on its list
came = []  # every signal, as it came
crashed = []  # what ended a worker other than a layout's verdict


class Stopped(Exception):
    """The run is ending (a signal, or another worker's failure)."""


def on_signal(signum, _frame):
    for sig in SIGNALS:
        signal.signal(sig, signal.SIG_IGN)  # the clean-up runs whole
    came.append(signum)
    stopping.set()
    if not deferring:
        raise Stopped(signum)


def spawn(command, into, drops=False, **kwargs):
    """Starts a command of the run in a session of its own and puts it on
    the list into. Ctrl-C (the terminal signals the judge's whole process
    group) and timeout reach the judge alone, which then stops the run in
    order: a command they cut short would read as a verdict. A child is in
    the judge's group from its fork until it leaves it (setsid), so it
    starts with those signals blocked and drops what came meanwhile before
    its command runs (EXEC, or the command itself where drops is set). A
    signal to the judge while it starts one is taken once the process is on
    the list."""
    main = threading.current_thread() is threading.main_thread()
    if main:
        deferring.append(True)
    held = signal.pthread_sigmask(signal.SIG_BLOCK, SIGNALS)
    try:
        into.append(subprocess.Popen(command if drops else EXEC + command, start_new_session=True, **kwargs))
    finally:
        signal.pthread_sigmask(signal.SIG_SETMASK, held)
        if main:
            deferring.clear()
    if main and came:
        raise Stopped(came[0])
    return into[-1]


def run(command, input=None, check=False, drops=False, **kwargs):
    """A command of the run (spawn()), waited for: what subprocess.run
    returns. Whatever ends the wait ends the command too."""
    if kwargs.pop("capture_output", False):
        kwargs.update(stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    procs = []
    try:
        proc = spawn(command, procs, drops, stdin=None if input is None else subprocess.PIPE, **kwargs)
        out, err = proc.communicate(input)
    except BaseException:
        for proc in procs:
            with proc:
                proc.kill()
        raise
    if check and proc.returncode:
        raise subprocess.CalledProcessError(proc.returncode, command, out, err)
    return subprocess.CompletedProcess(command, proc.returncode, out, err)


def launch(command, **kwargs):
    """A process of the run (spawn()), on the list of those the run stops
    before a signal can end the run."""
    return spawn(command, started, **kwargs)


def stop_all():
    """Every scheduler the run started, stopped: SIGTERM to its process
    group, SIGKILL where that has not ended it within 10 s."""
    for proc in started:
        try:
            os.killpg(proc.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
    for proc in started:
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()
        try:
            os.killpg(proc.pid, signal.SIGKILL)  # what it left of its group
        except ProcessLookupError:
            pass


_codes = {}


def code(op):
    if op not in _codes:
        import ctypes
        cups = ctypes.CDLL("libcups.so.2")
        cups.ippOpValue.argtypes = [ctypes.c_char_p]
        _codes[op] = cups.ippOpValue(op.encode())
    return _codes[op]


def request(op, name, queue="q", resource=None, attrs=(), file=None, get=(), label=None):
    uri = "ipp://localhost/printers/" + queue
    return {"op": op, "code": code(op), "resource": resource or "/printers/" + queue, "file": file, "get": list(get),
            "label": label,
            "attrs": [["operation-attributes-tag", "uri", "printer-uri", uri],
                      ["operation-attributes-tag", "name", "requesting-user-name", name]] + [list(a) for a in attrs]}


def job(n):
    return [("operation-attributes-tag", "integer", "job-id", n)]


def sub(n):
    return [("operation-attributes-tag", "integer", "notify-subscription-id", n)]


HELD = [("job-attributes-tag", "keyword", "job-hold-until", "indefinite")]
QUEUES = ("q", "q2", "p", "m")
# lpmove of a queue (CUPS-Move-Job without a job): cupsd checks it with no
# owner, as Purge-Jobs, however many of the queue's jobs are the asker's.
WHOLE_QUEUE = "CUPS-Move-Job of a whole queue"
PULL = [("subscription-attributes-tag", "keyword", "notify-pull-method", "ippget"),
        ("subscription-attributes-tag", "keyword", "notify-events", "all")]


def rank(answer):
    """2 answered (the policy let it through), 1 a login asked for, 0
    refused, None not answered (no block of the policy decides it)."""
    if answer["http"] == 200 and answer["ipp"] not in (0x401, 0x402, 0x403, 0x500, -1):
        if answer["ipp"] == 0x406:
            raise RuntimeError("a request found no job or subscription to act on")
        return 2
    if answer["http"] == -1:
        return None
    return 1 if answer["http"] in (401, 426, 1000) or answer["ipp"] == 0x402 else 0


class Scheduler:
    """A private scheduler (scripts/private-cupsd) with three queues, an
    address of another machine in its network, and the fixtures each
    layout's requests act on."""

    def __init__(self, root, top):
        self.root, self.sock, self.open = root, os.path.join(root, "run", "cups.sock"), top + OPEN
        self.env = dict(os.environ, CUPS_SERVER=self.sock, CUPS_SERVERROOT=root)
        with open(root + ".log", "w") as log:
            self.proc = launch([os.path.join(SOURCE, "scripts", "private-cupsd"), root], stdout=log, stderr=log)
        # The scheduler is up once it says it listens. Its socket answers
        # before that (lpstat -r says "running"): the holder makes it before
        # starting the scheduler, and a reload asked for then would be taken
        # as done by the scheduler's first "Listening" line, while it goes on
        # to end and start again under the requests that follow.
        self.restarted(0)
        net = f"--net=/proc/{self.proc.pid}/ns/net"
        run(["nsenter", net, "sh", "-c", f"ip link set lo up && ip addr add {REMOTE}/32 dev lo"], check=True,
            capture_output=True)
        self.document = os.path.join(root, "doc.txt")
        with open(self.document, "w") as f:
            f.write("a page\n")
        os.chmod(self.document, 0o644)
        self.load(self.open)
        for queue in QUEUES:
            r = run(["lpadmin", "-p", queue, "-E", "-v", "file:///dev/null"], env=self.env, capture_output=True,
                    text=True)
            if r.returncode:
                raise RuntimeError(f"lpadmin -p {queue}: {r.stderr.strip()}")

    def error_log(self):
        try:
            with open(os.path.join(self.root, "log", "error_log"), errors="replace") as f:
                return f.read()
        except FileNotFoundError:  # the scheduler has not started yet
            return ""

    def load(self, text):
        """Runs the scheduler on a cupsd.conf (it ends and starts again)."""
        with open(os.path.join(self.root, "cupsd.conf"), "w", newline="") as f:
            f.write(text.replace(SOCKET, self.sock))
        size = len(self.error_log())
        os.kill(self.proc.pid, signal.SIGHUP)
        self.restarted(size)

    def restarted(self, size):
        """Waits for the scheduler to listen again once its error log has
        passed size bytes (a reload ends it and starts it again)."""
        self.until(lambda: "Listening to " + self.sock in self.error_log()[size:],
                   "the scheduler did not start" + (" again" if size else ""), lambda: self.error_log()[size:][-3000:])

    def until(self, ready, what, said=None, seconds=30):
        """Waits for ready() while the run goes on and the scheduler runs."""
        end = time.monotonic() + seconds
        while not ready():
            if stopping.is_set():
                raise Stopped()
            if self.proc.poll() is not None or time.monotonic() > end:
                with open(self.root + ".log", errors="replace") as f:
                    raise RuntimeError(f"{what} ({'it ended' if self.proc.poll() is not None else f'{seconds} s'}):"
                                       f"\n{said() if said else f.read()[-3000:]}")
            time.sleep(0.05)

    def ask(self, user, requests_, remote=False):
        command = AS[user] + ["/usr/bin/python3", "-c", ACTOR]
        if remote:
            command = ["nsenter", f"--net=/proc/{self.proc.pid}/ns/net"] + command
        host = [REMOTE, 631] if remote else [self.sock, 0]
        r = run(command, input=json.dumps(host + [requests_]), capture_output=True, text=True, drops=True)
        if r.returncode:
            raise RuntimeError(r.stderr)
        # An answer for each request, or the layout judged only some of them.
        try:
            answers = json.loads(r.stdout)
        except ValueError:
            answers = None
        if not isinstance(answers, list) or len(answers) != len(requests_):
            raise RuntimeError(f"{user}'s client answered {len(requests_)} requests with {r.stdout[:300]!r}")
        return answers

    def fixtures(self):
        """Under an open policy: no job or subscription left, then for each
        actor the owner's jobs and subscriptions its requests act on."""
        self.load(self.open)
        subs = self.ask("root", [request("Get-Subscriptions", "root", q, attrs=[
            ("operation-attributes-tag", "boolean", "my-subscriptions", False)], get=["notify-subscription-id"])
            for q in QUEUES])
        self.ask("root", [request("Cancel-Subscription", "root", attrs=sub(n))
                          for answer in subs for n in answer.get("notify-subscription-id", [])] +
                 [request("Purge-Jobs", "root", q) for q in QUEUES] +
                 [request(op, "root", "p", resource="/admin/") for op in ("Resume-Printer", "Release-Held-New-Jobs")])
        kinds = {"held": 7, "bare": 2, "done": 1}
        made = self.ask(OWNER, [request("Print-Job" if kind != "bare" else "Create-Job", OWNER,
                                        attrs=HELD if kind != "done" else (),
                                        file=self.document if kind != "bare" else None, get=["job-id"])
                                for kind, n in kinds.items() for _ in ACTORS for _ in range(n)] +
                        [request("Create-Printer-Subscriptions", OWNER, attrs=PULL, get=["notify-subscription-id"])
                         for _ in range(1 + 2 * len(ACTORS))] +
                        # The only job on the queue every actor moves whole.
                        [request("Print-Job", OWNER, "m", attrs=HELD, file=self.document, get=["job-id"])] +
                        [request("Print-Job", OWNER, attrs=HELD, file=self.document, get=["job-id"])])
        ids = [(m.get("job-id") or m.get("notify-subscription-id") or [None])[0] for m in made]
        if None in ids:
            raise RuntimeError(f"the owner's jobs and subscriptions were not all made: {made}")
        fixture, at = {}, 0
        for kind, n in kinds.items():
            fixture[kind] = []
            for _ in ACTORS:
                fixture[kind].append(ids[at:at + n])
                at += n
        fixture["subs"] = ids[at:-2]
        # A job no request acts on, whose events the owner watches.
        fixture["jobsub"] = self.ask(OWNER, [request("Create-Job-Subscriptions", OWNER, attrs=[
            ("subscription-attributes-tag", "integer", "notify-job-id", ids[-1])] + PULL,
            get=["notify-subscription-id"])])[0].get("notify-subscription-id", [0])[0]
        done = [d[0] for d in fixture["done"]]
        states = []

        def completed():
            states[:] = self.ask("root", [request("Get-Job-Attributes", "root", attrs=job(n), get=["job-state"])
                                          for n in done])
            return all(s.get("job-state") == [9] for s in states)

        self.until(completed, "the owner's printed jobs did not complete", lambda: str(states))
        return fixture

    def matrix(self, conf):
        """Every actor's requests on a layout: {(actor, request): (rank,
        owner shown)}."""
        fixture = self.fixtures()
        self.load(conf)
        outcome, threads = {}, []

        def asks(a, actor):
            name, user, says, remote = actor
            held, bare, done = fixture["held"][a], fixture["bare"][a], fixture["done"][a]
            subs = fixture["subs"][1 + 2 * a:3 + 2 * a]
            rows = [
                request("Print-Job", says, attrs=HELD, file=self.document),
                request("Create-Job", says, attrs=HELD),
                request("Validate-Job", says),
                request("Get-Jobs", says, resource="/"),
                request("Get-Jobs", says),
                request("Get-Printer-Attributes", says),
                request("Create-Printer-Subscriptions", says, attrs=PULL),
                request("Get-Subscriptions", says, resource="/"),
                request("CUPS-Get-Printers", says, resource="/"),
                request("Pause-Printer", says, "p", resource="/admin/"),
                request("Resume-Printer", says, "p", resource="/admin/"),
                request("Hold-New-Jobs", says, "p"),
                request("Purge-Jobs", says, "p"),
                request("Cancel-Jobs", says, "p"),
                request("Cancel-My-Jobs", says, "p"),
                request("Get-Job-Attributes", says, attrs=job(held[0])),
                request("Get-Job-Attributes", says, resource="/jobs", attrs=job(held[0])),
                request("Hold-Job", says, attrs=job(held[0])),
                request("Set-Job-Attributes", says, attrs=job(held[0]) + [("job-attributes-tag", "name", "job-name",
                                                                            "renamed")]),
                request("CUPS-Get-Document", says, attrs=job(held[0]) + [
                    ("operation-attributes-tag", "integer", "document-number", 1)]),
                request("Create-Job-Subscriptions", says, attrs=[
                    ("subscription-attributes-tag", "integer", "notify-job-id", held[0])] + PULL),
                request("CUPS-Authenticate-Job", says, attrs=job(held[6])),
                request("Release-Job", says, attrs=job(held[1])),
                request("Release-Job", says, resource="/jobs", attrs=job(held[2])),
                request("CUPS-Move-Job", says, attrs=job(held[3]) + [
                    ("job-attributes-tag", "uri", "job-printer-uri", "ipp://localhost/printers/q2")]),
                request("CUPS-Move-Job", says, "m", label=WHOLE_QUEUE, attrs=[
                    ("job-attributes-tag", "uri", "job-printer-uri", "ipp://localhost/printers/q2")]),
                request("Cancel-Job", says, attrs=job(held[4])),
                request("Cancel-Job", says, resource="/jobs", attrs=job(held[5])),
                request("Send-Document", says, attrs=job(bare[0]) + [
                    ("operation-attributes-tag", "boolean", "last-document", True)], file=self.document),
                request("Close-Job", says, attrs=job(bare[1])),
                request("Restart-Job", says, attrs=job(done[0]) + [
                    ("operation-attributes-tag", "keyword", "job-hold-until", "indefinite")]),
                request("Get-Subscription-Attributes", says, attrs=sub(fixture["subs"][0])),
                request("Get-Notifications", says, attrs=[
                    ("operation-attributes-tag", "integer", "notify-subscription-ids", fixture["jobsub"])]),
                request("Renew-Subscription", says, attrs=sub(subs[0])),
                request("Cancel-Subscription", says, attrs=sub(subs[1])),
            ]
            try:
                for row, answer in zip(rows, self.ask(user, rows, remote)):
                    what = row.get("label") or \
                        row["op"] + ("" if row["resource"].startswith("/printers/q") else " at " + row["resource"])
                    outcome[(name, what)] = (rank(answer), answer.get("shown", False) and "Get-Job-A" in what)
            except Exception as e:  # whatever ends an actor's requests fails the layout, not a count
                errors.append(f"{name}: {e if isinstance(e, RuntimeError) else repr(e)}")

        errors = []
        for a, actor in enumerate(ACTORS):
            threads.append(threading.Thread(target=asks, args=(a, actor)))
            threads[-1].start()
        for t in threads:
            t.join()
        if errors:
            raise RuntimeError("; ".join(errors))
        return outcome


SOCKET = "@SOCKET@"  # each scheduler's own


def top_of(stock):
    """The top every layout shares, as scripts/private-cupsd writes it of
    the stock file (the scheduler's socket, no browsing), without comments,
    with the other machine's address to listen on."""
    head = [x for x in stock[:stock.index("<Location")].splitlines() if x.strip() and not x.lstrip().startswith("#")
            and not re.match(r"(Listen|Port|BrowseLocalProtocols|IdleExitTimeout|LogLevel|Browsing|WebInterface)\s",
                             x)]
    return "\n".join(["Listen localhost:631", "Listen " + SOCKET, f"Listen {REMOTE}:631", "IdleExitTimeout 0",
                      "LogLevel info", "Browsing No", "WebInterface No"] + head) + "\n"


# What follows the top while the judge sets up a scheduler's queues and
# fixtures: every request answered.
OPEN = "<Location />\n  Order deny,allow\n</Location>\n<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n" \
    "</Policy>\n"


def section(text, start, end):
    return text[text.index(start):text.index(end, text.index(start)) + len(end) + 1]


def policy(name, *blocks, head=("JobPrivateAccess default", "JobPrivateValues default")):
    """A <Policy> of blocks (operations, then their lines)."""
    body = "".join(f"  {line}\n" for line in head)
    for ops, *lines in blocks:
        body += f"  <Limit {ops}>\n" + "".join(f"    {line}\n" for line in lines) + "  </Limit>\n"
    return f"<Policy {name}>\n{body}</Policy>\n"


def tabs(text):
    return re.sub(r"(?m)^((?:  )+)", lambda m: "\t" * (len(m.group(1)) // 2), text)


def crlf(text):
    return text.replace("\n", "\r\n")


def cased(text, rng):
    """Directives and operation names in the letter case cupsd ignores."""
    def flip(m):
        w = m.group(0)
        return rng.choice([w.lower(), w.upper(), w])
    return re.sub(r"(?<=[<\s])(AuthType|Require|Order|Limit|Allow|Deny|Policy|Create-Job|Cancel-Job|Get-Jobs|"
                  r"Hold-Job|Send-Document|valid-user|@OWNER|@SYSTEM|All)\b", flip, text)


JOB_OPS = """Create-Job Print-Job Validate-Job Send-Document Hold-Job Release-Job Restart-Job Purge-Jobs
Set-Job-Attributes Create-Job-Subscriptions Renew-Subscription Cancel-Subscription Get-Notifications
Get-Subscription-Attributes Get-Subscriptions Cancel-My-Jobs Close-Job CUPS-Move-Job CUPS-Get-Document
CUPS-Authenticate-Job Cancel-Job Get-Jobs Get-Job-Attributes Create-Printer-Subscriptions Pause-Printer
Resume-Printer Hold-New-Jobs Cancel-Jobs Get-Printer-Attributes CUPS-Get-Printers""".split()
# (Rules a Require line of the lines cannot narrow to, which the script
# refuses, come less often.)
REQUIRES = [[]] * 5 + [["Require valid-user"]] * 3 + [["Require user @OWNER @SYSTEM"]] * 4 + \
    [["Require user @SYSTEM"]] * 3 + [["Require user @OWNER"], ["Require user @SYSTEM", "Require valid-user"]] + \
    [[f"Require user {OWNER} root"], [f"Require user {OTHER}"], ["Require group nogroup"]]
REQUIRES = REQUIRES[:-3] + [REQUIRES[-3:]]  # one of these in 18
AUTHS = [[], [], ["AuthType Default"], ["AuthType Basic"], ["AuthType None"]]
ADDRESSES = [[], ["Order deny,allow"], ["Order deny,allow"], ["Order allow,deny", f"Allow from {REMOTE}"],
             ["Order deny,allow", f"Deny from {REMOTE}"], ["Order allow,deny"]]
ROOTS = ["  Order allow,deny\n", f"  Order allow,deny\n  Allow from {REMOTE}\n", "  Order deny,allow\n",
         f"  Order allow,deny\n  Allow all\n", f"  AuthType Default\n  Require valid-user\n  Allow {REMOTE}\n"]


def random_layout(rng, top, stock):
    """A layout of the default policy, and of the file around it."""
    ops = rng.sample(JOB_OPS, rng.randint(3, len(JOB_OPS)))
    blocks, at = [], 0
    while at < len(ops):
        n = rng.randint(1, 8)
        require = rng.choice(REQUIRES)
        lines = rng.choice(AUTHS) + (rng.choice(require) if require and isinstance(require[0], list) else require) + \
            rng.choice(ADDRESSES)
        if rng.random() < 0.1 and any(x.startswith("Require") for x in lines):
            lines.append("AuthType None")
        if rng.random() < 0.04:
            lines.append(rng.choice(["Satisfy any", "Satisfy all"]))
        if rng.random() < 0.05:
            lines.append(rng.choice(["Encryption Required", "Encryption IfRequested"]))
        blocks.append([" ".join(ops[at:at + n])] + lines)
        at += n
    where = rng.choice(["first", "last", "last", "last", "none"])
    every = ["All"] + rng.choice([["Order deny,allow"], ["Order deny,allow"], ["AuthType Default", "Require valid-user"],
                                  ["Require user @SYSTEM"], ["AuthType Default", "Require user @OWNER @SYSTEM"]])
    blocks = ([every] if where == "first" else []) + blocks + ([every] if where == "last" else [])
    head = rng.choice([("JobPrivateAccess default", "JobPrivateValues default"), (), ("JobPrivateValues none",),
                       ("JobPrivateAccess @OWNER @SYSTEM", "SubscriptionPrivateValues default")])
    if rng.random() < 0.15 and len(blocks) > 1:
        cut = rng.randint(1, len(blocks) - 1)
        policies = policy("default", *blocks[:cut], head=head) + policy("default", *blocks[cut:], head=())
    else:
        policies = policy("default", *blocks, head=head)
    if rng.random() < 0.3:
        policies += section(stock, "<Policy authenticated>", "</Policy>")
    locations = "<Location />\n" + rng.choice(ROOTS) + "</Location>\n" + section(stock, "<Location /admin>",
                                                                                "</Location>")
    if rng.random() < 0.15:
        locations += "<Location /jobs>\n" + rng.choice(ROOTS) + "</Location>\n"
    text = top + locations + policies
    if rng.random() < 0.2:
        text = cased(text, rng)
    if rng.random() < 0.15:
        text = tabs(text)
    if rng.random() < 0.15:
        text = crlf(text)
    if rng.random() < 0.1:
        text = text.rstrip("\r\n")
    return text


def fixed_layouts(top, stock):
    """The stock file and every kind of layout the edit once got wrong."""
    locations = stock[stock.index("<Location />"):stock.index("<Policy")]
    locations = re.sub(r"(?m)^#.*\n", "", locations)
    default = section(stock, "<Policy default>", "</Policy>")
    others = section(stock, "<Policy authenticated>", "</Policy>") + section(stock, "<Policy kerberos>", "</Policy>")
    remote = locations.replace("<Location />\n  Order allow,deny\n",
                               f"<Location />\n  Order allow,deny\n  Allow from {REMOTE}\n")
    earlier = ("  JobPrivateValues all\n  <Limit Create-Job Print-Job Print-URI Validate-Job>\n    AuthType Default\n"
               "    Order deny,allow\n  </Limit>\n  <Limit Send-Document Send-URI Hold-Job Release-Job Restart-Job "
               "Purge-Jobs Set-Job-Attributes Create-Job-Subscription Renew-Subscription Cancel-Subscription "
               "Get-Notifications Reprocess-Job Cancel-Current-Job Suspend-Current-Job Resume-Job Cancel-My-Jobs "
               "Close-Job CUPS-Move-Job CUPS-Get-Document CUPS-Authenticate-Job 0x0008>\n    AuthType Default\n"
               "    Require user @OWNER @SYSTEM\n    Order deny,allow\n  </Limit>\n  <Limit Get-Job-Attributes Get-Jobs>"
               "\n    AuthType Default\n    Require valid-user\n    Order deny,allow\n  </Limit>\n")
    open_all = ("All", "Order deny,allow")
    return [
        ("the stock file", top + locations + default + others),
        ("the stock file, another machine let in", top + remote + default + others),
        ("two sections of one policy, cancelling for the administrators",
         top + remote + policy("default", open_all) +
         policy("default", ("Cancel-Job Hold-Job", "AuthType Default", "Require user @SYSTEM"), head=())),
        ("two sections of one policy, reading for the administrators",
         top + locations + policy("default", open_all) +
         policy("default", ("Get-Jobs Get-Job-Attributes", "AuthType Default", "Require user @SYSTEM"), head=())),
        ("one entry: Send-Document alone", top + locations + policy("default", ("Send-Document", "Require user @SYSTEM"))),
        ("one entry: <Limit All> alone", top + remote + policy("default", open_all)),
        ("more than 100 operations in a <Limit>",
         top + locations + policy("default", (" ".join(["Hold-Job"] * 100) + " Get-Jobs Get-Job-Attributes",
                                              "Order deny,allow"),
                                  ("Get-Jobs Get-Job-Attributes", "AuthType Default", "Require user @SYSTEM"), open_all)),
        ("no <Location>", top + default),
        ("no <Policy default>", top + locations + default.replace("<Policy default>", "<Policy office>")),
        ("DefaultPolicy office, and no <Policy default>",
         top + "DefaultPolicy office\n" + locations + default.replace("<Policy default>", "<Policy office>")),
        ("AuthType None after Require", top + locations + policy(
            "default", ("Create-Job Print-Job Cancel-Job Get-Jobs Get-Job-Attributes Hold-Job", "Require user @SYSTEM",
                        "AuthType None"), open_all)),
        # Owners list (lpstat -o) and read their own jobs by the policy's
        # block, which only looks like what the first version wrote.
        ("the administrator's own block like the first version's read block",
         top + locations + policy("default", ("Get-Job-Attributes Get-Jobs", "AuthType Default", "Require valid-user",
                                              "Order deny,allow"),
                                  ("All", "AuthType Default", "Require user @SYSTEM"))),
        ("the administrator's own first block like the lines' first",
         top + locations + policy("default", ("Create-Job Print-Job Print-URI Validate-Job", "Order deny,allow"),
                                  ("All", "AuthType Default", "Require user @SYSTEM"), head=("JobPrivateValues all",))),
        ("JobPrivateAccess all, JobPrivateValues none",
         top + locations + policy("default", open_all, head=("JobPrivateAccess all", "JobPrivateValues none"))),
        ("an open block decides Cancel-My-Jobs and job subscriptions",
         top + locations + policy("default", ("Cancel-Job Hold-Job Release-Job", "Require user @OWNER @SYSTEM"),
                                  open_all)),
        ("no line end after the <Location /> that ends the file",
         top + default + locations.replace("<Location />\n  Order allow,deny\n</Location>\n", "") +
         "<Location />\n  Order allow,deny\n</Location>"),
        ("the lines of an earlier version", top + locations + default.replace("  JobPrivateValues default\n", earlier)),
        ("tabs, CRLF and other letter case", crlf(tabs(cased(top + remote + default, random.Random(3))))),
        # cupsd matches a location's path in its letter case: /JOBS is not
        # the job pages.
        ("a <Location /JOBS> of the file's own", top + remote + f"<Location /JOBS>\n  Order allow,deny\n"
         f"  Allow from {REMOTE}\n</Location>\n" + default + others),
        # The administrator's own read block right after the policy's
        # JobPrivateValues, and the first version's lines, where <Limit All>
        # is the administrators'.
        ("the administrator's own read block first, for a group", top + locations + policy(
            "default", ("Get-Jobs Get-Job-Attributes", "AuthType Default", "Require group lpadmin"),
            ("All", "AuthType Default", "Require user @SYSTEM"), head=("JobPrivateValues default",))),
        ("the first version's lines, in a policy reading for the administrators", top + locations + policy(
            "default", ("Get-Job-Attributes Get-Jobs", "AuthType Default", "Require valid-user", "Order deny,allow"),
            ("All", "AuthType Default", "Require user @SYSTEM"),
            head=("JobPrivateValues default job-printer-state-message",
                  "JobPrivateValues com.tavelle.qdm.printsettings.PrintTypePasswordTicketKey"))),
        ("Encryption and Satisfy in the deciding blocks", top + remote + policy(
            "default", ("Create-Job Print-Job Hold-Job", "Encryption Required", "Order deny,allow"),
            ("Get-Jobs", "Satisfy any", "Require user @SYSTEM", "Order allow,deny", f"Allow {REMOTE}"), open_all)),
    ]


def narrowing_layouts(top):
    """Rules the lines narrow to only in part: named users and a group,
    which one Require line of the lines can say on some operations and not
    on others (the script refuses those)."""
    root = "<Location />\n  Order allow,deny\n</Location>\n"
    open_all = ("All", "Order deny,allow")
    return [
        ("named users on the owner's operations", top + root + policy(
            "default", ("Hold-Job Release-Job Cancel-Job CUPS-Move-Job", f"Require user {OWNER} root"), open_all)),
        ("a group on job creation and reading", top + root + policy(
            "default", ("Create-Job Print-Job Validate-Job Get-Jobs Get-Job-Attributes", "AuthType Default",
                        "Require group nogroup"), open_all)),
    ]


def losses_listed(lines_ops):
    """(actor, operation) pairs the table "Who loses what" lists."""
    with open(os.path.join(SOURCE, LOSSES)) as f:
        doc = f.read()
    at = doc.index("| Who | loses")
    listed = set()
    for row in doc[at:].split("\n\n")[0].splitlines()[2:]:
        who, what = [cell.strip() for cell in row.strip("|").split("|")][:2]
        actors = {"a client over TCP"} if "over TCP" in who else \
            {"other naming the owner"} if "naming" in who and "themselves" not in who else \
            {"other", "other naming the owner"} if "another user" in who.lower() else \
            {a[0] for a in ACTORS if a[0] != "root"}
        ops = {op + whole for op, whole in re.findall(r"`([A-Za-z-]+)`( of a whole queue)?", what)} | \
            (lines_ops if "every operation the lines name" in what else set())
        listed |= {(a, op) for a in actors for op in ops}
    return listed


def lines_operations():
    """Every operation the lines name, and those they keep to a job's owner
    and the administrators."""
    with open(os.path.join(SOURCE, "resources", "cups", "job-privacy.conf")) as f:
        text = f.read()
    every, owners = set(), set()
    for limit, body in re.findall(r"(?m)^<Limit ([^>]*)>((?:\n.*)*?)\n</Limit>", text):
        ops = {"Cancel-Job" if w == "0x0008" else "Create-Job-Subscriptions" if w == "Create-Job-Subscription"
               else w for w in limit.split()}
        every |= ops
        owners |= ops if "@OWNER" in body else set()
    return every, owners


def judge(scheduler, name, text, listed, owners, work):
    """One layout: (verdict, what went wrong, requests sent)."""
    folder = os.path.join(work, "edit")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    conf = os.path.join(folder, "cupsd.conf")
    text = text.replace(SOCKET, scheduler.sock)
    with open(conf, "w", newline="") as f:
        f.write(text)
    shutil.copy(os.path.join(scheduler.root, "cups-files.conf"), folder)
    taken = run(["cupsd", "-t", "-c", conf, "-s", os.path.join(folder, "cups-files.conf")], capture_output=True,
                text=True)
    if taken.returncode:
        return "not taken by cupsd -t", [], 0
    r = run([SCRIPT, conf], capture_output=True, text=True)
    with open(conf, newline="") as f:
        edited = f.read()
    if r.returncode == 1:
        whole = edited == text and sorted(os.listdir(folder)) == ["cups-files.conf", "cupsd.conf"]
        problems = [] if whole and "Traceback" not in r.stderr else [f"refused, yet changed the folder: {r.stderr}"]
        return "refused: " + r.stderr.strip().splitlines()[0][len("cups-job-privacy: "):], problems, 0
    if r.returncode != 0:
        return "failed", [f"exit {r.returncode}: {r.stderr}"], 0
    problems = []
    again = run([SCRIPT, conf], capture_output=True, text=True)
    with open(conf, newline="") as f:
        if f.read() != edited or "already" not in again.stdout:
            problems.append(f"a second run changed the file: {again.stdout}{again.stderr}")
    before, after = scheduler.matrix(text), scheduler.matrix(edited)
    for key in before:
        (was, shown), (now, shows) = before[key], after[key]
        # A login asked for where no block answered before leads to no
        # block again; so does one asked for on /jobs where the same
        # request elsewhere is refused after the edit. Else no answer is a
        # refusal.
        elsewhere = after.get((key[0], key[1].split(" at /jobs")[0]), (2,))[0]
        if now == 1 and (was is None or key[1].endswith(" at /jobs") and not elsewhere):
            continue
        was, now = was or 0, now or 0
        if now > was or shows and not shown:
            problems.append(f"{key[0]}: {key[1]} {'refused' if not was else 'asked for a login'} before the edit, "
                            f"{'answered' if now == 2 else 'asked for a login'} after it")
        elif (now < was or shown and not shows) and (key[0], key[1].split(" at ")[0]) not in listed:
            problems.append(f"{key[0]}: {key[1]} lost, and {LOSSES} does not list it ({was}{shown:d} -> {now}{shows:d})")
        # What the lines promise: another user does nothing to the owner's
        # job, whatever name the request carries.
        if key[0].startswith("other") and key[1].split(" at ")[0].split(" of ")[0] in owners and now == 2:
            problems.append(f"{key[0]}: {key[1]} answered after the edit, which the lines keep to the owner")
    return "edited", problems, 2 * len(before)


CUPSCTL = (["--user-cancel-any"], ["--no-user-cancel-any", "--share-printers"], ["--remote-any"])


def cupsctl_layouts(scheduler, stock_text, switch_sets):
    """What cupsctl writes of the stock file, switch by switch."""
    out = []
    for switches in switch_sets:
        scheduler.load(stock_text)
        size = len(scheduler.error_log())
        r = run(["cupsctl"] + switches, env=scheduler.env, capture_output=True, text=True)
        if r.returncode:
            raise RuntimeError("cupsctl: " + r.stderr)
        scheduler.restarted(size)
        with open(os.path.join(scheduler.root, "cupsd.conf")) as f:
            out.append(("cupsctl " + " ".join(switches), f.read().replace(scheduler.sock, SOCKET)))
    return out


def arguments():
    """The run's settings; an argument it does not know is an error (exit 2)
    with the usage, before anything starts."""
    def count(text, least=0):
        if not text.isdigit() or int(text) < least:
            raise argparse.ArgumentTypeError(f"not a whole number of at least {least}: {text!r}")
        return int(text)

    parser = argparse.ArgumentParser(
        prog="policy-judge", allow_abbrev=False,
        description="cupsd judges scripts/cups-job-privacy: policy layouts, each on private schedulers before and "
                    "after the edit (needs root).")
    parser.add_argument("--sample", dest="whole", action="store_false", default=False,
                        help="the fixed sample CI runs (policy_judge.py's default)")
    parser.add_argument("--all", dest="whole", action="store_true",
                        help="the whole generator (scripts/policy-judge's default)")
    parser.add_argument("--random", type=count, metavar="N", help="random layouts (default 120, 6 in the sample)")
    parser.add_argument("--seed", type=count, default=74, metavar="S", help="their seed (default 74)")
    parser.add_argument("--schedulers", type=lambda t: count(t, 1), metavar="N",
                        help="schedulers at once (default 4, 3 in the sample)")
    parser.add_argument("--only", default="", metavar="NAME", help="only the layouts whose name holds NAME")
    return parser


def main():
    parser = arguments()
    args = parser.parse_args(sys.argv[1:])
    if os.geteuid() != 0 or not os.path.exists(STOCK) or shutil.which("cupsd", path="/usr/sbin:/sbin") is None:
        print("needs root and cups-daemon")
        return 77
    os.environ["PATH"] += ":/usr/sbin:/sbin"
    count = args.random if args.random is not None else 120 if args.whole else 6
    began = time.monotonic()
    with open(STOCK) as f:
        stock = f.read()
    top = top_of(stock)
    # Every layout but cupsctl's is known before anything starts; cupsctl
    # writes its own on the first scheduler, where it is asked for.
    fixed = fixed_layouts(top, stock) + narrowing_layouts(top)
    rng = random.Random(args.seed)
    randoms = [(f"random {args.seed}.{n}", random_layout(rng, top, stock)) for n in range(count)]
    switch_sets = [s for s in CUPSCTL if args.only in "cupsctl " + " ".join(s)]
    chosen = [x for x in fixed if args.only in x[0]], [x for x in randoms if args.only in x[0]]
    if not (chosen[0] or switch_sets or chosen[1]):
        parser.error(f"argument --only: no layout's name holds {args.only!r}; nothing to judge")
    for sig in SIGNALS:
        signal.signal(sig, on_signal)
    # Other users (the clients, the filters as lp) reach the schedulers'
    # folders and sockets, work/N/run/cups.sock.
    try:
        room = len(f"/zq-policy-judge-12345678/{args.schedulers or 4}/run/cups.sock")
        work = tempfile.mkdtemp(prefix="zq-policy-judge-", dir=for_others.folder(room))
    except (RuntimeError, OSError) as e:
        print(f"policy-judge: {e}", file=sys.stderr)
        return 1
    os.chmod(work, 0o755)
    results, lock, threads, ended, signum = [], threading.Lock(), [], None, None
    try:
        first = Scheduler(os.path.join(work, "0"), top)
        layouts = chosen[0] + cupsctl_layouts(first, fixed[0][1], switch_sets) + chosen[1]
        every, owners = lines_operations()
        listed = losses_listed(every)
        pending = list(reversed(layouts))

        def serve(scheduler, n):
            try:
                while not stopping.is_set():
                    with lock:
                        if not pending:
                            return
                        name, text = pending.pop()
                    try:
                        verdict, problems, asked = judge(scheduler, name, text, listed, owners,
                                                         os.path.join(work, f"w{n}"))
                    except Exception as e:  # a scheduler that failed is the run's failure, not a layout's
                        verdict, problems, asked = "error", [repr(e)], 0
                    with lock:
                        if stopping.is_set():  # what the run's stop cut short is no verdict
                            return
                        results.append((name, verdict, problems, asked))
                        print(f"{'FAIL' if problems else 'ok  '} {name}: {verdict}", flush=True)
                        for p in problems:
                            print("       " + p, flush=True)
            except Exception as e:  # a layout left unjudged: the run stops and fails
                crashed.append(f"a worker ended: {e!r}")
                stopping.set()

        for n in range(max(1, min(args.schedulers or (4 if args.whole else 3), len(layouts)))):
            scheduler = Scheduler(os.path.join(work, str(n)), top) if n else first
            threads.append(threading.Thread(target=serve, args=(scheduler, n)))
            threads[-1].start()
        # The handler runs in this thread, between waits. A join it cuts
        # short leaves the thread as if it had ended (the join in the
        # clean-up returns at once, and the run ends with a command of a
        # worker still running): the wait here is a sleep.
        while any(t.is_alive() for t in threads):
            time.sleep(0.2)
        if crashed:
            ended = "failed: " + "; ".join(crashed)
    except Stopped as e:
        signum = e.args[0] if e.args else came[0] if came else None
        ended = f"stopped by {signal.Signals(signum).name}" if signum else "failed: " + "; ".join(crashed)
    except (RuntimeError, OSError, subprocess.SubprocessError) as e:
        ended = f"failed: {e}"
    finally:
        if ended or any(t.is_alive() for t in threads):
            stopping.set()
        for sig in SIGNALS:
            signal.signal(sig, signal.SIG_IGN)  # the clean-up runs whole
        stop_all()
        for t in threads:
            t.join()
        shutil.rmtree(work, ignore_errors=True)
    if ended:
        print(f"policy-judge: {ended}; {len(results)} layouts judged; every scheduler it started is stopped and "
              f"{work} removed", file=sys.stderr)
        return 128 + signum if signum else 1
    verdicts = [r[1].split(":")[0] for r in results]
    failed = [r for r in results if r[2]]
    requests = sum(r[3] for r in results)
    print(f"\n{len(results)} layouts: {verdicts.count('edited')} edited, {verdicts.count('refused')} refused by the "
          f"script, {verdicts.count('not taken by cupsd -t')} not taken by cupsd -t; "
          f"{requests} requests; {len(failed)} failed; {time.monotonic() - began:.0f} s")
    if not requests:
        print("policy-judge: no request was made, so cupsd judged nothing: the run fails", file=sys.stderr)
    return 1 if failed or not requests else 0


if __name__ == "__main__":
    sys.exit(main())
