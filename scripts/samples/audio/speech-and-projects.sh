# shellcheck shell=bash disable=SC2154,SC2164,SC2046
# The audio family's samples: speech, codec, game audio, project and playlist files.
# Sourced by ../audio.sh, which sets out, work, add and the family's helpers.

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
