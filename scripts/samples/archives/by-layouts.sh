# shellcheck shell=bash disable=SC2154,SC2164
# The archives family's samples: built from published layouts.
# Sourced by ../archives.sh, which sets out, work, add and the family's helpers.

# ---- Formats that no Debian tool writes: python3 from the published
# layouts; where a format compresses, its sample holds a stored member.
bzip2 -9 -c "$out/sample.tar" >gentoo.tbz2
python3 - "$out" gentoo.tbz2 <<'EOF'
import lzma, struct, sys, zlib
out, tbz2 = sys.argv[1:3]
data = b'Hello from the SornLib samples.\n'
name = b'hello.txt'
def put(fn, b):
    open(out + '/' + fn, 'wb').write(b)
dostime = (22 << 11) | (13 << 5) | 10
dosdate = ((2023 - 1980) << 9) | (11 << 5) | 14

# Gentoo binary package: the tbz2 and an XPAK block of two entries.
items = [(b'CATEGORY', b'app-misc\n'), (b'PF', b'sornsample-1.0\n')]
index = b''; blob = b''
for k, v in items:
    index += struct.pack('>I', len(k)) + k + struct.pack('>II', len(blob), len(v)); blob += v
xpak = b'XPAKPACK' + struct.pack('>II', len(index), len(blob)) + index + blob + b'XPAKSTOP'
put('sample.tbz2', open(tbz2, 'rb').read() + xpak + struct.pack('>I', len(xpak)) + b'STOP')

# AppImage: the ELF header of a 64-bit x86 executable with "AI" and the
# type in the identification padding, and the squashfs magic where the
# runtime ends (no runtime code: the sample is the header).
def elf(ai_type):
    h = b'\x7fELF\x02\x01\x01\x00AI' + bytes([ai_type]) + bytes(5)
    h += struct.pack('<HHIQQQIHHHHHH', 2, 62, 1, 0x401000, 64, 0, 0, 64, 56, 1, 64, 0, 0)
    ph = struct.pack('<IIQQQQQQ', 1, 5, 0, 0x400000, 0x400000, 4096, 4096, 4096)
    return (h + ph).ljust(4096, b'\0')
put('sample.AppImage', elf(2) + b'hsqs' + bytes(92))
put('sample-type1.AppImage', elf(1) + bytes(32768 - 4096) + b'\x01CD001\x01')

# SVR4 package datastream: the header lines, the package's pkginfo
# (stored in the cpio part that follows; here only the header and the
# first 512-byte block).
ds = (b'# PaCkAgE DaTaStReAm\nSORNsmpl 1 2\n# end of header\n').ljust(512, b'\0')
put('sample.pkg', ds + b'PKG=SORNsmpl\nNAME=sample\nVERSION=1.0\n'.ljust(512, b'\0'))

# Symbian SIS 9: UIDs 0x10201A7A, 0, the application UID, the checksum of
# the UIDs (left 0 here), then the SISContents field (type 13).
sis = struct.pack('<IIII', 0x10201A7A, 0, 0xE0001234, 0) + struct.pack('<II', 13, 8) + bytes(8)
put('sample.sis', sis)

# Electron asar: pickled header size, header pickle with the JSON
# directory, then the file data.
js = b'{"files":{"hello.txt":{"size":%d,"offset":"0"}}}' % len(data)
pad = (4 - len(js) % 4) % 4
pickle = struct.pack('<II', len(js) + pad + 4, len(js)) + js + bytes(pad)
put('sample.asar', struct.pack('<II', 4, len(pickle)) + pickle + data)

# LZFSE stream of one stored block and the end-of-stream block.
put('sample.lzfse', b'bvx-' + struct.pack('<I', len(data)) + data + b'bvx$')

# Snappy framing: stream identifier, one uncompressed chunk (type 1)
# with the masked CRC-32C of its data.
def crc32c(b):
    c = 0xFFFFFFFF
    for x in b:
        c ^= x
        for _ in range(8):
            c = (c >> 1) ^ 0x82F63B78 if c & 1 else c >> 1
    return c ^ 0xFFFFFFFF
m = crc32c(data); m = (((m >> 15) | (m << 17)) + 0xA282EAD8) & 0xFFFFFFFF
put('sample.sz', b'\xff\x06\x00\x00sNaPpY' + b'\x01' + struct.pack('<I', len(data) + 4)[:3] + struct.pack('<I', m) + data)

# PowerPacker: "PP20", efficiency table, packed bits (here a stand-in) and
# the decrunched length (24 bits) with the skip count.
put('sample.pp', b'PP20' + bytes([9, 10, 11, 11]) + bytes(16) + bytes([0, 0, len(data), 0]))

# KWAJ, method 0 (stored): magic, method, data offset, header flags 0.
put('sample.kw_', b'KWAJ\x88\xf0\x27\xd1' + struct.pack('<HHH', 0, 14, 0) + data)
# SZ (QBasic): magic, the length, then LZSS data: flag bytes of all-literal
# runs.
lz = b''.join(b'\xff' + data[i:i + 8] for i in range(0, len(data), 8))
put('sample-qb.tx_', b'SZ \x88\xf0\x27\x33\xd1' + struct.pack('<I', len(data)) + lz)

# Pack200: magic, minor 7 and major 150 (JDK 5) as unsigned 5-byte
# numbers, archive options 0, then (empty) segment bands.
put('sample.pack', b'\xca\xfe\xd0\x0d' + bytes([7, 150, 0]) + bytes(24))

# ACE: main header (CRC of the header, size, type 0, flags, "**ACE**",
# versions, host, volume, time, reserved).
body = struct.pack('<BH', 0, 0) + b'**ACE**' + struct.pack('<BBBBI8sB', 20, 20, 3, 0, (dosdate << 16) | dostime, bytes(8), 0)
ace = struct.pack('<HH', zlib.crc32(body) & 0xFFFF, len(body)) + body
put('sample.ace', ace)

# StuffIt classic: archive header and one entry header (stored forks).
sit = b'SIT!' + struct.pack('>HI', 1, 22 + 112 + len(data)) + b'rLau' + bytes([1]) + bytes(7)
ent = bytes([0, 0]) + bytes([len(name)]) + name.ljust(63, b'\0') + b'TEXTttxt' + bytes(2 + 8)
ent += struct.pack('>IIIIIHHH', 0xE15AB270, 0xE15AB270, 0, len(data), 0, len(data), 0, 0)
ent = ent.ljust(110, b'\0'); ent += struct.pack('>H', 0)
put('sample.sit', sit + ent + data)
put('sample5.sit', b'StuffIt (c)1997-2001 Aladdin Systems, Inc., http://www.aladdinsys.com/StuffIt/\r\n\x1a\x00'
    + struct.pack('>IIIHH', 0xA5A5A5A5, 100 + 32, 100, 1, 0) + bytes(32))

# BinHex 4.0: header (name, type, creator, flags, fork lengths), data
# fork and an empty resource fork, each with its CRC (XMODEM), in the
# 6-bit encoding, 64 characters a line.
def crc16(b, c=0):
    for x in b:
        c ^= x << 8
        for _ in range(8):
            c = ((c << 1) ^ 0x1021) & 0xFFFF if c & 0x8000 else (c << 1) & 0xFFFF
    return c
def part(b):
    return b + struct.pack('>H', crc16(b + b'\0\0'))
hdr = bytes([len(name)]) + name + b'\0' + b'TEXTttxt' + b'\0\0' + struct.pack('>II', len(data), 0)
raw = part(hdr) + part(data) + part(b'')
alpha = b'!"#$%&\'()*+,-012345689@ABCDEFGHIJKLMNPQRSTUVXYZ[`abcdefhijklmpqr'
bits = ''.join('{:08b}'.format(x) for x in raw)
bits += '0' * (-len(bits) % 6)
enc = bytes(alpha[int(bits[i:i + 6], 2)] for i in range(0, len(bits), 6))
enc = b':' + enc + b':'
lines = b'\r'.join(enc[i:i + 64] for i in range(0, len(enc), 64))
put('sample.hqx', b'(This file must be converted with BinHex 4.0)\r\r' + lines + b'\r')

# AppleSingle: header, two entries (real name, data fork); AppleDouble:
# header, one Finder info entry (the data fork stays in the plain file).
def apple(magic, entries):
    off = 26 + 12 * len(entries); h = struct.pack('>II16sH', magic, 0x00020000, bytes(16), len(entries)); b = b''
    for eid, payload in entries:
        h += struct.pack('>III', eid, off + len(b), len(payload)); b += payload
    return h + b
put('sample.as', apple(0x00051600, [(3, name), (1, data)]))
put('sample._hello.txt', apple(0x00051607, [(9, b'TEXTttxt'.ljust(32, b'\0'))]))

# RAR 1.4: the "RE~^" marker and main header (its size and flags); the
# file headers are left out.
put('sample-v14.rar', b'RE~^' + struct.pack('<HB', 7, 0))

# ALZip: "ALZ" 01 and the header's version field (no entries).
put('sample.alz', b'ALZ\x01' + struct.pack('<HH', 10, 0))
# EGG: header ("EGGA", version 1.0, program id, reserved), end marker.
put('sample.egg', b'EGGA' + struct.pack('<HII', 0x0100, 0x12345678, 0) + struct.pack('<I', 0x08E28222))
# FreeArc: signature and the start of the first block descriptor.
put('sample-freearc.arc', b'ArC\x01' + bytes([0, 0, 0x0F]) + b'storing\0' + data)
# DiskMasher: "DMS!", the info header (creation date, tracks 0-79,
# packed and unpacked sizes, disk type) and its CRC field.
dms = b'DMS!' + struct.pack('>IIIHHIIHHHH', 0, 0, 1700000000 - 252460800, 0, 79, 0, 901120, 0, 0, 1, 2)
put('sample.dms', dms.ljust(56, b'\0'))
# InstallShield cabinet header: "ISc(", version, volume info, descriptor
# offset and size; and the older Z archive: magic, and its header.
put('sample-is.cab', b'ISc(' + struct.pack('<IIII', 0x0100600C, 0, 0x200, 0x1000).ljust(508, b'\0'))
put('sample-is.z', b'\x13\x5d\x65\x8c' + struct.pack('<BBHIIHH', 0x3A, 1, 1, 255, 1, 0, 0).ljust(251, b'\0'))

# yEnc: header line, the data (every byte plus 42; none here needs an
# escape), trailer line.
ybody = bytes((x + 42) & 0xFF for x in data)
put('sample.yenc', b'=ybegin line=128 size=%d name=hello.txt\r\n' % len(data) + ybody + b'\r\n'
    + b'=yend size=%d crc32=%08x\r\n' % (len(data), zlib.crc32(data)))

# Apple Archive: one header per entry ("AA01", header size, then typed
# fields: TYP, PAT, DAT with a 16-bit size), followed by the data.
fields = b'TYP1F' + b'PATP' + struct.pack('<H', len(name)) + name + b'DATA' + struct.pack('<H', len(data))
put('sample-apple.aar', b'AA01' + struct.pack('<H', 6 + len(fields)) + fields + data)
# pbzx: magic, chunk size, then chunks (uncompressed size, stored size,
# an xz stream).
xz = lzma.compress(data, preset=9)
put('sample.pbzx', b'pbzx' + struct.pack('>QQQ', 1 << 24, len(data), len(xz)) + xz)

# Microsoft Tape Format: the TAPE descriptor block (common block header
# and the media fields), padded to one 1 KiB block.
tape = b'TAPE' + struct.pack('<IHHHQIBB', 0x00030000, 0, 0, 0, 0, 1024, 1, 0).ljust(48, b'\0')
put('sample.bkf', tape.ljust(1024, b'\0'))

# Game archives: Doom WADs (one lump and the directory), a VPK directory
# (version 1, empty tree), an MPQ header (version 0), a Unity bundle
# header, a Godot pack header and a Ren'Py archive header.
lump = b'\0' * 16
for fn, kind in (('sample.wad', b'IWAD'), ('sample-pwad.wad', b'PWAD')):
    put(fn, kind + struct.pack('<II', 1, 12 + len(lump)) + lump + struct.pack('<II', 12, len(lump)) + b'SAMPLE\0\0')
put('sample_dir.vpk', struct.pack('<III', 0x55AA1234, 1, 1) + b'\0')
put('sample.mpq', b'MPQ\x1a' + struct.pack('<IIHHIIII', 32, 32 + 16, 0, 3, 32, 32, 1, 0) + bytes(16))
put('sample.unity3d', b'UnityFS\0' + struct.pack('>I', 7) + b'5.x.x\0' + b'2021.3.0f1\0' + struct.pack('>QIII', 64, 0, 0, 0x43))
put('sample.pck', b'GDPC' + struct.pack('<IIII', 1, 3, 5, 1) + bytes(64) + struct.pack('<I', 0))
put('sample.rpa', b'RPA-3.0 %016x %08x\n' % (34, 0x42424242) + zlib.compress(b'}q\x00.'))
EOF
add sample.tbz2 TBZ2 "Gentoo binary package (XPAK)" BZ2 "bzip2 of the tar sample, XPAK block appended by python3"
add sample.AppImage APPIMAGE "AppImage application (type 2)" ELF "python3: ELF header with the AppImage marker, squashfs magic behind it"
add sample-type1.AppImage APPIMAGE "AppImage application (type 1)" ELF "python3: ELF header with the AppImage marker, ISO 9660 descriptor behind it"
add sample.pkg PKG "SVR4 package datastream" - "python3: datastream header and pkginfo block"
add sample.sis SIS "Symbian installation file (SIS)" - "python3: UIDs and an empty contents field"
add sample.asar ASAR "Electron application archive (asar)" - "python3: pickled header, JSON directory, one file"
add sample.lzfse LZFSE "LZFSE compressed data" - "python3: one stored block and the end block"
add sample.sz SZ "Snappy framed compressed data" - "python3: stream identifier and one uncompressed chunk with its CRC-32C"
add sample.pp PP "PowerPacker compressed data" - "python3: header, efficiency table and length field"
add sample.kw_ _ "Microsoft compressed file (KWAJ)" - "python3: KWAJ header, method 0 (stored)"
add sample-qb.tx_ _ "Microsoft compressed file (SZ, QBasic variant)" - "python3: header and all-literal LZSS runs"
add sample.pack PACK "Pack200 compressed Java archive" - "python3: magic, version 150.7 and empty bands"
add sample.ace ACE "ACE archive" - "python3: main header with its CRC"
add sample.sit SIT "StuffIt archive" - "python3: archive header and one stored entry"
add sample5.sit SIT "StuffIt 5 archive" - "python3: the version 5 header text and top header"
add sample.hqx HQX "BinHex 4.0 encoded Macintosh file" - "python3: header, forks and CRCs in the 6-bit encoding"
add sample.as AS "AppleSingle encoded Macintosh file" - "python3: header, name and data fork entries"
add sample._hello.txt _ "AppleDouble header file" - "python3: header and a Finder info entry"
add sample-v14.rar RAR "RAR archive (version 1.4)" - "python3: marker and main header"
add sample.alz ALZ "ALZip archive" - "python3: archive header"
add sample.egg EGG "EGG archive" - "python3: header and end marker"
add sample-freearc.arc ARC "FreeArc archive" - "python3: signature and a block descriptor"
add sample.dms DMS "DiskMasher Amiga disk archive" - "python3: DMS! and the info header"
add sample-is.cab CAB "InstallShield cabinet" - "python3: cabinet header"
add sample-is.z Z "InstallShield Z archive" - "python3: archive header"
add sample.yenc YENC "yEnc encoded file" - "python3: header, encoded data, trailer"
add sample-apple.aar AAR "Apple Archive" - "python3: one entry header and its data"
add sample.pbzx PBZX "pbzx compressed payload" - "python3: header and one xz chunk"
add sample.bkf BKF "Microsoft Tape Format backup" - "python3: TAPE descriptor block"
add sample.wad WAD "Doom WAD game data (IWAD)" - "python3: header, one lump, directory"
add sample-pwad.wad WAD "Doom WAD game data (PWAD)" - "python3: header, one lump, directory"
add sample_dir.vpk VPK "Valve package (VPK)" - "python3: version 1 header and an empty tree"
add sample.mpq MPQ "MPQ game archive" - "python3: version 0 header and empty tables"
add sample.unity3d UNITY3D "Unity asset bundle" - "python3: UnityFS header"
add sample.pck PCK "Godot resource pack" - "python3: pack header, no files"
add sample.rpa RPA "Ren'Py archive" - "python3: version 3 header and a zlib index"

# Flatpak reference files are written by hand (key files).
cat >"$out/sample.flatpakref" <<'EOF'
[Flatpak Ref]
Name=org.example.Sample
Branch=stable
Url=https://example.org/repo/
IsRuntime=false
EOF
add sample.flatpakref FLATPAKREF "Flatpak application reference" - "written by the script (a key file)"
cat >"$out/sample.flatpakrepo" <<'EOF'
[Flatpak Repo]
Title=Sample
Url=https://example.org/repo/
EOF
add sample.flatpakrepo FLATPAKREPO "Flatpak repository reference" - "written by the script (a key file)"

cd "$out"
ls -l sample* | awk '{ s += $5 } END { print "archives samples:", NR, "files,", s, "bytes" }'
