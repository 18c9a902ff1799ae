# shellcheck shell=bash disable=SC2154,SC2164
# The images family's samples: built from published layouts.
# Sourced by ../images.sh, which sets out, work, add and the family's helpers.

# --- Formats that no packaged tool writes, built by python3 from their
# published layouts around the same 16x12 picture.
tail -c 576 base.ppm >rgb.raw
python3 - <<'PY'
import os, struct, zlib
W, H = 16, 12
rgb = open("rgb.raw", "rb").read()
gray = open("gray.raw", "rb").read()
px = [tuple(rgb[i:i + 3]) for i in range(0, len(rgb), 3)]
rows = []
def add(name, data, ext, fmt, layout, outranks="-"):
    open(name, "wb").write(data)
    rows.append((name, ext, fmt, outranks, "python3 from the %s layout (no packaged writer)" % layout))
def be32(*v): return struct.pack(">%dI" % len(v), *v)
def le32(*v): return struct.pack("<%dI" % len(v), *v)
def le16(*v): return struct.pack("<%dH" % len(v), *v)
def be16(*v): return struct.pack(">%dH" % len(v), *v)
rgba = b"".join(bytes(p) + b"\xff" for p in px)

# --- PNG with Apple's CgBI chunk: premultiplied BGRA, raw deflate.
def png_chunk(kind, body):
    return be32(len(body)) + kind + body + be32(zlib.crc32(kind + body))
bgra = b"".join(b"\0" + b"".join(bytes((p[2], p[1], p[0], 255)) for p in px[y * W:(y + 1) * W])
                for y in range(H))
co = zlib.compressobj(9, zlib.DEFLATED, -15)
idat = co.compress(bgra) + co.flush()
add("png-cgbi.png", b"\x89PNG\r\n\x1a\n" + png_chunk(b"CgBI", bytes.fromhex("50002006")) +
    png_chunk(b"IHDR", be32(W, H) + bytes([8, 6, 0, 0, 0])) + png_chunk(b"IDAT", idat) +
    png_chunk(b"IEND", b""), "PNG", "Apple-optimised PNG (CgBI)", "CgBI PNG")

# --- BMP with the OS/2 2.x 64-byte header, 24 bits, bottom-up rows.
stride = (W * 3 + 3) & ~3
bits = b"".join(b"".join(bytes((p[2], p[1], p[0])) for p in px[y * W:(y + 1) * W]).ljust(stride, b"\0")
                for y in reversed(range(H)))
info = struct.pack("<IiiHHIIiiIIHHHHIII4x", 64, W, H, 1, 24, 0, len(bits), 2835, 2835, 0, 0,
                   0, 0, 0, 0, 0, 0, 0)
add("bmp-os2v2.bmp", b"BM" + le32(14 + 64 + len(bits), 0, 14 + 64) + info + bits, "BMP",
    "BMP, OS/2 2.x header", "OS/2 2.x bitmap")

# --- OS/2 1.x icons and pointers. A monochrome one: one file header and a
# 1-bit bitmap of double height (the AND mask over the XOR mask). A colour
# one: the mask's file header, then the colour bitmap's, then the bits. A
# bitmap array wraps one colour icon in a "BA" header.
def core(cx, cy, bpp):
    return struct.pack("<IHHHH", 12, cx, cy, 1, bpp)
mask_bits = b"\0\0\0\0" * 16 + b"\xff\xff\0\0" * 16      # 16x32, 1 bit, rows padded to 4 bytes
col_bits = b"".join(bytes([0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF]) for _ in range(16))
mono_pal = b"\0\0\0\xff\xff\xff"
col_pal = b"".join(bytes((i * 16, 255 - i * 16, 128)) for i in range(16))
def os2_mono(kind, hot):
    return kind + le32(26) + le16(*hot) + le32(14 + 12 + len(mono_pal)) + core(16, 32, 1) + mono_pal + mask_bits
def os2_colour(kind, hot, base=0):
    bits_mask = base + (14 + 12 + len(mono_pal)) + (14 + 12 + len(col_pal))
    bits_col = bits_mask + len(mask_bits)
    return (kind + le32(26) + le16(*hot) + le32(bits_mask) + core(16, 32, 1) + mono_pal +
            kind + le32(26) + le16(*hot) + le32(bits_col) + core(16, 16, 4) + col_pal + mask_bits + col_bits)
add("os2-icon.ico", os2_mono(b"IC", (8, 8)), "ICO", "OS/2 1.x icon", "OS/2 1.x icon")
add("os2-pointer.ptr", os2_mono(b"PT", (0, 15)), "PTR", "OS/2 1.x pointer", "OS/2 1.x pointer")
add("os2-colour-icon.ico", os2_colour(b"CI", (8, 8)), "ICO", "OS/2 1.x colour icon",
    "OS/2 1.x colour icon")
add("os2-colour-pointer.ptr", os2_colour(b"CP", (0, 15)), "PTR", "OS/2 1.x colour pointer",
    "OS/2 1.x colour pointer")
add("os2-array.ico", b"BA" + le32(40, 0) + le16(0, 0) + os2_colour(b"CI", (8, 8), 14), "ICO",
    "OS/2 1.x bitmap array of a colour icon", "OS/2 bitmap array")

# --- Amiga Workbench icon: the disk object (magic, version, gadget, type,
# tool data) and one 16x12 image of 2 bit planes.
gadget = struct.pack(">IhhHHHHHIIIIIHI", 0, 0, 0, W, H, 5, 3, 1, 1, 0, 0, 0, 0, 0, 0)
dobj = b"\xe3\x10" + be16(1) + gadget + struct.pack(">BBIIiiIII", 3, 0, 0, 0, -2**31, -2**31, 0, 0, 4096)
image = struct.pack(">hhhhhIBBI", 0, 0, W, H, 2, 1, 3, 0, 0)
planes = b"".join(be16(0x0F0F if y % 2 else 0xF0F0) for y in range(H)) + be16(0xFF00) * H
add("amiga.info", dobj + image + planes, "INFO", "Amiga Workbench icon", "Amiga disk object")

# --- Paint programs.
attrs = struct.pack("<IiidBHHHIBIIHI", 46, W, H, 72.0, 1, 0, 24, 3, 0, 0, len(rgb), 0, 0, 0)
psp = b"Paint Shop Pro Image File\n\x1a".ljust(32, b"\0") + le16(5, 0)
psp += b"~BK\0" + le16(0) + le32(len(attrs)) + attrs
add("paintshop.pspimage", psp, "PSPIMAGE", "Paint Shop Pro image", "Paint Shop Pro 5 image")
xml = b'<pdnImage width="16" height="12" layerCount="1" savedWithVersion="4.0"><custom /></pdnImage>'
add("paintnet.pdn", b"PDN3" + le32(len(xml))[:3] + xml + b"\x00\x01" + b"\0" * 16, "PDN",
    "Paint.NET image", "Paint.NET 3 header")
# Microsoft Paint: 32-byte header (keys, size, aspect ratios, printer size,
# the checksum that makes the XOR of all header words 0, 3 reserved words);
# version 1 stores 1-bit rows, version 2 a table of row lengths and
# run-length rows (0, count, byte: a run).
lines = [bytes([0xAA if y % 2 else 0x55] * 2) for y in range(H)]
def msp_head(key1, key2):
    words = [key1, key2, W, H, 1, 1, 1, 1, W, H, 0, 0]
    chk = 0
    for w in words:
        chk ^= w
    return le16(*words) + le16(chk) + le16(0, 0, 0)
add("msp1.msp", msp_head(0x6144, 0x4D6E) + b"".join(lines), "MSP", "Microsoft Paint 1.x", "MSP version 1")
runs = [bytes([0, 2, l[0]]) for l in lines]
add("msp2.msp", msp_head(0x694C, 0x536E) + le16(*[len(r) for r in runs]) + b"".join(runs), "MSP",
    "Microsoft Paint 2.x", "MSP version 2")

# --- Palettes.
add("jasc.pal", b"JASC-PAL\r\n0100\r\n2\r\n208 64 16\r\n16 48 192\r\n", "PAL", "JASC palette", "JASC-PAL")
pal = le16(0x300, 2) + bytes((208, 64, 16, 0, 16, 48, 192, 0))
body = b"PAL " + b"data" + le32(len(pal)) + pal
add("riff.pal", b"RIFF" + le32(len(body)) + body, "PAL", "RIFF palette", "RIFF palette", "RIFF")
def ase_colour(name, r, g, b):
    n = (name + "\0").encode("utf-16-be")
    body = be16(len(n) // 2) + n + b"RGB " + struct.pack(">fff", r, g, b) + be16(2)
    return be16(1) + be32(len(body)) + body
add("swatches.ase", b"ASEF" + be16(1, 0) + be32(2) + ase_colour("Red", 0.8, 0.25, 0.06) +
    ase_colour("Blue", 0.06, 0.19, 0.75), "ASE", "Adobe swatch exchange", "ASE 1.0")

# --- XPM2: the text form without C syntax.
cols = sorted(set(px))
chars = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
xpm = "! XPM2\n%d %d %d 1\n" % (W, H, len(cols))
xpm += "".join("%s c #%02X%02X%02X\n" % ((chars[i],) + c) for i, c in enumerate(cols))
xpm += "".join("".join(chars[cols.index(p)] for p in px[y * W:(y + 1) * W]) + "\n" for y in range(H))
add("xpm2.xpm", xpm.encode(), "XPM", "XPM2", "XPM2")

# --- SPIFF: the JPEG-LS codestream made above behind a SPIFF header (APP8:
# version 2.0, profile 0, one component, height, width, colour space 8
# (grayscale), 8 bits, compression 6 (JPEG-LS), resolution units and
# values), then the end-of-directory entry, whose last bytes are the
# codestream's own start-of-image marker.
jls = open(os.path.join(os.environ["SAMPLES_OUT"], "jpeg-ls.jls"), "rb").read()
spiff = b"SPIFF\0" + struct.pack(">BBBBIIBBBBII", 2, 0, 0, 1, H, W, 8, 8, 6, 1, 72, 72)
eod = b"\xff\xe8" + be16(8) + be32(1) + b"\xff\xd8"
add("spiff.spf", b"\xff\xd8\xff\xe8" + be16(len(spiff) + 2) + spiff + eod + jls[2:], "SPF",
    "SPIFF file holding JPEG-LS", "SPIFF (ITU T.84)")

# --- Textures.
# KTX 2: identifier, Vulkan format 37 (R8G8B8A8_UNORM), type size 1, 16x12,
# one face and level; the index (data format descriptor, no key/value or
# supercompression data), the level index, the descriptor, the texels.
dfd = le32(44) + le32(0, 2 | (40 << 16)) + bytes([1, 1, 1, 0]) + bytes([0] * 4) + le32(4) + \
      bytes([0] * 8) + le32(0, 0xFFFFFFFF)
head_len = 12 + 9 * 4 + 4 * 4 + 2 * 8 + 3 * 8
ktx2 = bytes.fromhex("ab4b5458203230bb0d0a1a0a") + le32(37, 1, W, H, 0, 0, 1, 1, 0)
ktx2 += le32(head_len, len(dfd), 0, 0) + struct.pack("<QQ", 0, 0)
ktx2 += struct.pack("<QQQ", head_len + len(dfd), len(rgba), len(rgba)) + dfd + rgba
add("ktx2.ktx2", ktx2, "KTX2", "Khronos texture 2.0", "KTX 2.0")
# PowerVR 3: version, flags, pixel format "rgba" 8888, colour space, channel
# type, height, width, depth, surfaces, faces, mip levels, no metadata.
add("pvr3.pvr", le32(0x03525650, 0) + b"rgba" + bytes([8, 8, 8, 8]) + le32(0, 0, H, W, 1, 1, 1, 1, 0) + rgba,
    "PVR", "PowerVR texture 3", "PVR version 3")
# PowerVR legacy: 52-byte header, ARGB 8888 (pixel type 0x12), "PVR!".
add("pvr2.pvr", le32(52, H, W, 0, 0x12, len(rgba), 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000) + b"PVR!" +
    le32(1) + rgba, "PVR", "PowerVR texture 2 (legacy)", "PVR version 2")
# PKM: "PKM ", version, data type, padded and real size (big-endian), then
# 4x4 ETC blocks (here 16x12: 12 blocks of 8 bytes).
blocks = b"".join(bytes([0x88, 0x44, 0x22, 0x02, 0, 0, 0xFF, 0xFF]) for _ in range(12))
add("etc1.pkm", b"PKM 10" + be16(0, W, H, W, H) + blocks, "PKM", "PKM, ETC1", "PKM 1.0")
add("etc2.pkm", b"PKM 20" + be16(1, W, H, W, H) + blocks, "PKM", "PKM, ETC2", "PKM 2.0")
# Valve texture 7.2: 80-byte header, high-resolution format RGBA8888 (0),
# no low-resolution image (format -1).
vtf = b"VTF\0" + le32(7, 2, 80) + le16(W, H) + le32(0) + le16(1, 0) + b"\0" * 4
vtf += struct.pack("<fff", 0.5, 0.5, 0.5) + b"\0" * 4 + struct.pack("<fiBiBBH", 1.0, 0, 1, -1, 0, 0, 1)
add("vtf.vtf", vtf.ljust(80, b"\0") + rgba, "VTF", "Valve texture 7.2", "VTF 7.2")
# Blizzard BLP1 (palettised, compression 1) and BLP2 (type 1, compression 1,
# no alpha): size, 16 mipmap offsets and sizes, 256-colour palette, indices.
palette = b"".join(bytes((b, g, r, 0)) for (r, g, b) in sorted(set(px))).ljust(1024, b"\0")
index = bytes(sorted(set(px)).index(p) for p in px)
def mips(at):
    return le32(at, *[0] * 15) + le32(len(index), *[0] * 15)
blp1 = b"BLP1" + le32(1, 0, W, H, 5, 0)
add("blp1.blp", blp1 + mips(len(blp1) + 128 + 1024) + palette + index, "BLP", "Blizzard BLP1", "BLP1")
blp2 = b"BLP2" + le32(1) + bytes([1, 0, 0, 0]) + le32(W, H)
add("blp2.blp", blp2 + mips(len(blp2) + 128 + 1024) + palette + index, "BLP", "Blizzard BLP2", "BLP2")
# Godot 3 stream texture: "GDST", sizes, flags, data format (PNG image).
png = open("base.png", "rb").read()
add("godot.stex", b"GDST" + le16(W, 0, H, 0) + le32(7, 0x00100000, 1, len(png)) + png, "STEX",
    "Godot 3 stream texture", "Godot 3 StreamTexture")
# Godot 4 compressed texture: "GST2", version 1, size, flags, limiter, then
# the image (PNG mode).
add("godot.ctex", b"GST2" + le32(1, W, H, 0, 0) + le32(0) * 3 + le32(1, W, H, 1, 5, len(png)) + png, "CTEX",
    "Godot 4 compressed texture", "Godot 4 CompressedTexture2D")
# GameCube TPL: magic, one image, table at 12; image header (height, width,
# format 1 = I8, data offset, wrap, filters, LOD), data in 8x4 blocks.
tpl = be32(0x0020AF30, 1, 12, 20, 0) + be16(H, W) + be32(1, 64, 0, 0, 1, 1) + struct.pack(">fBBBB", 0, 0, 0, 0, 0)
i8 = b"".join(bytes(gray[(by * 4 + y) * W + bx * 8 + x] for y in range(4) for x in range(8))
              for by in range(H // 4) for bx in range(W // 8))
add("gamecube.tpl", tpl.ljust(64, b"\0") + i8, "TPL", "GameCube texture palette", "TPL")
# Switch BNTX: magic, version 4.0, byte-order mark, alignment, name offset,
# file size, then the "NX  " texture container header.
nx = b"NX  " + le32(1) + b"\0" * 32
bntx = b"BNTX\0\0\0\0" + le32(0x00040000) + b"\xff\xfe" + bytes([0x0C, 0x40]) + le32(0) + le16(0, 0)
bntx += le32(32 + len(nx) + len(rgba))
add("switch.bntx", (bntx.ljust(32, b"\0") + nx + rgba), "BNTX", "Nintendo Switch texture", "BNTX")
# Wii U GTX: "Gfx2" header (size 32, version 7.1, GPU version 2), then a
# "BLK{" image data block and the end block.
gtx = b"Gfx2" + be32(32, 7, 1, 2, 0, 0, 0)
def blk(kind, data):
    return b"BLK{" + be32(32, 1, 0, kind, len(data), 0, 0) + data
add("wiiu.gtx", gtx + blk(12, rgba) + blk(1, b""), "GTX", "Wii U texture", "GTX")
# Nintendo DS: reversed magic, byte-order mark, version, file size, header
# size 16, one section.
def nitro(magic, version, sect_magic, sect):
    body = sect_magic + le32(8 + len(sect)) + sect
    return magic + b"\xff\xfe" + le16(version) + le32(16 + len(body)) + le16(16, 1) + body
tiles = bytes(range(64)) * 2
add("ds.ncgr", nitro(b"RGCN", 0x0101, b"RAHC", le16(1, 2) + le32(3, 0, 0, len(tiles), 24) + tiles), "NCGR",
    "Nintendo DS character graphics", "NCGR")
colours = b"".join(le16((p[0] >> 3) | (p[1] >> 3) << 5 | (p[2] >> 3) << 10) for p in sorted(set(px))[:16])
add("ds.nclr", nitro(b"RLCN", 0x0100, b"TTLP", le32(3, 0, len(colours), 16) + colours), "NCLR",
    "Nintendo DS palette", "NCLR")
screen = le16(*range(4))
add("ds.nscr", nitro(b"RCSN", 0x0100, b"NRCS", le16(16, 16) + le32(0, len(screen)) + screen), "NSCR",
    "Nintendo DS screen", "NSCR")
# PlayStation TIM: ID 0x10, flags 2 (16-bit direct colour), then the image
# block (size, position, size in 16-bit units, pixels).
tim_px = b"".join(le16((p[0] >> 3) | (p[1] >> 3) << 5 | (p[2] >> 3) << 10) for p in px)
add("psx.tim", le32(0x10, 2) + le32(12 + len(tim_px)) + le16(0, 0, W, H) + tim_px, "TIM",
    "PlayStation TIM", "TIM")
# TIM2: "TIM2", version 4, format 0, one picture; picture header (sizes,
# header size 48, 32-bit image type 3, width, height, GS registers).
tim2 = b"TIM2" + bytes([4, 0]) + le16(1) + b"\0" * 8
tim2 += le32(48 + len(rgba), 0, len(rgba)) + le16(48, 0) + bytes([0, 1, 0, 3]) + le16(W, H) + b"\0" * 24 + rgba
add("ps2.tm2", tim2, "TM2", "PlayStation 2 TIM2", "TIM2")
# Vita GXT: "GXT\0", version 0x10000003, one texture, data offset and
# size, no palettes; the texture record (offset, size, palette index,
# flags, type, base format, size, mipmaps).
gxt = b"GXT\0" + le32(0x10000003, 1, 64, len(rgba), 0, 0, 0)
gxt += le32(64, len(rgba), 0xFFFFFFFF, 0, 0x60000000, 0x0C001000) + le16(W, H, 1, 0)
add("vita.gxt", gxt.ljust(64, b"\0") + rgba, "GXT", "PlayStation Vita GXT", "GXT")
# Xbox 360 XPR2: magic, header and data sizes, one resource "TX2D".
xpr = b"XPR2" + be32(2048 - 12, len(rgba), 1) + b"TX2D" + be32(0, 52, 0x1C) + b"sample\0"
add("xbox.xpr", xpr.ljust(2048, b"\0") + rgba, "XPR", "Xbox 360 XPR2 texture", "XPR2")
# Dreamcast PVR: "GBIX" (8 bytes: index), then "PVRT": size, pixel format 1
# (RGB565), data format 1 (square twiddled), width, height.
rgb565 = b"".join(le16((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | p[2] >> 3) for p in px[:64])
add("dreamcast.pvr", b"GBIX" + le32(8, 0, 0) + b"PVRT" + le32(8 + len(rgb565)) + bytes([1, 1, 0, 0]) +
    le16(8, 8) + rgb565, "PVR", "Sega Dreamcast PVR (with GBIX)", "Dreamcast PVR")
# DDS with the DX10 extension header: DXGI format 28 (R8G8B8A8_UNORM),
# 2D texture, one element.
ddspf = le32(32, 4) + b"DX10" + le32(0, 0, 0, 0, 0)
dds = b"DDS " + le32(124, 0x100F, H, W, W * 4, 0, 1) + le32(*[0] * 11) + ddspf + le32(0x1000, 0, 0, 0, 0)
add("dds-dx10.dds", dds + le32(28, 3, 0, 1, 0) + rgba, "DDS", "DirectDraw Surface, DX10 header", "DDS DX10",
    "DDS")

with open("rows.tsv", "w") as m:
    for r in rows:
        m.write("\t".join(r) + "\n")
PY
while IFS=$'\t' read -r f e fmt o m; do add "$f" "$e" "$fmt" "$o" "$m"; done <rows.tsv
rm -f rows.tsv

# --- Scientific, medical and geographic rasters, workstation formats, IFF
# forms, animations and drawings, built by python3 from their layouts.
python3 - <<'PY'
import struct, zlib
W, H = 16, 12
rgb = open("rgb.raw", "rb").read()
gray = open("gray.raw", "rb").read()
px = [tuple(rgb[i:i + 3]) for i in range(0, len(rgb), 3)]
rows = []
def add(name, data, ext, fmt, layout, outranks="-"):
    open(name, "wb").write(data)
    rows.append((name, ext, fmt, outranks, "python3 from the %s layout (no packaged writer)" % layout))
def be32(*v): return struct.pack(">%dI" % len(v), *v)
def le32(*v): return struct.pack("<%dI" % len(v), *v)
def le16(*v): return struct.pack("<%dH" % len(v), *v)
def be16(*v): return struct.pack(">%dH" % len(v), *v)

# --- Text headers of the medical toolkits, with the pixels attached where
# the format allows.
add("nrrd.nrrd", b"NRRD0004\n# Complete NRRD file format specification at:\n"
    b"# http://teem.sourceforge.net/nrrd/format.html\ntype: uint8\ndimension: 2\nsizes: 16 12\n"
    b"encoding: raw\n\n" + gray, "NRRD", "NRRD", "NRRD 4")
add("metaimage.mha", b"ObjectType = Image\nNDims = 2\nBinaryData = True\nBinaryDataByteOrderMSB = False\n"
    b"DimSize = 16 12\nElementType = MET_UCHAR\nElementDataFile = LOCAL\n" + gray, "MHA",
    "MetaImage", "MetaImage")
add("interfile.hv", b"!INTERFILE :=\r\n!imaging modality := nucmed\r\n!version of keys := 3.3\r\n"
    b"!name of data file := interfile.v\r\n!matrix size [1] := 16\r\n!matrix size [2] := 12\r\n"
    b"!number format := unsigned integer\r\n!number of bytes per pixel := 1\r\n!END OF INTERFILE :=\r\n",
    "HV", "Interfile header", "Interfile 3.3")
add("philips.par", b"# === DATA DESCRIPTION FILE ======================================\n#\n"
    b"# CAUTION - Investigational device.\n# Dataset name: SAMPLE\n#\n"
    b"# === GENERAL INFORMATION ========================================\n#\n"
    b".    Patient name                       :   Sample\n"
    b".    Max. number of slices/locations    :   1\n#\n"
    b"# === END OF DATA DESCRIPTION FILE ===============================\n", "PAR",
    "Philips PAR header", "PAR/REC version 4.2")
# ECAT 7: the 512-byte main header ("MATRIX72v", file name, software
# version 72, system type, file type 7 (volume 16-bit)), then the first
# directory block.
ecat = b"MATRIX72v".ljust(14, b"\0") + b"sample.v".ljust(32, b"\0") + be16(72, 962, 7)
add("ecat7.v", ecat.ljust(512, b"\0") + be32(31, 2, 0, 0).ljust(512, b"\0"), "V", "ECAT 7", "ECAT 7")
# MRC 2014: 1024-byte header of 32-bit little-endian numbers (size, mode 0
# = signed bytes, start, grid, cell, axes, density statistics, space
# group, extended header size), "MAP " at 208, machine stamp 44 44 00 00,
# one label; then the densities.
mrc = struct.pack("<10i6f3i3f", W, H, 1, 0, 0, 0, 0, W, H, 1, W, H, 1, 90, 90, 90, 1, 2, 3, 0, 255, 128)
mrc += struct.pack("<2i", 1, 0)
mrc = mrc.ljust(104, b"\0") + b"MRCO" + struct.pack("<i", 20140)
mrc = mrc.ljust(196, b"\0") + struct.pack("<3f", 0, 0, 0) + b"MAP " + bytes([0x44, 0x44, 0, 0])
mrc += struct.pack("<fi", 1.0, 1) + b"sorn sample".ljust(80)
add("density.mrc", mrc.ljust(1024, b" ") + bytes(g - 128 & 0xFF for g in gray), "MRC", "MRC 2014 map",
    "MRC 2014")
# Zeiss CZI: the file header segment (16-byte ID, allocated and used size,
# version 1.0, GUIDs, file part, directory and metadata positions).
czi_data = le32(1, 0, 0, 0) + bytes(range(16)) + bytes(range(16)) + le32(0) + struct.pack("<QQIQ", 0, 0, 0, 0)
add("zeiss.czi", b"ZISRAWFILE".ljust(16, b"\0") + struct.pack("<QQ", 512, len(czi_data)) +
    czi_data.ljust(512, b"\0"), "CZI", "Zeiss CZI", "CZI file header segment")
# Nikon ND2: the chunk magic, name length, data length, then the chunk
# "ND2 FILE SIGNATURE CHUNK NAME01!" holding the version text.
name = b"ND2 FILE SIGNATURE CHUNK NAME01!"
add("nikon.nd2", le32(0x0ABECEDA, len(name)) + struct.pack("<Q", 6) + name + b"Ver3.0", "ND2",
    "Nikon ND2", "ND2 signature chunk")
# PDS3: an attached label in 80-byte records, then the image.
label = ["PDS_VERSION_ID = PDS3", "RECORD_TYPE = FIXED_LENGTH", "RECORD_BYTES = 16",
         "FILE_RECORDS = 17", "LABEL_RECORDS = 5", "^IMAGE = 6", "OBJECT = IMAGE", "  LINES = 12",
         "  LINE_SAMPLES = 16", "  SAMPLE_TYPE = UNSIGNED_INTEGER", "  SAMPLE_BITS = 8",
         "END_OBJECT = IMAGE", "END"]
text = "".join(l + "\r\n" for l in label).encode()
add("pds3.img", text.ljust(80, b" ") + gray, "IMG", "PDS3 image with attached label", "PDS3")
# MrSID: "msid", version 3, then the image information (size, bands,
# data type).
add("mrsid.sid", b"msid" + bytes([3]) + be32(W, H) + be16(1, 8) + b"\0" * 32, "SID", "MrSID",
    "MrSID generation 3 header")

# --- Workstation and toolkit rasters.
# Softimage picture: magic, version 3.71, comment, "PICT", size, ratio,
# fields, then one channel packet (uncompressed, 8 bits, RGB) and the rows.
pic = be32(0x5380F634) + struct.pack(">f", 3.71) + b"sorn sample".ljust(80, b"\0") + b"PICT"
pic += be16(W, H) + struct.pack(">fHH", 1.0, 3, 0) + bytes([0, 8, 0, 0xE0])
add("softimage.pic", pic + rgb, "PIC", "Softimage picture", "Softimage PIC")
# Maya IFF: FOR4 CIMG with the tiled bitmap header (size, flags RGB,
# 8 bits, one tile, no compression) and an empty FOR4 TBMP.
tbhd = be32(W, H, 1, 1, 1) + be16(0, 1) + be32(0)
cimg = b"CIMG" + b"TBHD" + be32(len(tbhd)) + tbhd + b"FOR4" + be32(4) + b"TBMP"
add("maya.iff", b"FOR4" + be32(len(cimg)) + cimg, "IFF", "Maya IFF image", "Maya IFF")
# GEM XIMG: version 1, header length 17 words (8 standard, "XIMG", colour
# model RGB, a 2-entry palette in per-mille), one plane; then bit-string
# rows.
ximg = be16(1, 17, 1, 2, 85, 85, W, H) + b"XIMG" + be16(0, 1000, 1000, 1000, 0, 0, 0)
add("ximg.img", ximg + b"".join(bytes([0x80, 2, 0xAA if y % 2 else 0x55, 0x0F]) for y in range(H)),
    "IMG", "GEM XIMG", "GEM XIMG")
# Better Portable Graphics: magic, pixel format 4:2:0 with 8 bits, colour
# space YCbCr, width and height as ue7, then a zero-length picture.
add("bpg.bpg", b"BPG\xfb" + bytes([0x07, 0x00, W, H, 0]), "BPG", "BPG", "BPG")
# FLIF: magic, 3 channels, not interlaced ("3"), 1 byte per channel, width
# and height less one as varints; then the encoded image (here empty).
add("flif.flif", b"FLIF3" + b"1" + bytes([W - 1, H - 1, 0]), "FLIF", "FLIF", "FLIF16")
# JBIG2 file: ID, flags (sequential, page count known), one page; page
# information segment (16x12), end of page, end of file.
def seg(num, kind, page, data):
    return be32(num) + bytes([kind, 0, page]) + be32(len(data)) + data
pageinfo = be32(W, H, 0, 0) + bytes([0]) + be16(0)
add("jbig2.jb2", bytes.fromhex("974a42320d0a1a0a") + bytes([1]) + be32(1) + seg(0, 48, 1, pageinfo) +
    seg(1, 49, 1, b"") + seg(2, 51, 0, b""), "JB2", "JBIG2 file", "JBIG2 file (T.88 annex D)")

# --- IFF picture forms around the same picture (16x12, 4-colour palette).
def chunk(kind, body):
    return kind + be32(len(body)) + body + (b"\0" if len(body) % 2 else b"")
def form(kind, body):
    return b"FORM" + be32(4 + len(body)) + kind + body
cols = sorted(set(px))[:4]
idx = [cols.index(p) if p in cols else 0 for p in px]
def bmhd(planes, comp=0):
    return chunk(b"BMHD", be16(W, H) + be16(0, 0) + bytes([planes, 0, comp, 0]) + be16(0) + bytes([1, 1]) + be16(W, H))
cmap = chunk(b"CMAP", b"".join(bytes(c) for c in cols))
add("pbm.lbm", form(b"PBM ", bmhd(8) + cmap + chunk(b"BODY", bytes(idx))), "LBM", "IFF PBM (Deluxe Paint LBM)",
    "IFF PBM", "IFF")
def plane(bit):
    return b"".join(be16(sum(((idx[y * W + x] >> bit) & 1) << (15 - x) for x in range(W))) for y in range(H))
add("acbm.iff", form(b"ACBM", bmhd(2) + cmap + chunk(b"ABIT", plane(0) + plane(1))), "IFF", "IFF ACBM",
    "IFF ACBM", "IFF")
dgbl = be16(W, H, 0, 0x0101)
dpel = be32(3) + be16(1, 8, 2, 8, 3, 8)
add("deep.iff", form(b"DEEP", chunk(b"DGBL", dgbl) + chunk(b"DPEL", dpel) + chunk(b"DBOD", rgb)), "IFF",
    "IFF DEEP", "IFF DEEP", "IFF")
rgb8 = b"".join(bytes(p) + b"\x01" for p in px)            # colour and a repeat count of 1
add("rgb8.iff", form(b"RGB8", bmhd(25, 4) + chunk(b"BODY", rgb8)), "IFF", "IFF RGB8", "IFF RGB8", "IFF")
rgbn = b"".join(be16((p[0] >> 4) << 12 | (p[1] >> 4) << 8 | (p[2] >> 4) << 4 | 1) for p in px)
add("rgbn.iff", form(b"RGBN", bmhd(13, 4) + chunk(b"BODY", rgbn)), "IFF", "IFF RGBN", "IFF RGBN", "IFF")

# --- Autodesk FLIC: the 128-byte header and one frame holding a BLACK
# chunk (type 13). FLI is always 320x200; FLC may be any size.
frame = le32(16 + 6) + le16(0xF1FA, 1) + b"\0" * 8 + le32(6) + le16(13)
fli = le32(128 + len(frame)) + le16(0xAF11, 1, 320, 200, 8, 0, 5)
add("flic.fli", fli.ljust(128, b"\0") + frame, "FLI", "Autodesk FLI", "FLIC (FLI)")
flc = le32(128 + len(frame)) + le16(0xAF12, 1, W, H, 8, 3) + le32(40) + le16(0)
flc += le32(0, 0, 0, 0) + le16(1, 1)
flc = flc.ljust(80, b"\0") + le32(128, 128 + len(frame))
add("flic.flc", flc.ljust(128, b"\0") + frame, "FLC", "Autodesk FLC", "FLIC (FLC)")

# --- Drawings.
# Illustrator artwork: a PDF whose page carries the program's private
# data dictionary (AIMetaData, AIPrivateData1) and its streams.
objs = [b"<</Type/Catalog/Pages 2 0 R>>",
        b"<</Type/Pages/Kids[3 0 R]/Count 1>>",
        b"<</Type/Page/Parent 2 0 R/MediaBox[0 0 64 48]/PieceInfo<</Illustrator 4 0 R>>>>",
        b"<</LastModified(D:20000101000000Z)/Private 5 0 R>>",
        b"<</AIMetaData 6 0 R/AIPrivateData1 7 0 R/ContainerVersion 11/CreatorVersion 24"
        b"/NumBlock 1/RoundtripVersion 24>>"]
streams = [b"%!PS-Adobe-3.0 \r%%Creator: Sorn sample\r%%EndComments\r",
           b"%AI12_CompressedDataxxxx"]
pdf = b"%PDF-1.5\n%\xe2\xe3\xcf\xd3\n"
offsets = []
for i, o in enumerate(objs):
    offsets.append(len(pdf))
    pdf += b"%d 0 obj\n" % (i + 1) + o + b"\nendobj\n"
for j, st in enumerate(streams):
    offsets.append(len(pdf))
    pdf += b"%d 0 obj\n<</Length %d>>stream\n" % (len(objs) + j + 1, len(st)) + st + b"\nendstream\nendobj\n"
xref = len(pdf)
pdf += b"xref\n0 %d\n0000000000 65535 f \n" % (len(offsets) + 1)
pdf += b"".join(b"%010d 00000 n \n" % o for o in offsets)
pdf += b"trailer\n<</Size %d/Root 1 0 R>>\nstartxref\n%d\n%%%%EOF\n" % (len(offsets) + 1, xref)
add("illustrator.ai", pdf, "AI", "Adobe Illustrator (PDF-based)", "Illustrator 9+ (PDF with AIPrivateData)",
    "PDF")
# CorelDRAW 9 (RIFF "CDR9"): the version chunk 900 and an empty document
# list. Corel presentation exchange (RIFF "CMX1"): the contents chunk.
def riff(form_type, body):
    return b"RIFF" + le32(4 + len(body)) + form_type + body
def rchunk(kind, body):
    return kind + le32(len(body)) + body + (b"\0" if len(body) % 2 else b"")
add("coreldraw.cdr", riff(b"CDR9", rchunk(b"vrsn", le16(900)) + rchunk(b"LIST", b"doc ")), "CDR",
    "CorelDRAW 9 drawing", "CorelDRAW 9 (RIFF)", "RIFF")
add("corel.cmx", riff(b"CMX1", rchunk(b"cont", b"Corel Corporation".ljust(32, b"\0") + b"2\0\0\0")), "CMX",
    "Corel presentation exchange", "CMX 1 (RIFF)", "RIFF")
# Xara: the 8-byte signature, then records (tag, size, data): the file
# header (type "CXN", size, web link, refinement, producer) and end of file.
fh = b"CXN" + le32(0) + b"\0" + b"\0" + b"Sorn sample\0" + b"1.0\0" + b"\0"
add("xara.xar", b"XARA\xa3\xa3\r\n" + le32(2, len(fh)) + fh + le32(0, 0), "XAR", "Xara drawing",
    "Xara XAR")
# WordPerfect graphic 1.0: the 16-byte prefix, then the records "start
# WPG" (version 1, size 64x48 in 1/1200 inch) and "end WPG".
wpg = b"\xffWPC" + le32(16) + bytes([1, 0x16, 1, 0]) + le16(0, 0)
wpg += bytes([0x0F, 6, 1, 0]) + le16(64 * 19, 48 * 19) + bytes([0x10, 0])
add("wpg.wpg", wpg, "WPG", "WordPerfect graphic", "WPG 1.0")

with open("rows.tsv", "w") as m:
    for r in rows:
        m.write("\t".join(r) + "\n")
PY
while IFS=$'\t' read -r f e fmt o m; do add "$f" "$e" "$fmt" "$o" "$m"; done <rows.tsv
rm -f rows.tsv
