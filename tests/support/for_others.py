"""Where a test puts what other users must reach: the filters run as lp,
clients and the dialog as nobody, and a scheduler's socket, whose path
holds 107 bytes at most (sun_path). TMPDIR serves where others pass through
every folder on its way and it leaves the room asked for; else /tmp. A
TMPDIR of mode 0700 (as libpam-tmpdir makes it) or a long one so still
takes the test's own files."""
import os

SOCKET_PATH = 107  # bytes a socket's path may hold


def others_pass(folder):
    """Whether another user passes through every folder on the way to
    folder (a link on the way counts as where it leads)."""
    at = os.path.realpath(folder)
    if not os.path.isdir(at):
        return False
    while True:
        try:
            if not os.stat(at).st_mode & 0o001:
                return False
        except OSError:
            return False
        if at == "/":
            return True
        at = os.path.dirname(at)


def folder(room=0):
    """TMPDIR, where others pass through it and room more bytes below it
    still make a socket's path; else /tmp."""
    tmp = os.environ.get("TMPDIR") or "/tmp"
    if len(os.fsencode(tmp)) + room <= SOCKET_PATH and others_pass(tmp):
        return tmp
    if not others_pass("/tmp"):
        raise RuntimeError("no folder that other users pass through: TMPDIR and /tmp are closed to them")
    return "/tmp"
