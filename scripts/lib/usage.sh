# Sourced by the scripts of scripts/ and bench/, which set `usage` (how
# they are called and what their words mean) first. Their words are checked
# before they install, build or start anything:
#   usage_help "$@"        --help (or -h) among the words shows the usage
#                          (status 0)
#   usage_words MAX "$@"   usage_help, then an option, or more than MAX
#                          words, is refused with the usage (status 2)
#   usage_error TEXT       says TEXT, then the usage, on standard error;
#                          status 2
#   usage_count NAME WORD  WORD must be a whole number above 0
usage_error() {
  printf '%s: %s\n%s\n' "${0##*/}" "$1" "$usage" >&2
  exit 2
}

usage_help() {
  local word
  for word in "$@"; do
    if [[ $word == --help || $word == -h ]]; then
      printf '%s\n' "$usage"
      exit 0
    fi
  done
}

usage_words() {
  local max=$1 word
  shift
  usage_help "$@"
  # A negative number is a value for usage_count to refuse, not an option.
  for word in "$@"; do [[ $word != -[!0-9]* ]] || usage_error "unknown option '$word'"; done
  (($# <= max)) || usage_error "too many arguments: $*"
}

usage_count() {
  [[ $2 =~ ^[1-9][0-9]*$ ]] || usage_error "$1 must be a whole number above 0, not '$2'"
}
