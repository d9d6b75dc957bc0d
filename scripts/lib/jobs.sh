# Sourced by scripts/demo, scripts/fuzz and scripts/test: sets $jobs, how
# many compile jobs, tests or fuzz harnesses run at once: ZQ_JOBS, else one
# per processor. Anything but a whole number above 0 stops the script
# (status 2) before it builds anything.
jobs=${ZQ_JOBS:-$(nproc)}
[[ $jobs =~ ^[1-9][0-9]*$ ]] || { echo "ZQ_JOBS must be a whole number above 0, not '$jobs'" >&2; exit 2; }
