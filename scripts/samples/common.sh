# shellcheck shell=bash
# Shared by the family scripts (sourced, not run).

# need COMMAND PACKAGE: install the Debian PACKAGE when COMMAND is missing.
need() {
  command -v "$1" >/dev/null 2>&1 && return
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=1800 install -y "$2" >/dev/null
}

# manifest_begin FILE: the family's MANIFEST.tsv starts at FILE, with its
# header; add FILE EXT FORMAT OUTRANKS MADE then writes a row of it.
manifest_begin() {
  manifest=$1
  printf 'file\text\tformat\toutranks\tmade\n' >"$manifest"
}
add() { printf '%s\t%s\t%s\t%s\t%s\n' "$@" >>"$manifest"; }
