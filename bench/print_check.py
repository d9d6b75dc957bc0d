#!/usr/bin/python3
"""Checks with Ghostscript that the PostScript a filter wrote prints: its
first pages (a whole run of a large job takes minutes), cut at a page
boundary, against the same pages of the input. Every page must print, carry
the text given (the watermark), and leave the save level and the operand
stack as the input's page does.
  print_check.py INPUT.ps OUTPUT.prn PAGES TEXT
Prints one line of findings; exits 1 when a check fails."""
import os
import re
import subprocess
import sys
import tempfile

ENTER = b"@PJL ENTER LANGUAGE=POSTSCRIPT\n"
# Shows the save level and the stack depth at each page's showpage.
PROBE = b"/showpage { vmstatus pop pop (LEVEL ) print == count (STACK ) print == flush //showpage } bind def\n"


def first_pages(postscript, pages):
    """The document up to its page PAGES + 1, closed with a trailer."""
    cut = postscript.find(b"\n%%%%Page: %d " % (pages + 1))
    return (postscript if cut < 0 else postscript[:cut + 1]) + b"%%Trailer\n%%EOF\n"


def run(postscript, folder, name):
    """Ghostscript's text device over the document: its status, the probe's
    lines and the text of each page."""
    path = os.path.join(folder, name + ".ps")
    with open(path, "wb") as f:
        f.write(PROBE + postscript)
    pages_at = os.path.join(folder, name + "-%d.txt")
    gs = subprocess.run(["gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=txtwrite",
                         "-sOutputFile=" + pages_at, path], capture_output=True)
    texts = []
    while os.path.exists(pages_at % (len(texts) + 1)):
        with open(pages_at % (len(texts) + 1), "rb") as f:
            texts.append(f.read())
    probes = [line for line in gs.stdout.splitlines() if line.startswith((b"LEVEL", b"STACK"))]
    return gs.returncode, probes, texts, gs.stdout + gs.stderr


def main():
    if "--help" in sys.argv[1:] or "-h" in sys.argv[1:]:
        sys.exit(print(__doc__))
    if len(sys.argv) != 5 or not re.fullmatch(r"[1-9][0-9]*", sys.argv[3]):
        sys.exit(print("print_check.py: unknown arguments: %s\nusage: print_check.py INPUT.ps OUTPUT.prn PAGES TEXT"
                       % " ".join(sys.argv[1:]), file=sys.stderr) or 2)
    source, output, pages, text = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4].encode()
    with open(source, "rb") as f:
        given = first_pages(f.read(), pages)
    with open(output, "rb") as f:
        stream = f.read()
    start = stream.find(ENTER)
    if start < 0:
        sys.exit("prints:       no PostScript in the output")
    start += len(ENTER)
    end = stream.find(b"\x04", start)
    sent = first_pages(stream[start:end if end >= 0 else len(stream)], pages)
    with tempfile.TemporaryDirectory() as folder:
        status_in, probes_in, _, _ = run(given, folder, "input")
        status, probes, texts, said = run(sent, folder, "output")
    faults = []
    if status_in != 0:
        faults.append("the input itself does not print (status %d)" % status_in)
    if status != 0:
        faults.append("Ghostscript stopped (status %d): %s" % (status, said.decode(errors="replace")[-300:]))
    if len(texts) != len(probes_in) // 2:
        faults.append("%d pages printed of %d" % (len(texts), len(probes_in) // 2))
    unmarked = sum(1 for t in texts if text not in t)
    if unmarked:
        faults.append("%d pages without %s" % (unmarked, text.decode()))
    if probes != probes_in:
        faults.append("save level or stack differs from the input's")
    if faults:
        print("prints:       NO: " + "; ".join(faults))
        sys.exit(1)
    print("prints:       the first %d pages, in Ghostscript: each with %s, save level and stack as the input's"
          % (len(texts), text.decode()))


if __name__ == "__main__":
    main()
