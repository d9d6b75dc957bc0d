#!/usr/bin/env bash
# scripts/private-cupsd run by another user than root says that it needs
# root, with status 2, and makes nothing under ROOT. Run by root, the test
# runs it as nobody.
set -uo pipefail
source_root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 1777 "$work"  # anyone could make ROOT here; the script must not
as=()
[[ $(id -u) == 0 ]] && as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
err=$("${as[@]}" "$source_root/scripts/private-cupsd" "$work/root" 2>&1 >/dev/null)
status=$?
want="private-cupsd: needs root (its network and mount namespaces, and the scheduler's lp user); run it as root or with sudo"
if [[ $status != 2 || $err != "$want" || -e $work/root ]]; then
  echo "FAIL: status $status (want 2), stderr '$err' (want '$want'), ROOT made: $([[ -e $work/root ]] && echo yes || echo no)"
  exit 1
fi
echo "ok: private-cupsd says it needs root"
