#!/usr/bin/env bash
# Samples of the video family (defs/video.toml): RIFF forms of video and
# pictures, ISO base media by brand, Matroska and WebM, ASF, Flash, MPEG
# streams and other video files. A few frames of ffmpeg's test picture,
# encoded by ffmpeg, cwebp, heif-enc and avifenc. Formats that only a
# transformation of such output gives (compressed SWF, an animated cursor,
# a HEIF file under its generic brand) are made by python3 from that output,
# as the "made" column says.
# Called by scripts/make-samples with SAMPLES_OUT set.
set -euo pipefail
: "${SAMPLES_OUT:?}"
export SOURCE_DATE_EPOCH=1700000000 TZ=UTC LC_ALL=C.UTF-8

# shellcheck source-path=SCRIPTDIR source=common.sh
. "$(dirname "$0")/common.sh"  # need, manifest_begin, add
need ffmpeg ffmpeg
need cwebp webp
need heif-enc libheif-examples
need avifenc libavif-bin
need icotool icoutils
need python3 python3-minimal

out=$SAMPLES_OUT
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
find "$out" -maxdepth 1 -type f -delete
manifest_begin "$out/MANIFEST.tsv"

# ffmpeg with fixed output: no encoder version strings, no metadata, one
# thread (so that the encoders' choices do not depend on the machine).
ff() { ffmpeg -hide_banner -loglevel error -nostdin -y -threads 1 "$@"; }
BX=(-fflags +bitexact -flags:a +bitexact -flags:v +bitexact -map_metadata -1)
V=(-f lavfi -i testsrc=size=32x32:rate=5:duration=0.4)     # 2 frames
V25=(-f lavfi -i testsrc=size=32x32:rate=25:duration=0.08)  # 2 frames at a broadcast rate
A=(-f lavfi -i sine=frequency=440:sample_rate=8000:duration=0.25)
X264=(-c:v libx264 -preset veryfast -x264-params threads=1)

# --- RIFF forms
ff "${V[@]}" -c:v mjpeg "${BX[@]}" "$out/mjpeg.avi"
add mjpeg.avi AVI "AVI, Motion JPEG" RIFF "ffmpeg -c:v mjpeg"
ff "${V[@]}" -frames:v 1 "$work/pic.png"
ff -f lavfi -i "testsrc=size=32x32,format=rgba,geq=r='r(X,Y)':g='g(X,Y)':b='b(X,Y)':a='8*X'" -frames:v 1 "$work/alpha.png"
cwebp -quiet -metadata none "$work/pic.png" -o "$out/lossy.webp"
add lossy.webp WEBP "WebP, lossy (VP8)" RIFF "cwebp"
cwebp -quiet -metadata none -lossless "$work/pic.png" -o "$out/lossless.webp"
add lossless.webp WEBP "WebP, lossless (VP8L)" RIFF "cwebp -lossless"
cwebp -quiet -metadata none "$work/alpha.png" -o "$out/extended.webp"
add extended.webp WEBP "WebP, extended (VP8X, alpha)" RIFF "cwebp from a picture with alpha"
ff "${V25[@]}" -f lavfi -i sine=sample_rate=22050:duration=0.08 -c:v amv -pix_fmt yuvj420p \
  -c:a adpcm_ima_amv -ac 1 -block_size 882 -strict -1 "${BX[@]}" "$out/player.amv"
add player.amv AMV "AMV video" RIFF "ffmpeg -c:v amv -c:a adpcm_ima_amv"
# Animated cursor: two 16x16 cursors by icotool, as the frames of an ACON
# form with its "anih" header.
ff -f lavfi -i "testsrc=size=16x16:rate=2:duration=1,format=rgba" "$work/f%d.png"
icotool -c --cursor -X 0 -Y 0 -o "$work/f1.cur" "$work/f1.png"
icotool -c --cursor -X 0 -Y 0 -o "$work/f2.cur" "$work/f2.png"
python3 - "$work/f1.cur" "$work/f2.cur" "$out/cursor.ani" <<'EOF'
import struct, sys
def chunk(cid, data):
    return cid + struct.pack('<I', len(data)) + data + (b'\0' if len(data) % 2 else b'')
frames = [open(p, 'rb').read() for p in sys.argv[1:3]]
# cbSize, frames, steps, width, height, bit count, planes, rate (1/60 s), flags (1: frames are cursors)
anih = struct.pack('<9I', 36, 2, 2, 0, 0, 0, 0, 30, 1)
fram = b'fram' + b''.join(chunk(b'icon', f) for f in frames)
body = b'ACON' + chunk(b'anih', anih) + chunk(b'LIST', fram)
open(sys.argv[3], 'wb').write(b'RIFF' + struct.pack('<I', len(body)) + body)
EOF
add cursor.ani ANI "Windows animated cursor" RIFF "python3: two icotool cursors in a RIFF ACON form"

# --- ISO base media, by brand
ff "${V[@]}" "${X264[@]}" "${BX[@]}" "$out/isom.mp4"
add isom.mp4 MP4 "MP4, brand isom" - "ffmpeg -c:v libx264"
ff "${V[@]}" "${X264[@]}" "${BX[@]}" -brand mp42 "$out/mp42.mp4"
add mp42.mp4 MP4 "MP4, brand mp42" - "ffmpeg -c:v libx264 -brand mp42"
ff "${V[@]}" "${A[@]}" "${X264[@]}" -c:a aac "${BX[@]}" -f psp "$out/psp.mp4"
add psp.mp4 MP4 "MP4 for PSP, brand MSNV" - "ffmpeg -f psp"
ff "${A[@]}" -c:a aac "${BX[@]}" -f ipod "$out/audio.m4a"
add audio.m4a M4A "MPEG-4 audio, brand M4A" MP4 "ffmpeg -c:a aac -f ipod"
ff "${A[@]}" -c:a aac "${BX[@]}" -f ipod -brand "M4B " "$out/book.m4b"
add book.m4b M4B "MPEG-4 audio book, brand M4B" MP4 "ffmpeg -c:a aac -f ipod -brand 'M4B '"
ff "${V[@]}" "${X264[@]}" "${BX[@]}" -f ipod "$out/video.m4v"
add video.m4v M4V "MPEG-4 video, brand M4V" MP4 "ffmpeg -c:v libx264 -f ipod"
ff "${V[@]}" "${X264[@]}" "${BX[@]}" "$out/quicktime.mov"
add quicktime.mov MOV "QuickTime, brand qt" MP4 "ffmpeg -c:v libx264 (mov muxer)"
# QuickTime as written before the file type box existed: ffmpeg's movie
# without its leading "ftyp" box (20 bytes), with the chunk offsets of the
# sample tables moved back by those 20 bytes. Once as written ("wide" atom
# first), once with the movie atom moved to the front (faststart).
ff "${V[@]}" -c:v mjpeg "${BX[@]}" "$work/wide.mov"
ff "${V[@]}" -c:v mjpeg "${BX[@]}" -movflags faststart "$work/moov.mov"
python3 - "$work/wide.mov" "$out/classic-wide.mov" "$work/moov.mov" "$out/classic-moov.mov" <<'EOF'
import struct, sys
CONTAINERS = {b'moov', b'trak', b'mdia', b'minf', b'stbl', b'edts', b'dinf'}
def shift(data, start, end, by):
    i = start
    while i + 8 <= end:
        size, kind = struct.unpack('>I4s', data[i:i + 8])
        if kind in CONTAINERS:
            shift(data, i + 8, i + size, by)
        elif kind == b'stco':
            count = struct.unpack('>I', data[i + 12:i + 16])[0]
            for k in range(count):
                p = i + 16 + 4 * k
                data[p:p + 4] = struct.pack('>I', struct.unpack('>I', data[p:p + 4])[0] - by)
        elif kind == b'co64':
            raise SystemExit('64-bit chunk offsets are not expected here')
        i += size
for src, dst in zip(sys.argv[1::2], sys.argv[2::2]):
    data = bytearray(open(src, 'rb').read())
    size = struct.unpack('>I', data[0:4])[0]
    assert data[4:8] == b'ftyp'
    data = data[size:]
    shift(data, 0, len(data), size)
    open(dst, 'wb').write(data)
EOF
add classic-wide.mov MOV "QuickTime without file type box, wide atom first" - "python3: ffmpeg's mov less its ftyp box, chunk offsets moved"
add classic-moov.mov MOV "QuickTime without file type box, movie atom first" - "python3: ffmpeg's faststart mov less its ftyp box, chunk offsets moved"
ff "${V[@]}" "${A[@]}" -c:v h263 -s 128x96 -c:a aac "${BX[@]}" "$out/mobile.3gp"
add mobile.3gp 3GP "3GPP, brand 3gp4" MP4 "ffmpeg -c:v h263 -c:a aac (3gp muxer)"
ff "${V[@]}" "${A[@]}" -c:v h263 -s 128x96 -c:a aac "${BX[@]}" "$out/mobile.3g2"
add mobile.3g2 3G2 "3GPP2, brand 3g2a" MP4 "ffmpeg -c:v h263 -c:a aac (3g2 muxer)"
ff "${V[@]}" "${X264[@]}" "${BX[@]}" "$out/flash.f4v"
add flash.f4v F4V "Flash MP4 video, brand f4v" MP4 "ffmpeg -c:v libx264 (f4v muxer)"
ff "${V[@]}" "${X264[@]}" "${BX[@]}" -f ismv "$out/smooth.ismv"
add smooth.ismv ISMV "Smooth Streaming, brand isml" MP4 "ffmpeg -f ismv"
heif-enc -q 30 -o "$out/hevc.heic" "$work/pic.png" >/dev/null
add hevc.heic HEIC "HEIF, HEVC image, brand heic" MP4 "heif-enc (libheif, x265)"
# The generic HEIF brand: the same file with "mif1" as its major brand, as
# writers that do not name the codec in the major brand mark it.
python3 - "$out/hevc.heic" "$out/generic.heif" <<'EOF'
import sys
data = bytearray(open(sys.argv[1], 'rb').read())
assert data[4:12] == b'ftypheic'
data[8:12] = b'mif1'
open(sys.argv[2], 'wb').write(data)
EOF
add generic.heif HEIF "HEIF, brand mif1" MP4 "python3: the heif-enc file with major brand mif1"
avifenc -s 10 -j 1 "$work/pic.png" "$out/still.avif" >/dev/null
add still.avif AVIF "AVIF still image, brand avif" MP4 "avifenc"
# ffmpeg rather than avifenc for the sequence: avifenc stamps the movie
# header with the current time.
ff -f lavfi -i testsrc=size=16x16:rate=5:duration=0.6 -c:v libaom-av1 -cpu-used 8 "${BX[@]}" -f avif "$out/sequence.avifs"
add sequence.avifs AVIFS "AVIF image sequence, brand avis" MP4 "ffmpeg -c:v libaom-av1 -f avif, three frames"

# --- Matroska and WebM
ff "${V[@]}" -c:v mpeg4 "${BX[@]}" "$out/matroska.mkv"
add matroska.mkv MKV "Matroska, DocType matroska" - "ffmpeg -c:v mpeg4 (matroska muxer)"
ff "${V[@]}" -c:v libvpx -deadline good -cpu-used 5 "${BX[@]}" "$out/vp8.webm"
add vp8.webm WEBM "WebM, VP8" MKV "ffmpeg -c:v libvpx"

# --- ASF
ff "${A[@]}" -c:a wmav2 "${BX[@]}" "$out/audio.wma"
add audio.wma WMA "Windows Media Audio" ASF "ffmpeg -c:a wmav2"
ff "${V[@]}" "${A[@]}" -c:v wmv2 -c:a wmav2 "${BX[@]}" "$out/video.wmv"
add video.wmv WMV "Windows Media Video with sound" WMA "ffmpeg -c:v wmv2 -c:a wmav2"
ff "${V25[@]}" -c:v mpeg2video "${BX[@]}" "$out/recorded.wtv"
add recorded.wtv WTV "Windows Recorded TV Show" - "ffmpeg -c:v mpeg2video (wtv muxer)"

# --- Flash
ff "${V[@]}" -c:v flv "${BX[@]}" "$out/flash.flv"
add flash.flv FLV "Flash video" - "ffmpeg -c:v flv"
ff "${V[@]}" -c:v flv "${BX[@]}" "$out/plain.swf"
add plain.swf SWF "SWF, uncompressed" - "ffmpeg -c:v flv (swf muxer)"
python3 - "$out/plain.swf" "$out/zlib.swf" "$out/lzma.swf" <<'EOF'
import lzma, struct, sys, zlib
swf = open(sys.argv[1], 'rb').read()
assert swf[:3] == b'FWS'
body = swf[8:]
# zlib form: the same 8-byte header with "CWS", the rest deflated.
open(sys.argv[2], 'wb').write(b'CWS' + swf[3:8] + zlib.compress(body, 9))
# LZMA form (version 13 and later): "ZWS", version, uncompressed length,
# compressed length, the 5 LZMA property bytes, the raw LZMA data.
alone = lzma.compress(body, format=lzma.FORMAT_ALONE)
props, data = alone[:5], alone[13:]
open(sys.argv[3], 'wb').write(b'ZWS' + bytes([13]) + swf[4:8] + struct.pack('<I', len(data)) + props + data)
EOF
add zlib.swf SWF "SWF, zlib compressed" - "python3: the ffmpeg SWF body deflated (CWS)"
add lzma.swf SWF "SWF, LZMA compressed" - "python3: the ffmpeg SWF body LZMA-compressed (ZWS, version 13)"

# --- MPEG streams and codec streams
ff "${V25[@]}" -c:v mpeg1video "${BX[@]}" -f mpeg "$out/program.mpg"
add program.mpg MPG "MPEG-1 program stream" - "ffmpeg -c:v mpeg1video -f mpeg"
ff "${V25[@]}" -c:v mpeg2video "${BX[@]}" -f vob "$out/dvd.vob"
add dvd.vob MPG "MPEG-2 program stream (DVD VOB)" - "ffmpeg -c:v mpeg2video -f vob"
ff "${V25[@]}" -c:v mpeg2video "${BX[@]}" "$out/elementary.m2v"
add elementary.m2v MPV "MPEG-2 video elementary stream" - "ffmpeg -c:v mpeg2video (m2v)"
ff "${V25[@]}" -c:v mpeg2video "${BX[@]}" "$out/transport.ts"
add transport.ts TS "MPEG transport stream" - "ffmpeg -c:v mpeg2video (mpegts muxer)"
ff "${V25[@]}" -c:v mpeg2video "${BX[@]}" -f mpegts -mpegts_m2ts_mode 1 "$out/bluray.m2ts"
add bluray.m2ts M2TS "BDAV transport stream (192-byte packets)" - "ffmpeg -f mpegts -mpegts_m2ts_mode 1"
ff -f lavfi -i testsrc=size=32x32:rate=25:duration=0.04 -c:v vc2 -b:v 200k "${BX[@]}" -f dirac "$out/vc2.drc"
add vc2.drc DRC "Dirac/VC-2 stream" - "ffmpeg -c:v vc2 -f dirac"
ff "${V[@]}" "${X264[@]}" "${BX[@]}" -f h264 "$out/avc.h264"
add avc.h264 H264 "H.264 Annex B stream" - "ffmpeg -c:v libx264 -f h264"
ff "${V[@]}" -c:v libx265 -x265-params log-level=none:pools=none:frame-threads=1 "${BX[@]}" -f hevc "$out/hevc.h265"
add hevc.h265 H265 "H.265 Annex B stream" - "ffmpeg -c:v libx265 -f hevc"

ff "${V[@]}" -c:v libx264 -preset veryfast -x264-params threads=1:aud=1 "${BX[@]}" -f h264 "$out/avc-aud.h264"
add avc-aud.h264 H264 "H.264 Annex B stream, access unit delimiters" - "ffmpeg -c:v libx264 -x264-params aud=1"
ff "${V[@]}" -c:v libx265 -x265-params log-level=none:pools=none:frame-threads=1:aud=1 "${BX[@]}" -f hevc "$out/hevc-aud.h265"
add hevc-aud.h265 H265 "H.265 Annex B stream, access unit delimiters" - "ffmpeg -c:v libx265 -x265-params aud=1"

# --- Other video files
ff "${V[@]}" "${A[@]}" -c:v rv10 -c:a real_144 "${BX[@]}" -f rm "$out/real.rm"
add real.rm RM "RealMedia, RealVideo 1 and RealAudio 1" - "ffmpeg -c:v rv10 -c:a real_144"
ff -f lavfi -i testsrc=size=16x16:rate=5:duration=0.4 -pix_fmt yuv420p "${BX[@]}" -f yuv4mpegpipe "$out/frames.y4m"
add frames.y4m Y4M "YUV4MPEG2" - "ffmpeg -f yuv4mpegpipe"
ff "${V[@]}" -c:v libvpx -deadline good -cpu-used 5 "${BX[@]}" -f ivf "$out/vp8.ivf"
add vp8.ivf IVF "IVF, VP8 frames" - "ffmpeg -c:v libvpx -f ivf"
ff "${V[@]}" -c:v mpeg4 "${BX[@]}" -f nut "$out/container.nut"
add container.nut NUT "NUT" - "ffmpeg -c:v mpeg4 -f nut"
ff "${V25[@]}" -c:v mpeg2video "${BX[@]}" -f mxf "$out/exchange.mxf"
add exchange.mxf MXF "Material Exchange Format, OP1a" - "ffmpeg -c:v mpeg2video -f mxf"
ff "${V[@]}" -c:v mjpeg "${BX[@]}" -f smjpeg "$out/sdl.mjpg"
add sdl.mjpg MJPG "SDL motion JPEG" - "ffmpeg -c:v mjpeg -f smjpeg"
ff -f lavfi -i testsrc=size=32x32:rate=30:duration=0.07 -c:v roqvideo "${BX[@]}" -f roq "$out/idsoft.roq"
add idsoft.roq ROQ "Id Software RoQ" - "ffmpeg -c:v roqvideo -f roq"

# ===========================================================================
# Formats added later. Where a packaged tool writes the format it makes the
# sample; the rest are written by python3 from the formats' published
# layouts (headers with their fields filled in, around ffmpeg's encoded
# frames where the format carries a codec ffmpeg writes, else placeholder
# bytes), as the "made" column says.

# --- ISO base media brands and streaming segments
ff "${V[@]}" "${X264[@]}" "${BX[@]}" -brand XAVC "$out/camera.mp4"
add camera.mp4 MP4 "XAVC camera MP4, brand XAVC" - "ffmpeg -c:v libx264 -brand XAVC"
ff "${A[@]}" -c:a aac "${BX[@]}" -f ipod -brand "aax " "$out/audible.aax"
add audible.aax AAX "Audible enhanced audio book, brand aax" MP4 "ffmpeg -c:a aac -f ipod -brand 'aax '"
ff "${V[@]}" "${X264[@]}" "${BX[@]}" -brand dash "$out/dash.mp4"
add dash.mp4 MP4 "MPEG-DASH media, brand dash" - "ffmpeg -c:v libx264 -brand dash"
ff "${V[@]}" "${X264[@]}" "${BX[@]}" -brand cmfc "$out/cmaf.mp4"
add cmaf.mp4 MP4 "CMAF track, brand cmfc" - "ffmpeg -c:v libx264 -brand cmfc"
mkdir -p "$work/dash"
ff "${V[@]}" "${X264[@]}" "${BX[@]}" -f dash -seg_duration 0.2 "$work/dash/stream.mpd"
cp "$work/dash/chunk-stream0-00001.m4s" "$out/dash.m4s"
add dash.m4s M4S "DASH media segment, styp msdh" M4S "ffmpeg -f dash (a media segment)"
ff "${V[@]}" "${X264[@]}" "${BX[@]}" -movflags frag_keyframe+empty_moov -f mp4 "$work/frag.mp4"
ff "${V[@]}" -c:v mjpeg "${BX[@]}" "$work/wide.mov"
python3 - "$work" "$out" <<'EOF'
import os, struct, sys
work, out = sys.argv[1:3]
CONTAINERS = {b'moov', b'trak', b'mdia', b'minf', b'stbl', b'edts', b'dinf'}
def boxes(data):
    i = 0
    while i + 8 <= len(data):
        size, kind = struct.unpack('>I4s', data[i:i + 8])
        yield i, size, kind
        i += size
def shift(data, start, end, by):
    """Move the sample tables' chunk offsets by `by` bytes."""
    i = start
    while i + 8 <= end:
        size, kind = struct.unpack('>I4s', data[i:i + 8])
        if kind in CONTAINERS:
            shift(data, i + 8, i + size, by)
        elif kind == b'stco':
            count = struct.unpack('>I', data[i + 12:i + 16])[0]
            for k in range(count):
                p = i + 16 + 4 * k
                data[p:p + 4] = struct.pack('>I', struct.unpack('>I', data[p:p + 4])[0] + by)
        elif kind == b'co64':
            raise SystemExit('64-bit chunk offsets are not expected here')
        i += size

# A segment under another brand: the DASH segment with the CMAF segment
# brand "cmfs" in place of "msdh" (major and compatible brands).
seg = bytearray(open(os.path.join(out, 'dash.m4s'), 'rb').read())
assert seg[4:12] == b'stypmsdh'
seg[8:12] = b'cmfs'
seg[16:20] = b'cmfs'
open(os.path.join(out, 'cmaf.m4s'), 'wb').write(seg)

# A fragment cut without its segment type box: the first moof and mdat
# of ffmpeg's fragmented MP4.
frag = open(os.path.join(work, 'frag.mp4'), 'rb').read()
parts = {kind: (i, size) for i, size, kind in boxes(frag)}
i, _ = parts[b'moof']
j, size = parts[b'mdat']
open(os.path.join(out, 'fragment.m4s'), 'wb').write(frag[i:j + size])

# QuickTime with the media data first: ffmpeg's movie less its file type
# box and its "wide" atom (the chunk offsets moved back by their size).
mov = bytearray(open(os.path.join(work, 'wide.mov'), 'rb').read())
cut = 0
for i, size, kind in boxes(mov):
    if kind in (b'ftyp', b'wide'):
        cut = i + size
    else:
        break
mov = mov[cut:]
assert mov[4:8] == b'mdat'
shift(mov, 0, len(mov), -cut)
open(os.path.join(out, 'mdat-first.mov'), 'wb').write(mov)
EOF
add cmaf.m4s M4S "CMAF media segment, styp cmfs" - "python3: the ffmpeg DASH segment with segment brand cmfs"
add fragment.m4s M4S "Fragment without styp (moof first)" - "python3: the first moof and mdat of ffmpeg's fragmented MP4"
add mdat-first.mov MOV "QuickTime without file type box, media data first" - "python3: ffmpeg's mov less its ftyp and wide atoms, chunk offsets moved"

# --- MPEG and codec streams
ff -f lavfi -i testsrc=size=128x96:rate=5:duration=0.4 -c:v h263 "${BX[@]}" -f h263 "$out/stream.h263"
add stream.h263 H263 "H.263 elementary stream" - "ffmpeg -c:v h263 -f h263"
ff "${V[@]}" -c:v mpeg4 "${BX[@]}" -f m4v "$out/visual.m4v"
add visual.m4v M4V "MPEG-4 Part 2 elementary stream" - "ffmpeg -c:v mpeg4 -f m4v"
ff "${V[@]}" -c:v libaom-av1 -cpu-used 8 "${BX[@]}" -f obu "$out/av1.obu"
add av1.obu OBU "AV1 low-overhead bitstream" - "ffmpeg -c:v libaom-av1 -f obu"
ff -f lavfi -i testsrc=size=256x120:rate=25:duration=0.04 -c:v dnxhd -profile:v dnxhr_lb -pix_fmt yuv422p "${BX[@]}" -f dnxhd "$out/avid.dnxhr"
add avid.dnxhr DNXHR "DNxHR LB frame" - "ffmpeg -c:v dnxhd -profile:v dnxhr_lb -f dnxhd"
ff "${V25[@]}" -f lavfi -i sine=sample_rate=48000:duration=0.08 -c:v mpeg2video -c:a mp2 "${BX[@]}" -f vob "$work/dvd.vob"
ff "${V25[@]}" -c:v mpeg2video "${BX[@]}" "$work/transport.ts"
ff "${V25[@]}" -c:v mpeg1video "${BX[@]}" -f mpeg "$work/program.mpg"
python3 - "$work" "$out" <<'EOF'
import os, struct, sys
work, out = sys.argv[1:3]
def save(name, data):
    open(os.path.join(out, name), 'wb').write(data)

def pack_header(scr_base=0, mux_rate=25200):
    """MPEG-2 pack header, 14 bytes, no stuffing."""
    b = (0b01 << 46) | (((scr_base >> 30) & 7) << 43) | (1 << 42) | (((scr_base >> 15) & 0x7FFF) << 27) \
        | (1 << 26) | ((scr_base & 0x7FFF) << 11) | (1 << 10) | (0 << 1) | 1
    return b'\x00\x00\x01\xba' + b.to_bytes(6, 'big') + (mux_rate << 2 | 3).to_bytes(3, 'big') + b'\xf8'
def pts_bytes(pts, marker=0b0010):
    return bytes([(marker << 4) | (((pts >> 30) & 7) << 1) | 1, (pts >> 22) & 0xFF, (((pts >> 15) & 0x7F) << 1) | 1,
                  (pts >> 7) & 0xFF, ((pts & 0x7F) << 1) | 1])

# DVD navigation pack: pack header, system header (rate bound, one audio
# and one video bound, the stream buffer entries), the PCI packet (private
# stream 2, substream 00, 979 bytes) and the DSI packet (substream 01,
# 1017 bytes), together 2048 bytes; then ffmpeg's VOB packs.
system = b'\x00\x00\x01\xbb' + struct.pack('>H', 18) + bytes([0x80, 0xC4, 0xE1, 0x04, 0xE1, 0x7F])
system += bytes([0xB9, 0xE0, 0xE8, 0xB8, 0xC0, 0x20, 0xBD, 0xE0, 0x3A, 0xBF, 0xE0, 0x02])
pci = b'\x00\x00\x01\xbf' + struct.pack('>H', 980) + b'\x00' + bytes(979)
dsi = b'\x00\x00\x01\xbf' + struct.pack('>H', 1018) + b'\x01' + bytes(1017)
nav = pack_header() + system + pci + dsi
assert len(nav) == 2048, len(nav)
save('navpack.vob', nav + open(os.path.join(work, 'dvd.vob'), 'rb').read())

# VobSub: one subpicture unit (a 2-colour 16x2 picture, its run-length
# lines, the control sequence: palette, contrast, area, line offsets,
# start display) in a private stream 1 packet of substream 20, padded to
# its 2048-byte pack; and the text index that points at it.
lines = bytes([0x40, 0x00]) * 2                      # each line: 16 pixels of colour 0
ctl_off = 4 + len(lines)
ctl = struct.pack('>HH', 0, ctl_off) + bytes([0x03, 0x01, 0x23, 0x04, 0xFF, 0xF0])
ctl += bytes([0x05, 0x00, 0x00, 0x0F, 0x00, 0x00, 0x01]) + bytes([0x06]) + struct.pack('>HH', 4, 6) + bytes([0x01, 0xFF])
spu = struct.pack('>HH', 4 + len(lines) + len(ctl), ctl_off) + lines + ctl
payload = b'\x20' + spu
pes = b'\x00\x00\x01\xbd' + struct.pack('>H', 3 + 5 + len(payload)) + bytes([0x81, 0x80, 0x05]) + pts_bytes(90000) + payload
packet = pack_header() + pes
padding = 2048 - len(packet)
packet += b'\x00\x00\x01\xbe' + struct.pack('>H', padding - 6) + b'\xff' * (padding - 6)
save('subtitles.sub', packet)
idx = ('# VobSub index file, v7 (do not modify this line!)\n#\nsize: 720x480\norg: 0, 0\nscale: 100%, 100%\nalpha: 100%\n'
       'smooth: OFF\nfadein/out: 50, 50\nalign: OFF at LEFT TOP\ntime offset: 0\nforced subs: OFF\n'
       'palette: 000000, ffffff, 808080, 000000, 000000, 000000, 000000, 000000, 000000, 000000, 000000, 000000, 000000, 000000, 000000, 000000\n'
       'custom colors: OFF, tridx: 0000, colors: 000000, 000000, 000000, 000000\n\nlangidx: 0\n\nid: en, index: 0\n'
       'timestamp: 00:00:01:000, filepos: 000000000\n')
save('subtitles.idx', idx.encode())

# Transport stream with 204-byte packets: ffmpeg's 188-byte packets, each
# followed by 16 parity bytes (zero: the receiver's Reed-Solomon bytes
# are not computed here).
ts = open(os.path.join(work, 'transport.ts'), 'rb').read()
save('dvb.ts', b''.join(ts[k:k + 188] + bytes(16) for k in range(0, len(ts), 188)))

# Video CD track: RIFF "CDXA", the CD-XA attributes, then Mode 2 Form 2
# sectors (sync, header, subheader, 2324 bytes of the MPEG-1 program
# stream, the EDC left zero) holding ffmpeg's stream.
ps = open(os.path.join(work, 'program.mpg'), 'rb').read()
sectors = b''
for n, k in enumerate(range(0, len(ps), 2324)):
    lba = 150 + 2 * 75 + n
    m, s, f = lba // 4500, lba // 75 % 60, lba % 75
    bcd = lambda v: (v // 10) << 4 | v % 10
    sub = bytes([1, 1, 0x62, 0x0F]) * 2
    sectors += b'\x00' + b'\xff' * 10 + b'\x00' + bytes([bcd(m), bcd(s), bcd(f), 2]) + sub + ps[k:k + 2324].ljust(2324, b'\0') + bytes(4)
fmt = b'fmt ' + struct.pack('<I', 16) + struct.pack('<HHH', 0, 0, 0x1555) + b'XA' + bytes([1]) + bytes(7)
body = b'CDXA' + fmt + b'data' + struct.pack('<I', len(sectors)) + sectors
save('avseq01.dat', b'RIFF' + struct.pack('<I', len(body)) + body)
EOF
add navpack.vob VOB "DVD video object, navigation pack first" MPG "python3: a DVD navigation pack (PCI and DSI) before ffmpeg's VOB packs"
add subtitles.sub SUB "VobSub subpicture pack" MPG "python3: one subpicture unit in a private stream 1 pack (no packaged writer)"
add subtitles.idx IDX "VobSub index" - "python3: the index text for subtitles.sub (no packaged writer)"
add dvb.ts TS "Transport stream, 204-byte packets" - "python3: ffmpeg's TS packets, each followed by 16 parity bytes (zeros)"
add avseq01.dat DAT "Video CD track (RIFF CDXA)" RIFF "python3: ffmpeg's MPEG-1 program stream in Mode 2 sectors of a CDXA form"

# --- Broadcast and camera formats. DV frames are 120000 and 144000
# bytes: the samples keep the first DIF sequence (12000 bytes) of each.
ff -f lavfi -i testsrc=size=720x480:rate=30000/1001:duration=0.03 -pix_fmt yuv411p "${BX[@]}" -f dv "$work/ntsc.dv"
head -c 12000 "$work/ntsc.dv" >"$out/ntsc.dv"
add ntsc.dv DV "DV 525/60, first DIF sequence" - "ffmpeg -f dv (720x480), first 12000 bytes"
ff -f lavfi -i testsrc=size=720x576:rate=25:duration=0.04 -pix_fmt yuv420p "${BX[@]}" -f dv "$work/pal.dv"
head -c 12000 "$work/pal.dv" >"$out/pal.dv"
add pal.dv DV "DV 625/50, first DIF sequence" - "ffmpeg -f dv (720x576), first 12000 bytes"
ff -f lavfi -i testsrc=size=720x576:rate=25:duration=0.04 -c:v mpeg2video -pix_fmt yuv420p "${BX[@]}" -f gxf "$out/broadcast.gxf"
add broadcast.gxf GXF "General eXchange Format" - "ffmpeg -c:v mpeg2video -f gxf"
ff "${V25[@]}" -c:v mpeg2video "${BX[@]}" -f mxf_opatom "$out/clip.mxf"
add clip.mxf MXF "MXF OP-Atom" MXF "ffmpeg -c:v mpeg2video -f mxf_opatom"
ff "${V[@]}" -c:v cinepak "${BX[@]}" -f film_cpk "$out/sega.cpk"
add sega.cpk CPK "Sega FILM" - "ffmpeg -c:v cinepak -f film_cpk"

# --- Subtitles in binary form, game and recorder video, RIFF and IFF movies (python3,
# from the layouts; no packaged tool writes them)
python3 - "$out" "$out/program.mpg" <<'EOF'
import os, struct, sys
out = sys.argv[1]
ps = open(sys.argv[2], 'rb').read()
def save(name, data):
    open(os.path.join(out, name), 'wb').write(data)
def pad(b, n):
    return b[:n].ljust(n, b'\0')

# PGS: one display set (presentation composition, window definition,
# palette, object with a run-length 8x2 picture, end), then an empty one
# that clears it. Segment: "PG", PTS, DTS, type, 16-bit size, data.
def seg(pts, kind, data):
    return b'PG' + struct.pack('>IIBH', pts, 0, kind, len(data)) + data
def display_set(pts, number, shown):
    objs = struct.pack('>HBBHH', 0, 0, 0, 100, 100) if shown else b''
    pcs = struct.pack('>HHBHBBBB', 1920, 1080, 0x10, number, 0x80 if shown else 0, 0, 0, 1 if shown else 0) + objs
    out = seg(pts, 0x16, pcs)
    out += seg(pts, 0x17, bytes([1, 0]) + struct.pack('>HHHH', 100, 100, 8, 2))
    if shown:
        out += seg(pts, 0x14, bytes([0, 0]) + bytes([1, 235, 128, 128, 255]))
        rle = (bytes([1] * 8) + b'\x00\x00') * 2
        out += seg(pts, 0x15, struct.pack('>HBB', 0, 0, 0xC0) + (len(rle) + 4).to_bytes(3, 'big') + struct.pack('>HH', 8, 2) + rle)
    return out + seg(pts, 0x80, b'')
save('subtitles.sup', display_set(90000, 0, True) + display_set(180000, 1, False))

# EBU STL: the 1024-byte GSI block (code page 850, "STL25.01", display
# standard, character table, language, titles, dates, counts, ...) and
# one 128-byte TTI block holding a subtitle.
gsi = (b'850' + b'STL25.01' + b'1' + b'00' + b'09' + pad(b'Sample', 32) + pad(b'Sample', 32) + pad(b'', 32)
       + pad(b'', 32) + pad(b'', 32) + pad(b'', 32) + pad(b'python3', 32) + b'231114' + b'231114' + b'01'
       + b'00001' + b'00001' + b'001' + b'40' + b'23' + b'1' + b'00000000' + b'00000000' + b'1' + b'1' + b'GBR')
gsi = gsi.replace(b'\0', b' ').ljust(1024, b' ')
text = b'\x0dSample\x0a\x8f'
tti = struct.pack('<BHBBB', 0, 1, 0xFF, 0, 0) + bytes([0, 0, 1, 0]) + bytes([0, 0, 4, 0]) + bytes([20, 2, 0])
tti += text.ljust(112, b'\x8f')
save('subtitles.stl', gsi + tti)

# TiVo: "TiVo", format version 4, flags, reserved, the offset of the MPEG
# stream, the chunk count, one metadata chunk (size, data size, id,
# type, XML), then ffmpeg's MPEG-1 program stream.
xml = b'<?xml version="1.0" encoding="utf-8"?><TvBusMarshalledStruct/>'
chunk = struct.pack('>IIHH', 12 + len(xml), len(xml), 1, 0) + xml
head = b'TiVo' + struct.pack('>HHHIH', 4, 0x0D, 0, 0, 1)
mpeg_off = (len(head) + len(chunk) + 0xFFF) // 0x1000 * 0x1000
head = b'TiVo' + struct.pack('>HHHIH', 4, 0x0D, 0, mpeg_off, 1)
save('recording.tivo', (head + chunk).ljust(mpeg_off, b'\0') + ps[:2048])

# NSV: the "NSVf" header (header size, file size, length in ms, metadata
# size, table of contents size and used), metadata; then a sync frame
# "NSVs" (video and audio types "NONE", width, height, frame rate, sync
# offset, payload lengths) of empty payloads.
meta = b"Title='Sample' "
frame = b'NSVs' + b'NONE' + b'NONE' + struct.pack('<HHBH', 32, 32, 0x1D, 0) + bytes([0, 0, 0]) + struct.pack('<H', 0)
hsize = 28 + len(meta)
save('nullsoft.nsv', b'NSVf' + struct.pack('<IIIIII', hsize, hsize + len(frame), 40, len(meta), 0, 0) + meta + frame)
save('nullsoft-stream.nsv', frame * 3)

# Bink and Bink 2: signature and revision, file size less 8, frame
# count, largest frame, frame count again, width, height, frame rate, flags,
# audio track count 0; the frame index (offsets, key frame bit) and one
# frame of placeholder bytes (no packaged encoder).
def bink(sig):
    frames = [bytes(16)]
    head_len = 44 + 4 * (len(frames) + 1)
    offsets = [head_len | 1, head_len + 16]
    h = sig + struct.pack('<IIIIIIIIII', 0, len(frames), 16, len(frames), 32, 32, 5, 1, 0, 0)
    body = h + struct.pack('<%dI' % len(offsets), *offsets) + b''.join(frames)
    return body[:4] + struct.pack('<I', len(body) - 8) + body[8:]
save('game.bik', bink(b'BIKi'))
save('game.bk2', bink(b'KB2g'))

# Smacker: signature, width, height, frame count, frame rate, flags, the
# seven audio sizes, tree sizes, the seven audio rates, a dummy; then the
# frame sizes, frame types and the Huffman trees (empty placeholders).
def smacker(sig):
    h = sig + struct.pack('<IIIiI', 32, 32, 1, -100000 // 1000, 0) + struct.pack('<7I', *([0] * 7))
    h += struct.pack('<IIIII', 4, 4, 4, 4, 4) + struct.pack('<7I', *([0] * 7)) + struct.pack('<I', 0)
    return h + struct.pack('<I', 4) + bytes([0]) + bytes(16) + bytes(4)
save('smacker2.smk', smacker(b'SMK2'))
save('smacker4.smk', smacker(b'SMK4'))

# Interplay MVE: banner, the three constant words, then chunks (length,
# type) of opcodes: an "end of stream" chunk and the end.
mve = b'Interplay MVE File\x1a\x00' + struct.pack('<HHH', 0x001A, 0x0100, 0x1133)
mve += struct.pack('<HH', 4, 5) + struct.pack('<HBB', 0, 0, 0)
save('interplay.mve', mve + struct.pack('<HH', 4, 4) + struct.pack('<HBB', 0, 1, 0))

# THP 1.1: version, largest buffer, largest audio sample count, frame rate
# (float), frame count, first frame size, data size, component data
# offset, offset table 0, first and last frame offsets; the component
# data (one video component: width, height, format); one frame of
# placeholder bytes.
first = 0x30 + 0x14 + 12
frame = struct.pack('>II', 0, 16) + bytes(16)
thp = b'THP\x00' + struct.pack('>IIIfIIIIIII', 0x00011000, len(frame), 0, 5.0, 1, len(frame), len(frame), 0x30, 0, first, first)
thp = thp.ljust(0x30, b'\0') + struct.pack('>I', 1) + bytes([0] + [0xFF] * 15) + struct.pack('>III', 32, 32, 0)
save('nintendo.thp', thp + frame)

# PSMF 0015: the version, the offset of the stream data, its size, then
# the sequence info and the stream table (one AVC stream).
psmf = b'PSMF0015' + struct.pack('>III', 0x800, 2048, 0) + bytes(0x40)
psmf += struct.pack('>IHHIIBH', 0x4E, 0, 1, 0, 90000, 1, 0) + bytes([0xE0, 0x00, 0x21, 0xEF]) + bytes(12)
save('movie.pmf', psmf.ljust(0x800, b'\0') + ps[:2048])

# USM: the "CRID" chunk (size, payload offset 18, padding, channel, type,
# frame time and rate), its payload a "@UTF" table (size, rows and
# strings offsets, name, column and row counts), then "@SFV" and the end.
utf = b'@UTF' + struct.pack('>IHHIIHHI', 24 + 16, 0, 24, 24, 32, 0, 1, 1) + b'<NULL>\0CRIUSF_DIR_STREAM\0'
crid_payload = utf + bytes((4 - len(utf) % 4) % 4)
crid = b'CRID' + struct.pack('>I', 0x18 + len(crid_payload)) + bytes([0, 0x18]) + struct.pack('>H', 0)
crid += bytes([0, 0, 0, 1]) + struct.pack('>II', 0, 30) + bytes(8) + crid_payload
save('cri.usm', crid + b'@SFV' + struct.pack('>I', 0x18) + bytes([0, 0x18]) + struct.pack('>H', 0) + bytes([0, 0, 0, 2]) + bytes(16))

# 4XM: RIFF "4XMV", LIST "HEAD" (the "HNFO" info and a LIST "TRK_" with
# one video track "VTRK"), then LIST "MOVI" with one empty "FRAM" list.
def chunk(cid, data):
    return cid + struct.pack('<I', len(data)) + data + (b'\0' if len(data) % 2 else b'')
vtrk = chunk(b'VTRK', struct.pack('<IIIIIIIIII', 0, 0, 0, 0, 0, 32, 32, 32, 32, 0) + bytes(8))
head = chunk(b'LIST', b'HEAD' + chunk(b'HNFO', b'Sample\0') + chunk(b'LIST', b'TRK_' + vtrk))
movi = chunk(b'LIST', b'MOVI' + chunk(b'LIST', b'FRAM' + chunk(b'ifrm', bytes(16))))
body = b'4XMV' + head + movi
save('game.4xm', b'RIFF' + struct.pack('<I', len(body)) + body)

# Multimedia Movie: RIFF "RMMP", the contents table "cftc" (entries of
# chunk type, size, id and offset, itself first), "ver " and an empty
# "VWCF" cast.
ver = chunk(b'ver ', struct.pack('<I', 0x00010000))
vwcf = chunk(b'VWCF', bytes(32))
entries = [(b'cftc', 0, 12), (b'ver ', 0, 0), (b'VWCF', 0, 0)]
cftc_len = 4 + 16 * len(entries) + 4
offs, pos = [], 12
for cid, size in [(b'cftc', cftc_len), (b'ver ', 4), (b'VWCF', 32)]:
    offs.append((cid, size, pos))
    pos += 8 + size
cftc = struct.pack('<I', 0) + b''.join(cid + struct.pack('<III', size, 0, o) for cid, size, o in offs) + bytes(4)
body = b'RMMP' + chunk(b'cftc', cftc) + ver + vwcf
save('movie.mmm', b'RIFF' + struct.pack('<I', len(body)) + body)

# IFF helpers (big-endian sizes).
def ichunk(cid, data):
    return cid + struct.pack('>I', len(data)) + data + (b'\0' if len(data) % 2 else b'')
def form(kind, *chunks):
    body = kind + b''.join(chunks)
    return b'FORM' + struct.pack('>I', len(body)) + body

# VQA: "WVQA", the 42-byte VQHD header (version, flags, frames, size, block
# size, frame rate, group size, colours, audio), the frame offset table
# FINF, then one frame with an empty codebook (placeholder: no encoder).
vqhd = (struct.pack('<HHHHHBBBBHHHHHBB', 2, 0, 1, 32, 32, 4, 2, 15, 8, 0, 256, 0, 0, 22050, 1, 8) + bytes(16))[:42]
finf = ichunk(b'FINF', struct.pack('<I', 0))
save('westwood.vqa', form(b'WVQA', ichunk(b'VQHD', vqhd), finf, ichunk(b'VQFR', ichunk(b'CBF0', bytes(16)))))
EOF
add subtitles.sup SUP "Blu-ray PGS subtitles" - "python3: two display sets of PCS, WDS, PDS, ODS and END segments (ffmpeg has no PGS encoder)"
add subtitles.stl STL "EBU STL subtitles" - "python3: GSI block and one TTI block (no packaged writer)"
add recording.tivo TIVO "TiVo recording" - "python3: TiVo header and metadata chunk before ffmpeg's MPEG-1 program stream"
add nullsoft.nsv NSV "NSV with NSVf header" - "python3: NSVf header and one empty sync frame (no packaged writer)"
add nullsoft-stream.nsv NSV "NSV stream of NSVs frames" - "python3: three empty sync frames (no packaged writer)"
add game.bik BIK "Bink (revision i)" - "python3: header, frame index, placeholder frame (no packaged encoder)"
add game.bk2 BK2 "Bink 2" - "python3: header, frame index, placeholder frame (no packaged encoder)"
add smacker2.smk SMK "Smacker SMK2" - "python3: header and placeholder tables (no packaged encoder)"
add smacker4.smk SMK "Smacker SMK4" - "python3: header and placeholder tables (no packaged encoder)"
add interplay.mve MVE "Interplay MVE" - "python3: banner and end chunks (no packaged encoder)"
add nintendo.thp THP "Nintendo THP 1.1" - "python3: header, component data, placeholder frame (no packaged writer)"
add movie.pmf PMF "PlayStation Portable movie" - "python3: PSMF header before ffmpeg's MPEG-1 program stream"
add cri.usm USM "CRI Sofdec 2 movie" - "python3: CRID chunk with @UTF table (no packaged writer)"
add game.4xm 4XM "4X Technologies movie" RIFF "python3: HEAD and MOVI lists (no packaged writer)"
add movie.mmm MMM "Multimedia Movie" RIFF "python3: cftc, ver and VWCF chunks (no packaged writer)"
add westwood.vqa VQA "Westwood VQA" IFF "python3: VQHD, FINF and one frame (no packaged encoder)"

# --- HTTP Dynamic Streaming, disc structure files, surveillance recorder
# video
mkdir -p "$work/hds"
ff "${V[@]}" "${X264[@]}" -b:v 100k "${BX[@]}" -f hds "$work/hds"
cp "$work/hds/stream0.abst" "$out/stream.bootstrap"
add stream.bootstrap BOOTSTRAP "HDS bootstrap info (abst)" - "ffmpeg -f hds (the bootstrap file)"
python3 - "$out" "$work/hds/stream0Seg1-Frag1" "$out/program.mpg" "$out/avc.h264" <<'EOF'
import os, struct, sys
out = sys.argv[1]
def save(name, data):
    open(os.path.join(out, name), 'wb').write(data)
frag = open(sys.argv[2], 'rb').read()
ps = open(sys.argv[3], 'rb').read()
h264 = open(sys.argv[4], 'rb').read()

# F4F fragment: the fragment random access box "afra" (version 0, flags,
# long ids and offsets, time scale 1000, one entry: time 0 at the offset
# of the media data) before ffmpeg's fragment.
afra = struct.pack('>IB', 0, 0xC0) + struct.pack('>II', 1000, 1)
afra = struct.pack('>I4s', 8 + len(afra) + 16, b'afra') + afra
afra += struct.pack('>QQ', 0, len(afra) + 16)
save('fragment.f4f', afra + frag)

# DVD IFO files: the identifier, the last sector of the set, the last
# sector of the IFO, the version (1.0), the category, the volume and
# disc fields, the provider, and the start sectors of the tables.
def ifo(ident):
    h = ident + struct.pack('>I', 100) + bytes(12) + struct.pack('>IH', 10, 0x0010) + struct.pack('>I', 0)
    h += struct.pack('>HHBBH', 1, 1, 1, 0, 1) + bytes(32) + struct.pack('>II', 0x400, 0) + bytes(24)
    return h.ljust(0x400, b'\0') + bytes(0x400)
save('video_ts.ifo', ifo(b'DVDVIDEO-VMG'))
save('vts_01_0.ifo', ifo(b'DVDVIDEO-VTS'))
save('audio_ts.ifo', ifo(b'DVDAUDIO-AMG'))
save('ats_01_0.ifo', ifo(b'DVDAUDIO-ATS'))

# Blu-ray database files: type, version "0200", the section start
# addresses, reserved bytes, then each section as a 32-bit length and
# its (here minimal) body.
def bd(ident, sections):
    head = ident + b'0200'
    starts, body = [], b''
    base = 8 + 4 * len(sections) + 20
    for sec in sections:
        starts.append(base + len(body))
        body += struct.pack('>I', len(sec)) + sec
    return head + b''.join(struct.pack('>I', s) for s in starts) + bytes(20) + body
save('00000.mpls', bd(b'MPLS', [struct.pack('>BBHI', 0, 1, 0, 0) + bytes(8), struct.pack('>HHH', 0, 0, 0), struct.pack('>H', 0)]))
save('00000.clpi', bd(b'HDMV', [struct.pack('>HBBI', 0, 1, 0, 48000000) + bytes(8), bytes(8), bytes(8), bytes(8), bytes(4)]))
save('index.bdmv', bd(b'INDX', [bytes(16), struct.pack('>H', 0)]))
save('movieobject.bdmv', bd(b'MOBJ', [struct.pack('>IH', 0, 0)]))

# Video CD: INFO.VCD (identifier, version 2.0, album id, volume count and
# number, the PAL flags, the PSD size ...), INFO.SVD, and ENTRIES.VCD
# (identifier, version, entry count, then track and MSF of each entry),
# each a 2048-byte sector.
def sector(b):
    return b.ljust(2048, b'\0')
save('info.vcd', sector(b'VIDEO_CD' + bytes([2, 0]) + b'SAMPLE'.ljust(16, b' ') + struct.pack('>HH', 1, 1) + bytes(13)))
save('info.svd', sector(b'SUPERVCD' + bytes([1, 0]) + b'SAMPLE'.ljust(16, b' ') + struct.pack('>HH', 1, 1) + bytes(13)))
save('entries.vcd', sector(b'ENTRYVCD' + bytes([2, 0]) + struct.pack('>H', 1) + bytes([2, 0x00, 0x04, 0x00])))

# IMKH: the 40-byte file header (magic, version, system format, audio and
# video codec fields) before ffmpeg's MPEG-1 program stream.
imkh = b'IMKH' + struct.pack('<HHHHII', 0x0102, 0, 0x0002, 0x0001, 0, 0).ljust(36, b'\0')
save('cctv.mp4', imkh + ps[:4096])

# DAV: ffmpeg's H.264 stream in DHAV frames: the 24-byte header (magic,
# frame type FD for a key frame, channel, sub-type, sequence, length,
# date and time, time stamp, extension length, checksum) and the 8-byte
# "dhav" trailer with the frame length.
def dhav(seq, payload, kind=0xFD):
    length = 24 + len(payload) + 8
    head = b'DHAV' + bytes([kind, 0, 0, 0]) + struct.pack('<III', seq, length, 0x5A5B5C5D) + struct.pack('<HBB', seq * 40, 0, 0)
    return head + payload + b'dhav' + struct.pack('<I', length)
save('cctv.dav', dhav(0, h264[:600]) + dhav(1, h264[600:1200], 0xFC))
EOF
add fragment.f4f F4F "HDS fragment (afra first)" - "python3: an afra box before ffmpeg's HDS fragment"
add video_ts.ifo IFO "DVD video manager IFO" - "python3: IFO header fields (written by DVD authoring, not packaged here)"
add vts_01_0.ifo IFO "DVD video title set IFO" - "python3: IFO header fields"
add audio_ts.ifo IFO "DVD-Audio manager IFO" - "python3: IFO header fields"
add ats_01_0.ifo IFO "DVD-Audio title set IFO" - "python3: IFO header fields"
add 00000.mpls MPLS "Blu-ray playlist 0200" - "python3: type, version, section addresses, minimal sections"
add 00000.clpi CLPI "Blu-ray clip information 0200" - "python3: type, version, section addresses, minimal sections"
add index.bdmv BDMV "Blu-ray index table" - "python3: type, version, section addresses, minimal sections"
add movieobject.bdmv BDMV "Blu-ray movie objects" - "python3: type, version, section address, no objects"
add info.vcd VCD "Video CD 2.0 INFO.VCD" - "python3: disc information sector"
add info.svd SVD "Super Video CD INFO.SVD" - "python3: disc information sector"
add entries.vcd VCD "Video CD ENTRIES.VCD" - "python3: entry point sector, one entry"
add cctv.mp4 MP4 "Hikvision IMKH video" - "python3: IMKH header before ffmpeg's MPEG-1 program stream"
add cctv.dav DAV "Dahua DAV video" - "python3: ffmpeg's H.264 stream in two DHAV frames"
