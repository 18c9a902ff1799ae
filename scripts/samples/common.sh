# shellcheck shell=bash
# Shared by the family scripts (sourced, not run).

# need COMMAND PACKAGE: install the Debian PACKAGE when COMMAND is missing.
need() {
  command -v "$1" >/dev/null 2>&1 && return
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=1800 install -y "$2" >/dev/null
}

# manifest_begin FILE [puid]: the family's MANIFEST.tsv starts at FILE,
# with its header (and a last column "puid" when asked); add FILE EXT FORMAT
# OUTRANKS MADE [PUIDS] then writes a row of it, PUIDS being the PRONOM
# identifiers that rank 1 must name for a sample of one version.
manifest_begin() {
  manifest=$1
  printf 'file\text\tformat\toutranks\tmade' >"$manifest"
  [ -z "${2:-}" ] || printf '\t%s' "$2" >>"$manifest"
  printf '\n' >>"$manifest"
}
add() {
  local row
  row=$(printf '%s\t' "$@")
  printf '%s\n' "${row%$'\t'}" >>"$manifest"
}
