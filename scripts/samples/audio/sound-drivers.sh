# shellcheck shell=bash disable=SC2154,SC2164,SC2046
# The audio family's samples: music files of sound drivers, consoles and trackers.
# Sourced by ../audio.sh, which sets out, work, add and the family's helpers.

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
