# Sourced by the pass-through benchmarks, from the checkout's top folder,
# after scripts/lib/usage.sh and scripts/lib/cleanup.sh:
#   filter_edition FILTER  checks FILTER is an edition's job filter and sets
#                          $edition, $ppd, $options (secure print with a
#                          text watermark, in the edition's namespace) and
#                          $mark (the watermark's text; none for kv29)
#   make_job MB            writes MB megabytes of short-line PostScript to
#                          $work/job.ps and reads it into the page cache
#   run_filter FILTER PPD [FILE] [LOG]
#                          passes $work/job.ps (or FILE) through FILTER to
#                          standard output, as CUPS runs it, its log into
#                          LOG (default: none)
# However the script ends, everything started under it is ended and gone
# before $work, which it may be reading, is removed.

filter_edition() {
  [ -f "$1" ] && [ -x "$1" ] || usage_error "no executable filter '$1'"
  edition=$(basename "$1")
  edition=${edition%-job-filter}
  # Each edition reads its own PPD and its own ticket namespace. kv29's
  # filter draws no watermark: its pages are known by their own text.
  local ns
  mark=CONFIDENTIAL
  case $edition in
    teld) ns=com.tavelle.kvb.printsettings. ;;
    ark) ns=com.tavelle.qdm.printsettings. ;;
    kv29) ns=com.tavelle.kvb.printsettings. mark= ;;
    *) usage_error "FILTER must be an edition's job filter (teld-, ark- or kv29-job-filter), not '$1'" ;;
  esac
  ppd=ppd/zq-$edition-sample.ppd
  # Secure print with a text watermark: the header, the page hooks and the
  # watermark drawing all run.
  options=$(sed "s/^com\.tavelle\.kvb\.printsettings\./$ns/" samples/secure-watermark.options | tr '\n' ' ')
}

make_job() {
  /usr/bin/python3 bench/make_postscript.py "$1" short > "$work/job.ps"
  cat "$work/job.ps" > /dev/null
}

run_filter() {
  PPD=$2 "$1" 1 bench Benchmark 1 "$options" "${3:-$work/job.ps}" 2> "${4:-/dev/null}"
}

# A command substitution's subshell and the pipeline it runs, or any
# foreground command, are not jobs of the script: cleanup.sh's kill does
# not reach them, and bash leaves them running when a signal ends it. Each
# process under this shell, however deep, is frozen as it is found, so that
# none starts another unseen or is handed to init by a parent that ended;
# then all are ended together, and waited for.
stop_descendants() {
  local -A children found=()
  local -a queue frozen=()
  local pid ppid lister state more=1
  while ((more)); do
    more=0
    children=()
    # Not the ended ones, whose parent has not reaped them yet: the
    # process substitutions of the rounds before are such.
    while read -r pid ppid state; do
      [[ $state == Z* ]] || children[$ppid]+=" $pid"
    done < <(ps -e -o pid= -o ppid= -o stat=)
    lister=$!  # that ps, a child of this shell too
    queue=($$)
    while ((${#queue[@]})); do
      for pid in ${children[${queue[0]}]:-}; do
        [[ $pid != "$lister" ]] || continue
        queue+=("$pid")
        if [[ -z ${found[$pid]:-} ]]; then
          found[$pid]=1
          frozen+=("$pid")
          kill -STOP "$pid" 2> /dev/null || true
          more=1
        fi
      done
      queue=("${queue[@]:1}")
    done
  done
  ((${#frozen[@]})) || return 0
  local end
  end=$(zq_after "$zq_grace")
  kill -TERM "${frozen[@]}" 2> /dev/null || true
  kill -CONT "${frozen[@]}" 2> /dev/null || true
  zq_gone "$end" zq_running "${frozen[@]}"
}
# Run first by cleanup.sh's clean-up, before it removes $work.
cleanup_first() { stop_descendants; }
