#!/usr/bin/env bash
# The job filter's pass-through against the same edition's filter of an
# older revision of this repository, side by side on one generated file:
# a DSC job of short lines with every hook on, as bench/passthrough.sh
# makes, read from the file and written into a pipe that cat reads, as
# under CUPS. The two run in turns, pair by pair, the first of each pair
# alternating, so that a load that comes and goes weighs on both alike; cat
# through the same pipe is timed in each round for reference. Not a test:
# it prints the figures and fails only when a build or a run fails.
set -euo pipefail
cd "$(dirname "$0")/.."
usage="usage: bench/side_by_side.sh [REVISION] [PAIRS] [MB] [FILTER]
Builds the job filter of REVISION of this repository (default 1259c06,
the line reader before the PostScript scanner) in a temporary folder of
its own, with the default preset's flags, and times FILTER (default
build/bin/teld-job-filter; the same edition is built) against it, PAIRS
times each (default 9), on MB megabytes (default 128) of generated
PostScript. Prints the ratio of their wall times, FILTER / REVISION's (the
median of the pairs' ratios, the lowest and the highest), each one's time
against cat's, and the machine's load. ZQ_JOBS: the build's compile jobs."
source scripts/lib/usage.sh
usage_words 4 "$@"
revision=${1:-1259c06}
pairs=${2:-9}
size_mb=${3:-128}
filter=${4:-build/bin/teld-job-filter}
usage_count PAIRS "$pairs"
usage_count MB "$size_mb"
git rev-parse --verify --quiet "$revision^{commit}" > /dev/null 2>&1 ||
  usage_error "REVISION must be a commit of this repository, not '$revision'"
source scripts/lib/jobs.sh
source scripts/lib/cleanup.sh
source bench/lib.sh
filter_edition "$filter"
work_folder

# Built from the repository's history, not from a checkout of it: the
# checkout and its list of worktrees stay as they are.
name=$(git rev-parse --short "$revision")
echo "building:  $edition-job-filter of $name in $work"
mkdir "$work/src"
git archive "$revision" | tar -x -C "$work/src"
# The tests are not built: they do not change the filter's flags.
if ! (cd "$work/src" && cmake --preset default -DZQ_BUILD_TESTS=OFF &&
      cmake --build build --target "$edition-job-filter" -j "$jobs") > "$work/build.log" 2>&1; then
  tail -n 40 "$work/build.log" >&2
  echo "side_by_side.sh: the build of $name failed" >&2
  exit 1
fi
old=$work/src/build/bin/$edition-job-filter

make_job "$size_mb"
bytes=$(stat -c %s "$work/job.ps")
pages=$(grep -c '^ep$' "$work/job.ps")
echo "input:     $((bytes / 1000000)) MB of PostScript, $pages pages"
# Once each before the timing, which also brings both into the page cache:
# a filter that skipped the hooks would be fast for nothing.
watermarks() {  # FILTER PPD LABEL
  run_filter "$1" "$2" > "$work/out.prn"
  [ -n "$mark" ] || return 0
  local drawn
  drawn=$(grep -c "$mark" "$work/out.prn")
  echo "watermarks: $drawn by $3"
  ((drawn >= pages)) || { echo "side_by_side.sh: $3 drew $drawn watermarks on $pages pages" >&2; exit 1; }
}
watermarks "$filter" "$ppd" "$filter"
watermarks "$old" "$work/src/$ppd" "$name's"
rm "$work/out.prn"

new_run() { run_filter "$filter" "$ppd" | cat > /dev/null; }
old_run() { run_filter "$old" "$work/src/$ppd" | cat > /dev/null; }
cat_run() { cat "$work/job.ps" | cat > /dev/null; }
timed() {  # COMMAND: appends its wall time, in microseconds, to $timings
  local t0=${EPOCHREALTIME/[.,]/}
  "$1"
  timings+=("$1=$((${EPOCHREALTIME/[.,]/} - t0))")
}
timings=()
echo "load:      $(cut -d ' ' -f 1-3 /proc/loadavg) before"
for ((pair = 0; pair < pairs; pair++)); do
  timed cat_run
  if ((pair % 2)); then timed old_run; timed new_run; else timed new_run; timed old_run; fi
done
echo "load:      $(cut -d ' ' -f 1-3 /proc/loadavg) after"
/usr/bin/python3 - "$bytes" "$filter" "$name" "${timings[@]}" <<'EOF'
import statistics
import sys

size = int(sys.argv[1]) / 1e6
runs = {"new_run": [], "old_run": [], "cat_run": []}
for word in sys.argv[4:]:
    what, us = word.split("=")
    runs[what].append(int(us) / 1e6)
new, old, cat = runs["new_run"], runs["old_run"], runs["cat_run"]
for label, seconds in ((sys.argv[2], new), (sys.argv[3] + "'s", old), ("cat", cat)):
    m = statistics.median(seconds)
    print(f"{label}: median {m:.3f} s ({size / m:.0f} MB/s), {min(seconds):.3f} to {max(seconds):.3f} s,"
          f" {m / statistics.median(cat):.2f} times cat's")
ratios = [n / o for n, o in zip(new, old)]
print(f"ratio:     {sys.argv[2]} / {sys.argv[3]}'s, pair by pair: median {statistics.median(ratios):.3f}"
      f" ({min(ratios):.3f} to {max(ratios):.3f}, {len(ratios)} pairs)")
EOF
