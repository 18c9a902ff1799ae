#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# Samples of the audio family (defs/audio.toml): RIFF and IFF sound forms,
# Ogg by codec, codec streams, lossless formats, sampler and telephony
# formats, MIDI and tracker modules. One short tone, made once, is encoded
# by ffmpeg, sox and the codecs' own tools. The few formats that no packaged
# tool writes (tracker modules, a Monkey's Audio header, AMR-WB, RIFF MIDI,
# SoundFont, DSD files) are built by python3 from the formats' published layouts, as the "made"
# column says.
# Called by scripts/make-samples with SAMPLES_OUT set.
# tone prints ffmpeg words that are split on purpose where it is called.
# shellcheck disable=SC2046
set -euo pipefail
samples_dir=$(cd "$(dirname "$0")" && pwd)  # where the parts are
: "${SAMPLES_OUT:?}"
export SOURCE_DATE_EPOCH=1700000000 TZ=UTC LC_ALL=C.UTF-8

# shellcheck source-path=SCRIPTDIR source=common.sh
. "$(dirname "$0")/common.sh"  # need, manifest_begin, add
need ffmpeg ffmpeg
need sox sox
# sox's AMR writer and other optional formats come as plugins.
dpkg -s libsox-fmt-all >/dev/null 2>&1 ||
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=1800 install -y libsox-fmt-all >/dev/null
need lame lame
need mpcenc musepack-tools
need csvmidi midicsv
need python3 python3-minimal

out=$SAMPLES_OUT
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
find "$out" -maxdepth 1 -type f -delete
manifest_begin "$out/MANIFEST.tsv"

# ffmpeg with fixed output: no encoder version strings, no metadata, fixed
# Ogg serial numbers (bitexact), one thread.
ff() { ffmpeg -hide_banner -loglevel error -nostdin -y -threads 1 "$@"; }
BX=(-fflags +bitexact -flags:a +bitexact -flags:v +bitexact -map_metadata -1)
tone() { echo -f lavfi -i "sine=frequency=440:sample_rate=$1:duration=$2"; }
T8=$(tone 8000 0.25)
T44=$(tone 44100 0.1)
V=(-f lavfi -i testsrc=size=32x32:rate=5:duration=0.4)

# The samples, in files of a size one can read.
# shellcheck source=audio/by-tools.sh
. "$samples_dir/audio/by-tools.sh"
# shellcheck source=audio/sound-drivers.sh
. "$samples_dir/audio/sound-drivers.sh"
# shellcheck source=audio/speech-and-projects.sh
. "$samples_dir/audio/speech-and-projects.sh"
