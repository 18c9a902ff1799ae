#!/usr/bin/env bash
# Samples of the firmware family: UEFI images, option ROMs, kernel images,
# Android boot-chain images, device trees, ACPI tables, firmware in text
# encodings, router firmware headers, ROM patches and console ROM images.
# Called by scripts/make-samples with SAMPLES_OUT set.
#
# Real tools make what Debian has a tool or a shipped file for: the device
# tree compiler, the ACPI compiler, objcopy, and the first KiBs of the UEFI
# firmware and network boot ROMs that Debian ships. The rest no Debian
# package writes; those samples are built by python3 from the formats'
# published header layouts (a header and a little filler), and the
# manifest says so.
set -euo pipefail
: "${SAMPLES_OUT:?}"
export SOURCE_DATE_EPOCH=1700000000 TZ=UTC LC_ALL=C.UTF-8

# shellcheck source-path=SCRIPTDIR source=common.sh
. "$(dirname "$0")/common.sh"  # need, manifest_begin, add
need dtc device-tree-compiler
need iasl acpica-tools
need objcopy binutils
need python3 python3-minimal
[ -e /usr/share/OVMF/OVMF_CODE.fd ] || need false ovmf
[ -e /usr/lib/ipxe/qemu/pxe-rtl8139.rom ] || need false ipxe-qemu

out=$SAMPLES_OUT
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
rm -f "$out"/sample* "$out"/MANIFEST.tsv
manifest_begin "$work/MANIFEST.tsv"

# --- UEFI and option ROMs from Debian's firmware packages ---------------------
head -c 8192 /usr/share/OVMF/OVMF_CODE.fd >"$out/sample-ffs2.fd"
add sample-ffs2.fd FD "UEFI firmware volume (FFS2)" - "first 8 KiB of OVMF_CODE.fd (Debian package ovmf)"
head -c 8192 /usr/share/OVMF/OVMF_VARS.fd >"$out/sample-vars.fd"
add sample-vars.fd FD "UEFI variable store (firmware volume)" - "first 8 KiB of OVMF_VARS.fd (Debian package ovmf)"
head -c 8192 /usr/lib/ipxe/qemu/pxe-rtl8139.rom >"$out/sample.rom"
add sample.rom ROM "PCI expansion ROM" - "first 8 KiB of pxe-rtl8139.rom (Debian package ipxe-qemu)"

# --- Device tree source: a tree compiled and decompiled by dtc --------------
cat >in.dts <<'EOF'
/dts-v1/;
/ {
	compatible = "example,sample";
	#address-cells = <1>;
	#size-cells = <1>;
	memory@80000000 { device_type = "memory"; reg = <0x80000000 0x1000000>; };
	chosen { bootargs = "console=ttyS0"; };
};
EOF
dtc -q -I dts -O dtb -o in.dtb in.dts
dtc -q -I dtb -O dts -o "$out/sample.dts" in.dtb
add sample.dts DTS "Device tree source" - "dtc -I dtb -O dts (device-tree-compiler)"

# --- ACPI tables compiled by iasl ----------------------------------------------
for t in DSDT SSDT; do
  printf 'DefinitionBlock ("", "%s", 2, "SAMPLE", "SORN%s", 1)\n{\n    Name (SMPL, 0x2A)\n    Method (_STA, 0) { Return (0x0F) }\n}\n' $t $t >$t.dsl
  iasl -vs -p $t $t.dsl >/dev/null
done
cp DSDT.aml "$out/sample-dsdt.aml"
cp SSDT.aml "$out/sample-ssdt.aml"
add sample-dsdt.aml AML "ACPI differentiated system description table (AML)" - "iasl (acpica-tools)"
add sample-ssdt.aml AML "ACPI secondary system description table (AML)" - "iasl (acpica-tools)"

# --- Firmware as text: a small binary converted by objcopy -------------------
python3 -c "import sys; sys.stdout.buffer.write(bytes(range(256)) * 2)" >fw.bin
objcopy -I binary -O ihex fw.bin "$out/sample.hex"
add sample.hex HEX "Intel HEX firmware image" - "objcopy -O ihex (binutils)"
objcopy -I binary -O srec fw.bin sample.srec  # the S0 record holds the output name
cp sample.srec "$out/sample.srec"
add sample.srec SREC "Motorola S-record firmware image" - "objcopy -O srec (binutils)"

# --- Headers written from the published layouts ---------------------------------
python3 - "$out" <<'EOF'
import struct, sys, zlib
out = sys.argv[1]
def put(name, data):
    open(out + '/' + name, 'wb').write(data)
def guid(s):  # GUID text to its mixed-endian bytes
    p = s.split('-')
    return (struct.pack('<IHH', int(p[0], 16), int(p[1], 16), int(p[2], 16))
            + bytes.fromhex(p[3]) + bytes.fromhex(p[4]))
filler = bytes(range(256)) * 4

# UEFI capsules: header (GUID, header size, flags, image size), body.
for name, g, flags in (('sample.cap', '3B6686BD-0D76-4030-B70E-B5519E2FC5A0', 0x00010000),
                       ('sample-fmp.cap', '6DCBD5ED-E82D-4C44-BDA1-7194199AD92A', 0x00050000)):
    body = filler
    if name == 'sample-fmp.cap':  # FMP capsule header: version 1, no drivers, one payload
        body = struct.pack('<IHHQ', 1, 0, 1, 16) + filler
    put(name, guid(g) + struct.pack('<III', 28, flags, 28 + len(body)) + body)

# UEFI firmware volume with the FFS3 file system GUID: zero vector, GUID,
# length, "_FVH", attributes, header length, checksum, extension offset,
# revision 2, then the block map and the volume erased (FF).
size = 8192
hdr = bytes(16) + guid('5473C07A-3DCB-4DCA-BD6F-1E9689E7349A') + struct.pack('<Q', size) + b'_FVH'
hdr += struct.pack('<IHHHBB', 0x0004FEFF, 72, 0, 0, 0, 2) + struct.pack('<IIII', size // 4096, 4096, 0, 0)
words = struct.unpack('<%dH' % (len(hdr) // 2), hdr)
hdr = hdr[:50] + struct.pack('<H', (-sum(words)) & 0xFFFF) + hdr[52:]
put('sample-ffs3.fv', hdr + b'\xff' * (size - len(hdr)))

# SPI flash image: the descriptor (reserved vector, signature, region
# map pointers) at the start of an erased 4 KiB region.
fd = b'\xff' * 16 + struct.pack('<IIII', 0x0FF0A55A, 0x00040003, 0x00000000, 0x00000000)
put('sample-spi.bin', fd + b'\xff' * (4096 - len(fd)))

# Kernel images. x86: setup sectors with boot flag and "HdrS" setup header
# (protocol 2.15); the EFI-stub variant adds "MZ" and a PE header at 0x40.
def bzimage(efi):
    b = bytearray(4096)
    if efi:
        b[0:2] = b'MZ'
        struct.pack_into('<I', b, 0x3C, 0x40)
        b[0x40:0x46] = b'PE\0\0\x64\x86'                 # machine x86-64
    b[0x1F1] = 7                                         # setup_sects
    b[0x1FE:0x200] = b'\x55\xaa'
    b[0x200:0x202] = b'\xeb\x6a'                         # jump over the header
    b[0x202:0x206] = b'HdrS'
    struct.pack_into('<H', b, 0x206, 0x020F)             # boot protocol version
    b[0x211] = 0x01                                      # loadflags: loaded high
    return bytes(b)
put('sample.bzimage', bzimage(False))
put('sample-efi.bzimage', bzimage(True))
# ARM64 Image header: code0, code1, text_offset, image_size, flags, res,
# "ARM\x64" at 0x38, PE offset at 0x3C.
def arm64(efi):
    b = bytearray(4096)
    b[0:4] = b'MZ\x40\xfa' if efi else struct.pack('<I', 0x14000010)   # "MZ" insn, or a branch
    struct.pack_into('<QQQ', b, 8, 0, 4096, 0xA)
    b[0x38:0x3C] = b'ARM\x64'
    if efi:
        struct.pack_into('<I', b, 0x3C, 0x40)
        b[0x40:0x46] = b'PE\0\0\x64\xaa'                 # machine ARM64
    return bytes(b)
put('sample-arm64.image', arm64(False))
put('sample-arm64-efi.image', arm64(True))
b = bytearray(4096)
struct.pack_into('<IIQQQII', b, 0, 0x0000106F, 0, 0x200000, 4096, 0, 2, 0)
b[48:60] = b'RISCV\0\0\0RSC\x05'
put('sample-riscv.image', bytes(b))
b = bytearray(4096)
struct.pack_into('<8I', b, 0, *([0xE1A00000] * 8))      # the mov r0, r0 slide
struct.pack_into('<5I', b, 0x20, 0xEA000003, 0x016F2818, 0, 4096, 0x04030201)
put('sample.zimage', bytes(b))

# Android boot chain.
b = bytearray(2112)
b[0:8] = b'VNDRBOOT'
struct.pack_into('<IIII', b, 8, 4, 4096, 0x10008000, 0)  # version 4, page size, addresses
put('sample-vendor_boot.img', bytes(b))
dtb = open('in.dtb', 'rb').read()                     # the tree dtc compiled above
dt = struct.pack('>8I', 0xD7B7AB1E, 32 + 32 + len(dtb), 32, 32, 1, 64, 2048, 0)
dt += struct.pack('>8I', len(dtb), 64, 0, 0, 0, 0, 0, 0) + dtb
put('sample-dtbo.img', dt)
vb = bytearray(256)
vb[0:4] = b'AVB0'
struct.pack_into('>II', vb, 4, 1, 0)                     # required library version 1.0
struct.pack_into('>QQ', vb, 12, 0, 0)                    # no signature, no data
vb[0x80:0x80 + 11] = b'avbtool 1.2'
put('sample-vbmeta.img', bytes(vb))
put('sample-payload.bin', b'CrAU' + struct.pack('>QQI', 2, 4, 0) + b'\x08\x01\x10\x00' + filler[:64])

# Router and embedded firmware containers.
body = filler
trx = struct.pack('<IIIHH3I', 0x30524448, 28 + len(body), zlib.crc32(body), 0, 1, 28, 28, 28 + 512)
put('sample.trx', trx + body)
put('sample.chk', b'*#$^' + struct.pack('>II', 58, 1) + b'U12H139T00_NETGEAR'.ljust(46, b'\0') + body)
tp = bytearray(512)
struct.pack_into('>I', tp, 0, 1)
tp[4:28] = b'TP-LINK Technologies'.ljust(24, b'\0')
tp[28:64] = b'ver. 1.0'.ljust(36, b'\0')
struct.pack_into('>IIII', tp, 0x40, 0x08410001, 1, 1, 512 + len(body))
put('sample-tplink.bin', bytes(tp) + body)
meta = b'dev=sample\0type=firmware\0\0\0'
put('sample.seama', struct.pack('>IHHI', 0x5EA3A417, 0, len(meta), len(body)) + bytes(16) + meta + body)
put('sample-ubnt.bin', b'UBNT' + b'XM.ar7240.v5.6.0.sample'.ljust(256, b'\0') + struct.pack('>I', 0) + body)
elem = struct.pack('<II', 0x08000000, len(body)) + body
target = b'Target' + bytes([0]) + struct.pack('<I', 0) + b''.ljust(255, b'\0') + struct.pack('<II', len(elem), 1) + elem
dfu = b'DfuSe\x01' + struct.pack('<IB', 11 + len(target), 1) + target
suffix = struct.pack('<HHHH', 0xFFFF, 0xDF11, 0x0483, 0x011A) + b'UFD' + bytes([16])
dfu += suffix + struct.pack('<I', zlib.crc32(dfu + suffix) ^ 0xFFFFFFFF)
put('sample.dfu', dfu)
put('sample-mcuboot.bin', struct.pack('<IIHHIIBBHI4x', 0x96F3B83D, 0, 32, 0, len(body), 0, 1, 0, 0, 0) + body)
put('sample-rkfw.img', b'RKFW' + struct.pack('<HI', 0x66, 0x08010000) + bytes(0x66 - 10) + body)
put('sample-rkaf.img', b'RKAF' + struct.pack('<I', 2048 + len(body)) + b'sample'.ljust(0x22, b'\0') + bytes(2048 - 0x2A) + body)
put('sample-imagewty.img', b'IMAGEWTY' + struct.pack('<III', 0x300, 0x60, 0x100) + bytes(1024 - 20) + body)
img3 = struct.pack('<4sIII4s', b'3gmI', 20 + 12 + 64, 12 + 64, 12 + 64, b'ebil')
img3 += struct.pack('<4sII', b'ATAD', 12 + 64, 64) + filler[:64]
put('sample.img3', img3)

# Patches: IPS (records, "EOF"), BPS and UPS (sizes as variable-length
# numbers, one action, CRC-32s of source, target and patch).
ips = b'PATCH' + b'\x00\x01\x00' + struct.pack('>H', 4) + b'SORN' + b'EOF'
put('sample.ips', ips)
def vnum(n):
    o = bytearray()
    while True:
        x = n & 0x7F; n >>= 7
        if n == 0: o.append(0x80 | x); return bytes(o)
        o.append(x); n -= 1
src, dst = bytes(32), b'SORN' + bytes(28)
bps = b'BPS1' + vnum(len(src)) + vnum(len(dst)) + vnum(0)
bps += vnum(((4 - 1) << 2) | 1) + b'SORN' + vnum(((28 - 1) << 2) | 0)
bps += struct.pack('<II', zlib.crc32(src), zlib.crc32(dst))
put('sample.bps', bps + struct.pack('<I', zlib.crc32(bps)))
ups = b'UPS1' + vnum(len(src)) + vnum(len(dst)) + vnum(0) + bytes(a ^ b for a, b in zip(src[:4], dst[:4])) + b'\0'
ups += struct.pack('<II', zlib.crc32(src), zlib.crc32(dst))
put('sample.ups', ups + struct.pack('<I', zlib.crc32(ups)))

# Console ROM images: headers as the cartridges and dumps hold them, with
# a little code-like filler (each sample is a header, not a game).
nes = b'NES\x1a' + bytes([1, 1, 0, 0]) + bytes(8)
put('sample.nes', nes + filler * 16 + bytes(8192))
put('sample.fds', b'FDS\x1a\x01' + bytes(11) + b'\x01*NINTENDO-HVC*' + bytes(41))
logo = bytes.fromhex('ceed6666cc0d000b03730083000c000d0008111f8889000e'
                     'dccc6ee6dddd d999bbbb67636e0eecccdddc999fbbb9333e'.replace(' ', ''))
def gb(cgb, name):
    b = bytearray(32768)
    b[0x100:0x104] = b'\x00\xc3\x50\x01'                 # nop; jp 0x150
    b[0x104:0x134] = logo
    b[0x134:0x134 + len(name)] = name
    if cgb is not None: b[0x143] = cgb
    b[0x147] = 0; b[0x148] = 0; b[0x14A] = 1; b[0x14B] = 0x33
    b[0x14D] = (-sum(b[0x134:0x14D]) - 25) & 0xFF        # header checksum
    return bytes(b)
put('sample.gb', gb(None, b'SORNSAMPLE'))
put('sample.gbc', gb(0x80, b'SORNSAMPLE'))
put('sample-cgbonly.gbc', gb(0xC0, b'SORNSAMPLE'))
gba_logo16 = bytes.fromhex('24ffae51699aa2213d84820a84e409ad')
b = bytearray(1024)
b[0:4] = b'\x2e\x00\x00\xea'                            # b 0x80000c0
b[4:20] = gba_logo16
b[0xA0:0xAC] = b'SORNSAMPLE\0\0'; b[0xAC:0xB0] = b'ASME'; b[0xB0:0xB2] = b'01'; b[0xB2] = 0x96
b[0xBD] = (-sum(b[0xA0:0xBD]) - 0x19) & 0xFF
put('sample.gba', bytes(b))
b = bytearray(4096)
b[0:12] = b'SORNSAMPLE\0\0'; b[12:16] = b'ASME'; b[16:18] = b'01'
struct.pack_into('<IIII', b, 0x20, 0x4000, 0x2000000, 0x2000000, 0x100)
b[0xC0:0xD0] = gba_logo16
b[0x15C:0x15E] = b'\x56\xcf'
put('sample.nds', bytes(b))
n64 = bytearray(4096)
n64[0:4] = b'\x80\x37\x12\x40'
struct.pack_into('>III', n64, 4, 0x0F, 0x80000400, 0x1444)
n64[0x20:0x34] = b'SORN SAMPLE'.ljust(20)
n64[0x3B:0x40] = b'NSME\0'
put('sample.z64', bytes(n64))
put('sample.v64', bytes(x for i in range(0, len(n64), 2) for x in (n64[i + 1], n64[i])))
put('sample.n64', b''.join(n64[i:i + 4][::-1] for i in range(0, len(n64), 4)))
md = bytearray(1024)
struct.pack_into('>II', md, 0, 0x00FFFE00, 0x00000200)  # stack pointer, entry point
md[0x100:0x110] = b'SEGA MEGA DRIVE '
md[0x110:0x120] = b'(C)SORN 2023.NOV'
md[0x120:0x150] = b'SORN SAMPLE'.ljust(48)
md[0x150:0x180] = b'SORN SAMPLE'.ljust(48)
md[0x180:0x18E] = b'GM 00000000-00'
md[0x1F0:0x1F3] = b'JUE'
put('sample.md', bytes(md))
lnx = b'LYNX' + struct.pack('<HHH', 256, 0, 1) + b'Sample'.ljust(32, b'\0') + b'Sorn'.ljust(16, b'\0') + bytes(6)
put('sample.lnx', lnx + filler)
a78 = bytearray(128)
a78[0] = 1; a78[1:10] = b'ATARI7800'; a78[17:17 + 6] = b'Sample'
struct.pack_into('>I', a78, 49, len(filler)); a78[53:55] = b'\x00\x00'
a78[100:128] = b'ACTUAL CART DATA STARTS HERE'
put('sample.a78', bytes(a78) + filler)
names = b'main.nca\0'
pfs = b'PFS0' + struct.pack('<III', 1, len(names) + 7, 0) + struct.pack('<QQII', 0, len(filler), 0, 0) + names + bytes(7)
put('sample.nsp', pfs + filler)
b = bytearray(1024)
b[0:256] = bytes(range(256))                            # RSA signature (placeholder)
b[0x100:0x104] = b'NCSD'
struct.pack_into('<I', b, 0x104, 4)                     # image size in media units
b[0x108:0x110] = b'SORNSMPL'
put('sample.3ds', bytes(b))
EOF
add sample.cap CAP "UEFI capsule" - "python3: capsule header and filler"
add sample-fmp.cap CAP "UEFI capsule (Firmware Management Protocol)" - "python3: capsule header, FMP capsule header and filler"
add sample-ffs3.fv FV "UEFI firmware volume (FFS3)" - "python3: firmware volume header and block map, the volume erased"
add sample-spi.bin BIN "Intel flash descriptor (SPI flash image)" - "python3: descriptor signature and region map in an erased 4 KiB"
add sample.bzimage BZIMAGE "Linux kernel x86 boot image (bzImage)" - "python3: setup sectors with the boot flag and setup header"
add sample-efi.bzimage BZIMAGE "Linux kernel x86 boot image (bzImage with EFI stub)" EXE "python3: setup sectors with MZ and a PE header"
add sample-arm64.image IMAGE "Linux kernel ARM64 image" - "python3: the 64-byte image header"
add sample-arm64-efi.image IMAGE "Linux kernel ARM64 image (with EFI stub)" EXE "python3: the 64-byte image header with MZ and a PE header"
add sample-riscv.image IMAGE "Linux kernel RISC-V image" - "python3: the 64-byte image header"
add sample.zimage ZIMAGE "Linux kernel ARM zImage" - "python3: the NOP slide, branch and zImage header"
add sample-vendor_boot.img IMG "Android vendor boot image" - "python3: vendor boot header version 4"
add sample-dtbo.img IMG "Android device tree overlay image" - "python3: table header, one entry holding the tree that dtc compiled"
add sample-vbmeta.img IMG "Android verified boot metadata (vbmeta)" - "python3: unsigned vbmeta header"
add sample-payload.bin BIN "Android A/B update payload" - "python3: payload header and filler"
add sample.trx TRX "TRX router firmware image" - "python3: TRX header (CRC-32 of the body) and filler"
add sample.chk CHK "CHK router firmware image" - "python3: CHK header and filler"
add sample-tplink.bin BIN "TP-Link router firmware image" - "python3: version 1 header and filler"
add sample.seama BIN "SEAMA firmware image" - "python3: SEAMA header, metadata and filler"
add sample-ubnt.bin BIN "UBNT firmware image" - "python3: header and filler"
add sample.dfu DFU "DfuSe firmware file" - "python3: DfuSe prefix, one target and one element, DFU suffix"
add sample-mcuboot.bin BIN "MCUboot firmware image" - "python3: image header and filler"
add sample-rkfw.img IMG "Rockchip firmware update image" - "python3: header and filler"
add sample-rkaf.img IMG "Rockchip Android firmware image" - "python3: header and filler"
add sample-imagewty.img IMG "Allwinner firmware image" - "python3: header and filler"
add sample.img3 IMG3 "IMG3 firmware file" - "python3: IMG3 header and one DATA tag"
add sample.ips IPS "IPS patch" - "python3: one record and EOF"
add sample.bps BPS "BPS patch" - "python3: sizes, two actions and the CRC-32s"
add sample.ups UPS "UPS patch" - "python3: sizes, one XOR run and the CRC-32s"
add sample.nes NES "Nintendo Entertainment System ROM (iNES)" - "python3: iNES header, 16 KiB PRG and 8 KiB CHR of filler"
add sample.fds FDS "Famicom Disk System image" - "python3: FDS header and disk info block"
add sample.gb GB "Game Boy ROM" - "python3: cartridge header (logo, title, checksum) in 32 KiB"
add sample.gbc GBC "Game Boy Color ROM" GB "python3: cartridge header with the colour flag 0x80"
add sample-cgbonly.gbc GBC "Game Boy Color ROM" GB "python3: cartridge header with the colour flag 0xC0"
add sample.gba GBA "Game Boy Advance ROM" - "python3: cartridge header (logo start, title, fixed byte, checksum)"
add sample.nds NDS "Nintendo DS ROM" - "python3: cartridge header (title, logo start, logo CRC)"
add sample.z64 Z64 "Nintendo 64 ROM (big-endian)" - "python3: ROM header"
add sample.v64 V64 "Nintendo 64 ROM (byte-swapped)" - "python3: the .z64 sample with its 16-bit words swapped"
add sample.n64 N64 "Nintendo 64 ROM (little-endian)" - "python3: the .z64 sample with its 32-bit words reversed"
add sample.md MD "Sega Mega Drive ROM" - "python3: vectors and the 0x100 header"
add sample.lnx LNX "Atari Lynx ROM" - "python3: LNX header and filler"
add sample.a78 A78 "Atari 7800 ROM" - "python3: A78 header and filler"
add sample.nsp NSP "Nintendo Switch package (NSP)" - "python3: PFS0 header, one entry, names and filler"
add sample.3ds 3DS "Nintendo 3DS cartridge image" - "python3: NCSD header after a placeholder signature"

mv "$manifest" "$out/MANIFEST.tsv"
cd "$out"
ls -l sample* | awk '{ s += $5 } END { print "firmware samples:", NR, "files,", s, "bytes" }'
