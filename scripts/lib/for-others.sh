# Sourced by the scripts and script tests that lay out folders other users
# must reach: a private scheduler's filters run as lp, clients and the
# dialog as nobody, and a socket's path holds 107 bytes at most (sun_path).
# A TMPDIR of mode 0700 (as libpam-tmpdir makes it) or a long one still
# takes a script's own files, but not those.

# others_pass FOLDER: whether another user passes through every folder on
# the way to FOLDER (a link on the way counts as where it leads).
others_pass() {
  local at mode
  at=$(realpath -e -- "$1" 2> /dev/null) && [[ -d $at ]] || return 1
  while :; do
    mode=$(stat -c %a -- "$at") || return 1
    ((8#$mode & 1)) || return 1
    [[ $at != / ]] || return 0
    at=$(dirname -- "$at")
  done
}

# for_others ROOM: prints the folder such folders go into: TMPDIR where
# others pass through it and ROOM more bytes below it still make a
# socket's path, else /tmp.
for_others() {
  local tmp=${TMPDIR:-/tmp} bytes
  bytes=$(printf %s "$tmp" | wc -c)
  if ((bytes + $1 <= 107)) && others_pass "$tmp"; then
    echo "$tmp"
  elif others_pass /tmp; then
    echo /tmp
  else
    echo "no folder that other users pass through: TMPDIR ($tmp) and /tmp are closed to them" >&2
    return 1
  fi
}
