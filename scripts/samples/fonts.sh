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
  grub-common netpbm imagemagick figlet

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
