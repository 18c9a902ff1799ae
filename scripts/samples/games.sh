#!/usr/bin/env bash
# Samples of the games family: cartridge and disc images, console
# executables and packages, emulator states, movies and ROM patches, home
# computer media, engine archives and asset formats. Real tools where
# Debian has one that writes the format (inform6, the Fuse utilities); the
# rest are laid out by python3 from each format's public layout, small,
# with the header a reader checks and a little content.
# Called by scripts/make-samples with SAMPLES_OUT set.
set -euo pipefail
: "${SAMPLES_OUT:?}"
export SOURCE_DATE_EPOCH=1700000000 TZ=UTC LC_ALL=C.UTF-8

# shellcheck source-path=SCRIPTDIR source=common.sh
. "$(dirname "$0")/common.sh"  # need, manifest_begin, add
need inform6 inform6-compiler
need snapconv fuse-emulator-utils
need python3 python3-minimal

out=$SAMPLES_OUT
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
manifest_begin "$work/MANIFEST.tsv"

# --- Real tools ----------------------------------------------------------------------
# Glulx: the Inform 6 compiler's Glulx back end.
printf '[ Main;\n  print "Hello from Glulx.^";\n];\n' >story.inf
inform6 -G story.inf story.ulx >/dev/null
cp story.ulx "$out/sample.ulx"
add sample.ulx ULX "Glulx story file" - "inform6 -G"
# ZX Spectrum: a 48K .sna snapshot (written here) converted to SZX by
# snapconv.
python3 - <<'EOF'
import struct
# 48K SNA: 27 bytes of registers (SP at 23, interrupt mode 1 at 25, border
# at 26) and the 48 KiB RAM, the return address on the stack.
regs = bytearray(27)
regs[23:25] = struct.pack('<H', 0xFF00)
regs[25] = 1
ram = bytearray(49152)
ram[0xFF00 - 0x4000:0xFF02 - 0x4000] = struct.pack('<H', 0x8000)
ram[0x8000 - 0x4000] = 0x18; ram[0x8001 - 0x4000] = 0xFE   # JR $
open('sample.sna', 'wb').write(bytes(regs) + bytes(ram))
EOF
snapconv sample.sna "$out/sample.szx"
add sample.szx SZX "ZX Spectrum snapshot (SZX)" - "snapconv (from a 48K .sna written by python3)"
cp story.ulx story-for-blorb.ulx

# --- Layouts written by python3 ---------------------------------------------------------
python3 - "$out" "$manifest" <<'EOF'
import pickle, struct, sys, zlib
d, manifest = sys.argv[1], sys.argv[2]
def add(name, ext, fmt, outranks, made, data):
    open(d + '/' + name, 'wb').write(data)
    with open(manifest, 'a') as m:
        m.write('\t'.join((name, ext, fmt, outranks, 'python3: ' + made)) + '\n')
def pad(b, n, fill=b'\0'):
    assert len(b) <= n, (len(b), n)
    return bytes(b) + fill * (n - len(b))
def put(buf, off, data):
    buf[off:off + len(data)] = data
be16 = lambda v: struct.pack('>H', v)
be32 = lambda v: struct.pack('>I', v)
le16 = lambda v: struct.pack('<H', v)
le32 = lambda v: struct.pack('<I', v)
le64 = lambda v: struct.pack('<Q', v)

# --- Nintendo cartridges
unif = b'UNIF' + le32(7) + bytes(24)
unif += b'MAPR' + le32(7) + b'NROM-256\0'[:7] + b'NAME' + le32(7) + b'SAMPLE\0' + b'PRG0' + le32(32) + bytes(32)
add('sample.unf', 'UNF', 'NES ROM image (UNIF)', '-', 'UNIF header and MAPR, NAME, PRG0 chunks', unif)

# --- 3DS and Switch
sig = bytes(256)
ncch = bytearray(sig + b'NCCH' + le32(8) + bytes.fromhex('0400000000000000') + b'01' + le16(2))
ncch = bytearray(pad(ncch, 0x200))
put(ncch, 0x150, b'CTR-P-ASME')
add('sample.cxi', 'CXI', 'Nintendo 3DS content (NCCH)', '-', 'NCCH header after the signature', pad(ncch, 4096))
cia = struct.pack('<IHHIIIIQ', 0x2020, 0, 0, 0xA00, 0x350, 0xB34, 0, 0) + bytes(0x2000)
add('sample.cia', 'CIA', 'Nintendo 3DS installable archive (CIA)', '-', 'archive header and content index, the sections left empty', pad(cia, 0x2040))
add('sample.3dsx', '3DSX', 'Nintendo 3DS homebrew executable (3DSX)', '-', 'header (sizes of code, rodata, data, bss) and the code',
    b'3DSX' + struct.pack('<HHII4I', 0x20, 8, 0, 0, 4, 0, 0, 0) + bytes.fromhex('fe ff ff ea'))
smdh = bytearray(0x36C0)
put(smdh, 0, b'SMDH')
for i in range(16):
    put(smdh, 8 + i * 0x200, 'Sample'.encode('utf-16-le'))
    put(smdh, 8 + i * 0x200 + 0x80, 'Sample game'.encode('utf-16-le'))
add('sample.smdh', 'SMDH', 'Nintendo 3DS title icon and metadata (SMDH)', '-', 'application titles and empty icons', bytes(smdh))
nso = bytearray(0x100)
put(nso, 0, b'NSO0' + bytes(12))
put(nso, 0x10, struct.pack('<4I', 0x100, 0, 4, 0))          # text segment
add('sample.nso', 'NSO', 'Nintendo Switch executable (NSO)', '-', 'NSO header and a text segment', bytes(nso) + bytes.fromhex('c0035fd6'))
nro = bytearray(0x80)
put(nro, 0, le32(0x14000020) + le32(0x80))
put(nro, 0x10, b'NRO0' + le32(0) + le32(0x84) + le32(0))
put(nro, 0x20, struct.pack('<6I', 0, 4, 4, 0, 4, 0))
add('sample.nro', 'NRO', 'Nintendo Switch homebrew executable (NRO)', '-', 'NRO header and a return instruction', bytes(nro) + bytes.fromhex('c0035fd6'))

# --- GameCube and Wii
gc = bytearray(0x440)
put(gc, 0, b'GSME01'); put(gc, 0x1C, be32(0xC2339F3D)); put(gc, 0x20, b'Sample GameCube game')
def wia(magic):
    h1 = magic + be32(0x01000000) + be32(0x00020000) + be32(0xDC) + bytes(20) + struct.pack('>QQ', 0x118240000, 0x48 + 0xDC) + bytes(20)
    return h1 + pad(be32(2) + be32(0), 0xDC)
add('sample.wia', 'WIA', 'Dolphin WIA disc image', '-', 'header 1 and an empty header 2', wia(b'WIA\x01'))
add('sample.rvz', 'RVZ', 'Dolphin RVZ disc image', '-', 'header 1 and an empty header 2', wia(b'RVZ\x01'))
add('sample.gcz', 'GCZ', 'Dolphin GCZ compressed disc image', '-', 'header, block table and one stored block',
    struct.pack('<IIQQII', 0xB10BC001, 0, 0x4000, 0x4000, 0x4000, 1) + struct.pack('<Q', 0x8000000000000000) + le32(0) + bytes(gc[:0x100]))
wad = struct.pack('>I2sHIIIIII', 0x20, b'Is', 0, 0xA00, 0, 0x2A4, 0x208, 0x40, 0)
add('sample.wad', 'WAD', 'Nintendo Wii installable title (WAD)', '-', 'WAD header, empty certificate chain, ticket and TMD', pad(wad, 0x20 + 0xA00 + 0x2C0 + 0x240))

# --- Nintendo data
text = b'Hello from a Yaz0 sample file!..'
yaz = b'Yaz0' + be32(len(text)) + bytes(8) + b''.join(b'\xff' + text[i:i + 8] for i in range(0, len(text), 8))
add('sample.szs', 'SZS', 'Nintendo Yaz0 compressed data', '-', 'Yaz0 header and literal groups', yaz)
text = b'Hello, Yay0 data'
add('sample.yay0', 'YAY0', 'Nintendo Yay0 compressed data', '-', 'Yay0 header, mask word, literal chunks',
    b'Yay0' + be32(len(text)) + be32(0x14) + be32(0x14) + be32(0xFFFF0000) + text)
strs = b'.\0..\0sample.txt\0ROOT\0'
data = b'hello\n'
rarc = (b'RARC' + be32(0) + be32(0x20) + be32(0x60 + 0x40) + be32(len(data)) + be32(len(data)) + bytes(8)
        + struct.pack('>IIIIII', 1, 0x20, 3, 0x20 + 0x10, len(strs), 0x40) + be16(3) + b'\x01\x00' + bytes(4)
        + b'ROOT' + be32(16) + be16(0) + be16(3) + be32(0))
add('sample.rarc', 'RARC', 'Nintendo RARC archive', '-', 'RARC header, info block, root node', pad(rarc, 0x60) + pad(strs, 0x40) + data)
strs = b'\0sample.txt\0'
nodes = struct.pack('>BBHII', 1, 0, 0, 0, 2) + struct.pack('>BBHII', 0, 0, 1, 0x60, len(data))
u8 = be32(0x55AA382D) + be32(0x20) + be32(len(nodes) + len(strs)) + be32(0x60) + bytes(16) + nodes + strs
add('sample.u8', 'U8', 'Nintendo U8 archive', '-', 'U8 header, node table, names, one file', pad(u8, 0x60) + data)
sfat = b'SFAT' + le16(0x0C) + le16(1) + le32(0x65) + struct.pack('<IIII', 0x01000000, 0, 0, len(data))
sfnt = b'SFNT' + le16(8) + le16(0) + pad(b'sample.txt\0', 12)
body = sfat + sfnt
sarc = b'SARC' + le16(0x14) + b'\xff\xfe' + le32(0x14 + len(body) + len(data)) + le32(0x14 + len(body)) + le16(0x100) + le16(0)
add('sample.sarc', 'SARC', 'Nintendo SARC archive', '-', 'little-endian SARC, SFAT and SFNT sections, one file', sarc + body + data)
btaf = b'BTAF' + le32(20) + le16(1) + le16(0) + le32(0) + le32(len(data))
btnf = b'BTNF' + le32(16) + le32(4) + le16(0) + le16(1)
gmif = b'GMIF' + le32(8 + 8) + pad(data, 8)
narc = b'NARC' + b'\xfe\xff\x00\x01' + le32(16 + len(btaf) + len(btnf) + len(gmif)) + le16(16) + le16(3)
add('sample.narc', 'NARC', 'Nintendo DS archive (NARC)', '-', 'NARC header, BTAF, BTNF and GMIF sections', narc + btaf + btnf + gmif)
root = b'root' + be32(8 + 8 + 16) + be32(0) + be32(0) + bytes(16)
add('sample.brres', 'BRRES', 'Nintendo BRRES resource archive', '-', 'bres header and an empty root section',
    b'bres\xfe\xff\x00\x00' + be32(16 + len(root)) + be16(0x10) + be16(1) + root)
fres = bytearray(0x6C)
put(fres, 0, b'FRES' + bytes.fromhex('03040004') + b'\xfe\xff' + be16(0x10) + be32(0x6C) + be32(0x2000))
add('sample-wiiu.bfres', 'BFRES', 'Nintendo BFRES resource archive', '-', 'Wii U BFRES header', bytes(fres))
bmd = b'J3D2bmd3' + be32(0x20 + 0x18) + be32(1) + b'SVR3' + b'\xff' * 12 + b'INF1' + be32(0x18) + be16(0) + b'\xff\xff' + be32(0) + be32(0) + be32(0x18)
add('sample.bmd', 'BMD', 'Nintendo J3D model (BMD)', '-', 'J3D header and an empty INF1 section', bmd)
add('sample.bdl', 'BDL', 'Nintendo J3D model (BDL)', '-', 'J3D header and an empty INF1 section', bmd.replace(b'bmd3', b'bdl4', 1))

# --- Sega, Atari, SNK, 3DO
def md_rom(system):
    r = bytearray(4096)
    put(r, 0, be32(0x00FFFE00) + be32(0x200))
    put(r, 0x100, system.ljust(16) + b'(C)SMPL 2023.NOV' + b'SAMPLE'.ljust(48) + b'SAMPLE'.ljust(48)
        + b'GM 00000000-00' + be16(0) + b'J'.ljust(16) + be32(0) + be32(len(r) - 1) + be32(0xFF0000) + be32(0xFFFFFF))
    put(r, 0x1F0, b'JUE')
    put(r, 0x200, bytes.fromhex('60fe'))          # bra.s .
    return bytes(r)
add('sample.32x', '32X', 'Sega 32X ROM image', 'MD', 'vectors, cartridge header naming the 32X', md_rom(b'SEGA 32X'))
add('sample-segacd.iso', 'ISO', 'Sega CD / Mega-CD disc image', '-', 'system area of the data track (2048-byte sectors)',
    pad(b'SEGADISCSYSTEM  ' + b'SAMPLE     ' + b'\x00\x01\x01' + b'SAMPLE     ' + be16(0x100) + be32(0x800), 4096))
add('sample-saturn.iso', 'ISO', 'Sega Saturn disc image', '-', 'system area of the data track (2048-byte sectors)',
    pad(b'SEGA SEGASATURN SEGA TP T-000   T-000000  V1.000' + b'20231114' + b'CD-1/1  ' + b'JTUE      ' + b'J' * 16 + b'SAMPLE'.ljust(112), 4096))
add('sample-dreamcast.iso', 'ISO', 'Sega Dreamcast disc image', '-', 'IP.BIN meta data at the start of the data track',
    pad(b'SEGA SEGAKATANA SEGA ENTERPRISES' + b'0000 GD-ROM1/1  JUE     0799A10 ' + b'T-00000   V1.000' + b'20231114        ' + b'1ST_READ.BIN    ' + b'SEGA LC-T-000   ' + b'SAMPLE'.ljust(128), 4096))
ngp = b'COPYRIGHT BY SNK CORPORATION' + le32(0x200040) + le16(0) + b'\x10\x00' + b'SAMPLE'.ljust(12)
add('sample.ngp', 'NGP', 'Neo Geo Pocket ROM image', '-', 'cartridge header', pad(ngp, 4096))
opera = b'\x01ZZZZZ\x01\x00' + pad(b'Sample 3DO disc', 32) + pad(b'CD-ROM', 32) + be32(0x12345678) + be32(2048) + be32(64)
add('sample-3do.iso', 'ISO', '3DO disc image (Opera file system)', '-', 'Opera volume header', pad(opera, 4096))

# --- Sony
exe = bytearray(2048)
put(exe, 0, b'PS-X EXE' + bytes(8) + le32(0x80010000) + le32(0) + le32(0x80010000) + le32(2048))
put(exe, 0x30, le32(0x801FFFF0) + le32(0))
put(exe, 0x4C, b'Sony Computer Entertainment Inc. for North America area')
add('sample.psx.exe', 'EXE', 'PlayStation executable (PS-X EXE)', '-', 'PS-X EXE header and a 2 KiB text section', bytes(exe) + bytes.fromhex('0800e003') + bytes(2044))
frame0 = b'MC' + bytes(125) + b'\x0e'
dirf = b''.join(pad(le32(0xA0) + bytes(4) + b'\xff\xff', 127) + b'\xa0' for _ in range(15))
card = frame0 + dirf
add('sample.mcr', 'MCR', 'PlayStation memory card image', '-', 'the header block of a memory card (a raw card is 128 KiB)', pad(card, 8192))
gme = pad(b'123-456-STD', 0xF40)
add('sample.gme', 'GME', 'PlayStation memory card image (DexDrive)', '-', 'DexDrive header and the card header block', gme + pad(card, 8192))
ps2 = pad(b'Sony PS2 Memory Card Format 1.2.0.0', 40) + struct.pack('<HHHHII', 512, 16, 1024, 16, 8192 * 16, 0)
add('sample.ps2', 'PS2', 'PlayStation 2 memory card image', '-', 'the superblock of a memory card image', pad(ps2, 4096))
add('sample.psv', 'PSV', 'PlayStation 3 save export (PSV)', '-', 'PSV header', pad(b'\0VSP' + bytes(4) + bytes(40) + le32(0x14) + le32(1), 512))
def sfo(entries):
    keys = b''; data = b''; index = b''
    for k, v in entries:
        v = v + b'\0'
        mx = (len(v) + 3) // 4 * 4
        index += struct.pack('<HHIII', len(keys), 0x0204, len(v), mx, len(data))
        keys += k + b'\0'; data += pad(v, mx)
    keys = pad(keys, (len(keys) + 3) // 4 * 4)
    kt = 20 + len(index)
    return b'\0PSF' + le32(0x101) + le32(kt) + le32(kt + len(keys)) + le32(len(entries)) + index + keys + data
param = sfo([(b'CATEGORY', b'MG'), (b'TITLE', b'Sample'), (b'TITLE_ID', b'SMPL00000')])
add('sample.sfo', 'SFO', 'PlayStation system file object (PARAM.SFO)', '-', 'PARAM.SFO with three entries', param)
offs = [0x28 + len(param)] * 7
add('sample.pbp', 'PBP', 'PlayStation Portable package (PBP)', '-', 'PBP header with PARAM.SFO and empty other parts',
    b'\0PBP' + le32(0x10000) + le32(0x28) + b''.join(le32(o) for o in offs) + param)
prx = bytearray(0x150)
put(prx, 0, b'~PSP' + le16(0x800) + le16(1) + b'\x01\x01' + pad(b'sample_module', 28) + b'\x01\x01')
add('sample.prx', 'PRX', 'PlayStation Portable encrypted module (~PSP)', '-', '~PSP header', bytes(prx) + bytes(256))
def self_(ver):
    return pad(b'SCE\0' + be32(ver) + be16(0) + be16(1) + be32(0x200) + struct.pack('>QQ', 0x400, 0x100), 1024)
add('sample-ps3.self', 'SELF', 'PlayStation 3 signed executable (SELF)', '-', 'SCE header, version 2', self_(2))
add('sample-vita.self', 'SELF', 'PlayStation Vita signed executable (SELF)', '-', 'SCE header, version 3', self_(3))
add('sample-ps4.self', 'SELF', 'PlayStation 4 signed executable (SELF)', '-', 'SELF header',
    pad(bytes.fromhex('4f153d1d00010112') + le16(0x101) + le16(0x22) + le32(0x1000) + le16(2), 1024))
pkg = bytearray(0xC0)
put(pkg, 0, b'\x7fPKG' + be16(0x8000) + be16(1) + be32(0xC0) + be32(8) + be32(0xC0) + be32(0) + struct.pack('>QQQ', 0xC0, 0x1000, 0x100))
put(pkg, 0x30, b'UP0001-SMPL00000_00-0000000000000000')
add('sample-ps3.pkg', 'PKG', 'PlayStation 3 / PSP package (PKG)', '-', 'PKG header with the content identifier', pad(bytes(pkg), 1024))
pkg = bytearray(0x1000)
put(pkg, 0, b'\x7fCNT' + be32(0) + be32(1) + be32(0x10)); put(pkg, 0x40, b'UP0001-CUSA00000_00-SAMPLE0000000000')
add('sample-ps4.pkg', 'PKG', 'PlayStation 4 package (PKG)', '-', 'PKG header with the content identifier', bytes(pkg))
block = bytes(range(256)) * 8
def ciso(magic):
    return magic + le32(0x18) + le64(2048) + le32(2048) + b'\x01\x00\x00\x00' + le32(0x20 | 0x80000000) + le32(0x20 + 2048) + block
add('sample.zso', 'ZSO', 'Compressed ISO image (ZSO)', '-', 'ZISO header, index and one stored block', ciso(b'ZISO'))
add('sample.ecm', 'ECM', 'ECM stripped CD image', '-', 'ECM header, one run of 16 raw bytes, the end mark and the EDC',
    b'ECM\0' + bytes([(15 << 2) & 0x7C]) + b'sample ECM data.' + bytes.fromhex('fcffffff3f') + le32(0))

# --- Xbox
xbe = bytearray(0x1000)
put(xbe, 0, b'XBEH'); put(xbe, 0x104, le32(0x10000) + le32(0x1000) + le32(0x2000) + le32(0x178) + le32(1700000000))
add('sample.xbe', 'XBE', 'Xbox executable (XBE)', '-', 'image header', bytes(xbe))
add('sample.xex', 'XEX', 'Xbox 360 executable (XEX)', '-', 'XEX2 header and an empty optional header list',
    pad(b'XEX2' + be32(1) + be32(0x1000) + be32(0) + be32(0x18) + be32(0), 0x1000))
stfs = bytearray(0x1000)
put(stfs, 0, b'CON ' + be16(0x1A8) + bytes(5) + b'X000000-000'.ljust(20, b'\0') + b'\x02' + b'09-18-06')
put(stfs, 0x344, be32(1)); put(stfs, 0x411, 'Sample save'.encode('utf-16-be'))
add('sample.stfs', 'STFS', 'Xbox 360 content package (STFS)', '-', 'console-signed package header with a display name', bytes(stfs))
xvd = bytearray(0x1000)
put(xvd, 0x200, b'msft-xvd' + le32(0) + le32(2))
add('sample.xvd', 'XVD', 'Xbox One virtual disk (XVD)', '-', 'XVD header after the signature', bytes(xvd))

# --- id Software and Valve
def wad2(magic, typ):
    mip = pad(b'sample', 16) + struct.pack('<6I', 8, 8, 40, 40 + 64, 40 + 80, 40 + 84) + bytes(64 + 16 + 4 + 1)
    return magic + struct.pack('<ii', 1, 12 + len(mip)) + mip + struct.pack('<iiibbh16s', 12, len(mip), len(mip), typ, 0, 0, b'sample')
add('sample-quake.wad', 'WAD', 'Quake texture file (WAD2)', '-', 'WAD2 with one mip texture', wad2(b'WAD2', 0x44))
add('sample-halflife.wad', 'WAD', 'Half-Life texture file (WAD3)', '-', 'WAD3 with one mip texture', wad2(b'WAD3', 0x43))
f = b'// sample config\n'
add('sample.pak', 'PAK', 'Quake package (PAK)', '-', 'PAK with one file',
    b'PACK' + struct.pack('<ii', 12 + len(f), 64) + f + struct.pack('<56sii', b'sample.cfg', 12, len(f)))
ent = b'{\n"classname" "worldspawn"\n}\n\0'
def bsp(magic_ver, nlumps):
    hdr = len(magic_ver) + nlumps * 8
    return magic_ver + struct.pack('<ii', hdr, len(ent)) + bytes(8 * (nlumps - 1)) + ent
add('sample-q2.bsp', 'BSP', 'Quake II map (BSP)', '-', 'BSP header (19 lumps), the entities lump', bsp(b'IBSP' + le32(38), 19))
add('sample-q3.bsp', 'BSP', 'Quake III Arena map (BSP)', '-', 'BSP header (17 lumps), the entities lump', bsp(b'IBSP' + le32(46), 17))
vbsp = b'VBSP' + le32(20) + struct.pack('<iiii', 1036, len(ent), 0, 0) + bytes(16 * 63) + le32(1) + ent
add('sample-source.bsp', 'BSP', 'Source engine map (BSP)', '-', 'VBSP header (64 lumps), the entities lump', vbsp)
add('sample-quake.mdl', 'MDL', 'Quake model (MDL)', '-', 'model header, no skins or frames',
    b'IDPO' + le32(6) + struct.pack('<10f', 1, 1, 1, 0, 0, 0, 10, 0, 0, 0) + struct.pack('<8if', 0, 8, 8, 0, 0, 0, 0, 0, 0))
add('sample.md2', 'MD2', 'Quake II model (MD2)', '-', 'model header, no frames', b'IDP2' + le32(8) + struct.pack('<15i', 64, 64, 40, 0, 0, 0, 0, 0, 0, 68, 68, 68, 68, 68, 68))
add('sample.md3', 'MD3', 'Quake III Arena model (MD3)', '-', 'model header, no surfaces',
    b'IDP3' + le32(15) + pad(b'models/sample.md3', 64) + struct.pack('<9i', 0, 0, 0, 0, 0, 108, 108, 108, 108))
add('sample-valve.mdl', 'MDL', 'Valve studio model (MDL)', '-', 'studio header', pad(b'IDST' + le32(48) + le32(0x1234) + pad(b'sample.mdl', 64) + le32(408), 408))
add('sample.vvd', 'VVD', 'Valve model vertex data (VVD)', '-', 'vertex data header, no vertices', b'IDSV' + le32(4) + le32(0x1234) + le32(1) + bytes(32) + struct.pack('<4i', 0, 64, 64, 64))
add('sample.md5mesh', 'MD5MESH', 'Doom 3 model or animation (MD5)', '-', 'md5mesh text with one joint',
    b'MD5Version 10\ncommandline ""\n\nnumJoints 1\nnumMeshes 0\n\njoints {\n\t"origin"\t-1 ( 0 0 0 ) ( 0 0 0 )\t\t//\n}\n')
add('sample-source.dem', 'DEM', 'Source engine demo', '-', 'demo header',
    b'HL2DEMO\0' + struct.pack('<ii', 3, 24) + pad(b'localhost', 260) + pad(b'player', 260) + pad(b'sample', 260) + pad(b'hl2', 260) + struct.pack('<fiii', 1.0, 66, 66, 0))
add('sample-goldsrc.dem', 'DEM', 'GoldSrc engine demo', '-', 'demo header',
    b'HLDEMO\0\0' + struct.pack('<ii', 5, 48) + pad(b'sample', 260) + pad(b'valve', 260) + struct.pack('<ii', 0, 0x220))

# --- Other engines and game archives
add('sample.upk', 'UPK', 'Unreal Engine package', '-', 'package summary header',
    pad(le32(0x9E2A83C1) + le16(868) + le16(0) + le32(0x100) + le32(5) + b'None' + b'\0' + le32(0) + le32(0) + le32(0x100), 512))
def unity(sig, ver, player, engine):
    return sig + b'\0' + be32(ver) + player + b'\0' + engine + b'\0'
add('sample-web.unity3d', 'UNITY3D', 'Unity web player bundle (UnityWeb)', '-', 'bundle header',
    unity(b'UnityWeb', 3, b'3.x.x', b'4.7.2f1') + struct.pack('>IIIII', 0, 0x3C, 1, 0, 0x100) + bytes(0x40))
add('sample-raw.unity3d', 'UNITY3D', 'Unity asset bundle (UnityRaw)', '-', 'bundle header',
    unity(b'UnityRaw', 3, b'3.x.x', b'4.7.2f1') + struct.pack('>IIIII', 0, 0x3C, 1, 0, 0x100) + bytes(0x40))
add('sample.res', 'RES', 'Godot engine binary resource', '-', 'binary resource header and type name',
    b'RSRC' + struct.pack('<5I', 0, 0, 3, 5, 3) + le32(9) + b'Resource\0' + le64(0) + bytes(56) + le32(0))
add('sample.rgssad', 'RGSSAD', 'RPG Maker encrypted archive (RGSSAD)', '-', 'RGSSAD version 1 header and an entry (not encrypted)',
    b'RGSSAD\0\x01' + le32(11) + b'Data\\x.rxdata' [:11] + le32(4) + b'\x04\x08\x30\x00')
png_head = bytes.fromhex('89504e470d0a1a0a0000000d49484452')
add('sample.rpgmvp', 'RPGMVP', 'RPG Maker MV encrypted asset', '-', 'encrypted asset header, the image start XOR-ed with a key',
    b'RPGMV\0\0\0\0\x03\x01\0\0\0\0\0' + bytes(a ^ 0x5A for a in png_head) + bytes.fromhex('000000010000000108060000001f15c489'))
gen8 = pad(b'\x01\x00' + b'Sample', 0x40)
add('sample-data.win', 'WIN', 'GameMaker game data', 'IFF', 'FORM with a GEN8 chunk',
    b'FORM' + le32(8 + len(gen8)) + b'GEN8' + le32(len(gen8)) + gen8)
mpq = struct.pack('<4sIIHHIIII', b'MPQ\x1a', 0x20, 0x20 + 256 + 16, 0, 3, 0x20, 0x20 + 256, 16, 1)
add('sample.w3m', 'W3M', 'Warcraft III map', '-', 'map header, then an MPQ header at 512',
    pad(b'HM3W' + bytes(4) + b'Sample\0' + le32(0) + le32(2), 512) + mpq + b'\xff' * 256 + bytes(16))
add('sample.bsa', 'BSA', 'Bethesda archive (BSA)', '-', 'BSA version 0x68 header, no folders',
    b'BSA\0' + struct.pack('<8IHH', 0x68, 0x24, 3, 0, 0, 0, 0, 0, 1, 0)[:32])
add('sample.ba2', 'BA2', 'Bethesda archive (BA2)', '-', 'BA2 general archive header, no files', b'BTDX' + le32(1) + b'GNRL' + le32(0) + le64(24))
hedr = b'HEDR' + le16(12) + struct.pack('<fiI', 1.7, 0, 0x800) + b'CNAM' + le16(7) + b'sample\0'
add('sample.esp', 'ESP', 'Bethesda game plugin (TES4 record format)', '-', 'TES4 record with HEDR and CNAM subrecords',
    b'TES4' + struct.pack('<IIIIHH', len(hedr), 0, 0, 0, 44, 0) + hedr)
hedr = b'HEDR' + le32(300) + struct.pack('<fI', 1.3, 0) + pad(b'sample', 32) + pad(b'A sample plugin', 256) + le32(0)
add('sample-morrowind.esp', 'ESP', 'Morrowind game plugin (TES3)', '-', 'TES3 record with a HEDR subrecord',
    b'TES3' + struct.pack('<III', len(hedr), 0, 0) + hedr)
wstr = lambda s: le16(len(s)) + s
add('sample-skyrim.ess', 'ESS', 'Skyrim saved game', '-', 'save header',
    b'TESV_SAVEGAME' + le32(64) + le32(9) + le32(1) + wstr(b'Sample') + le32(1) + wstr(b'Whiterun') + wstr(b'000.00.00') + wstr(b'NordRace') + le16(0) + bytes(16))
add('sample-oblivion.ess', 'ESS', 'Oblivion saved game', '-', 'save header',
    b'TES4SAVEGAME' + bytes([0, 125]) + bytes(16) + le32(0x7D) + le32(64) + le32(1) + b'\x07Sample\0' + le16(1) + bytes(16))
add('sample.fos', 'FOS', 'Fallout 4 saved game', '-', 'save header',
    b'FO4_SAVEGAME' + le32(64) + le32(11) + le32(1) + wstr(b'Sample') + le32(1) + wstr(b'Sanctuary') + bytes(16))
f = b'sample group file data\n'
add('sample.grp', 'GRP', 'Build engine group file (GRP)', '-', 'GRP header, one entry, its data',
    b'KenSilverman' + le32(1) + pad(b'SAMPLE.TXT', 12) + le32(len(f)) + f)
erf = b'ERF V1.0' + struct.pack('<9I', 0, 0, 1, 160, 160, 160 + 24, 123, 300, 0) + bytes(116)
add('sample.erf', 'ERF', 'BioWare encapsulated resource file (ERF)', '-', 'ERF header and one key and resource entry',
    erf + pad(b'sample', 16) + struct.pack('<IHH', 0, 10, 0) + struct.pack('<II', 160 + 32, 4) + b'data')
add('sample.key', 'KEY', 'BioWare resource key (KEY)', '-', 'KEY header, no entries', b'KEY V1  ' + struct.pack('<6I', 0, 0, 64, 64, 123, 300) + bytes(24))
add('sample.bif', 'BIF', 'BioWare resource archive (BIF)', '-', 'BIF header and one resource', b'BIFFV1  ' + struct.pack('<III', 1, 0, 20) + struct.pack('<4I', 0, 36, 4, 0x3F1) + b'data')
bnd = pad(b'BND3' + b'07D7R6\0\0' + b'\x54\x00\x00\x00' + le32(1) + le32(0x40), 0x20)
add('sample.bnd', 'BND', 'FromSoftware binder archive (BND3)', '-', 'BND3 header and one file entry', bnd + struct.pack('<IIIII', 0x40, 4, 0x60, 0, 0x58) + bytes(4) + pad(b'sample.txt\0', 0x28) + b'data')
add('sample-bnd4.bnd', 'BND', 'FromSoftware binder archive (BND4)', '-', 'BND4 header, no files',
    b'BND4' + bytes(4) + le32(0x10000) + le32(0) + le64(0x40) + b'00000000' + le64(0x24) + le64(0) + bytes(16))
payload = zlib.compress(b'sample DCX contents\n')
add('sample.dcx', 'DCX', 'FromSoftware compressed file (DCX)', '-', 'DCX header, DCS, DCP and DCA blocks, zlib data',
    b'DCX\0' + struct.pack('>5I', 0x10000, 0x18, 0x24, 0x24, 0x2C) + b'DCS\0' + struct.pack('>II', 20, len(payload))
    + b'DCP\0' + b'DFLT' + struct.pack('>5I', 0x20, 0x09000000, 0, 0, 0x00010100) + b'DCA\0' + be32(8) + payload)
utf = b'@UTF' + be32(0x20) + bytes(0x20)
add('sample.cpk', 'CPK', 'CRI CPK archive', '-', 'CPK header and its (empty) table', pad(b'CPK ' + le32(0xFF) + le64(len(utf)) + utf, 2048))
afs = bytearray(4096)
put(afs, 0, b'AFS\0' + le32(1) + le32(2048) + le32(6))
put(afs, 2048, b'hello\n')
add('sample.afs', 'AFS', 'CRI AFS archive', '-', 'AFS header and one file', bytes(afs))
reader = b'Microsoft.Xna.Framework.Content.StringReader'
xnb = bytes([1, len(reader)]) + reader + le32(0) + bytes([0, 1, 5]) + b'hello'
add('sample.xnb', 'XNB', 'XNA Game Studio content (XNB)', '-', 'XNB header, one type reader, a string',
    b'XNBw\x05\x00' + le32(10 + len(xnb)) + xnb)
add('sample.rbxm', 'RBXM', 'Roblox binary place or model', '-', 'binary model header and an END chunk',
    b'<roblox!\x89\xff\r\n\x1a\n' + le16(0) + le32(0) + le32(0) + bytes(8) + b'END\0' + le32(0) + le32(9) + le32(0) + b'</roblox>')
add('sample.p8', 'P8', 'PICO-8 cartridge', '-', 'cartridge text with a Lua section',
    b'pico-8 cartridge // http://www.pico-8.com\nversion 41\n__lua__\nprint("hello")\n__gfx__\n' + b'0' * 128 + b'\n')

# --- Interactive fiction
story = open('story-for-blorb.ulx', 'rb').read()
ridx = b'RIdx' + be32(4 + 12) + be32(1) + b'Exec' + be32(0) + be32(12 + 24)
glul = b'GLUL' + be32(len(story)) + story + (b'\0' if len(story) % 2 else b'')
add('sample.gblorb', 'GBLORB', 'Blorb interactive fiction package', 'IFF', 'FORM IFRS with a resource index and the Glulx sample (inform6 -G)',
    b'FORM' + be32(4 + len(ridx) + len(glul)) + b'IFRS' + ridx + glul)
add('sample.gam', 'GAM', 'TADS 2 compiled game', '-', 'game file header',
    b'TADS2 bin\n\r\x1a\0' + b'v2.5.17\0' + le16(0) + b'Tue Nov 14 22:13:20 2023' + bytes(8))
add('sample.t3', 'T3', 'TADS 3 compiled game image', '-', 'image header and the EOF block',
    b'T3-image\r\n\x1a' + le16(1) + bytes(32) + b'Tue Nov 14 22:13:20 2023' + b'EOF ' + le32(0) + le16(0))

# --- Emulator states, movies, patches
add('sample.000', '000', 'Snes9x save state', '-', 'state header and a name block', b'#!s9xsnp:0011\nNAM:000007:Sample\0')
add('sample.zst', 'ZST', 'ZSNES save state', '-', 'state header', pad(b'ZSNES Save State File V0.6\x1a\x3c', 4096))
add('sample.fc0', 'FC0', 'FCEUX save state', '-', 'FCSX header, uncompressed sections',
    b'FCSX' + le32(16 + 8) + le32(22020) + struct.pack('<i', -1) + b'\x01' + le32(3) + b'abc')
add('sample.nst', 'NST', 'Nestopia save state', '-', 'NST header and one chunk', b'NST\x1a' + b'CPU\0' + le32(4) + bytes(4))
add('sample.mc0', 'MC0', 'Mednafen save state', '-', 'state header', pad(b'MDFNSVST' + le32(0x10000) + le32(32), 256))
add('sample.sta', 'STA', 'MAME save state', '-', 'state header', b'MAMESAVE' + bytes([2, 0]) + pad(b'sample', 8) + le32(0x12345678) + bytes(16))
add('sample.smv', 'SMV', 'Snes9x movie (SMV)', '-', 'movie header', pad(b'SMV\x1a' + le32(4) + le32(1700000000) + le32(0) + le32(60), 64))
add('sample.m64', 'M64', 'Mupen64 movie (M64)', '-', 'movie header', pad(b'M64\x1a' + le32(3) + le32(1700000000) + le32(60) + le32(0) + bytes([60, 1]), 1024))
add('sample.vbm', 'VBM', 'VisualBoyAdvance movie (VBM)', '-', 'movie header', pad(b'VBM\x1a' + le32(1) + le32(1700000000) + le32(60) + le32(0), 256))
add('sample.fcm', 'FCM', 'FCE Ultra movie (FCM)', '-', 'movie header', pad(b'FCM\x1a' + le32(2) + bytes(4) + le32(60) + le32(0), 64))
add('sample.gmv', 'GMV', 'Gens movie (GMV)', '-', 'movie header', pad(b'Gens Movie TESTA' + le32(0) + b'33' + b'Sample', 64))
add('sample.ppf', 'PPF', 'PlayStation patch (PPF)', '-', 'PPF 3.0 header and one record',
    b'PPF30' + b'\x02' + pad(b'Sample patch', 50) + bytes([0, 0, 0, 0]) + le64(0x9320) + b'\x04' + b'TEST')

# --- Home computer media
prg = bytes.fromhex('0108') + bytes.fromhex('0b080a009e32303631000000') + bytes.fromhex('60')
t64 = pad(b'C64 tape image file', 32) + le16(0x101) + le16(30) + le16(1) + le16(0) + pad(b'SAMPLE', 24, b' ')
entry = bytes([1, 0x82]) + le16(0x0801) + le16(0x0801 + len(prg) - 2) + le16(0) + le32(64 + 30 * 32) + bytes(4) + pad(b'SAMPLE', 16, b' ')
add('sample.t64', 'T64', 'Commodore 64 tape image (T64)', '-', 'T64 header, directory, one program',
    t64 + entry + bytes(29 * 32) + prg[2:])
add('sample-c64.tap', 'TAP', 'Commodore 64 raw tape image (TAP)', '-', 'TAP header and pulses',
    b'C64-TAPE-RAW' + b'\x01' + bytes(3) + le32(256) + bytes([0x30]) * 256)
add('sample.p00', 'P00', 'Commodore 64 PC64 file (P00)', '-', 'P00 header and a BASIC program',
    b'C64File\0' + pad(b'SAMPLE', 17) + b'\0' + prg)
add('sample.pzx', 'PZX', 'ZX Spectrum tape image (PZX)', '-', 'PZXT header block and one data block',
    b'PZXT' + le32(2) + b'\x01\x00' + b'DATA' + le32(8 + 3) + le32(0x80000000 | 24) + le16(0) + b'\x00\x00' + b'\xff\x00\xff')
add('sample-cpc.sna', 'SNA', 'Amstrad CPC snapshot (SNA)', '-', 'version 3 snapshot header (memory dump size 0)',
    pad(b'MV - SNA' + bytes(8) + b'\x03', 256))
atr = struct.pack('<HHHB', 0x0296, 40 * 128 // 16, 128, 0) + bytes(7)
add('sample.atr', 'ATR', 'Atari 8-bit disk image (ATR)', '-', 'ATR header and 40 single-density sectors', atr + bytes(40 * 128))
add('sample-atari.cas', 'CAS', 'Atari 8-bit tape image (CAS)', '-', 'FUJI, baud and data chunks',
    b'FUJI' + le16(6) + le16(0) + b'sample' + b'baud' + le16(0) + le16(600) + b'data' + le16(4) + le16(250) + b'\x55\x55\xfc\x00')
add('sample.car', 'CAR', 'Atari 8-bit cartridge image (CAR)', '-', 'CAR header and an 8 KiB cartridge',
    b'CART' + be32(1) + be32(0) + bytes(4) + bytes(0x2000))
add('sample-msx.cas', 'CAS', 'MSX tape image (CAS)', '-', 'two blocks (BASIC file header and data)',
    bytes.fromhex('1fa6debacc137d74') + b'\xd3' * 10 + b'SAMPLE' + bytes.fromhex('1fa6debacc137d74') + b'\x00' * 8)
add('sample.stx', 'STX', 'Atari ST Pasti disk image (STX)', '-', 'file header, no tracks', b'RSY\0' + le16(3) + le16(1) + le16(0) + bytes([0, 2]) + bytes(4))
def ipf_rec(t, body):
    r = bytearray(t + be32(12 + len(body)) + be32(0) + body)
    r[8:12] = be32(zlib.crc32(bytes(r)))
    return bytes(r)
add('sample.ipf', 'IPF', 'Interchangeable Preservation Format disk image (IPF)', '-', 'CAPS and INFO records',
    ipf_rec(b'CAPS', b'') + ipf_rec(b'INFO', struct.pack('>21I', 1, 1, 0, 1, 0, 1, 0, 83, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0)))
EOF

mv "$manifest" "$out/MANIFEST.tsv"
# Drop samples of an earlier run that this one no longer lists.
for f in "$out"/*; do
  b=$(basename "$f")
  [ "$b" = MANIFEST.tsv ] || cut -f1 "$out/MANIFEST.tsv" | grep -qxF "$b" || rm -f "$f"
done
