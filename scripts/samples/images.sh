#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# Image samples: one small file per image format of defs/images.toml, made
# with real converters from Debian's packages. Called by scripts/make-samples
# with SAMPLES_OUT set to tests/samples/images.
#
# Every sample comes from one fixed 16x12 gradient, metadata is stripped and
# tools that stamp times or versions are told not to, so regenerating leaves
# the files as they were. The formats that no packaged tool writes are
# built by short python3 snippets from the formats' published layouts; their
# "made" column says so.
set -euo pipefail
samples_dir=$(cd "$(dirname "$0")" && pwd)  # where the parts are
out=${SAMPLES_OUT:?SAMPLES_OUT must name the output folder}
export SOURCE_DATE_EPOCH=946684800 TZ=UTC LC_ALL=C

# Installs the Debian packages that are not installed yet. Packages are
# checked by name, not by command: a command of the same name elsewhere on
# PATH must not stand in for the package.
need() {
  local missing=() pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'ok installed' || missing+=("$pkg")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=1800 \
      install -y --no-install-recommends "${missing[@]}"
  fi
}
need imagemagick libmagickcore-6.q16-6-extra netpbm libjxl-tools \
  libopenjp2-tools djvulibre-bin dcmtk libjxr-tools icoutils icnsutils \
  farbfeld libimage-exiftool-perl fig2dev pstoedit ghostscript gimp inkscape \
  gdal-bin astcenc ffmpeg python3 python3-nibabel python3-numpy python3-tifffile \
  libvips-tools x11-apps libsixel-bin

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

rm -f "$out"/*
manifest="$out/MANIFEST.tsv"
printf 'file\text\tformat\toutranks\tmade\n' >"$manifest"
# add FILE EXT FORMAT OUTRANKS MADE: moves FILE from the work folder into the
# sample folder and lists it.
add() {
  mv "$1" "$out/$1"
  printf '%s\t%s\t%s\t%s\t%s\n' "$1" "$2" "$3" "$4" "$5" >>"$manifest"
}

# The source picture and its derivatives.
convert-im6.q16 -size 16x12 gradient:'#d04010-#1030c0' -depth 8 base.ppm
convert-im6.q16 base.ppm -strip -define png:exclude-chunks=date,time base.png
convert-im6.q16 base.ppm -colorspace gray -depth 8 gray.pgm
convert-im6.q16 base.ppm -monochrome mono.pbm
convert-im6.q16 base.ppm -resize 16x16! -strip -define png:exclude-chunks=date,time sq16.png
convert-im6.q16 base.ppm -resize 32x32! -strip -define png:exclude-chunks=date,time sq32.png
convert-im6.q16 base.ppm -strip bmp3:base.bmp
im() { convert-im6.q16 base.ppm -strip "$@"; }

# The samples, in files of a size one can read.
# shellcheck source=images/by-tools.sh
. "$samples_dir/images/by-tools.sh"
# shellcheck source=images/by-layouts.sh
. "$samples_dir/images/by-layouts.sh"
