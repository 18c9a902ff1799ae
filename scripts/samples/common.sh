# shellcheck shell=bash
# Shared by the family scripts (sourced, not run).

# need COMMAND PACKAGE: install the Debian PACKAGE when COMMAND is missing.
need() {
  command -v "$1" >/dev/null 2>&1 && return
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=1800 install -y "$2" >/dev/null
}
