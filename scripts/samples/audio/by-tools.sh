# shellcheck shell=bash disable=SC2154,SC2164,SC2046
# The audio family's samples: made by packaged tools.
# Sourced by ../audio.sh, which sets out, work, add and the family's helpers.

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
