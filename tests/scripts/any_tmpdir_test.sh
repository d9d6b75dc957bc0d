#!/usr/bin/env bash
# The tests from any TMPDIR a system sets: a long one (over 60 bytes: with
# a test program's folder and a scheduler's socket below it, a socket's
# path would pass its 107 bytes), one of mode 0700 as libpam-tmpdir makes
# (/tmp/user/0), and one both. From each, a job goes through the filters
# (as lp) on a test program's private scheduler, another user (nobody)
# passes to the program's temporary folder and plants nothing in root's,
# the print dialog run as another user (an administrator) opens the PPD a
# test wrote there, and a test program ended in the middle of a test stops
# its scheduler and leaves no folder; nothing is left in TMPDIR.
set -uo pipefail
source_root=$1
bin=$2/bin
[[ $(id -u) == 0 ]] || { echo "skipped: the private scheduler and other users need root"; exit 0; }
source "$source_root/scripts/lib/for-others.sh"
work=$(mktemp -d "$(for_others 0)/tmp.XXXXXXXXXX") || exit 1
# Ended by a signal (a Ctrl-C), the test removes its folder once the
# program it waits for has ended.
trap 'rm -rf "$work"' EXIT
source "$source_root/tests/scripts/lib.sh"
chmod 755 "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

long=$work/a-temporary-folder-with-a-name-as-long-as-some-systems-give-it
closed=$work/user/0
closed_long=$work/a-closed-temporary-folder-with-a-name-as-long-as-some-systems-give
mkdir -p -m 755 "$long" "$work/user"
mkdir -m 700 "$closed" "$closed_long"
((${#long} > 60 && ${#closed_long} > 60)) || fail "the long TMPDIRs are ${#long} and ${#closed_long} bytes"
# Each program runs about 2 s alone (in the sanitizer build too), and the
# signal test below about 3 s: a minute bounds each, and a hang among them
# is said here, before the test's own limit (120 s) ends it all.
for tmp in "$long" "$closed" "$closed_long"; do
  for run in "e2e_tests TeldQueue.PlainJobReachesTheDeviceWhole:PrivateFolders.AnotherUserPlantsNothingWhereRootsTestsWrite" \
             "jobaccount_admin_tests AdminRoad.BeforeTenSevenTheAdministratorSetsAndRemembersForAllUsers"; do
    out=$(TMPDIR=$tmp timeout 60 "$bin/${run%% *}" --gtest_filter="${run#* }" 2>&1)
    status=$?
    [[ $status == 0 ]] || fail "TMPDIR $tmp: ${run#* }: status $status: $(tail -n 30 <<< "$out")"
  done
  [[ -z $(ls -A "$tmp") ]] || fail "TMPDIR $tmp: left $(ls -A "$tmp")"
done
out=$(TMPDIR=$closed_long timeout 60 bash "$source_root/tests/scripts/test_program_signals_test.sh" \
  "$bin/e2e_signal_stand_in" 2>&1) || fail "TMPDIR $closed_long: a test program ended mid-test: $out"
[[ -z $(ls -A "$closed_long") ]] || fail "TMPDIR $closed_long: left $(ls -A "$closed_long")"
[[ $failures == 0 ]] && echo "ok: the tests pass from a long TMPDIR, one of mode 0700, and one both"
exit $((failures > 0))
