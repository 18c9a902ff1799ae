#!/usr/bin/env bash
# Samples of the audio family (defs/audio.toml): RIFF and IFF sound forms,
# Ogg by codec, codec streams, lossless formats, sampler and telephony
# formats, MIDI and tracker modules. One short tone, made once, is encoded
# by ffmpeg, sox and the codecs' own tools. The few formats that no packaged
# tool writes (tracker modules, a Monkey's Audio header, AMR-WB, RIFF MIDI,
# SoundFont, DSD files) are built by python3 from the formats' published layouts, as the "made"
# column says.
# Called by scripts/make-samples with SAMPLES_OUT set.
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
