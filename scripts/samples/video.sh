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

. "$(dirname "$0")/common.sh"  # need COMMAND PACKAGE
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
manifest=$out/MANIFEST.tsv
printf 'file\text\tformat\toutranks\tmade\n' >"$manifest"
add() { printf '%s\t%s\t%s\t%s\t%s\n' "$@" >>"$manifest"; }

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
