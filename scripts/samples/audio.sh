#!/usr/bin/env bash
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
: "${SAMPLES_OUT:?}"
export SOURCE_DATE_EPOCH=1700000000 TZ=UTC LC_ALL=C.UTF-8

. "$(dirname "$0")/common.sh"  # need COMMAND PACKAGE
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
manifest=$out/MANIFEST.tsv
printf 'file\text\tformat\toutranks\tmade\n' >"$manifest"
add() { printf '%s\t%s\t%s\t%s\t%s\n' "$@" >>"$manifest"; }

# ffmpeg with fixed output: no encoder version strings, no metadata, fixed
# Ogg serial numbers (bitexact), one thread.
ff() { ffmpeg -hide_banner -loglevel error -nostdin -y -threads 1 "$@"; }
BX=(-fflags +bitexact -flags:a +bitexact -flags:v +bitexact -map_metadata -1)
tone() { echo -f lavfi -i "sine=frequency=440:sample_rate=$1:duration=$2"; }
T8=$(tone 8000 0.25)
T44=$(tone 44100 0.1)
V=(-f lavfi -i testsrc=size=32x32:rate=5:duration=0.4)

# --- RIFF
ff $T8 -c:a pcm_s16le "${BX[@]}" "$out/wav.wav"
add wav.wav WAV "WAV, 16-bit PCM" RIFF "ffmpeg -c:a pcm_s16le"
ff $T8 -c:a pcm_s16le "${BX[@]}" -write_bext 1 -metadata description=Sample "$out/bwf.wav"
add bwf.wav BWF "Broadcast Wave (bext chunk)" WAV "ffmpeg -write_bext 1"
ff $T8 -c:a pcm_s16le "${BX[@]}" -rf64 always "$out/rf64.wav"
add rf64.wav WAV "RF64 (64-bit WAV)" - "ffmpeg -rf64 always"
ff $T8 -c:a pcm_s16le "${BX[@]}" "$out/w64.w64"
add w64.w64 W64 "Sony Wave64" - "ffmpeg (w64 muxer)"

# --- MIDI: a C major arpeggio written by csvmidi, then wrapped as RIFF MIDI.
cat >"$work/song.csv" <<'EOF'
0, 0, Header, 0, 1, 96
1, 0, Start_track
1, 0, Title_t, "Sample"
1, 0, Tempo, 500000
1, 0, Note_on_c, 0, 60, 90
1, 96, Note_off_c, 0, 60, 0
1, 96, Note_on_c, 0, 64, 90
1, 192, Note_off_c, 0, 64, 0
1, 192, Note_on_c, 0, 67, 90
1, 288, Note_off_c, 0, 67, 0
1, 288, End_track
0, 0, End_of_file
EOF
csvmidi "$work/song.csv" "$out/midi.mid"
add midi.mid MID "Standard MIDI File, format 0" - "csvmidi (midicsv)"
python3 - "$out/midi.mid" "$out/rmid.rmi" <<'EOF'
import struct, sys
smf = open(sys.argv[1], 'rb').read()
data = b'data' + struct.pack('<I', len(smf)) + smf + (b'\0' if len(smf) % 2 else b'')
open(sys.argv[2], 'wb').write(b'RIFF' + struct.pack('<I', 4 + len(data)) + b'RMID' + data)
EOF
add rmid.rmi RMI "RIFF MIDI (RMID)" RIFF "python3: the csvmidi file in a RIFF RMID data chunk"

# SoundFont 2, DSF and DSDIFF: no packaged tool writes them. A one-sample
# bank (one preset, one instrument, the terminal records that every list
# needs) and 4096 bytes per channel of DSD idle pattern (69).
python3 - "$out" <<'EOF'
import os, struct, sys
out = sys.argv[1]
def chunk(cid, data):
    return cid + struct.pack('<I', len(data)) + data + (b'\0' if len(data) % 2 else b'')
def riff_list(kind, *chunks):
    return chunk(b'LIST', kind + b''.join(chunks))
def name(text):
    return text.encode().ljust(20, b'\0')
wave = struct.pack('<64h', *(([8000] * 8 + [-8000] * 8) * 4))
info = riff_list(b'INFO', chunk(b'ifil', struct.pack('<HH', 2, 1)), chunk(b'isng', b'EMU8000\0'),
                 chunk(b'INAM', b'Sample\0\0'))
sdta = riff_list(b'sdta', chunk(b'smpl', wave + bytes(2 * 46)))   # 46 zero samples follow each sample
pdta = riff_list(b'pdta',
    chunk(b'phdr', name('Square') + struct.pack('<HHHIII', 0, 0, 0, 0, 0, 0)
                   + name('EOP') + struct.pack('<HHHIII', 0, 0, 1, 0, 0, 0)),
    chunk(b'pbag', struct.pack('<HHHH', 0, 0, 1, 0)),
    chunk(b'pmod', bytes(10)),
    chunk(b'pgen', struct.pack('<HHHH', 41, 0, 0, 0)),          # instrument 0
    chunk(b'inst', name('Square') + struct.pack('<H', 0) + name('EOI') + struct.pack('<H', 1)),
    chunk(b'ibag', struct.pack('<HHHH', 0, 0, 1, 0)),
    chunk(b'imod', bytes(10)),
    chunk(b'igen', struct.pack('<HHHH', 53, 0, 0, 0)),          # sample 0
    chunk(b'shdr', name('Square') + struct.pack('<IIIIIBbHH', 0, 64, 8, 56, 22050, 60, 0, 0, 1)
                   + name('EOS') + bytes(26)))
body = b'sfbk' + info + sdta + pdta
open(os.path.join(out, 'bank.sf2'), 'wb').write(b'RIFF' + struct.pack('<I', len(body)) + body)

block = bytes([0x69]) * 4096
fmt = struct.pack('<4sQIIIIIIQII', b'fmt ', 52, 1, 0, 1, 1, 2822400, 1, 4096 * 8, 4096, 0)
data = b'data' + struct.pack('<Q', 12 + len(block)) + block
total = 28 + len(fmt) + len(data)
open(os.path.join(out, 'stream.dsf'), 'wb').write(b'DSD ' + struct.pack('<QQQ', 28, total, 0) + fmt + data)

def be_chunk(cid, data):
    return cid + struct.pack('>Q', len(data)) + data + (b'\0' if len(data) % 2 else b'')
cmpr = b'DSD ' + bytes([14]) + b'not compressed' + b'\0'
prop = be_chunk(b'PROP', b'SND ' + be_chunk(b'FS  ', struct.pack('>I', 2822400))
                + be_chunk(b'CHNL', struct.pack('>H', 1) + b'C   ') + be_chunk(b'CMPR', cmpr))
body = b'DSD ' + be_chunk(b'FVER', struct.pack('>I', 0x01050000)) + prop + be_chunk(b'DSD ', block)
open(os.path.join(out, 'interchange.dff'), 'wb').write(b'FRM8' + struct.pack('>Q', len(body)) + body)
EOF
add bank.sf2 SF2 "SoundFont 2 bank" RIFF "python3: one preset, one instrument, one sample (no packaged writer)"
add stream.dsf DSF "DSD stream file" - "python3: header, fmt and one data block (no packaged writer)"
add interchange.dff DFF "DSDIFF" - "python3: FVER, PROP and one DSD chunk (no packaged writer)"

# --- IFF
ff $T8 -c:a pcm_s16be "${BX[@]}" "$out/aiff.aiff"
add aiff.aiff AIFF "AIFF, 16-bit PCM" IFF "ffmpeg -c:a pcm_s16be"
sox -R -D -n -r 8000 -b 16 -c 1 "$work/tone.wav" synth 0.1 sine 440
ff $T8 -c:a pcm_alaw "${BX[@]}" -f aiff "$out/aifc.aifc"
add aifc.aifc AIFC "AIFF-C, A-law" IFF "ffmpeg -c:a pcm_alaw -f aiff"
sox -R -D "$work/tone.wav" -t 8svx "$out/8svx.8svx"
add 8svx.8svx 8SVX "Amiga 8SVX" IFF "sox -t 8svx"
sox -R -D "$work/tone.wav" -t maud "$out/maud.maud"
add maud.maud MAUD "Amiga MAUD" IFF "sox -t maud"

# --- Ogg by codec
ff $T8 -c:a libvorbis "${BX[@]}" "$out/vorbis.ogg"
add vorbis.ogg OGG "Ogg Vorbis" OGX "ffmpeg -c:a libvorbis"
ff $(tone 48000 0.1) -c:a libopus "${BX[@]}" "$out/opus.opus"
add opus.opus OPUS "Ogg Opus" OGX "ffmpeg -c:a libopus"
ff $T8 -c:a flac "${BX[@]}" -f ogg "$out/flac.oga"
add flac.oga OGA "FLAC in Ogg" OGX "ffmpeg -c:a flac -f ogg"
ff $T8 -c:a libspeex "${BX[@]}" "$out/speex.spx"
add speex.spx SPX "Ogg Speex" OGX "ffmpeg -c:a libspeex"
ff "${V[@]}" -c:v libtheora "${BX[@]}" "$out/theora.ogv"
add theora.ogv OGV "Ogg Theora" OGX "ffmpeg -c:v libtheora"

# --- Lossless
ff $T8 -c:a flac "${BX[@]}" "$out/flac.flac"
add flac.flac FLAC "FLAC" - "ffmpeg -c:a flac"
ff $T8 -c:a wavpack "${BX[@]}" "$out/wavpack.wv"
add wavpack.wv WV "WavPack" - "ffmpeg -c:a wavpack"
ff $T8 -c:a tta "${BX[@]}" "$out/tta.tta"
add tta.tta TTA "True Audio" - "ffmpeg -c:a tta"
sox -R -D -n -r 44100 -b 16 -c 2 "$work/tone44.wav" synth 0.1 sine 440
mpcenc --silent --overwrite "$work/tone44.wav" "$out/musepack.mpc" >/dev/null 2>&1
add musepack.mpc MPC "Musepack SV8" - "mpcenc (musepack-tools)"
# Monkey's Audio: no packaged encoder. A version 3.99 descriptor and header
# for a file of no frames: the layout a reader checks before any audio.
python3 - "$out/monkey.ape" <<'EOF'
import struct, sys
header = struct.pack('<HHIIIHHI', 2000, 0, 73728, 0, 0, 16, 1, 8000)
descriptor = struct.pack('<4sHHIIIIIII16s', b'MAC ', 3990, 0, 52, len(header), 0, 0, 0, 0, 0, bytes(16))
open(sys.argv[1], 'wb').write(descriptor + header)
EOF
add monkey.ape APE "Monkey's Audio" - "python3: version 3.99 descriptor and header, no frames (no packaged encoder)"

# --- MPEG audio and AAC
ff $T44 -c:a libmp3lame -id3v2_version 3 -metadata title=Sample -fflags +bitexact -flags:a +bitexact "$out/id3.mp3"
add id3.mp3 MP3 "MP3 with ID3v2.3 tag" - "ffmpeg -c:a libmp3lame -id3v2_version 3"
ff $T44 -c:a libmp3lame -write_xing 0 -id3v2_version 0 "${BX[@]}" "$out/mpeg1.mp3"
add mpeg1.mp3 MP3 "MP3, MPEG-1 Layer III frames" - "ffmpeg -c:a libmp3lame -write_xing 0 -id3v2_version 0"
ff $(tone 22050 0.1) -c:a libmp3lame -write_xing 0 -id3v2_version 0 "${BX[@]}" "$out/mpeg2.mp3"
add mpeg2.mp3 MP3 "MP3, MPEG-2 Layer III frames" - "ffmpeg -c:a libmp3lame (22050 Hz)"
ff $T8 -c:a libmp3lame -write_xing 0 -id3v2_version 0 "${BX[@]}" "$out/mpeg25.mp3"
add mpeg25.mp3 MP3 "MP3, MPEG-2.5 Layer III frames" - "ffmpeg -c:a libmp3lame (8000 Hz)"
lame --silent -p -t --noreplaygain "$work/tone44.wav" "$out/crc.mp3"
add crc.mp3 MP3 "MP3, MPEG-1 Layer III frames with CRC" - "lame -p -t"
ff $T44 -c:a mp2 "${BX[@]}" "$out/layer2.mp2"
add layer2.mp2 MP2 "MPEG-1 Layer II" - "ffmpeg -c:a mp2"
ff $(tone 22050 0.1) -c:a mp2 "${BX[@]}" "$out/layer2-mpeg2.mp2"
add layer2-mpeg2.mp2 MP2 "MPEG-2 Layer II" - "ffmpeg -c:a mp2 (22050 Hz)"
ff $T8 -c:a aac "${BX[@]}" "$out/adts.aac"
add adts.aac AAC "AAC in ADTS, MPEG-4" - "ffmpeg -c:a aac (adts muxer)"
ff $T8 -c:a aac "${BX[@]}" -write_mpeg2 1 -f adts "$out/adts-mpeg2.aac"
add adts-mpeg2.aac AAC "AAC in ADTS, MPEG-2" - "ffmpeg -c:a aac -f adts -write_mpeg2 1"

# --- Surround codecs
ff $T44 -c:a ac3 "${BX[@]}" "$out/ac3.ac3"
add ac3.ac3 AC3 "Dolby Digital AC-3" - "ffmpeg -c:a ac3"
ff $(tone 44100 0.03) -strict -2 -c:a dca "${BX[@]}" "$out/dts.dts"
add dts.dts DTS "DTS core" - "ffmpeg -strict -2 -c:a dca"

# --- Other sound files
ff $T8 -c:a libcodec2 -mode 3200 "${BX[@]}" "$out/speech.c2"
add speech.c2 C2 "Codec 2, 3200 bit/s" - "ffmpeg -c:a libcodec2 -mode 3200"
ff $T8 -c:a pcm_s16be_planar "${BX[@]}" -f ast "$out/nintendo.ast"
add nintendo.ast AST "Nintendo AST, 16-bit PCM" - "ffmpeg -c:a pcm_s16be_planar -f ast"
ff $T8 -c:a adpcm_ima_ssi "${BX[@]}" -f kvag "$out/kvag.vag"
add kvag.vag VAG "Simon & Schuster KVAG" - "ffmpeg -c:a adpcm_ima_ssi -f kvag"
ff $T8 "${BX[@]}" "$out/sun.au"
add sun.au AU "Sun AU" - "ffmpeg (au muxer)"
ff $T8 -c:a pcm_u8 "${BX[@]}" "$out/creative.voc"
add creative.voc VOC "Creative Voice" - "ffmpeg -c:a pcm_u8 (voc muxer)"
sox -R -D "$work/tone.wav" -t amr-nb "$out/narrow.amr"
add narrow.amr AMR "AMR narrow-band" - "sox -t amr-nb"
# AMR-WB: the packaged sox is built without the wide-band encoder. The
# storage format's magic and one second of NO_DATA frames (type 15).
python3 -c 'import sys; open(sys.argv[1], "wb").write(b"#!AMR-WB\n" + bytes([0x7C]) * 50)' "$out/wide.awb"
add wide.awb AWB "AMR wide-band" - "python3: magic line and 50 NO_DATA frames (no packaged encoder)"
ff $T8 "${BX[@]}" "$out/core.caf"
add core.caf CAF "Core Audio Format" - "ffmpeg (caf muxer)"
ff $T8 -c:a adpcm_adx "${BX[@]}" "$out/cri.adx"
add cri.adx ADX "CRI ADX" - "ffmpeg -c:a adpcm_adx"
ff $T8 "${BX[@]}" "$out/smaf.mmf"
add smaf.mmf MMF "Yamaha SMAF" - "ffmpeg (mmf muxer)"
ff $T8 "${BX[@]}" "$out/native.sox"
add native.sox SOX "SoX native, little-endian" - "ffmpeg (sox muxer)"
ff $T8 "${BX[@]}" -f ircam "$out/ircam.sf"
add ircam.sf SF "IRCAM sound file" - "ffmpeg -f ircam"
sox -R -D "$work/tone.wav" -t sph "$out/nist.sph"
add nist.sph SPH "NIST SPHERE" - "sox -t sph"
sox -R -D "$work/tone.wav" -t avr "$out/avr.avr"
add avr.avr AVR "Audio Visual Research" - "sox -t avr"
sox -R -D "$work/tone.wav" -t paf "$out/paris-be.paf"
add paris-be.paf PAF "Ensoniq PARIS, big-endian" - "sox -t paf"
sox -R -D "$work/tone.wav" -t fap "$out/paris-le.paf"
add paris-le.paf PAF "Ensoniq PARIS, little-endian" - "sox -t fap"
sox -R -D "$work/tone.wav" -t pvf "$out/voice.pvf"
add voice.pvf PVF "Portable Voice Format" - "sox -t pvf"
sox -R -D "$work/tone.wav" -t smp "$out/samplevision.smp"
add samplevision.smp SMP "Turtle Beach SampleVision" - "sox -t smp"
sox -R -D "$work/tone.wav" -t sndt "$out/soundtool.sndt"
add soundtool.sndt SNDT "SoundTool" - "sox -t sndt"
sox -V1 -R -D "$work/tone.wav" -t txw "$out/tx16w.txw"
add tx16w.txw TXW "Yamaha TX16W" - "sox -t txw"
sox -R -D "$work/tone.wav" -t wve "$out/psion.wve"
add psion.wve WVE "Psion A-law" - "sox -t wve"
sox -R -D "$work/tone.wav" -t sds "$out/dump.sds"
add dump.sds SDS "MIDI sample dump" - "sox -t sds"
sox -R -D "$work/tone.wav" -t xi "$out/instrument.xi"
add instrument.xi XI "FastTracker 2 instrument" - "sox -t xi"

# --- Tracker modules: no packaged tool writes them. Each is one pattern of
# 64 rows playing one note of a short square-wave sample.
python3 - "$out" <<'EOF'
import os, struct, sys
out = sys.argv[1]
wave = bytes(([0x40] * 8 + [0xC0] * 8) * 4)          # 64 signed 8-bit samples

def pad(b, n):
    return b[:n].ljust(n, b'\0')

# FastTracker 2 XM, version 1.04: header, one packed pattern, one
# instrument with one delta-coded sample.
hdr = struct.pack('<IHHHHHHHH', 276, 1, 0, 2, 1, 1, 1, 6, 125) + pad(b'\0', 256)
xm = b'Extended Module: ' + pad(b'Sample', 20) + b'\x1a' + pad(b'python3', 20) + struct.pack('<H', 0x0104) + hdr
rows = bytes([0x83, 49, 1, 0x80]) + bytes([0x80, 0x80]) * 63
xm += struct.pack('<IBHH', 9, 0, 64, len(rows)) + rows
inst = pad(b'square', 22) + b'\0' + struct.pack('<HI', 1, 40) + bytes(96 + 48 + 48 + 14) + struct.pack('<H', 0) + bytes(22)
xm += struct.pack('<I', 4 + len(inst)) + inst
xm += struct.pack('<IIIBbBBbB', len(wave), 0, 0, 64, 0, 0, 128, 0, 0) + pad(b'square', 22)
prev, delta = 0, bytearray()
for s in wave:
    v = s - 256 if s > 127 else s
    delta.append((v - prev) & 0xFF)
    prev = v
xm += bytes(delta)
open(os.path.join(out, 'fasttracker.xm'), 'wb').write(xm)

# Scream Tracker 3 S3M: header (96 bytes), orders, parapointers, one
# sample instrument, one packed pattern, the sample data. Parapointers
# count 16-byte paragraphs from the start of the file.
chans = bytes([0, 8]) + bytes([255] * 30)
s3m_head = pad(b'Sample', 28) + b'\x1a\x10\0\0' + struct.pack('<HHHHHH', 2, 1, 1, 0, 0x1320, 2) + b'SCRM'
s3m_head += bytes([64, 6, 125, 0x30, 16, 0]) + bytes(8) + struct.pack('<H', 0) + chans
orders = bytes([0, 255])
ins_para, pat_para, smp_para = 7, 12, 17            # 112, 192, 272 bytes
head = s3m_head + orders + struct.pack('<HH', ins_para, pat_para)
head = pad(head, ins_para * 16)
ins = bytes([1]) + pad(b'square.raw', 12) + bytes([0]) + struct.pack('<HIIIBBBBI', smp_para, len(wave), 0, 0, 64, 0, 0, 0, 8363)
ins += bytes(12) + pad(b'square', 28) + b'SCRS'
body = pad(head + ins, pat_para * 16)
pat = bytes([0x20, 0x40, 1]) + bytes(64)       # channel 0: note C-4, instrument 1; 64 row ends
pat = struct.pack('<H', len(pat) + 2) + pat
body = pad(body + pat, smp_para * 16)
body += bytes((s + 128) & 0xFF for s in wave)  # S3M samples are unsigned (Ffi 2)
open(os.path.join(out, 'screamtracker.s3m'), 'wb').write(body)

# Impulse Tracker IT: header (192 bytes), orders, offsets, one sample
# header "IMPS", one pattern, the sample data. Sample mode (no instruments).
order_list = bytes([0, 255])
n_head = 0xC0 + len(order_list) + 4 + 4
smp_off = n_head
pat_off = smp_off + 0x50
it = b'IMPM' + pad(b'Sample', 26) + struct.pack('<HHHHHHHHH', 0x1004, 2, 0, 1, 1, 0x0214, 0x0214, 0x0009, 0)
it += bytes([128, 48, 6, 125, 128, 0]) + struct.pack('<HII', 0, 0, 0) + bytes([32] * 64) + bytes([64] * 64)
it += order_list + struct.pack('<I', smp_off) + struct.pack('<I', pat_off)
rows = bytes([0x81, 0x03, 60, 1, 0]) + bytes(63)   # channel 1: note and sample, then 63 empty rows
pattern = struct.pack('<HHI', len(rows), 64, 0) + rows
data_off = pat_off + len(pattern)
imps = b'IMPS' + pad(b'square.raw', 12) + bytes([0, 64, 0x01, 64]) + pad(b'square', 26) + bytes([0x01, 32])
imps += struct.pack('<IIIIIII', len(wave), 0, 0, 8363, 0, 0, data_off) + bytes(4)
it += imps + pattern + wave
open(os.path.join(out, 'impulse.it'), 'wb').write(it)

# ProTracker MOD: title, 31 sample headers, order table, "M.K.", one
# pattern of 64 rows x 4 channels, the sample data.
samples = struct.pack('>22sHBBHH', b'square', len(wave) // 2, 0, 64, 0, 1) + bytes(30) * 30
mod = pad(b'Sample', 20) + samples + bytes([1, 127]) + bytes(128) + b'M.K.'
note = struct.pack('>HH', 428, 0x1000)          # period 428 (C-2); sample 1 in the third byte's high nibble
mod += note + bytes(4 * 4 * 64 - 4) + wave
open(os.path.join(out, 'protracker.mod'), 'wb').write(mod)
EOF
add fasttracker.xm XM "FastTracker 2 module" - "python3: one pattern, one instrument (no packaged writer)"
add screamtracker.s3m S3M "Scream Tracker 3 module" - "python3: one pattern, one sample (no packaged writer)"
add impulse.it IT "Impulse Tracker module" - "python3: one pattern, one sample (no packaged writer)"
add protracker.mod MOD "ProTracker module (M.K.)" - "python3: one pattern, one sample (no packaged writer)"

# ===========================================================================
# Formats added later. Where a packaged tool writes the format it makes the
# sample; the rest are written by python3 from the formats' published
# layouts (headers with their fields filled in, and data that a reader
# accepts where the codec is simple, else placeholder bytes), as the "made"
# column says.

# --- Tool-made
ff "${V[@]}" -c:v libvpx -deadline good -cpu-used 5 "${BX[@]}" -f ogg "$out/vp8.ogv"
add vp8.ogv OGV "Ogg VP8" OGX "ffmpeg -c:v libvpx -f ogg"
sox -R -D "$work/tone.wav" -B "$work/rifx.wav"
cp "$work/rifx.wav" "$out/rifx.wav"
add rifx.wav WAV "RIFX WAVE, big-endian" RIFX "sox -B (big-endian WAV)"
sox -R -D -n -r 8000 -b 16 -c 4 "$out/ambisonic.amb" synth 0.05 sine 440
add ambisonic.amb AMB "Ambisonic B-format WAV" WAV "sox (amb: WAVE_FORMAT_EXTENSIBLE, B-format)"
sox -R -D -n -r 22050 -b 16 -c 1 "$work/tone22.wav" synth 0.05 sine 440
sox -R -D "$work/tone22.wav" -t hcom "$out/mac.hcom"
add mac.hcom HCOM "Macintosh HCOM sound" - "sox -t hcom"
sox -R -D "$work/tone.wav" -t prc "$out/psion.prc"
add psion.prc PRC "Psion Record sound" - "sox -t prc"
ff $(tone 44100 0.05) -ac 2 -c:a truehd -strict -2 "${BX[@]}" -f truehd "$out/dolby.thd"
add dolby.thd THD "Dolby TrueHD" - "ffmpeg -c:a truehd -strict -2"
ff $(tone 44100 0.05) -ac 2 -c:a mlp -strict -2 "${BX[@]}" -f mlp "$out/meridian.mlp"
add meridian.mlp MLP "Meridian Lossless Packing" - "ffmpeg -c:a mlp -strict -2"
ff $(tone 22050 0.05) -c:a adpcm_ima_ws "${BX[@]}" -f wsaud "$out/westwood.aud"
add westwood.aud AUD "Westwood Studios audio" - "ffmpeg -c:a adpcm_ima_ws -f wsaud"
ff $(tone 22050 0.05) -c:a adpcm_ima_apm "${BX[@]}" -f apm "$out/ubisoft.apm"
add ubisoft.apm APM "Ubisoft APM" - "ffmpeg -c:a adpcm_ima_apm -f apm"
ff $(tone 22050 0.05) -c:a adpcm_argo "${BX[@]}" -f argo_asf "$out/argonaut.asf"
add argonaut.asf ASF "Argonaut Games ASF" - "ffmpeg -c:a adpcm_argo -f argo_asf"
ff $(tone 22050 0.05) -c:a adpcm_ima_alp "${BX[@]}" -f alp "$out/lego.tun"
add lego.tun TUN "LEGO Racers ALP" - "ffmpeg -c:a adpcm_ima_alp -f alp"
# Karaoke MIDI: the csvmidi song with the karaoke marker and lyric events.
cat >"$work/kar.csv" <<'EOF'
0, 0, Header, 1, 3, 96
1, 0, Start_track
1, 0, Text_t, "@KMIDI KARAOKE FILE"
1, 0, Text_t, "@TSample"
1, 0, Tempo, 500000
1, 0, End_track
2, 0, Start_track
2, 0, Text_t, "@LENG"
2, 0, Text_t, "\La"
2, 96, Text_t, " la"
2, 192, End_track
3, 0, Start_track
3, 0, Note_on_c, 0, 60, 90
3, 96, Note_off_c, 0, 60, 0
3, 96, Note_on_c, 0, 64, 90
3, 192, Note_off_c, 0, 64, 0
3, 192, End_track
0, 0, End_of_file
EOF
csvmidi "$work/kar.csv" "$out/karaoke.kar"
add karaoke.kar KAR "Karaoke MIDI (@KMIDI marker)" MID "csvmidi (midicsv), karaoke text events"

# --- Ogg streams by codec, RIFF and IFF forms (python3, from the layouts)
ff "${V[@]}" -c:v libtheora "${BX[@]}" "$work/theora.ogv"
ff -f lavfi -i testsrc=size=32x32:rate=25:duration=0.04 -c:v vc2 -b:v 200k "${BX[@]}" -f dirac "$work/vc2.drc"
python3 - "$out" "$work/theora.ogv" "$work/vc2.drc" <<'EOF'
import os, struct, sys
out = sys.argv[1]
def save(name, data):
    open(os.path.join(out, name), 'wb').write(data)

# Ogg pages (RFC 3533) with their CRC (polynomial 04C11DB7, no reflection).
CRC = []
for i in range(256):
    r = i << 24
    for _ in range(8):
        r = ((r << 1) ^ 0x04C11DB7) if r & 0x80000000 else r << 1
    CRC.append(r & 0xFFFFFFFF)
def crc(data):
    r = 0
    for b in data:
        r = ((r << 8) & 0xFFFFFFFF) ^ CRC[((r >> 24) ^ b) & 0xFF]
    return r
def page(serial, seq, flags, granule, packet):
    lacing = [255] * (len(packet) // 255) + [len(packet) % 255]
    head = b'OggS' + struct.pack('<BBqIIIB', 0, flags, granule, serial, seq, 0, len(lacing)) + bytes(lacing)
    raw = bytearray(head + packet)
    raw[22:26] = struct.pack('<I', crc(raw))
    return bytes(raw)
def stream(serial, packets):
    """One page per packet: the first with beginning of stream, the last
    with end of stream."""
    pages = []
    for n, pkt in enumerate(packets):
        flags = (2 if n == 0 else 0) | (4 if n == len(packets) - 1 else 0)
        pages.append(page(serial, n, flags, n, pkt))
    return b''.join(pages)

# Skeleton 3.0: the fishead BOS page before the Theora stream's pages,
# its EOS page (an empty packet) after them.
fishead = b'fishead\0' + struct.pack('<HHqqqq', 3, 0, 0, 1000, 0, 1000) + bytes(20)
theora = open(sys.argv[2], 'rb').read()
save('skeleton.ogv', page(0x534B454C, 0, 2, 0, fishead) + theora + page(0x534B454C, 1, 4, 0, b''))

# Kate: the 64-byte identification header, then a comment header.
kate_id = (b'\x80kate\0\0\0' + bytes([0, 0, 5, 9, 0, 0, 0, 32]) + struct.pack('<II', 1000, 1)
           + bytes(8) + b'en'.ljust(16, b'\0') + b'SUB'.ljust(16, b'\0'))
kate_comment = b'\x81kate\0\0\0' + struct.pack('<I', 7) + b'python3' + struct.pack('<I', 0) + b'\x01'
save('subtitles.ogg', stream(0x4B415445, [kate_id, kate_comment]))

# Dirac: the parse units of ffmpeg's VC-2 stream, the sequence header in
# the first packet.
drc = open(sys.argv[3], 'rb').read()
units, i = [], 0
while i < len(drc):
    assert drc[i:i + 4] == b'BBCD'
    nxt = struct.unpack('>I', drc[i + 5:i + 9])[0] or len(drc) - i
    units.append(drc[i:i + nxt])
    i += nxt
save('dirac.ogv', stream(0x44495241, units))

# OGM video: the stream header (type "video", subtype, sizes, time unit
# 400000 x 100 ns = 25 frames/s, width and height), a comment packet.
ogm = (b'\x01video\0\0\0' + b'DIVX' + struct.pack('<IqqIIHH', 52, 400000, 1, 0, 65536, 0, 0)
       + struct.pack('<II', 32, 32))
save('media.ogm', stream(0x4F474D31, [ogm, b'\x03vorbis' + struct.pack('<I', 0) + struct.pack('<I', 0) + b'\x01']))

# CELT: the 60-byte header, a comment packet.
celt = (b'CELT    ' + b'0.11.1'.ljust(20, b'\0') + struct.pack('<9I', 0x80000009, 60, 48000, 1, 256, 128, 0, 0, 0))[:60]
save('celt.oga', stream(0x43454C54, [celt, struct.pack('<I', 7) + b'python3' + struct.pack('<I', 0)]))

# OggPCM: "PCM     ", version 0.0, format 03 (16-bit little-endian
# signed), rate, significant bits, channels, frames per packet, extra
# header count; a comment packet; then 20 ms packets of a square wave.
pcm = b'PCM     ' + struct.pack('>HHIIBBHI', 0, 0, 3, 8000, 16, 1, 160, 0)
wave = struct.pack('<160h', *(([6000] * 10 + [-6000] * 10) * 8))
save('pcm.oga', stream(0x50434D20, [pcm, struct.pack('<I', 7) + b'python3' + struct.pack('<I', 0)] + [wave] * 3))

# RIFF helpers.
def chunk(cid, data, fmt='<I'):
    return cid + struct.pack(fmt, len(data)) + data + (b'\0' if len(data) % 2 else b'')
def riff(form, *chunks):
    body = form + b''.join(chunks)
    return b'RIFF' + struct.pack('<I', len(body)) + body

# CD audio track shortcut: version 1, track 1, disc serial, start sector
# and length in frames, then the same as minutes/seconds/frames.
save('track01.cda', riff(b'CDDA', chunk(b'fmt ', struct.pack('<HHIII', 1, 1, 0x1A2B3C4D, 0, 13500)
                                              + bytes([0, 2, 0, 0]) + bytes([0, 0, 3, 0]))))

# PureVoice (RFC 3625): "fmt " with version 1.0, the QCELP-13K GUID, the
# codec version and name, rates and the rate map; "vrat"; "data" with
# silent (blank rate) packets.
guid = bytes.fromhex('416D7F5E15B1D011BA9100805FB4B97E')
name = b'Qcelp 13K'.ljust(80, b'\0')
ratemap = b''.join(struct.pack('<BB', size, rate) for size, rate in [(34, 4), (16, 3), (7, 2), (3, 1), (0, 0)]) + bytes(6)
fmt = struct.pack('<BB', 1, 0) + guid + struct.pack('<H', 2) + name + struct.pack('<HHHHHI', 14000, 35, 160, 8000, 16, 5) + ratemap + bytes(20)
save('purevoice.qcp', riff(b'QLCM', chunk(b'fmt ', fmt), chunk(b'vrat', struct.pack('<II', 1, 25)),
                            chunk(b'data', bytes(25))))

# xWMA: WAVEFORMATEX with format tag 0161 (WMA 2), the "dpds" table of
# cumulative decoded byte counts, one 2230-byte packet of placeholder
# bytes (no packaged encoder writes xWMA).
wfx = struct.pack('<HHIIHHH', 0x0161, 1, 22050, 2500, 2230, 16, 0)
save('xbox.xwm', riff(b'XWMA', chunk(b'fmt ', wfx), chunk(b'dpds', struct.pack('<I', 4096)), chunk(b'data', bytes(2230))))

# Wwise: "fmt " of format tag FFFF (its own codecs), 24 bytes with the
# extension fields, then "data" of placeholder bytes.
wem_fmt = struct.pack('<HHIIHHHHI', 0xFFFF, 1, 48000, 12000, 0, 0, 6, 0, 4) + bytes(4)
save('wwise.wem', riff(b'WAVE', chunk(b'fmt ', wem_fmt), chunk(b'data', bytes(64))))

# FMOD Studio bank: RIFF "FEV " with its "FMT " chunk (file version,
# compatible version) and an empty "LIST" of the "PROJ" data.
save('studio.bank', riff(b'FEV ', chunk(b'FMT ', struct.pack('<II', 0x84, 0x84)), chunk(b'LIST', b'PROJ')))

# DSIK module: "SONG" (name, version, flags, order position, restart,
# counts, master volume, speed, tempo, channel pan, 128 orders), one
# "INST" and one "PATT" chunk.
song = (b'Sample'.ljust(28, b'\0') + struct.pack('<HHIHHHHHBBB', 0x200, 0, 0, 0, 1, 1, 1, 4, 64, 6, 125)
        + bytes([0x30, 0xB0, 0xB0, 0x30] + [0x80] * 12) + bytes([0]) + bytes([255] * 127))
inst = b'square.raw'.ljust(13, b'\0') + struct.pack('<HBIIIIH', 1, 64, 64, 0, 0, 0, 8363) + b'square'.ljust(28, b'\0')
patt = struct.pack('<H', 66) + bytes([0x80 | 0x40 | 0x20, 0x30, 1]) + bytes(63)
save('dsik.dsm', riff(b'DSMF', chunk(b'SONG', song), chunk(b'INST', inst + bytes(([0x40] * 8 + [0xC0] * 8) * 4)), chunk(b'PATT', patt)))

# IFF helpers (big-endian sizes).
def iff(form, *chunks):
    body = form + b''.join(chunks)
    return b'FORM' + struct.pack('>I', len(body)) + body
def ichunk(cid, data):
    return chunk(cid, data, '>I')

# 16SV: VHDR (one-shot and repeat lengths, samples per cycle, rate,
# octaves, compression, volume 1.0), then the 16-bit samples.
samples16 = struct.pack('>64h', *(([12000] * 8 + [-12000] * 8) * 4))
save('voice.16sv', iff(b'16SV', ichunk(b'VHDR', struct.pack('>IIIHBBI', 64, 0, 16, 8000, 1, 0, 0x10000)),
                       ichunk(b'NAME', b'Sample'), ichunk(b'BODY', samples16)))

# SMUS: SHDR (tempo in 128ths of a quarter note per minute, volume, track
# count), NAME, one TRAK of events (note C, quarter note; a rest).
save('score.smus', iff(b'SMUS', ichunk(b'SHDR', struct.pack('>HBB', 120 * 128, 127, 1)), ichunk(b'NAME', b'Sample'),
                       ichunk(b'INS1', bytes([0, 0, 0, 0]) + b'piano'),
                       ichunk(b'TRAK', bytes([60, 3, 64, 3, 67, 3, 128, 3]))))

# XMI: the XDIR form with INFO (one song), then a CAT of XMID forms, each
# with TIMB (instruments used) and EVNT (the events with interval
# counts in place of delta times).
evnt = bytes([0xC0, 0, 0x90, 60, 90, 48, 0x7F]) + bytes([0xFF, 0x2F, 0])
xmid = iff(b'XMID', ichunk(b'TIMB', struct.pack('<H', 1) + bytes([0, 0])), ichunk(b'EVNT', evnt))
cat = b'XMID' + xmid
save('driver.xmi', iff(b'XDIR', ichunk(b'INFO', struct.pack('<H', 1))) + b'CAT ' + struct.pack('>I', len(cat)) + cat)
EOF
add skeleton.ogv OGV "Ogg Skeleton 3.0 and Theora" OGX "python3: a fishead page before ffmpeg's Ogg Theora pages, its end page after"
add subtitles.ogg OGG "Ogg Kate" OGX "python3: Kate identification and comment headers (no packaged writer)"
add dirac.ogv OGV "Ogg Dirac" OGX "python3: ffmpeg's VC-2 parse units as Ogg packets (ffmpeg's Ogg muxer takes no Dirac)"
add media.ogm OGM "Ogg media (OGM) video header" OGX "python3: OGM video stream header and comment (no packaged writer)"
add celt.oga OGA "Ogg CELT" OGX "python3: CELT header and comment (no packaged encoder)"
add pcm.oga OGA "OggPCM, 16-bit" OGX "python3: OggPCM header, comment and three PCM packets"
add track01.cda CDA "CD audio track shortcut" RIFF "python3: RIFF CDDA form (written by the system, not a tool)"
add purevoice.qcp QCP "Qualcomm PureVoice (QCELP-13K)" RIFF "python3: RFC 3625 fmt, vrat and data chunks, blank packets"
add xbox.xwm XWM "xWMA" RIFF "python3: fmt, dpds and data chunks, placeholder packet (no packaged encoder)"
add wwise.wem WEM "Wwise encoded audio" WAV "python3: WAV with format tag FFFF, placeholder data (no packaged encoder)"
add studio.bank BANK "FMOD Studio bank" RIFF "python3: RIFF FEV form, FMT chunk (no packaged writer)"
add dsik.dsm DSM "DSIK module" RIFF "python3: SONG, INST and PATT chunks (no packaged writer)"
add voice.16sv 16SV "Amiga 16SV" IFF "python3: VHDR, NAME and BODY (no packaged writer)"
add score.smus SMUS "IFF SMUS score" IFF "python3: SHDR, NAME, INS1 and TRAK (no packaged writer)"
add driver.xmi XMI "Extended MIDI (XMI)" IFF "python3: XDIR form and CAT of XMID forms (no packaged writer)"

# --- Music files of sound drivers and game consoles (python3, from the
# layouts; no packaged tool writes them). Programs for the consoles' CPUs
# are a few bytes that return at once.
python3 - "$out" "$out/midi.mid" <<'EOF'
import os, struct, sys, zlib
out = sys.argv[1]
smf = open(sys.argv[2], 'rb').read()
def save(name, data):
    open(os.path.join(out, name), 'wb').write(data)
def vlq(n):
    b = [n & 0x7F]
    n >>= 7
    while n:
        b.insert(0, 0x80 | (n & 0x7F))
        n >>= 7
    return bytes(b)

# Mobile XMF (RP-042): "XMF_2.00", file type 2 and revision 1, then the
# file length, an empty metadata table and a tree of one node that holds
# the Standard MIDI File inline.
node_body = vlq(0) + vlq(1) + vlq(1) + smf        # metadata length, unpackers, reference type inline
node = vlq(0) + vlq(0) + vlq(0) + vlq(1) + node_body
head = b'XMF_2.00' + struct.pack('>II', 2, 1)
tail = vlq(0)                                      # metadata table length
tree_start = len(head) + 4 + len(tail) + 4
xmf = head + struct.pack('>I', 0) + tail + struct.pack('>I', tree_start) + node
save('mobile.xmf', xmf)

# CMF 1.1: offsets of instruments and music, ticks, title/composer/
# remarks offsets (none), channels in use, instrument count, tempo; one
# 16-byte OPL instrument; then the MIDI events.
music = bytes([0, 0xC0, 0, 0, 0x90, 60, 100, 96, 0x80, 60, 0, 0, 0xFF, 0x2F, 0])
ins_off = 0x28
cmf = b'CTMF' + struct.pack('<HHHHHHHH', 0x0101, ins_off, ins_off + 16, 96, 96, 0, 0, 0)
cmf += bytes([1] + [0] * 15) + struct.pack('<HH', 1, 120)
cmf = cmf.ljust(ins_off, b'\0') + bytes([0x01, 0x01, 0x10, 0x00, 0xF0, 0xF0, 0x77, 0x77, 0, 0, 0, 0, 0, 0, 0, 0]) + music
save('creative.cmf', cmf)

# DMX MUS: score length and start, channel counts, instrument count, one
# instrument; events: play note 60 (last of the group, delay 70), release,
# score end.
score = bytes([0x10 | 0x80, 60, 70, 0x00, 60, 0x60])
mus = b'MUS\x1a' + struct.pack('<HHHHHH', len(score), 18, 1, 0, 1, 0) + struct.pack('<H', 0) + score
save('game.mus', mus)

# HMP (the 1995 layout): signature and date, then file length, chunk and
# track counts, ticks, tempo and song time at their offsets, and one track
# chunk (number, length, track) of variable-length timed events.
track = bytes([0x90, 60, 100, 0x80 | 96, 0x80, 60, 0, 0x80, 0xFF, 0x2F, 0])
hmp = bytearray(b'HMIMIDIP013195'.ljust(0x20, b'\0'))
hmp += struct.pack('<IIIIIIII', 0, 0, 0, 0, 1, 0, 96, 120)
hmp = hmp.ljust(0x388, b'\0')
hmp += struct.pack('<III', 0, 12 + len(track), 0) + track
struct.pack_into('<I', hmp, 0x20, len(hmp))
save('game.hmp', bytes(hmp))

# HMI song: the 18-byte signature, the header area, one track chunk
# "HMI-MIDITRACK" with its events.
hmi = bytearray(b'HMI-MIDISONG061595'.ljust(0xD4, b'\0'))
hmi = hmi.ljust(0x100, b'\0') + b'HMI-MIDITRACK'.ljust(0x57, b'\0') + track
save('game.hmi', bytes(hmi))

# DRO 2.0: version, register pair count, length in ms, hardware (OPL2),
# format, compression, delay codes, the code map, then register/value
# pairs (key on, a delay, key off).
codemap = bytes([0x20, 0x40, 0x60, 0x80, 0xA0, 0xB0])
pairs = bytes([0, 0x01, 1, 0x10, 2, 0xF0, 3, 0x77, 4, 0x98, 5, 0x31, 0x06, 0x63, 5, 0x11])
dro = b'DBRAWOPL' + struct.pack('<HHIIBBBBBB', 2, 0, len(pairs) // 2, 100, 0, 0, 0, 0x06, 0x07, len(codemap)) + codemap + pairs
save('capture.dro', dro)

# RAD 1.0: banner, version 10, flags (speed 6), an empty description
# (a zero byte), no instruments (a zero), order list of one, one pattern
# offset table.
rad = b'RAD by REALiTY!!' + bytes([0x10, 0x06, 0x00, 0x00, 1, 0]) + struct.pack('<32H', *([0x60] + [0] * 31))
rad = rad.ljust(0x60, b'\0') + bytes([0x80 | 63, 0x80 | 0, 0x15, 0x10])
save('adlib.rad', rad)

# VGM 1.71: end-of-file offset, version, SN76489 clock, the GD3 offset
# (none), sample counts, rate, the relative data offset at 34 (data at
# 100): one PSG write, a 1/60 s wait, the end command.
vgm = bytearray(0x100)
vgm[0:4] = b'Vgm '
struct.pack_into('<IIII', vgm, 4, 0, 0x171, 3579545, 0)
struct.pack_into('<IIII', vgm, 0x14, 0, 735, 0, 0)
struct.pack_into('<I', vgm, 0x24, 60)
struct.pack_into('<I', vgm, 0x34, 0x100 - 0x34)
vgm += bytes([0x50, 0x9F, 0x62, 0x66])
struct.pack_into('<I', vgm, 4, len(vgm) - 4)
save('chip.vgm', bytes(vgm))

# GYM with header: title, game, publisher, emulator, dumper (32 bytes
# each), comment (256), loop start, packed size (0: not packed); then
# YM2612 writes (01 port 0) and frame waits (00).
gym = b'GYMX' + b''.join(t.ljust(32, b'\0') for t in [b'Sample', b'Sample', b'python3', b'python3', b'python3'])
gym += bytes(256) + struct.pack('<II', 0, 0) + bytes([1, 0x28, 0xF0, 0, 0, 1, 0x28, 0x00, 0])
save('genesis.gym', gym)

# NSF 1: songs, start song, load/init/play addresses, name, artist,
# copyright, NTSC speed, bank switch bytes, PAL speed, flags, chips; the
# program is an RTS at 8000 (init) and 8001 (play).
nsf = b'NESM\x1a' + bytes([1, 1, 1]) + struct.pack('<HHH', 0x8000, 0x8000, 0x8001)
nsf += b'Sample'.ljust(32, b'\0') + b'python3'.ljust(32, b'\0') + b'2023'.ljust(32, b'\0')
nsf += struct.pack('<H', 16639) + bytes(8) + struct.pack('<H', 19997) + bytes([0, 0]) + bytes(4)
save('nes.nsf', nsf + bytes([0x60, 0x60]))

# NSFe: "INFO" (addresses, region, chips, songs), "DATA", "NEND".
def nchunk(cid, data):
    return struct.pack('<I', len(data)) + cid + data
info = struct.pack('<HHHBBBB', 0x8000, 0x8000, 0x8001, 0, 0, 1, 0)
save('nes.nsfe', b'NSFE' + nchunk(b'INFO', info) + nchunk(b'DATA', bytes([0x60, 0x60])) + nchunk(b'NEND', b''))

# SPC: the 33-byte banner, 26 26, ID666 tag present (1A), version 30,
# SPC700 registers, the ID666 text tag, then 64 KiB of sound RAM, the 128
# DSP registers, unused bytes and the 64-byte extra RAM.
spc = b'SNES-SPC700 Sound File Data v0.30' + bytes([26, 26, 26, 30])
spc += struct.pack('<HBBBBB', 0x0200, 0, 0, 0, 0x02, 0xEF) + bytes(2)
spc += b'Sample'.ljust(32, b'\0') + b'Sample'.ljust(32, b'\0') + b'python3'.ljust(16, b'\0') + b''.ljust(32, b'\0')
spc += b'11/14/2023' + b'60 '.ljust(3, b'\0') + b'5000'.ljust(5, b'\0') + b'python3'.ljust(32, b'\0')
spc = spc.ljust(0x100, b'\0')
ram = bytearray(65536)
ram[0x200] = 0x2F; ram[0x201] = 0xFE        # BRA -2: an endless loop
spc += bytes(ram) + bytes(128) + bytes(64) + bytes(64)
save('snes.spc', spc)

# GBS 1: songs, first song, load/init/play addresses, stack pointer, timer
# modulo and control, title, author, copyright; code at 0400: RET.
gbs = b'GBS' + bytes([1, 1, 1]) + struct.pack('<HHHH', 0x400, 0x400, 0x400, 0xFFFE) + bytes([0, 0])
gbs += b'Sample'.ljust(32, b'\0') + b'python3'.ljust(32, b'\0') + b'2023'.ljust(32, b'\0')
save('gameboy.gbs', gbs + bytes([0xC9]))

# PSID and RSID version 2: data offset 7C, load address 0 (the data's
# first two bytes give it), init and play addresses, songs, start song,
# speed, texts, flags, relocation and second/third SID bytes; the data is
# a load address and an RTS.
def sid(magic, play, flags):
    h = magic + struct.pack('>HHHHHHHI', 2, 0x7C, 0, 0x1000, play, 1, 1, 0)
    h += b'Sample'.ljust(32, b'\0') + b'python3'.ljust(32, b'\0') + b'2023'.ljust(32, b'\0')
    h += struct.pack('>HBBBB', flags, 0, 0, 0, 0)
    return h + struct.pack('<H', 0x1000) + bytes([0x60, 0x60])
save('c64.sid', sid(b'PSID', 0x1001, 0x14))
save('c64-rsid.sid', sid(b'RSID', 0, 0x14))

# SAP: text tags with CR LF, then FF FF, start and end addresses, code.
sap = b'SAP\r\nAUTHOR "python3"\r\nNAME "Sample"\r\nDATE "2023"\r\nTYPE B\r\nINIT 2000\r\nPLAYER 2001\r\n'
save('atari.sap', sap + bytes([0xFF, 0xFF]) + struct.pack('<HH', 0x2000, 0x2001) + bytes([0x60, 0x60]))

# AY: "ZXAYEMUL", file and player version, relative pointers (special
# player, author, misc, songs), song count and first song; one song entry
# with its data block: channel map, length, fade, high/low register
# values, pointers to points and to the address blocks.
ay = bytearray(b'ZXAYEMUL' + bytes([0, 0]) + struct.pack('>hhh', 0, 0, 0) + bytes([0, 0]) + struct.pack('>h', 0))
def rel(at, target):
    struct.pack_into('>h', ay, at, target - at)
ay += b'python3\0Sample\0'
author, misc = 20, 28
songs = len(ay)
ay += struct.pack('>hh', 0, 0)                       # name pointer, data pointer
data = len(ay)
ay += bytes([0, 1, 2, 3]) + struct.pack('>HH', 500, 50) + bytes([0, 0]) + struct.pack('>hh', 0, 0)
points = len(ay)
ay += struct.pack('>HHH', 0xF000, 0x8000, 0x8000)
blocks = len(ay)
ay += struct.pack('>HHh', 0x8000, 2, 0) + struct.pack('>H', 0)
code = len(ay)
ay += bytes([0xC9, 0xC9])
rel(12, author); rel(14, misc); rel(18, songs)
rel(songs, misc + 0); rel(songs + 2, data)
rel(data + 10, points); rel(data + 12, blocks)
struct.pack_into('>h', ay, blocks + 4, code - (blocks + 4))
save('spectrum.ay', bytes(ay))

# HES: "HESM", version, start song, request address, the 8 memory mapper
# values, "DATA", data size and load address, then the code (RTS).
hes = b'HESM' + bytes([0, 0]) + struct.pack('<H', 0xE000) + bytes([0xFF, 0xF8, 0, 0, 0, 0, 0, 0])
hes += b'DATA' + struct.pack('<III', 2, 0, 0) + bytes([0x60, 0x60])
save('pcengine.hes', hes)

# KSS: "KSCC" (16-byte header) and "KSSX" (32 bytes, with the extended
# fields), load address, data size, init and play addresses, banks,
# chips; the Z80 code: RET.
kss = struct.pack('<HHHHBBBB', 0x100, 2, 0x100, 0x101, 0, 0, 0, 0)
save('msx.kss', b'KSCC' + kss + bytes([0xC9, 0xC9]))
save('msx-x.kss', b'KSSX' + kss[:12] + bytes([0x10, 0]) + bytes(16) + bytes([0xC9, 0xC9]))

# PSF: version byte, reserved size, program size, program CRC-32, the
# zlib-compressed program (for version 01 a PS-X EXE header), a tag.
def psf(version, program):
    z = zlib.compress(program, 9)
    return b'PSF' + bytes([version]) + struct.pack('<III', 0, len(z), zlib.crc32(z)) + z + b'[TAG]title=Sample\nartist=python3\n'
psx = b'PS-X EXE'.ljust(0x800, b'\0')
save('playstation.psf', psf(0x01, psx + bytes([0x08, 0, 0xE0, 0x03])))
save('playstation2.psf2', psf(0x02, bytes(64)))
save('saturn.ssf', psf(0x11, struct.pack('<I', 0) + bytes(64)))
save('n64.usf', psf(0x21, b'\0' * 64))
save('gba.gsf', psf(0x22, struct.pack('<III', 0x08000000, 0x08000000, 4) + bytes(4)))
save('nds.2sf', psf(0x24, struct.pack('<II', 0, 4) + bytes(4)))
EOF
add mobile.xmf XMF "Mobile XMF 2.00" - "python3: XMF header and one node holding the csvmidi file (no packaged writer)"
add creative.cmf CMF "Creative Music File 1.1" - "python3: header, one OPL instrument, MIDI events (no packaged writer)"
add game.mus MUS "DMX music lump" - "python3: header, one instrument, three events (no packaged writer)"
add game.hmp HMP "HMI MIDI (HMP, 1995)" - "python3: header and one track (no packaged writer)"
add game.hmi HMI "HMI MIDI song" - "python3: header and one track (no packaged writer)"
add capture.dro DRO "DOSBox raw OPL 2.0" - "python3: header, code map, register pairs (DOSBox writes it, not packaged)"
add adlib.rad RAD "Reality AdLib Tracker 1.0" - "python3: header, order list, one pattern (no packaged writer)"
add chip.vgm VGM "Video Game Music 1.71" - "python3: header and three commands (no packaged writer)"
add genesis.gym GYM "Genesis YM2612 log (GYMX)" - "python3: header and register writes (no packaged writer)"
add nes.nsf NSF "NES Sound Format 1" - "python3: header and a 2-byte program (no packaged writer)"
add nes.nsfe NSFE "NSFe" - "python3: INFO, DATA, NEND chunks (no packaged writer)"
add snes.spc SPC "SNES SPC700 snapshot" - "python3: header, ID666 tag, 64 KiB RAM, DSP registers (no packaged writer)"
add gameboy.gbs GBS "Game Boy Sound System 1" - "python3: header and a 1-byte program (no packaged writer)"
add c64.sid SID "C64 PSID 2" - "python3: PSID v2 header and program (no packaged writer)"
add c64-rsid.sid SID "C64 RSID 2" - "python3: RSID v2 header and program (no packaged writer)"
add atari.sap SAP "Atari SAP" - "python3: text tags and a 6502 binary block (no packaged writer)"
add spectrum.ay AY "ZX Spectrum AY (EMUL)" - "python3: header, one song, one data block (no packaged writer)"
add pcengine.hes HES "PC Engine HES" - "python3: header and DATA block (no packaged writer)"
add msx.kss KSS "MSX KSS (KSCC)" - "python3: 16-byte header and program (no packaged writer)"
add msx-x.kss KSS "MSX KSS (KSSX)" - "python3: 32-byte header and program (no packaged writer)"
add playstation.psf PSF "PSF (PlayStation)" - "python3: PSF header, zlib PS-X EXE, tag (no packaged writer)"
add playstation2.psf2 PSF2 "PSF2 (PlayStation 2)" - "python3: PSF header, zlib program, tag (no packaged writer)"
add saturn.ssf SSF "SSF (Saturn)" - "python3: PSF header, zlib program, tag (no packaged writer)"
add n64.usf USF "USF (Nintendo 64)" - "python3: PSF header, zlib program, tag (no packaged writer)"
add gba.gsf GSF "GSF (Game Boy Advance)" - "python3: PSF header, zlib program, tag (no packaged writer)"
add nds.2sf 2SF "2SF (Nintendo DS)" - "python3: PSF header, zlib program, tag (no packaged writer)"

# --- More tracker modules and instruments (python3, from the layouts; no
# packaged tool writes them). Each plays the square-wave sample once, or
# holds the header and an empty pattern where the layout is a large one.
python3 - "$out" <<'EOF'
import os, struct, sys, zlib
out = sys.argv[1]
def save(name, data):
    open(os.path.join(out, name), 'wb').write(data)
def pad(b, n):
    return b[:n].ljust(n, b'\0')
wave = bytes(([0x40] * 8 + [0xC0] * 8) * 4)          # 64 signed 8-bit samples

# MOD variants: the ProTracker layout with the channel count that the tag
# names (FLT8 stores its 8 channels as two 4-channel patterns).
for tag, chans, name in [(b'6CHN', 6, 'six.mod'), (b'8CHN', 8, 'eight.mod'), (b'FLT4', 4, 'startrekker.mod'),
                         (b'FLT8', 8, 'startrekker8.mod'), (b'CD81', 8, 'octalyser.mod'),
                         (b'16CH', 16, 'sixteen.mod'), (b'32CH', 32, 'thirtytwo.mod')]:
    samples = struct.pack('>22sHBBHH', b'square', len(wave) // 2, 0, 64, 0, 1) + bytes(30) * 30
    mod = pad(b'Sample', 20) + samples + bytes([1, 127]) + bytes(128) + tag
    mod += struct.pack('>HH', 428, 0x1000) + bytes(4 * chans * 64 - 4) + wave
    save(name, mod)

# MultiTracker 1.0: header (title, track count, last pattern, last order,
# comment length, sample count, attributes, rows, channels, pan), one
# 37-byte sample, orders, one 192-byte track, the pattern's 32 track
# numbers, the sample data (unsigned).
mtm = b'MTM\x10' + pad(b'Sample', 20) + struct.pack('<HBBHBBBB', 1, 0, 0, 0, 1, 0, 64, 4) + bytes([8] * 32)
mtm += pad(b'square', 22) + struct.pack('<IIIbBB', len(wave), 0, 0, 0, 64, 0)
mtm += bytes(128) + bytes([25 << 2, 0x10, 0]) + bytes(189) + struct.pack('<32H', 1, *([0] * 31))
save('multitracker.mtm', mtm + bytes((s + 128) & 0xFF for s in wave))

# UltraTracker 1.4: banner and version, title, no text lines, one 64-byte
# sample, 256 orders, channel and pattern counts, pan, the track data of
# 4 channels x 64 rows (5 bytes each), the sample.
ult = b'MAS_UTrack_V004' + pad(b'Sample', 32) + bytes([0, 1])
ult += pad(b'square', 32) + pad(b'square.raw', 12) + struct.pack('<IIIIBBhH', 0, 0, 0, len(wave), 64, 0, 0, 8363)
ult += bytes([0] + [255] * 255) + bytes([3, 0]) + bytes([3, 12, 3, 12])
ult += bytes([49, 1, 0, 0, 0]) + bytes(5 * 64 * 4 - 5)
save('ultratracker.ult', ult + wave)

# Farandole: signature, title, CR LF 1A, header length, version, channel
# map, tempo, panning, text length; orders; the pattern and sample maps.
far = b'FAR\xfe' + pad(b'Sample', 40) + b'\r\n\x1a' + struct.pack('<HB', 98, 0x10) + bytes([1] * 16)
far += bytes([0, 4]) + bytes([8] * 16) + bytes(4) + struct.pack('<H', 0)
far += bytes([0] + [255] * 255) + bytes([1, 1, 0]) + struct.pack('<256H', 2 + 4 * 4 * 64, *([0] * 255))
far += bytes([63, 6]) + bytes(4 * 4 * 64) + bytes(8)
save('farandole.far', far)

# MED and OctaMED: the module header (identifier, module length, song
# pointer, block array pointer, sample array pointer, expansion pointer),
# then the song structure (63 sample entries, block count, song length,
# play sequence, tempo, transpose, flags, slide, beats per minute, track
# volumes, master volume, sample count) and one empty block.
def med(ident):
    song_off = 52
    samples = b''.join(struct.pack('>HHBBBB', 0, 0, 0, 64, 0, 0) for _ in range(63))
    song = samples + struct.pack('>HH', 1, 1) + bytes(256) + struct.pack('>HbbbB', 125, 0, 0, 0x20, 6)
    song += bytes([64] * 16) + bytes([64, 0])
    blockarr = song_off + len(song)
    block = bytes([4, 63]) + bytes(3 * 4 * 64)
    head = ident + struct.pack('>IIIIIIII', 0, song_off, 0, blockarr, 0, 0, 0, 0) + bytes(52 - 36)
    body = head + song + struct.pack('>I', blockarr + 4) + block
    return body[:4] + struct.pack('>I', len(body)) + body[8:]
for ident, name in [(b'MMD0', 'med.med'), (b'MMD1', 'octamed.med'), (b'MMD2', 'octamedpro.med'), (b'MMD3', 'soundstudio.med')]:
    save(name, med(ident))

# Oktalyzer: "OKTASONG", channel modes, one 32-byte sample entry, speed,
# song and pattern lengths, order list, one pattern of 4 channels, the
# sample body.
def ochunk(cid, data):
    return cid + struct.pack('>I', len(data)) + data
okt = b'OKTASONG' + ochunk(b'CMOD', struct.pack('>4H', 0, 0, 0, 0))
okt += ochunk(b'SAMP', pad(b'square', 20) + struct.pack('>IHHHH', len(wave), 0, 0, 64, 0) + bytes(32 * 35))
okt += ochunk(b'SPEE', struct.pack('>H', 6)) + ochunk(b'SLEN', struct.pack('>H', 1)) + ochunk(b'PLEN', struct.pack('>H', 1))
okt += ochunk(b'PATT', bytes(128)) + ochunk(b'PBOD', struct.pack('>H', 64) + bytes([13, 0, 0, 0]) + bytes(4 * 4 * 64 - 4))
save('oktalyzer.okt', okt + ochunk(b'SBOD', wave))

# X-Tracker: "DDMF", version 8, tracker, song and composer names, date;
# then its chunks (a song message and the sequence).
dmf = b'DDMF' + bytes([8]) + pad(b'python3', 8) + pad(b'Sample', 30) + pad(b'python3', 20) + bytes([14, 11, 23])
dmf += b'SEQU' + struct.pack('<IHHH', 6, 0, 0, 0)
save('xtracker.dmf', dmf)

# ASYLUM: banner, speed, tempo, sample, pattern and order counts, restart,
# 256 orders, 64 sample entries of 37 bytes, one pattern (8 channels).
amf = b'ASYLUM Music Format V1.0\0'.ljust(32, b'\0') + bytes([6, 125, 1, 1, 1, 0]) + bytes(256)
amf += pad(b'square', 22) + struct.pack('<BBIII', 0, 64, len(wave), 0, 0) + bytes(37 * 63)
save('asylum.amf', amf + bytes(64 * 8 * 4) + wave)

# Poly Tracker 2.03: title, 1A, version, counts, "PTMF", channel
# settings, orders, pattern paragraph pointers, one 80-byte sample
# entry "PTMS".
ptm = pad(b'Sample', 28) + b'\x1a' + struct.pack('<HBHHHHHH', 0x0203, 0, 1, 1, 1, 4, 0, 0) + b'PTMF' + bytes(16)
ptm += bytes([0, 15, 15, 0] + [0] * 28) + bytes([0] + [255] * 255) + struct.pack('<128H', 40, *([0] * 127))
ptm += bytes([1]) + pad(b'square.raw', 12) + bytes([64]) + struct.pack('<HH', 8363, 0) + struct.pack('<IIIII', 0, 0, len(wave), 0, 0)
ptm += bytes([0, 0, 0, 0]) + pad(b'square', 28) + b'PTMS'
save('polytracker.ptm', ptm.ljust(640, b'\0') + bytes(64) + wave)

# Scream Tracker 2: title, "!Scream!", 1A, type 02, version 2.21, tempo,
# pattern count, volume, 31 instruments of 32 bytes, 128 orders, one
# pattern of 4 channels x 64 rows (4 bytes each), the sample.
stm = pad(b'Sample', 20) + b'!Scream!' + bytes([0x1A, 2, 2, 21, 0x60, 1, 64]) + bytes(13)
stm += pad(b'square.raw', 12) + bytes([0, 0]) + struct.pack('<HHHHBBHHH', 0x44, len(wave), 0, 0xFFFF, 64, 0, 8363, 0, 0)
stm += bytes(32) * 30 + bytes([0] + [99] * 127) + bytes([0x30, 0x10, 0, 0]) + bytes(4 * 4 * 64 - 4)
save('screamtracker2.stm', stm.ljust(0x440, b'\0') + wave)

# DigiTrakker 1.1: "DMDL", version, the "IN" info chunk (title, composer,
# order count, restart, volume, speed, tempo, channel settings, orders).
info = pad(b'Sample', 32) + pad(b'python3', 20) + struct.pack('<HHBBB', 1, 0, 255, 6, 125) + bytes([64] * 32) + bytes([0])
save('digitrakker.mdl', b'DMDL' + bytes([0x11]) + b'IN' + struct.pack('<I', len(info)) + info)

# GDM 1.0: signature, title, musician, CR LF 1A, "GMFS", format and
# tracker versions, pan map, volume, tempo, BPM, original format, the
# offsets of orders, patterns, samples and message.
gdm = b'GDM\xfe' + pad(b'Sample', 32) + pad(b'python3', 32) + b'\r\n\x1a' + b'GMFS' + bytes([1, 0]) + struct.pack('<HH', 0, 0)
gdm += bytes([8] * 4 + [255] * 28) + bytes([64, 6, 125]) + struct.pack('<H', 1)
gdm = gdm.ljust(157, b'\0')
save('general.gdm', gdm)

# Imago Orpheus: title, order/pattern/instrument counts, flags, tempo,
# BPM, master volume and amplification, "IM10" at 60, 32 channels of
# 16 bytes, 256 orders.
imf = pad(b'Sample', 32) + struct.pack('<HHHH', 1, 1, 0, 1) + bytes(8) + bytes([6, 125, 64, 48]) + bytes(8) + b'IM10'
chans = b''.join(pad(b'ch', 12) + bytes([0, 64, 128, 0]) for _ in range(32))
save('orpheus.imf', imf + chans + bytes([0] + [255] * 255) + struct.pack('<HH', 2, 64) + bytes([0]) * 2)

# MASI: "PSM ", size, "FILE", then the "SDFT" chunk ("MAINSONG") and
# the "TITL" chunk.
body = b'FILE' + b'SDFT' + struct.pack('<I', 8) + b'MAINSONG' + b'TITL' + struct.pack('<I', 6) + b'Sample'
save('masi.psm', b'PSM ' + struct.pack('<I', len(body)) + body)

# MadTracker 2: "MT20", user id, version 2.4, tracker name, title,
# positions, restart, pattern and track counts, ticks, beats, lines.
mt2 = b'MT20' + struct.pack('<IH', 0, 0x0240) + pad(b'python3', 32) + pad(b'Sample', 64)
mt2 += struct.pack('<HHHHBBHII', 1, 0, 1, 4, 6, 4, 8, 44100, 0) + bytes(256)
save('madtracker.mt2', mt2)

# Galaxy Music System: "MUSE", DEADBEAF, file length, CRC of the
# compressed data, compressed and unpacked lengths, then the zlib data: a
# RIFF "AM  " module with its INIT chunk.
am = b'RIFF' + struct.pack('<I', 4 + 8 + 64) + b'AM  ' + b'INIT' + struct.pack('<I', 64) + pad(b'Sample', 64)
z = zlib.compress(am, 9)
j2b = b'MUSE\xde\xad\xbe\xaf' + struct.pack('<IIII', 24 + len(z), zlib.crc32(z), len(z), len(am)) + z
save('galaxy.j2b', j2b)

# AHX and Hively Tracker: signature and version, the offset of the name
# block, track length, song length, restart, counts, the position list,
# one track, the names.
ahx = b'THX\x00' + struct.pack('>HHHBBB', 0, 64, 1, 0, 0, 0) + bytes(8) + bytes(64 * 3) + b'Sample\0'
save('abyss.ahx', ahx[:4] + struct.pack('>H', len(ahx) - 7) + ahx[6:])
hvl = b'HVL\x00' + struct.pack('>HHHBBBB', 0, 64, 1, 0, 0, 0, 4) + bytes(8) + bytes(64 * 3) + b'Sample\0'
save('hively.hvl', hvl[:4] + struct.pack('>H', len(hvl) - 8) + hvl[6:])

# DigiBooster Pro 2: "DBM0", version 2.1, then the NAME, INFO and SONG
# chunks.
def bchunk(cid, data):
    return cid + struct.pack('>I', len(data)) + data
dbm = b'DBM0' + bytes([2, 0x10, 0, 0]) + bchunk(b'NAME', pad(b'Sample', 44))
dbm += bchunk(b'INFO', struct.pack('>HHHHH', 0, 0, 1, 1, 4)) + bchunk(b'SONG', pad(b'Sample', 44) + struct.pack('>HH', 1, 0))
save('digibooster.dbm', dbm)

# DigiBooster 1.7: banner, version text and number, channels, packed flag,
# pattern count, order count, the 31 sample lengths and other tables.
digi = b'DIGI Booster module\0' + b'V1.7' + bytes([0x17, 4, 0, 0, 0, 0]) + bytes([0, 0]) + bytes(128)
save('digibooster.digi', digi + struct.pack('>31I', len(wave), *([0] * 30)) + bytes(31 * 8 + 31 + 31 + 32 + 30 * 31))

# Velvet Studio: "AMShdr" 1A, name, version 2.2, counts, tempo and speed,
# default channels, commands, the description length.
name = b'Sample'
ams = b'AMShdr\x1a' + bytes([len(name)]) + name + struct.pack('<HBHHHHBB', 0x0202, 1, 1, 1, 0x7D00, 0x06, 4, 0)
save('velvet.ams', ams + bytes(16))

# Symphonie: "SymM", version 1, then chunks (channel count, track
# length).
sym = b'SymM' + struct.pack('>I', 1) + struct.pack('>iI', -1, 4) + struct.pack('>iI', -2, 64)
save('symphonie.symmod', sym)

# Disorder Tracker 2: "PLM" 1A, header size, version, name, channels,
# flags, volume, amplification, tempo, speed, pan, counts.
plm = b'PLM\x1a' + bytes([96, 0x10]) + pad(b'Sample', 48) + bytes([4, 0, 64, 32, 125, 6]) + bytes([7] * 32)
save('disorder.plm', (plm + struct.pack('<BBH', 0, 0, 0)).ljust(96, b'\0'))

# Future Composer 1.4: "FC14", the length and offset of each section
# (sequences, patterns, frequency and volume sequences, samples), then
# the sample table.
fc = b'FC14' + struct.pack('>IIIIIIIII', 13, 180, 64, 244, 0, 244, 0, 244, 0) + bytes(10 * 6)
save('future.fc', fc + bytes(13) + bytes(64))

# TFMX: "TFMX-SONG " and its gap, six 40-character text lines, the song
# start, end and tempo tables, the pointers.
tfmx = b'TFMX-SONG ' + bytes(6) + b''.join(pad(t, 40) for t in [b'Sample', b'python3', b'', b'', b'', b''])
save('music.tfx', tfmx + bytes(3 * 64) + bytes(12))

# Gravis UltraSound patch 1.1: header (description, instrument, voice,
# channel and wave counts, volume, data size), one instrument with one
# layer, one 96-byte wave header and the 8-bit sample.
pat = b'GF1PATCH110\0ID#000002\0' + pad(b'python3', 60) + struct.pack('<BBBHHI', 1, 14, 0, 1, 127, len(wave)) + bytes(36)
pat += struct.pack('<H', 0) + pad(b'square', 16) + struct.pack('<IB', len(wave), 1) + bytes(40)
pat += bytes([0, 0]) + struct.pack('<IB', len(wave), 1) + bytes(40)
pat += pad(b'square', 7) + bytes([0]) + struct.pack('<IIIHIII', len(wave), 0, len(wave), 8363, 20000, 8000000, 261626)
pat += struct.pack('<hB', 512, 7) + bytes(6) + bytes(6) + bytes(6) + bytes([0]) + struct.pack('<HH', 0, 0) + bytes(36)
save('gravis.pat', pat.ljust(239 + 96, b'\0') + wave)

# Impulse Tracker sample: the 80-byte "IMPS" header (file name, global
# volume, flags, volume, name, convert flags, pan, length, loops, C5
# speed, sustain loop, data offset, vibrato), then the data.
its = b'IMPS' + pad(b'square.raw', 12) + bytes([0, 64, 0x01, 64]) + pad(b'square', 26) + bytes([0x01, 32])
its += struct.pack('<IIIIIII', len(wave), 0, 0, 8363, 0, 0, 80) + bytes(4)
save('sample.its', its + wave)

# Impulse Tracker instrument: the 554-byte "IMPI" header (envelopes and
# the note/sample table), then one "IMPS" sample header and the data.
iti = b'IMPI' + pad(b'square.iti', 12) + bytes([0, 0, 0, 0]) + struct.pack('<HBBBBHBB', 0, 128, 32, 0, 0, 0x0214, 1, 0)
iti += pad(b'square', 26) + bytes([0, 0, 0, 0]) + bytes(2 * 120) + bytes(3 * 82)
iti = iti.ljust(554, b'\0')
imps = bytearray(its[:80])
struct.pack_into('<I', imps, 0x48, 554 + 80)
save('instrument.iti', iti + bytes(imps) + wave)

# Scream Tracker 3 instrument: type 1, file name, memory segment, length,
# loops, volume, packing, flags, C2 speed, name, "SCRS"; the data follows
# (unsigned).
s3i = bytes([1]) + pad(b'square.raw', 12) + bytes([0, 5, 0]) + struct.pack('<IIIBBBBI', len(wave), 0, 0, 64, 0, 0, 0, 8363)
s3i += bytes(12) + pad(b'square', 28) + b'SCRS'
save('instrument.s3i', s3i + bytes((s + 128) & 0xFF for s in wave))

# Sound Blaster instrument: "SBI" 1A, name, the 11 OPL register values
# and 5 bytes of padding. Bank: "IBK" 1A, 128 instruments of 16 bytes,
# their 9-byte names.
regs = bytes([0x01, 0x01, 0x10, 0x00, 0xF0, 0xF0, 0x77, 0x77, 0, 0, 0])
save('fm.sbi', b'SBI\x1a' + pad(b'Sample', 32) + regs + bytes(5))
save('fm.ibk', b'IBK\x1a' + (regs + bytes(5)) * 128 + b''.join(pad(b'INS%03d' % i, 9) for i in range(128)))
EOF
add six.mod MOD "FastTracker MOD, 6CHN" - "python3: ProTracker layout, 6 channels (no packaged writer)"
add eight.mod MOD "FastTracker MOD, 8CHN" - "python3: ProTracker layout, 8 channels (no packaged writer)"
add startrekker.mod MOD "StarTrekker MOD, FLT4" - "python3: ProTracker layout, 4 channels (no packaged writer)"
add startrekker8.mod MOD "StarTrekker MOD, FLT8" - "python3: ProTracker layout, 8 channels (no packaged writer)"
add octalyser.mod MOD "Octalyser MOD, CD81" - "python3: ProTracker layout, 8 channels (no packaged writer)"
add sixteen.mod MOD "Multichannel MOD, 16CH" - "python3: ProTracker layout, 16 channels (no packaged writer)"
add thirtytwo.mod MOD "Multichannel MOD, 32CH" - "python3: ProTracker layout, 32 channels (no packaged writer)"
add multitracker.mtm MTM "MultiTracker 1.0" - "python3: one track, one sample (no packaged writer)"
add ultratracker.ult ULT "UltraTracker 1.4" - "python3: one pattern, one sample (no packaged writer)"
add farandole.far FAR "Farandole Composer" - "python3: header, orders, one pattern (no packaged writer)"
add med.med MED "MED (MMD0)" - "python3: header, song and one block (no packaged writer)"
add octamed.med MED "OctaMED (MMD1)" - "python3: header, song and one block (no packaged writer)"
add octamedpro.med MED "OctaMED Pro (MMD2)" - "python3: header, song and one block (no packaged writer)"
add soundstudio.med MED "OctaMED SoundStudio (MMD3)" - "python3: header, song and one block (no packaged writer)"
add oktalyzer.okt OKT "Oktalyzer" - "python3: all chunks, one pattern, one sample (no packaged writer)"
add xtracker.dmf DMF "X-Tracker" - "python3: header and SEQU chunk (no packaged writer)"
add asylum.amf AMF "ASYLUM Music Format" - "python3: header, one pattern, one sample (no packaged writer)"
add polytracker.ptm PTM "Poly Tracker 2.03" - "python3: header, one sample (no packaged writer)"
add screamtracker2.stm STM "Scream Tracker 2" - "python3: header, one pattern, one sample (no packaged writer)"
add digitrakker.mdl MDL "DigiTrakker 1.1" - "python3: header and IN chunk (no packaged writer)"
add general.gdm GDM "General Digital Music" - "python3: header (no packaged writer)"
add orpheus.imf IMF "Imago Orpheus" - "python3: header, channels, orders (no packaged writer)"
add masi.psm PSM "Epic MegaGames MASI" - "python3: FILE with SDFT and TITL chunks (no packaged writer)"
add madtracker.mt2 MT2 "MadTracker 2" - "python3: header (no packaged writer)"
add galaxy.j2b J2B "Galaxy Music System" - "python3: header and zlib-packed AM module (no packaged writer)"
add abyss.ahx AHX "AHX 0" - "python3: header, position list, one track (no packaged writer)"
add hively.hvl HVL "Hively Tracker 0" - "python3: header, position list, one track (no packaged writer)"
add digibooster.dbm DBM "DigiBooster Pro 2" - "python3: NAME, INFO and SONG chunks (no packaged writer)"
add digibooster.digi DIGI "DigiBooster 1.7" - "python3: header tables (no packaged writer)"
add velvet.ams AMS "Velvet Studio" - "python3: header (no packaged writer)"
add symphonie.symmod SYMMOD "Symphonie" - "python3: header and two chunks (no packaged writer)"
add disorder.plm PLM "Disorder Tracker 2" - "python3: header (no packaged writer)"
add future.fc FC "Future Composer 1.4" - "python3: header and section table (no packaged writer)"
add music.tfx TFX "TFMX" - "python3: header and text lines (no packaged writer)"
add gravis.pat PAT "Gravis UltraSound patch 1.1" - "python3: header, instrument, layer, wave (no packaged writer)"
add sample.its ITS "Impulse Tracker sample" - "python3: IMPS header and data (no packaged writer)"
add instrument.iti ITI "Impulse Tracker instrument" - "python3: IMPI header, one IMPS sample (no packaged writer)"
add instrument.s3i S3I "Scream Tracker 3 instrument" - "python3: sample header and data (no packaged writer)"
add fm.sbi SBI "Sound Blaster instrument" - "python3: name and OPL registers (no packaged writer)"
add fm.ibk IBK "Sound Blaster instrument bank" - "python3: 128 instruments and names (no packaged writer)"

# --- Speech, codec, game audio, project and playlist files (python3, from
# the layouts). Where a file carries ffmpeg-encoded audio the "made"
# column says so; codecs that no packaged tool encodes carry silent or
# placeholder frames.
ff $T8 -c:a real_144 "${BX[@]}" -f rm "$work/ra144.rm"
python3 - "$out" "$out/dts.dts" "$out/adts.aac" "$work/ra144.rm" <<'EOF'
import os, struct, sys
out = sys.argv[1]
def save(name, data):
    open(os.path.join(out, name), 'wb').write(data)
def pad(b, n):
    return b[:n].ljust(n, b'\0')

# iLBC 30 ms mode: the magic line and ten 50-byte frames (zero frames).
save('speech.lbc', b'#!iLBC30\n' + bytes(50) * 10)
# SILK: the magic, frames as 16-bit little-endian length and payload,
# the end marker FFFF; the messaging variant with its 02 byte first.
frames = b''.join(struct.pack('<H', 8) + bytes([0x4B, 0x41, 0x0F, 0, 0, 0, 0, 0]) for _ in range(5))
save('skype.silk', b'#!SILK_V3' + frames + b'\xff\xff')
save('message.silk', b'\x02#!SILK_V3' + frames)
# Multichannel AMR: the magic line, the channel description (2 channels),
# then per frame one NO_DATA frame header per channel.
save('stereo.amr', b'#!AMR_MC1.0\n' + struct.pack('>I', 2) + bytes([0x7C, 0x7C]) * 25)
save('stereo.awb', b'#!AMR-WB_MC1.0\n' + struct.pack('>I', 2) + bytes([0x7C, 0x7C]) * 25)

# DSS and DS2 dictation: the 512-byte header blocks (version and id,
# header block count, author, times, length, priority, comment), then
# 512-byte blocks of frames (here empty).
def dss(ident, blocks):
    h = ident + struct.pack('<H', blocks) + bytes([1, 0]) + pad(b'PYTHON', 16) + bytes(6)
    h += b'231114221320' + b'231114221330' + b'000010' + bytes([0])
    h = h.ljust(0x31E, b'\0') + pad(b'Sample', 100)
    return h.ljust(512 * blocks, b'\0') + bytes(512)
save('dictation.dss', dss(b'\x02dss', 2))
save('dictation.ds2', dss(b'\x03ds2', 3))

# Audible .aa: file size, the magic 57907536, the table of contents
# (entry count, a zero word, then type/offset/size triples) and the tag
# dictionary it points at (count, then per tag a zero byte, key and value
# lengths, key, value). The audio sections are empty.
tags = [(b'codec', b'mp332'), (b'title', b'Sample'), (b'author', b'python3')]
dic = struct.pack('>I', len(tags)) + b''.join(b'\0' + struct.pack('>II', len(k), len(v)) + k + v for k, v in tags)
toc_len = 16 + 12 * 2
toc = struct.pack('>II', 2, 0) + struct.pack('>III', 2, toc_len, len(dic)) + struct.pack('>III', 1, toc_len + len(dic), 0)
aa = bytes.fromhex('57907536') + toc + dic
aa = struct.pack('>I', 4 + len(aa)) + aa
save('book.aa', aa)

# RealAudio 1.0 (14.4) file, header version 3: the header length, the
# data length, title/author/copyright strings with length bytes, then the
# 20-byte frames ffmpeg encoded (taken from the packets of its .rm file).
rm = open(sys.argv[4], 'rb').read()
i = rm.index(b'DATA')
count = struct.unpack('>I', rm[i + 10:i + 14])[0]
p, payload = i + 18, b''
for _ in range(count):
    length = struct.unpack('>H', rm[p + 2:p + 4])[0]
    payload += rm[p + 12:p + length]
    p += length
text = b''.join(bytes([len(t)]) + t for t in [b'Sample', b'python3', b'2023', b''])
ra = b'.ra\xfd' + struct.pack('>HH', 3, 14 + len(text) - 8) + bytes(8) + struct.pack('>I', len(payload)) + text + b'\x00'
save('real.ra', ra + payload)

# Shorten 2: "ajkg", the version byte, then the header values in the
# codec's variable-length coding (file type, channels, block size, ...);
# here the values start the stream and a QUIT command ends it.
save('lossless.shn', b'ajkg\x02' + bytes([0xFB, 0x1B, 0xE3, 0x44, 0x00, 0x00]))

# OptimFROG: "OFR ", header size 15, sample count (48 bits), sample type,
# channel configuration, rate, encoder id, compression.
save('lossless.ofr', b'OFR ' + struct.pack('<I', 15) + struct.pack('<IH', 800, 0) + bytes([4, 0]) + struct.pack('<IHB', 8000, 0x4520, 10)
     + b'COMP' + struct.pack('<I', 0))

# TAK: "tBaK", a stream info metadata block (type 1, 24-bit length, data,
# 24-bit CRC) and the end block (type 0).
# The CRC is CRC-24 (polynomial 864CFB, initial value B704CE), stored
# little-endian.
def crc24(data):
    c = 0xB704CE
    for b in data:
        c ^= b << 16
        for _ in range(8):
            c <<= 1
            if c & 0x1000000:
                c ^= 0x864CFB
    return c & 0xFFFFFF
info = bytes([0x08, 0x00, 0x20, 0x03, 0x00, 0x40, 0x1F, 0x00, 0x00, 0x10])
save('lossless.tak', b'tBaK' + bytes([1]) + struct.pack('<I', len(info) + 3)[:3] + info + crc24(info).to_bytes(3, 'little') + bytes([0, 0, 0, 0]))

# DTS-HD file: "DTSHDHDR" and its 64-bit size and fields, then the
# "STRMDATA" chunk holding ffmpeg's DTS core frames.
dts = open(sys.argv[2], 'rb').read()
hdr = struct.pack('>IQIHH', 0, 0, 0x00000000, 0x0001, 0x0000) + bytes(2)
dtshd = b'DTSHDHDR' + struct.pack('>Q', len(hdr)) + hdr + b'STRMDATA' + struct.pack('>Q', len(dts)) + dts
save('master.dtshd', dtshd)

# DTS in 14-bit words: the bits of ffmpeg's 16-bit stream regrouped 14 to
# a word, each word sign-extended to 16 bits; big-endian, and byte-swapped.
bits = ''.join(format(b, '08b') for b in dts)
bits = bits[:len(bits) - len(bits) % 14]
words = []
for k in range(0, len(bits), 14):
    v = int(bits[k:k + 14], 2)
    words.append(v | 0xC000 if v & 0x2000 else v)
save('cd14.dts', struct.pack('>%dH' % len(words), *words))
save('cd14-le.dts', struct.pack('<%dH' % len(words), *words))

# ADIF: the ffmpeg AAC frames without their ADTS headers, after one ADIF
# header (no copyright id, constant rate, one program config element of
# one front mono channel, AAC LC at 8000 Hz).
adts = open(sys.argv[3], 'rb').read()
raw, q = b'', 0
while q + 7 <= len(adts) and adts[q] == 0xFF:
    length = ((adts[q + 3] & 3) << 11) | (adts[q + 4] << 3) | (adts[q + 5] >> 5)
    hlen = 7 if adts[q + 1] & 1 else 9
    raw += adts[q + hlen:q + length]
    q += length
class Bits:
    def __init__(self): self.v, self.n = 0, 0
    def put(self, value, n): self.v, self.n = (self.v << n) | value, self.n + n
    def align(self): self.put(0, (8 - self.n % 8) % 8)
    def bytes(self): return self.v.to_bytes(self.n // 8, 'big')
b = Bits()
b.put(0, 1); b.put(0, 1); b.put(0, 1); b.put(0, 1)   # copyright id, original, home, constant rate
b.put(16000, 23); b.put(0, 4); b.put(0, 20)          # bit rate, one PCE, buffer fullness
b.put(0, 4); b.put(1, 2); b.put(11, 4)               # tag, AAC LC, 8000 Hz
b.put(1, 4); b.put(0, 4); b.put(0, 4); b.put(0, 2); b.put(0, 3); b.put(0, 4)
b.put(0, 1); b.put(0, 1); b.put(0, 1)                # no mixdowns
b.put(0, 1); b.put(0, 4)                             # front element: single channel, tag 0
b.align(); b.put(0, 8)                               # no comment
save('adif.aac', b'ADIF' + b.bytes() + raw)

# OpenMG: the "ea3" tag (version 3.0, flags, syncsafe size, one title
# frame), then the 96-byte "EA3" header for ATRAC3 (no packaged encoder:
# no frames).
frame = b'TIT2' + struct.pack('>I', 7) + b'\0\0' + b'\x03Sample'
tag = b'ea3\x03\x00\x00' + bytes([0, 0, 0, len(frame)]) + frame
ea3 = b'EA3\x01\x00\x60\xff\xff' + bytes(24) + bytes([0x00, 0x00, 0x28, 0x10])
save('openmg.oma', tag + ea3.ljust(96, b'\0'))

# TwinVQ: "TWIN97012000", the header size, COMM (channels, bit rate,
# sample rate, security level), NAME, DATA (placeholder: no encoder).
comm = b'COMM' + struct.pack('>IIIII', 16, 0, 8, 8, 0)      # mono, 8 kbit/s, 8 kHz, no security
vqf_h = comm + b'NAME' + struct.pack('>I', 6) + b'Sample'
save('twinvq.vqf', b'TWIN97012000' + struct.pack('>I', len(vqf_h)) + vqf_h + b'DATA' + bytes(64))

# Nintendo streams and waves: kind, byte order mark, header size,
# version, file size, block count, then the block table (offset and
# size) and the blocks: a header block ("HEAD" or "INFO"), "DATA".
def nin(kind, bom, version, blocks, be=True):
    e = '>' if be else '<'
    hsize = 0x40 if len(blocks) <= 4 else 0x60
    table, body, off = b'', b'', hsize
    for cid, data in blocks:
        blk = cid + struct.pack(e + 'I', 8 + len(data)) + data
        blk = blk.ljust((len(blk) + 31) // 32 * 32, b'\0')
        table += struct.pack(e + 'HHII', 0x4000 if cid == b'INFO' else 0x4002, 0, off, len(blk))
        body += blk
        off += len(blk)
    head = kind + bom + struct.pack(e + 'HI', hsize, version) + struct.pack(e + 'IH', hsize + len(body), len(blocks)) + b'\0\0'
    return (head + table).ljust(hsize, b'\0') + body
def rvl(kind, blocks):
    # The Wii layout: kind, FE FF, version 1.0, file size, header size,
    # block count, then offset/size pairs.
    hsize, table, body = 0x40, b'', b''
    off = hsize
    for cid, data in blocks:
        blk = cid + struct.pack('>I', 8 + len(data)) + data
        blk = blk.ljust((len(blk) + 31) // 32 * 32, b'\0')
        table += struct.pack('>II', off, len(blk))
        body += blk
        off += len(blk)
    head = kind + b'\xfe\xff' + struct.pack('>HIHH', 0x0100, hsize + len(body), hsize, len(blocks))
    return (head + table).ljust(hsize, b'\0') + body
info = struct.pack('>BBBBHI', 0, 0, 1, 0, 8000, 0) + bytes(24)
save('wii.brstm', rvl(b'RSTM', [(b'HEAD', info), (b'ADPC', bytes(8)), (b'DATA', bytes(64))]))
save('wii.brwav', rvl(b'RWAV', [(b'INFO', info), (b'DATA', bytes(64))]))
save('3ds.bcstm', nin(b'CSTM', b'\xff\xfe', 0x02000000, [(b'INFO', info), (b'DATA', bytes(64))], be=False))
save('3ds.bcwav', nin(b'CWAV', b'\xff\xfe', 0x02010000, [(b'INFO', info), (b'DATA', bytes(64))], be=False))
save('wiiu.bfstm', nin(b'FSTM', b'\xfe\xff', 0x00030000, [(b'INFO', info), (b'DATA', bytes(64))]))
save('wiiu.bfwav', nin(b'FWAV', b'\xfe\xff', 0x00010100, [(b'INFO', info), (b'DATA', bytes(64))]))
# BWAV: "BWAV", FF FE, version, CRC, prefetch flag, channel count, then
# one 0x4C-byte channel info (codec, pan, rate, sizes, DSP-ADPCM state).
bwav = b'BWAV\xff\xfe' + struct.pack('<HIHH', 1, 0, 0, 1)
bwav += struct.pack('<HHIIII', 1, 2, 8000, 14, 14, 0x60) + bytes(0x4C - 20)
save('switch.bwav', bwav.ljust(0x60, b'\0') + bytes(8))

# PlayStation VAG: "VAGp", version 20, reserved, data size, rate (all
# big-endian), name; then 16-byte ADPCM frames: a zero frame, silent
# frames, the last one flagged 07 (end).
vag = b'VAGp' + struct.pack('>IIII', 0x20, 0, 16 * 4, 8000) + bytes(12) + pad(b'Sample', 16)
save('playstation.vag', vag + bytes(16) + bytes([0x00, 0x02] + [0] * 14) + bytes(16) + bytes([0x00, 0x07] + [0] * 14))
# XVAG: "XVAG", the big-endian header size, version, then "fmat" with
# channels, codec (ATRAC9/PS-ADPCM), rate; then the data.
fmat = b'fmat' + struct.pack('>I', 0x28) + struct.pack('>IIIIII', 1, 6, 0, 16 * 4, 8000, 0) + bytes(16)
xvag = b'XVAG' + struct.pack('>I', 16 + len(fmat)) + bytes([0, 0, 0, 0, 0, 0, 0, 0]) + fmat
save('playstation3.xvag', xvag + bytes(64))

# Square Enix SCD: "SEDBSSCF", version 3, big-endian flag, header size,
# file size, then the table offsets.
scd = b'SEDBSSCF' + struct.pack('<IBBHI', 3, 0, 4, 0x30, 0x80) + bytes(12) + struct.pack('<HHHHIIII', 0, 1, 0, 0, 0x30, 0x34, 0x38, 0)
save('square.scd', scd.ljust(0x80, b'\0'))

# FMOD sample banks: FSB4 (sample count, header sizes, version 4.0,
# mode, one 80-byte sample header) and FSB5 (version 1, sample count,
# header sizes, mode, one sample header, the name table).
fsb4_sample = struct.pack('<H', 80) + pad(b'square', 30) + struct.pack('<IIII', 64, 64, 0, 63) + struct.pack('<IihHHH', 0x10, 8000, 255, 128, 255, 1) + bytes(80 - 60)
fsb4 = b'FSB4' + struct.pack('<IIII', 1, len(fsb4_sample), 64, 0x00040000) + struct.pack('<I', 0) + bytes(24)
save('fmod.fsb', fsb4 + fsb4_sample + bytes(64))
fsb5 = b'FSB5' + struct.pack('<IIIIII', 1, 1, 8, 0, 64, 1) + bytes(8) + bytes(16) + bytes(8)
save('fmod5.fsb', fsb5 + struct.pack('<Q', (1 << 1) | (1 << 5) | (8 << 34)) + bytes(64))

# Wwise bank: "BKHD" (version, bank id, language, flags), an empty "HIRC".
save('wwise.bnk', b'BKHD' + struct.pack('<IIIII', 12, 0x71, 0x12345678, 0, 0) + b'HIRC' + struct.pack('<II', 4, 0))

# XACT: wave bank "WBND" (version, header version, the region table) and
# sound bank "SDBK" (tool version, format version, CRC, counts).
save('xact.xwb', b'WBND' + struct.pack('<II', 46, 44) + struct.pack('<10I', 52, 96, 148, 24, 0, 0, 172, 0, 172, 64) + bytes(96 + 24 + 64))
save('xact.xsb', b'SDBK' + struct.pack('<HHH', 46, 43, 0) + bytes(8) + bytes([0]) + struct.pack('<HHHH', 0, 0, 0, 1) + pad(b'Sample', 64))

# CRI HCA: "HCA" 0, version 2.0, header size, then "fmt" (channels, rate,
# block count, delays), "comp" (block size and parameters), "pad".
hca = b'HCA\x00' + struct.pack('>HH', 0x0200, 0x60) + b'fmt\x00' + bytes([1, 0, 0x1F, 0x40]) + struct.pack('>IHH', 1, 0, 0)
hca += b'comp' + struct.pack('>H', 0x100) + bytes([1, 15, 1, 1, 0, 0, 0, 0, 0, 0])
save('cri.hca', (hca + b'pad').ljust(0x60, b'\0') + bytes(0x100))

# AFS2 wave bank: version, file count, alignment, the cue ids and the
# offsets, then the files (one empty).
save('cri.awb', b'AFS2' + bytes([1, 4, 2, 0]) + struct.pack('<II', 1, 32) + struct.pack('<H', 0) + struct.pack('<II', 0x20, 0x20) + bytes(6))

# Electronic Arts: the "SCHl" header block (size, "PT" patch table of tag
# bytes: platform, channels, codec, rate, end), an empty "SCCl" count
# block, the "SCEl" end block.
pt = b'PT\x00\x00' + bytes([0x80, 1, 0, 0x82, 1, 1, 0x83, 1, 7, 0x84, 2, 0x1F, 0x40, 0xFF]) + bytes(2)
save('ea.asf', b'SCHl' + struct.pack('<I', 8 + len(pt)) + pt + b'SCCl' + struct.pack('<II', 12, 0) + b'SCEl' + struct.pack('<I', 8))

# FL Studio project: "FLhd" (format 0, 1 channel, 96 ppq), "FLdt" with a
# version text event (199), a tempo event (156) and the end.
events = bytes([199, 12]) + b'20.8.4.2576\0' + bytes([156]) + struct.pack('<I', 130000)
save('project.flp', b'FLhd' + struct.pack('<IHHH', 6, 0, 1, 96) + b'FLdt' + struct.pack('<I', len(events)) + events)

# Guitar Pro 3 to 5: the 31-byte version block, then the song texts as
# integer-length-prefixed strings (title, subtitle, artist, album, ...).
def gp(version, texts):
    head = bytes([24]) + pad(b'FICHIER GUITAR PRO v' + version, 30)
    return head + b''.join(struct.pack('<IB', len(t) + 1, len(t)) + t for t in texts)
texts = [b'Sample', b'', b'python3', b'', b'', b'', b'', b'', b'']
save('song.gp3', gp(b'3.00', texts))
save('song.gp4', gp(b'4.06', texts))
save('song.gp5', gp(b'5.10', texts))
# Guitar Pro 6: "BCFZ", the unpacked size, then the compressed file
# system (a literal-run header and the "BCFS" image's first sector).
save('song.gpx', b'BCFZ' + struct.pack('<I', 0x1000) + bytes([0x00, 0x42, 0x43, 0x46, 0x53]) + bytes(27))

# Power Tab: "ptab", version 4, file type 0 (song), then the song header
# (content type, title and artist as length-prefixed strings).
save('song.ptb', b'ptab' + struct.pack('<HH', 4, 0) + bytes([0, 0]) + bytes([6]) + b'Sample' + bytes([7]) + b'python3' + bytes(16))

# iriver PLA: 512-byte header (entry count, "iriver UMS PLA"), then one
# 512-byte entry per track: the offset of the file name in the path and
# the UTF-16BE path.
path = '\\MUSIC\\SAMPLE.MP3'
entry = struct.pack('>H', path.rindex('\\') + 2) + path.encode('utf-16-be')
save('player.pla', (struct.pack('>I', 1) + b'iriver UMS PLA').ljust(512, b'\0') + entry.ljust(512, b'\0'))

# iPod database: "mhbd" (header length, total length, version, child
# count), "mhsd" type 1 with an empty track list "mhlt", "mhsd" type 2
# with an empty playlist list "mhlp".
def box(kind, hlen, payload, extra=b''):
    h = kind + struct.pack('<II', hlen, hlen + len(payload)) + extra
    return h.ljust(hlen, b'\0') + payload
mhlt = b'mhlt' + struct.pack('<II', 92, 0) + bytes(80)
mhlp = b'mhlp' + struct.pack('<II', 92, 0) + bytes(80)
mhsd1 = box(b'mhsd', 96, mhlt, struct.pack('<I', 1))
mhsd2 = box(b'mhsd', 96, mhlp, struct.pack('<I', 2))
save('ipod.itdb', box(b'mhbd', 104, mhsd1 + mhsd2, struct.pack('<IIII', 1, 0x19, 2, 0)))

# iTunes library: "hdfm" (header length, file length, version, the
# version text), the rest of the file is the (encrypted) library.
itl = b'hdfm' + struct.pack('>III', 0x90, 0x90 + 64, 0) + bytes([7]) + b'12.13.1'
save('library.itl', itl.ljust(0x90, b'\0') + bytes(64))
EOF
add speech.lbc LBC "iLBC 30 ms" - "python3: magic line and zero frames (no packaged encoder)"
add skype.silk SILK "SILK v3" - "python3: magic and five frames (no packaged encoder)"
add message.silk SILK "SILK v3, 02-prefixed messaging variant" - "python3: 02, magic and five frames (no packaged encoder)"
add stereo.amr AMR "AMR multichannel" - "python3: magic line, two channels, NO_DATA frames (no packaged encoder)"
add stereo.awb AWB "AMR-WB multichannel" - "python3: magic line, two channels, NO_DATA frames (no packaged encoder)"
add dictation.dss DSS "DSS dictation" - "python3: header blocks and an empty frame block (no packaged encoder)"
add dictation.ds2 DS2 "DS2 dictation" - "python3: header blocks and an empty frame block (no packaged encoder)"
add book.aa AA "Audible audio book" - "python3: size, magic, table of contents and tag dictionary, no audio (no packaged writer)"
add real.ra RA "RealAudio 1.0 (14.4), header version 3" - "python3: header around ffmpeg's real_144 frames"
add lossless.shn SHN "Shorten 2" - "python3: magic, version and the header's first values (no packaged encoder)"
add lossless.ofr OFR "OptimFROG" - "python3: header (no packaged encoder)"
add lossless.tak TAK "TAK" - "python3: stream info and end blocks (no packaged encoder)"
add master.dtshd DTSHD "DTS-HD file" - "python3: DTSHDHDR and STRMDATA chunks around ffmpeg's DTS frames"
add cd14.dts DTS "DTS, 14-bit words" - "python3: ffmpeg's DTS stream regrouped into 14-bit words"
add cd14-le.dts DTS "DTS, 14-bit little-endian words" - "python3: ffmpeg's DTS stream regrouped into 14-bit words, byte-swapped"
add adif.aac AAC "AAC in ADIF" - "python3: ADIF header before ffmpeg's AAC frames less their ADTS headers"
add openmg.oma OMA "OpenMG (ATRAC3) header" - "python3: ea3 tag and EA3 header, no frames (no packaged encoder)"
add twinvq.vqf VQF "TwinVQ" - "python3: COMM, NAME and DATA chunks, placeholder data (no packaged encoder)"
add wii.brstm BRSTM "Nintendo BRSTM" - "python3: header, HEAD, ADPC and DATA blocks (placeholder block contents; no packaged writer)"
add wii.brwav BRWAV "Nintendo BRWAV" - "python3: header, INFO and DATA blocks (placeholder block contents; no packaged writer)"
add 3ds.bcstm BCSTM "Nintendo BCSTM" - "python3: header, INFO and DATA blocks (placeholder block contents; no packaged writer)"
add 3ds.bcwav BCWAV "Nintendo BCWAV" - "python3: header, INFO and DATA blocks (placeholder block contents; no packaged writer)"
add wiiu.bfstm BFSTM "Nintendo BFSTM" - "python3: header, INFO and DATA blocks (placeholder block contents; no packaged writer)"
add wiiu.bfwav BFWAV "Nintendo BFWAV" - "python3: header, INFO and DATA blocks (placeholder block contents; no packaged writer)"
add switch.bwav BWAV "Nintendo BWAV" - "python3: header and one channel info (no packaged writer)"
add playstation.vag VAG "PlayStation VAG" - "python3: header and silent ADPCM frames (no packaged writer)"
add playstation3.xvag XVAG "PlayStation XVAG" - "python3: header and fmat chunk (no packaged writer)"
add square.scd SCD "Square Enix SCD" - "python3: header and table offsets (no packaged writer)"
add fmod.fsb FSB "FMOD FSB4" - "python3: header and one sample header (no packaged writer)"
add fmod5.fsb FSB "FMOD FSB5" - "python3: header and one sample header (no packaged writer)"
add wwise.bnk BNK "Wwise sound bank" - "python3: BKHD and HIRC sections (no packaged writer)"
add xact.xwb XWB "XACT wave bank" - "python3: header and region table (no packaged writer)"
add xact.xsb XSB "XACT sound bank" - "python3: header (no packaged writer)"
add cri.hca HCA "CRI HCA" - "python3: header sections (no packaged encoder)"
add cri.awb AWB "CRI AFS2 wave bank" - "python3: header and offsets (no packaged writer)"
add ea.asf ASF "Electronic Arts SCHl stream" - "python3: SCHl, SCCl and SCEl blocks (no packaged writer)"
add project.flp FLP "FL Studio project" - "python3: FLhd and FLdt chunks (no packaged writer)"
add song.gp3 GP3 "Guitar Pro 3" - "python3: version block and song texts (no packaged writer)"
add song.gp4 GP4 "Guitar Pro 4" - "python3: version block and song texts (no packaged writer)"
add song.gp5 GP5 "Guitar Pro 5" - "python3: version block and song texts (no packaged writer)"
add song.gpx GPX "Guitar Pro 6 (BCFZ)" - "python3: BCFZ header and a compressed run (no packaged writer)"
add song.ptb PTB "Power Tab" - "python3: header and song texts (no packaged writer)"
add player.pla PLA "iriver PLA playlist" - "python3: header and one entry (no packaged writer)"
add ipod.itdb ITDB "iPod music database (iTunesDB)" - "python3: mhbd with empty track and playlist lists (no packaged writer)"
add library.itl ITL "iTunes library" - "python3: hdfm header and placeholder body (no packaged writer)"

# --- BW64, SoundFont 3, REX2 loops and NoteWorthy scores (python3)
sox -R -D -n -r 22050 -b 16 -c 1 "$work/square.wav" synth 0.01 square 441
ff -i "$work/square.wav" -c:a libvorbis "${BX[@]}" "$work/square.ogg"
python3 - "$out" "$out/rf64.wav" "$out/bank.sf2" "$work/square.ogg" <<'EOF'
import os, struct, sys, zlib
out = sys.argv[1]
def save(name, data):
    open(os.path.join(out, name), 'wb').write(data)

# BW64: the RF64 sample's bytes with "BW64" for "RF64", as BS.2088 lays
# it out (the ds64 chunk and sizes unchanged).
rf64 = open(sys.argv[2], 'rb').read()
assert rf64[:4] == b'RF64'
save('adm.wav', b'BW64' + rf64[4:])

# SoundFont 3: the SoundFont 2 bank with ifil 3.1 and its sample replaced
# by an Ogg Vorbis stream (ffmpeg's), whose byte range the sample header
# gives; the sample header's type gains the compressed flag (10).
sf2 = bytearray(open(sys.argv[3], 'rb').read())
ogg = open(sys.argv[4], 'rb').read()
def chunks(data, start, end):
    i = start
    while i + 8 <= end:
        cid, size = data[i:i + 4], struct.unpack('<I', data[i + 4:i + 8])[0]
        yield i, cid, size
        i += 8 + size + (size & 1)
def chunk(cid, data):
    return cid + struct.pack('<I', len(data)) + data + (b'\0' if len(data) % 2 else b'')
lists = {}
for i, cid, size in chunks(sf2, 12, len(sf2)):
    lists[bytes(sf2[i + 8:i + 12])] = bytes(sf2[i + 12:i + 8 + size])
info = bytearray(lists[b'INFO'])
assert info[:4] == b'ifil'
info[8:12] = struct.pack('<HH', 3, 1)
pdta = bytearray(lists[b'pdta'])
for i, cid, size in chunks(pdta, 0, len(pdta)):
    if cid == b'shdr':
        rec = i + 8
        struct.pack_into('<IIII', pdta, rec + 20, 0, len(ogg), 0, 0)
        struct.pack_into('<H', pdta, rec + 44, 0x11)
sdta = chunk(b'smpl', ogg)
body = b'sfbk' + chunk(b'LIST', b'INFO' + bytes(info)) + chunk(b'LIST', b'sdta' + sdta) + chunk(b'LIST', b'pdta' + bytes(pdta))
save('bank.sf3', b'RIFF' + struct.pack('<I', len(body)) + body)

# REX2: a "CAT " of type "REX2": HEAD (the file's parameters), CREI
# (creator), GLOB (bars, beats, tempo), then the slice and sample data
# chunks (placeholders: the format's audio coding is unpublished).
def ichunk(cid, data):
    return cid + struct.pack('>I', len(data)) + data + (b'\0' if len(data) % 2 else b'')
rex = b'REX2' + ichunk(b'HEAD', bytes([0x49, 0x0C, 0xF1, 0x8C, 0xBC, 0x01, 0, 0, 0, 0, 0, 0, 0, 0]))
rex += ichunk(b'CREI', struct.pack('>I', 7) + b'python3') + ichunk(b'GLOB', struct.pack('>IHBBHBBIII', 0, 1, 4, 4, 4, 4, 1, 120000, 0, 0))
rex += ichunk(b'SLCE', struct.pack('>IIHH', 0, 64, 0x7FFF, 0)) + ichunk(b'SDAT', bytes(32))
save('loop.rx2', b'CAT ' + struct.pack('>I', len(rex)) + rex)

# NoteWorthy Composer: the banners, the product string and version, the
# user and the file's info strings; and the compressed form, "[NWZ]", a
# zero byte and the zlib stream of the same.
nwc = b'[NoteWorthy ArtWare]\0\0\0[NoteWorthy Composer]\0' + bytes([1, 0, 0, 0]) + struct.pack('<HH', 0x0201, 0)
nwc += b'python3\0' + b'\0' * 8 + b'Sample\0python3\0\0\0\0'
save('score.nwc', nwc)
save('score-z.nwc', b'[NWZ]\0' + zlib.compress(nwc, 9))
EOF
add adm.wav WAV "BW64 (ITU-R BS.2088)" - "python3: the RF64 sample with the BW64 identifier"
add bank.sf3 SF3 "SoundFont 3, Ogg Vorbis sample" SF2 "python3: the SoundFont 2 bank, ifil 3.1, its sample as ffmpeg's Ogg Vorbis stream"
add loop.rx2 RX2 "ReCycle REX2 loop" - "python3: CAT REX2 with HEAD, CREI, GLOB and placeholder slice data (no packaged writer)"
add score.nwc NWC "NoteWorthy Composer score" - "python3: banners, version and info strings (no packaged writer)"
add score-z.nwc NWC "NoteWorthy Composer score, compressed" - "python3: [NWZ] and the zlib-compressed score (no packaged writer)"
