#!/usr/bin/env bash
# Font samples: one small file per font format of defs/fonts.toml. FontForge
# draws a three-glyph outline font from scratch (no third-party font is
# copied) and writes the outline and bitmap formats; the other converters
# take its output. Called by scripts/make-samples with SAMPLES_OUT set to
# tests/samples/fonts.
#
# Creation dates come from SOURCE_DATE_EPOCH and the font's unique ID is
# fixed, so regenerating leaves the files as they were.
set -euo pipefail
out=${SAMPLES_OUT:?SAMPLES_OUT must name the output folder}
export SOURCE_DATE_EPOCH=946684800 TZ=UTC LC_ALL=C

# Installs the Debian packages that are not installed yet. Packages are
# checked by name, not by command: a command of the same name elsewhere on
# PATH must not stand in for the package.
need() {
  local missing=() pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'ok installed' || missing+=("$pkg")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=1800 \
      install -y --no-install-recommends "${missing[@]}"
  fi
}
need fontforge python3-fontforge woff2 eot-utils xfonts-utils bdf2psf \
  grub-common netpbm imagemagick figlet toilet-fonts poppler-data python3-minimal

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

rm -f "$out"/*
manifest="$out/MANIFEST.tsv"
printf 'file\text\tformat\toutranks\tmade\n' >"$manifest"
# add FILE EXT FORMAT OUTRANKS MADE: moves FILE from the work folder into the
# sample folder and lists it.
add() {
  mv "$1" "$out/$1"
  printf '%s\t%s\t%s\t%s\t%s\n' "$1" "$2" "$3" "$4" "$5" >>"$manifest"
}

cat >make_fonts.py <<'PY'
import fontforge

def draw(glyph, contours, width):
    pen = glyph.glyphPen()
    for contour in contours:
        pen.moveTo(contour[0])
        for point in contour[1:]:
            pen.lineTo(point)
        pen.closePath()
    pen = None
    glyph.width = width

def new_font(name):
    f = fontforge.font()
    f.fontname = name
    f.familyname = f.fullname = name.replace("Sorn", "Sorn ")
    f.copyright = "Public domain sample"
    f.version = "1.0"
    f.xuid = "[1021 7433 1]"
    f.em, f.ascent, f.descent = 1000, 800, 200
    f.encoding = "UnicodeFull"
    return f

# Outline font: .notdef, space, A and B.
f = new_font("SornSample")
draw(f.createChar(-1, ".notdef"),
     [[(50, 0), (50, 700), (450, 700), (450, 0)],
      [(100, 50), (400, 50), (400, 650), (100, 650)]], 500)
draw(f.createChar(32, "space"), [], 300)
draw(f.createChar(65, "A"), [[(0, 0), (300, 700), (600, 0), (450, 0), (300, 400), (150, 0)]], 600)
draw(f.createChar(66, "B"), [[(50, 0), (50, 700), (500, 700), (550, 450), (500, 0)]], 600)
f.selection.all()
f.correctDirection()
f.save("sfd.sfd")
f.generate("ttf.ttf")
f.generate("otf.otf")
f.generate("woff.woff")
f.generate("pfb.pfb", flags=("afm",))
f.generate("pfa.pfa")
f.generate("t42.t42")
f.generate("dfont.dfont")
f.generateTtc("ttc.ttc", (f,), layer="Fore")
f.bitmapSizes = ((12,),)
f.regenBitmaps((12,))
f.generate("bitmap.bdf", bitmap_type="bdf")
f.generate("fon.fon", bitmap_type="fon")

# Console font: 8x16 cells, the one size that the version 1 screen font
# takes.
c = new_font("SornConsole")
for code, name in ((32, "space"), (65, "A"), (66, "B")):
    cell = [(0, -200), (0, 800), (500, 800), (500, -200)]
    hole = [(125, 0), (375, 0), (375, 600 if code == 65 else 400), (125, 600)]
    draw(c.createChar(code, name), [cell, hole] if code != 32 else [], 500)
c.selection.all()
c.bitmapSizes = ((16,),)
c.regenBitmaps((16,))
c.generate("console.bdf", bitmap_type="bdf")

# Printer font metrics, and the outline font converted to a CID-keyed font.
f.generate("pfmsrc.pfb", flags=("pfm",))
f.cidConvertTo("Adobe", "Identity", 0)
f.generate("cid.cid")
PY
fontforge -quiet -lang=py -script make_fonts.py >/dev/null 2>&1
mv bitmap-12.bdf bdf.bdf
mv console-16.bdf console.bdf
mv pfb.afm afm.afm

add ttf.ttf TTF "TrueType font" - "fontforge generate .ttf"
add otf.otf OTF "OpenType font with CFF outlines" - "fontforge generate .otf"
add ttc.ttc TTC "TrueType collection" - "fontforge generateTtc"
add woff.woff WOFF "Web Open Font Format" - "fontforge generate .woff"
cp "$out/ttf.ttf" woff2.ttf
woff2_compress woff2.ttf >/dev/null 2>&1
add woff2.woff2 WOFF2 "Web Open Font Format 2" - "woff2_compress"
mkeot "$out/ttf.ttf" >eot.eot
add eot.eot EOT "Embedded OpenType" - "mkeot"
add pfb.pfb PFB "PostScript Type 1 font, binary" - "fontforge generate .pfb"
add pfa.pfa PFA "PostScript Type 1 font, ASCII" PS "fontforge generate .pfa"
add afm.afm AFM "Adobe font metrics" - "fontforge generate .pfb with afm"
add t42.t42 T42 "PostScript Type 42 font" PS "fontforge generate .t42"
add dfont.dfont DFONT "Mac OS data-fork font suitcase" - "fontforge generate .dfont"
add fon.fon FON "Windows bitmap font resource" EXE "fontforge generate .fon"
add sfd.sfd SFD "FontForge spline font database" - "fontforge save .sfd"
add bdf.bdf BDF "Glyph Bitmap Distribution Format" - "fontforge generate bdf"
bdftopcf -o pcf.pcf "$out/bdf.bdf"
add pcf.pcf PCF "X11 portable compiled font" - "bdftopcf"
bdf2psf --log /dev/null console.bdf /usr/share/bdf2psf/standard.equivalents \
  :/usr/share/bdf2psf/ascii.set 256 psf1.psf 2>/dev/null
add psf1.psf PSF "PC screen font version 1" - "bdf2psf (8x16 cells)"
bdf2psf --fb --log /dev/null "$out/bdf.bdf" /usr/share/bdf2psf/standard.equivalents \
  :/usr/share/bdf2psf/ascii.set 256 psf2.psf 2>/dev/null
add psf2.psf PSF "PC screen font version 2" - "bdf2psf --fb"
grub-mkfont -r 0x20-0x42 -s 12 -o pf2.pf2 "$out/ttf.ttf"
add pf2.pf2 PF2 "GRUB bitmap font" - "grub-mkfont"
convert-im6.q16 -size 8x10 xc:white -fill black -draw 'rectangle 1,1 6,8' -monochrome glyph.pbm
pbmtopk pk.pk pk.tfm 300 -C 65 glyph.pbm 2>/dev/null
add pk.pk PK "TeX packed font" - "pbmtopk"
cp /usr/share/figlet/term.flf flf.flf
add flf.flf FLF "FIGlet font" - "copied from the figlet package (term.flf)"
cp /usr/share/figlet/upper.flc flc.flc
add flc.flc FLC "FIGlet control file" - "copied from the figlet package (upper.flc)"
cp /usr/share/figlet/wideterm.tlf tlf.tlf
add tlf.tlf TLF "TOIlet font" - "copied from the toilet-fonts package (wideterm.tlf)"
cp /usr/share/poppler/cMap/Adobe-Korea1/KSC-V cmap.cmap
add cmap.cmap CMAP "PostScript CMap resource" PS "copied from the poppler-data package (Adobe-Korea1/KSC-V)"
mv pfmsrc.pfm pfm.pfm
add pfm.pfm PFM "Printer Font Metrics" - "fontforge generate .pfb with pfm"
add cid.cid CID "PostScript CID-keyed font" PS "fontforge cidConvertTo, generate .cid"

# Written from the formats' public layouts, some from the fonts above.
python3 - "$out" <<'EOF'
import struct, sys
out = sys.argv[1]
def put(name, data):
    if isinstance(data, str): data = data.encode()
    open(name, 'wb').write(data)
# Apple's sfnt version on the TrueType sample; the PFA sample with the
# "%!FontType1" first line.
ttf = open(out + '/ttf.ttf', 'rb').read()
put('apple.ttf', b'true' + ttf[4:])
pfa = open(out + '/pfa.pfa', 'rb').read()
first, rest = pfa.split(b'\n', 1)
put('fonttype1.pfa', b'%!FontType1-1.0: ' + first.split(b': ', 1)[1] + b'\n' + rest)
# Composite and multiple master metrics: the header keywords of each.
put('acfm.acfm', 'StartCompFontMetrics 2.0\nFontName SornComposite\nDescendents 1\nStartDescendent 0 255 ; Encoding StandardEncoding\n'
    'StartFontMetrics 4.1\nFontName SornSample\nEndFontMetrics\nEndDescendent\nEndCompFontMetrics\n')
put('amfm.amfm', 'StartMasterFontMetrics 4.0\nFontName SornMaster\nMasters 2\nAxes 1\nStartAxis\nAxisType Weight\nAxisLabel Weight\n'
    'EndAxis\nStartMaster\nFontName SornMaster-Light\nWeightVector [1 0]\nEndMaster\nStartMaster\nFontName SornMaster-Bold\n'
    'WeightVector [0 1]\nEndMaster\nEndMasterFontMetrics\n')
# BGI stroked font: the description ending in ^Z, the header (size,
# name, data size, version), then the "+" stroke header with one
# character, a closed triangle.
desc = b'PK\x08\x08BGI Stroked Font V1.1 - Nov 14, 2023\r\nSample font\r\n\x1a'
strokes = bytes([0x80 | 0, 0x80 | 0, 0x80 | 10, 0x00 | 20, 0x80 | 20, 0x80 | 0, 0, 0])
fontdata = b'+' + struct.pack('<HBHbbbb', 1, 0, 0x41, 0, 0, 0, 0) + bytes(1) + struct.pack('<H', 0) + bytes([20]) + strokes
hdr = struct.pack('<H', 0x80) + b'SORN' + struct.pack('<HBB', len(fontdata), 1, 1) + struct.pack('<BB', 1, 0)
put('bgi.chr', (desc + hdr).ljust(0x80, b'\0') + fontdata)
# Code page information: the file header (tag, name, 8 reserved bytes,
# one pointer of type 1 to the font info header at 23), one code page
# entry for 437 with one 8x8 screen font.
def cpi(tag, name):
    glyphs = bytes(8 * 256)
    font_hdr = struct.pack('<BBBBH', 8, 8, 0, 0, 256)
    cpih = struct.pack('<HBB', 1, 0, 0)
    cpeh_len = 28
    cpeh = struct.pack('<HIH', cpeh_len, 0, 1) + b'EGA     ' + struct.pack('<H', 437) + bytes(6) + struct.pack('<I', 23 + 2 + cpeh_len)
    return tag + name + bytes(8) + struct.pack('<HBI', 1, 1, 23) + struct.pack('<H', 1) + cpeh + cpih + font_hdr + glyphs
put('dos.cpi', cpi(b'\xff', b'FONT   '))
put('nt.cpi', cpi(b'\xff', b'FONT.NT'))
put('drdos.cpi', cpi(b'\x7f', b'DRFONT '))
# GF: preamble, one character (boc1, a 2x2 black square, eoc), the
# postamble with its character locator, and the closing run of 223.
pre = bytes([247, 131, 6]) + b'sample'
char = bytes([68, 65, 2, 1, 2, 1]) + bytes([0, 2, 70, 2]) + bytes([69])   # boc1 c dm max_m dn max_n; paint; newrow; eoc
post_at = len(pre) + len(char)
post = bytes([248]) + struct.pack('>iIIIiiii', len(pre), 10 << 20, 1 << 16, 1 << 16, 0, 2, 0, 2)
post += bytes([245, 65, 2]) + struct.pack('>iI', 1 << 16, len(pre))   # char_loc0 c dm w p
gf = pre + char + post
gf += bytes([249]) + struct.pack('>i', post_at) + bytes([131])
gf += bytes([223] * (4 + (-(len(gf) + 4) % 4)))
put('gf.gf', gf)
# PCL soft font: the font header (64-byte descriptor: size, format 0,
# type 1 = 8-bit, baseline, cell, orientation, spacing, symbol set 8U,
# pitch, height, ...), then one character: the character code and the
# character descriptor with a 2x2 bitmap.
desc = struct.pack('>HBBHHHHBBHHHHHBbBBHHHHBB', 64, 0, 1, 0, 12, 8, 16, 0, 0, 277, 1000, 1600, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)
desc = desc.ljust(48, b'\0') + b'SornSample'.ljust(16, b' ')
chd = struct.pack('>BBBBhhHHh', 4, 0, 14, 1, 0, 2, 2, 2, 8) + b'\xc0\xc0'
sfp = b'\x1b)s%dW' % len(desc) + desc + b'\x1b*c65E' + b'\x1b(s%dW' % len(chd) + chd
put('softfont.sfp', sfp)
# AngelCode bitmap fonts: binary (info, common, pages, chars blocks) and
# text.
info = struct.pack('<hBBHBBBBBBBB', 12, 0b11000000, 0, 100, 1, 1, 1, 1, 1, 1, 0, 0) + b'SornSample\0'
common = struct.pack('<HHHHHBBBBB', 16, 12, 64, 64, 1, 0, 0, 0, 0, 0)
pages = b'sample_0.png\0'
chars = struct.pack('<IHHHHhhhBB', 65, 0, 0, 8, 12, 0, 0, 9, 0, 15)
def blk(t, b): return bytes([t]) + struct.pack('<I', len(b)) + b
put('binary.fnt', b'BMF\x03' + blk(1, info) + blk(2, common) + blk(3, pages) + blk(4, chars))
put('text.fnt', 'info face="SornSample" size=12 bold=0 italic=0 charset="" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1\n'
    'common lineHeight=16 base=12 scaleW=64 scaleH=64 pages=1 packed=0\npage id=0 file="sample_0.png"\nchars count=1\n'
    'char id=65 x=0 y=0 width=8 height=12 xoffset=0 yoffset=0 xadvance=9 page=0 chnl=15\n')
EOF
add apple.ttf TTF "TrueType font, Apple 'true' version" - "python3: the fontforge TTF with sfnt version \"true\""
add fonttype1.pfa PFA "PostScript Type 1 font, ASCII (%!FontType1)" - "python3: the fontforge PFA with a %!FontType1 first line"
add acfm.acfm ACFM "Adobe composite font metrics" - "python3: composite metrics keywords"
add amfm.amfm AMFM "Adobe multiple master font metrics" - "python3: multiple master metrics keywords"
add bgi.chr CHR "Borland BGI stroked font" - "python3: description, header and one character"
add dos.cpi CPI "Code page information font (MS-DOS)" - "python3: file header, one code page, one screen font"
add nt.cpi CPI "Code page information font (Windows NT)" - "python3: file header, one code page, one screen font"
add drdos.cpi CPI "Code page information font (DR-DOS)" - "python3: file header, one code page, one screen font"
add gf.gf GF "TeX generic font" - "python3: preamble, one character, postamble"
add softfont.sfp SFP "PCL soft font" - "python3: font header and one character"
add binary.fnt FNT "AngelCode bitmap font (binary)" - "python3: info, common, pages and chars blocks"
add text.fnt FNT "AngelCode bitmap font (text)" - "python3: descriptor lines"
