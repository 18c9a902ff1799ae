#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# Samples of the archives family: ZIP and the packages built on it,
# compressors, and archive formats. Called by scripts/make-samples with
# SAMPLES_OUT set. Samples come from the real tools where Debian has one;
# the formats that no Debian package writes (RAR, xar, CRX, big-endian
# cpio, older and Mac archives, game archives, several package formats) are
# built by short python3 snippets from the published layouts, and say so in
# the manifest.
set -euo pipefail
samples_dir=$(cd "$(dirname "$0")" && pwd)  # where the parts are
: "${SAMPLES_OUT:?}"
export SOURCE_DATE_EPOCH=1700000000 TZ=UTC LC_ALL=C.UTF-8

# shellcheck source-path=SCRIPTDIR source=common.sh
. "$(dirname "$0")/common.sh"  # need, manifest_begin, add

need() {  # need COMMAND PACKAGE: install PACKAGE when COMMAND is missing
  command -v "$1" >/dev/null 2>&1 && return
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=1800 install -y --no-install-recommends "$2" >/dev/null
}
need zip zip
need unzip unzip
need jar openjdk-17-jdk-headless
need aapt aapt
need apksigner apksigner
need gzip gzip
need bzip2 bzip2
need xz xz-utils
need zstd zstd
need lz4 lz4
need lzip lzip
need lzop lzop
need compress ncompress
need lrzip lrzip
need rzip rzip
need bzip3 bzip3
need zpaq zpaq
need 7zz 7zip
need cpio cpio
need ar binutils
need dpkg-deb dpkg
need rpmbuild rpm
need gcab gcab
need arj arj
need jlha jlha-utils
need wimcapture wimtools
need shar sharutils
need arc arc
need mscompress mscompress
need par2 par2
need faketime faketime
need bgzip tabix
need dictzip dictzip
need zck zchunk
need bsdiff bsdiff
need xdelta3 xdelta3
need uuencode sharutils
need gem ruby
need php php-cli
need dpkg-source dpkg-dev
need python3 python3-minimal

out=$SAMPLES_OUT
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -f "$out"/sample* "$out"/MANIFEST.tsv
manifest_begin "$out/MANIFEST.tsv"
stamp() { touch -h -d @"$SOURCE_DATE_EPOCH" "$@"; }
# For tools that write the current time into their output: a clock nearly
# stopped at SOURCE_DATE_EPOCH.
fixedtime() { faketime -f "$(date -u -d @"$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S') x0.001" "$@"; }

# One small input, and a tree of a few files, all with one fixed time.
cd "$work"
printf 'Hello from the SornLib samples.\n' >hello.txt
mkdir -p tree/docs
printf 'Hello from the SornLib samples.\n' >tree/hello.txt
printf 'A second file, so that the archive holds more than one member.\n' >tree/docs/notes.txt
stamp hello.txt tree tree/docs tree/hello.txt tree/docs/notes.txt
zipx() { (cd "$1" && find . -exec touch -h -d @"$SOURCE_DATE_EPOCH" {} + &&
          zip -X -q -r -D -nw "$2" $3); }

# The samples, in files of a size one can read.
# shellcheck source=archives/by-tools.sh
. "$samples_dir/archives/by-tools.sh"
# shellcheck source=archives/by-layouts.sh
. "$samples_dir/archives/by-layouts.sh"
