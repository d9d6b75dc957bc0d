#!/usr/bin/env bash
# scripts/private-cupsd run by another user than root says that it needs
# root, with status 2, and makes nothing under ROOT. Run by root, the test
# runs it as nobody, then gives it ROOTs another user could have laid out
# for it, one the filters' user (lp) cannot pass through to (in a folder
# of mode 0700, as libpam-tmpdir makes TMPDIR) and one whose socket's path
# would be too long: each is refused with status 2 and left as it was (and
# what a link leads to), nothing started; an empty folder of root's own and
# a new path (one whose socket's path takes the whole 107 bytes) are taken,
# the scheduler answers there, and SIGTERM stops all of it (status 143).
# It runs under a caller's umask 077, through which the filters (user lp)
# still read the queue's PPD and print. There nobody
# tries to plant a file or a link where the scheduler (root) writes a job,
# and to read it; nor does a user of the scheduler's group, lp, read the
# job or the logs; the page log holds the job's line. The spool's tmp,
# where the filters and backends (as lp) write their temporary files, is
# cupsd's to lay out: closed to lp while the scheduler runs, it is open to
# lp (1770, group lp) again once the scheduler reads its configuration,
# and a device of lp's that keeps a copy of the job there prints.
set -uo pipefail
source_root=$1
script=$source_root/scripts/private-cupsd
source "$source_root/scripts/lib/for-others.sh"
# Where lp and nobody pass through, and ROOTs' sockets fit (45 bytes below).
work=$(mktemp -d "$(for_others 45)/tmp.XXXXXXXXXX") || exit 1
source "$(dirname "$0")/lib.sh"
pid=
trap 'end_started 20 "$pid"; rm -rf "$work"' EXIT
chmod 1777 "$work"  # anyone could make ROOT here; the script must not
as=()
[[ $(id -u) == 0 ]] && as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
err=$("${as[@]}" "$script" "$work/root" 2>&1 >/dev/null)
status=$?
want="private-cupsd: needs root (its network and mount namespaces, and the scheduler's lp user); run it as root or with sudo"
if [[ $status != 2 || $err != "$want" || -e $work/root ]]; then
  echo "FAIL: status $status (want 2), stderr '$err' (want '$want'), ROOT made: $([[ -e $work/root ]] && echo yes || echo no)"
  exit 1
fi
echo "ok: private-cupsd says it needs root"
[[ $(id -u) == 0 ]] || exit 0

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# What a ROOT is: its kind, owner, group, mode and entries, and the same of
# what a link leads to.
looks() { stat -c '%F %U %G %a' -- "$1" "$1/" 2> /dev/null; ls -A -- "$1/" 2> /dev/null; }
# Whatever runs on a ROOT names it on its command line.
running() { ps -eo args | grep -F -- "$1/" | grep -v grep; }

as_nobody() { setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"; }
mkdir -m 700 "$work/empty" "$work/full" "$work/open" "$work/group" "$work/above" "$work/sticky" "$work/closed"
touch "$work/full/kept" "$work/file"
ln -s empty "$work/link"
chmod 777 "$work/open" "$work/above"
chmod 775 "$work/group" && chgrp nogroup "$work/group"
chmod 1777 "$work/sticky"
as_nobody mkdir "$work/sticky/theirs" "$work/sticky/theirs-above"
as_nobody ln -s "$work/empty" "$work/sticky/their-link"
refused() {  # ROOT REASON
  local before status err
  before=$(looks "$1")
  err=$(timeout 20 "$script" "$1" 2>&1 >/dev/null)
  status=$?
  [[ $status == 2 && $err == *"$2"* ]] || fail "ROOT $1: status $status, '$err' (want 2, '$2')"
  [[ $(looks "$1") == "$before" ]] || fail "ROOT $1 was changed: $(looks "$1")"
  [[ -z $(running "$1") ]] || fail "ROOT $1 started $(running "$1")"
}
refused "$work/link" "it is a link"
refused "$work/sticky/their-link" "it is a link"
refused "$work/full" "it is not empty"
refused "$work/sticky/theirs" "it belongs to another user"
refused "$work/open" "other users can write to it"
refused "$work/group" "other users can write to it"
refused "$work/file" "it is no folder"
refused "$work/above/new" "other users can change $work/above"
refused "$work/sticky/theirs-above/new" "$work/sticky/theirs-above belongs to another user"
refused "$work/sticky/their-link/new" "belongs to another user"
refused "$work/closed/new" "the filters' user, lp, cannot pass through $work/closed to it"
# A ROOT whose socket's path takes one byte more than a socket's may, and
# one that takes them all.
long() { printf "%s/sticky/%0$(($1 - ${#work} - 22))d" "$work" 0; }
refused "$(long 108)" "its socket $(long 108)/run/cups.sock would be longer than a socket's path may be (107 bytes)"
[[ $(looks "$work/empty") == "$(stat -c '%F %U %G %a' "$work/empty" "$work/empty/")" ]] ||
  fail "the folder the links lead to was changed: $(looks "$work/empty")"

# The scheduler writes a file: queue's job itself, as root, creating or
# truncating and following a link: nobody can put a file or a link under
# that name (one to a root-only file, which the job would overwrite), nor
# read the job or the logs, which hold the job's options, even as a member
# of lp, the group cupsd gives its logs; no folder under ROOT is open to
# others. The job goes through pstops (as lp), which reads the PPD.
mkdir -m 700 "$work/secret"
echo precious > "$work/secret/file"
printf '%s\n' '*PPD-Adobe: "4.3"' '*FormatVersion: "4.3"' '*FileVersion: "1.0"' '*LanguageVersion: English' \
  '*LanguageEncoding: ISOLatin1' '*PCFileName: "PLAIN.PPD"' '*Manufacturer: "Test"' '*Product: "(Plain)"' \
  '*ModelName: "Plain"' '*NickName: "Plain"' '*ShortNickName: "Plain"' '*PSVersion: "(3010.000) 0"' > "$work/plain.ppd"
printf '%%!PS\nshowpage\n' > "$work/doc.ps"
attacked() {  # ROOT
  local out=$1/out/plain.prn job
  as_nobody ln -s "$work/secret/file" "$out" 2> /dev/null && fail "nobody planted a link at $out"
  as_nobody sh -c 'echo planted > "$1"' sh "$out" 2> /dev/null && fail "nobody planted a file at $out"
  lpadmin -p plain -E -v "file://$out" -P "$work/plain.ppd" 2> /dev/null || fail "lpadmin -p plain failed"
  job=$(lp -d plain -t "Plain job" "$work/doc.ps" | grep -o 'plain-[0-9]*')
  for _ in $(seq 100); do lpstat -W completed -o plain | grep -q "^$job " && break; sleep 0.1; done
  [[ $(cat "$work/secret/file") == precious ]] || fail "the job overwrote a root-only file through $out"
  [[ $(stat -c '%F %U %a' "$out" 2> /dev/null) == "regular file root 600" && $(head -c 4 "$out") == %!PS ]] ||
    fail "the job is not root's alone at $out: $(ls -l "$out" 2>&1)"
  # CUPS's own page log format: printer, user, job, time, pages, ..., title.
  grep -q "^plain root ${job#plain-} \[.*\] total 1 .* Plain job " "$1/log/page_log" 2> /dev/null ||
    fail "no page log line for $job: $(cat "$1/log/page_log" 2>&1)"
  local file
  for file in "$out" "$1/log/error_log" "$1/log/page_log"; do
    [[ -e $file ]] || fail "no $file"
    as_nobody cat "$file" > /dev/null 2>&1 && fail "nobody reads $file"
    setpriv --reuid=nobody --regid=nogroup --groups=lp cat "$file" > /dev/null 2>&1 && fail "a member of lp reads $file"
  done
  local open
  open=$(find "$1" -type d -perm -o+w)
  [[ -z $open ]] || fail "folders others can write to: $open"
  temporary "$1"
}
# cupsd makes its TempDir 1770, root and group lp, whatever it finds there
# when it reads its configuration (at its start, and again on SIGHUP):
# private-cupsd leaves it to cupsd.
temporary() {  # ROOT
  local tmp=$1/spool/tmp job
  [[ $(stat -c '%a %U %G' "$tmp") == "1770 root lp" ]] || fail "the spool's tmp is $(stat -c '%a %U %G' "$tmp")"
  chmod 700 "$tmp" && chgrp root "$tmp" && kill -HUP "$pid"
  for _ in $(seq 100); do
    [[ $(stat -c '%a %U %G' "$tmp") == "1770 root lp" ]] && lpstat -r 2> /dev/null | grep -q 'is running' && break
    sleep 0.1
  done
  [[ $(stat -c '%a %U %G' "$tmp") == "1770 root lp" ]] || fail "reloaded, the spool's tmp is $(stat -c '%a %U %G' "$tmp")"
  lpadmin -p temp -E -v zqtemp:/ -P "$work/plain.ppd" -o printer-error-policy=abort-job 2> /dev/null ||
    fail "lpadmin -p temp failed"
  job=$(lp -d temp -t "Temp job" "$work/doc.ps" | grep -o 'temp-[0-9]*')
  for _ in $(seq 100); do lpstat -W completed -o temp | grep -q "^$job " && break; sleep 0.1; done
  grep -aq "\[Job ${job#temp-}\] Job completed\." "$1/log/error_log" ||
    fail "the job whose device keeps a copy in the spool's tmp did not print: $(grep -a "\[Job ${job#temp-}\]" \
      "$1/log/error_log" | tail -n 3)"
  as_nobody ls "$tmp" > /dev/null 2>&1 && fail "nobody lists the spool's tmp"
}
# A device that runs as lp (its mode is not 0700) and keeps a copy of the
# job in TMPDIR while it prints, as a filter may.
printf '%s\n' '#!/bin/sh' \
  '[ $# -ge 5 ] || { echo "direct zqtemp \"Unknown\" \"Temporary copies\""; exit 0; }' \
  'copy=$(mktemp "$TMPDIR/zqtemp.XXXXXX") || exit 1' \
  'cat > "$copy" && rm -f "$copy"' > "$work/zqtemp"
chmod 755 "$work/zqtemp"
taken() {  # ROOT [CHECK]: CHECK ROOT runs while the scheduler is up
  (umask 077 && exec "$script" "$1" -- "$work/zqtemp") > "$work/scheduler.log" 2>&1 &
  pid=$!
  local up=
  for _ in $(seq 100); do
    CUPS_SERVER=$1/run/cups.sock lpstat -r 2> /dev/null | grep -q 'is running' && { up=yes; break; }
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.1
  done
  [[ -n $up ]] || fail "ROOT $1 was not taken: $(cat "$work/scheduler.log")"
  [[ -z $up || -z ${2:-} ]] || CUPS_SERVER=$1/run/cups.sock "$2" "$1"
  kill -TERM "$pid"
  wait "$pid"
  local status=$?
  pid=
  [[ $status == 143 ]] || fail "ROOT $1: status $status after SIGTERM (want 143): $(cat "$work/scheduler.log")"
  for _ in $(seq 50); do [[ -n $(running "$1") ]] || break; sleep 0.1; done
  [[ -z $(running "$1") ]] || fail "ROOT $1: left running after SIGTERM: $(running "$1")"
}
taken "$work/empty" attacked
taken "$work/new"
taken "$(long 107)"
[[ $failures == 0 ]] && echo "ok: private-cupsd takes only a ROOT of its own, and stops all it started"
exit $((failures > 0))
