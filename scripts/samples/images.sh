#!/usr/bin/env bash
# Image samples: one small file per image format of defs/images.toml, made
# with real converters from Debian's packages. Called by scripts/make-samples
# with SAMPLES_OUT set to tests/samples/images.
#
# Every sample comes from one fixed 16x12 gradient, metadata is stripped and
# tools that stamp times or versions are told not to, so regenerating leaves
# the files as they were. The formats that no packaged tool writes are
# built by short python3 snippets from the formats' published layouts; their
# "made" column says so.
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
need imagemagick libmagickcore-6.q16-6-extra netpbm libjxl-tools \
  libopenjp2-tools djvulibre-bin dcmtk libjxr-tools icoutils icnsutils \
  farbfeld libimage-exiftool-perl fig2dev pstoedit ghostscript gimp inkscape \
  gdal-bin astcenc ffmpeg python3 python3-nibabel python3-numpy python3-tifffile \
  libvips-tools x11-apps libsixel-bin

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

# The source picture and its derivatives.
convert-im6.q16 -size 16x12 gradient:'#d04010-#1030c0' -depth 8 base.ppm
convert-im6.q16 base.ppm -strip -define png:exclude-chunks=date,time base.png
convert-im6.q16 base.ppm -colorspace gray -depth 8 gray.pgm
convert-im6.q16 base.ppm -monochrome mono.pbm
convert-im6.q16 base.ppm -resize 16x16! -strip -define png:exclude-chunks=date,time sq16.png
convert-im6.q16 base.ppm -resize 32x32! -strip -define png:exclude-chunks=date,time sq32.png
convert-im6.q16 base.ppm -strip bmp3:base.bmp
im() { convert-im6.q16 base.ppm -strip "$@"; }

# --- PNG family
im -define png:exclude-chunks=date,time png:png.png
add png.png PNG "Portable Network Graphics" - "convert-im6.q16 base.ppm png:"
ffmpeg -v error -y -fflags +bitexact -f lavfi -i 'testsrc=size=16x12:rate=2' \
  -frames:v 2 -plays 0 -flags +bitexact -f apng apng.apng
add apng.apng APNG "Animated PNG" PNG "ffmpeg -f lavfi testsrc -frames:v 2 -f apng"
im mng:mng.mng
add mng.mng MNG "Multiple-image Network Graphics" - "convert-im6.q16 base.ppm mng:"
im jng:jng.jng
add jng.jng JNG "JPEG Network Graphics" - "convert-im6.q16 base.ppm jng:"

# --- JPEG forms
im -quality 80 jpeg:jfif.jpg
add jfif.jpg JPG "JPEG/JFIF" - "convert-im6.q16 base.ppm -quality 80 jpeg:"
cp "$out/jfif.jpg" exif.jpg
exiftool -q -overwrite_original -JFIF:all= -EXIF:Make=Sorn -EXIF:Model=Sample exif.jpg
add exif.jpg JPG "JPEG/Exif" - "convert-im6.q16 jpeg: then exiftool -JFIF:all= -EXIF:Make=Sorn"
cp "$out/jfif.jpg" raw.jpg
exiftool -q -overwrite_original -all= -JFIF:all= raw.jpg
add raw.jpg JPG "JPEG without application marker" - "convert-im6.q16 jpeg: then exiftool -all= -JFIF:all="
im -colorspace CMYK -quality 80 jpeg:adobe.jpg
add adobe.jpg JPG "JPEG with Adobe marker (CMYK)" - "convert-im6.q16 base.ppm -colorspace CMYK jpeg:"

# --- GIF
im gif87:gif87.gif
add gif87.gif GIF "GIF87a" - "convert-im6.q16 base.ppm gif87:"
im -transparent '#d04010' gif:gif89.gif
add gif89.gif GIF "GIF89a" - "convert-im6.q16 base.ppm -transparent gif:"

# --- BMP by header version
im -define bmp:format=bmp2 bmp:bmp-core.bmp
add bmp-core.bmp BMP "BMP, 12-byte core header" - "convert-im6.q16 base.ppm -define bmp:format=bmp2 bmp:"
im -define bmp:format=bmp3 bmp:bmp-v3.bmp
add bmp-v3.bmp BMP "BMP, version 3 header" - "convert-im6.q16 base.ppm -define bmp:format=bmp3 bmp:"
im -alpha set -define bmp:format=bmp5 bmp:bmp-v5.bmp
add bmp-v5.bmp BMP "BMP, version 5 header" - "convert-im6.q16 base.ppm -alpha set bmp:"

# --- TIFF
im -compress none -endian LSB tiff:tiff-le.tif
add tiff-le.tif TIF "TIFF, little-endian" - "convert-im6.q16 base.ppm -define tiff:endian=lsb tiff:"
im -compress none -define tiff:endian=msb tiff:tiff-be.tif
add tiff-be.tif TIF "TIFF, big-endian" - "convert-im6.q16 base.ppm -define tiff:endian=msb tiff:"
im -compress none -define tiff:endian=lsb tiff64:bigtiff-le.tif
add bigtiff-le.tif TIF "BigTIFF, little-endian" - "convert-im6.q16 base.ppm -define tiff:endian=lsb tiff64:"
im -compress none -define tiff:endian=msb tiff64:bigtiff-be.tif
add bigtiff-be.tif TIF "BigTIFF, big-endian" - "convert-im6.q16 base.ppm -define tiff:endian=msb tiff64:"

# --- Icons and cursors
convert-im6.q16 sq16.png -strip ico:ico.ico
add ico.ico ICO "Windows icon" - "convert-im6.q16 16x16.png ico:"
icotool -c --cursor --hotspot-x=1 --hotspot-y=1 -o cur.cur sq16.png
add cur.cur CUR "Windows cursor" - "icotool -c --cursor"
png2icns icns.icns sq32.png >/dev/null
add icns.icns ICNS "Apple icon image" - "png2icns"

# --- Photoshop, PCX
im psd:psd.psd
add psd.psd PSD "Photoshop document" - "convert-im6.q16 base.ppm psd:"
im psb:psb.psb
add psb.psb PSB "Photoshop large document" - "convert-im6.q16 base.ppm psb:"
im pcx:pcx.pcx
add pcx.pcx PCX "PC Paintbrush" - "convert-im6.q16 base.ppm pcx:"
im dcx:dcx.dcx
add dcx.dcx DCX "Multi-page PC Paintbrush" - "convert-im6.q16 base.ppm dcx:"

# --- Netpbm and relatives
pnmtoplainpnm mono.pbm >plain.pbm
add plain.pbm PBM "Netpbm bitmap, plain" - "pnmtoplainpnm"
pnmtoplainpnm gray.pgm >plain.pgm
add plain.pgm PGM "Netpbm graymap, plain" - "pnmtoplainpnm"
pnmtoplainpnm base.ppm >plain.ppm
add plain.ppm PPM "Netpbm pixmap, plain" - "pnmtoplainpnm"
pnmtopnm mono.pbm >raw.pbm
add raw.pbm PBM "Netpbm bitmap, raw" - "pnmtopnm"
pnmtopnm gray.pgm >raw.pgm
add raw.pgm PGM "Netpbm graymap, raw" - "pnmtopnm"
pnmtopnm base.ppm >raw.ppm
add raw.ppm PPM "Netpbm pixmap, raw" - "pnmtopnm"
pamtopam <base.ppm >pam.pam
add pam.pam PAM "Portable Arbitrary Map" - "pamtopam"
pamtopfm <base.ppm >color.pfm
add color.pfm PFM "Portable Float Map, colour" - "pamtopfm"
pamtopfm <gray.pgm >gray.pfm
add gray.pfm PFM "Portable Float Map, grayscale" - "pamtopfm"
pamtoxvmini <base.ppm >xv.xv
add xv.xv XV "XV thumbnail" - "pamtoxvmini"
pamtoqoi <base.ppm >qoi.qoi
add qoi.qoi QOI "Quite OK Image" - "pamtoqoi"

# --- X11 and text-coded bitmaps
im xpm:xpm.xpm
add xpm.xpm XPM "X PixMap" - "convert-im6.q16 base.ppm xpm:"
pbmtoxbm mono.pbm >xbm.xbm
add xbm.xbm XBM "X BitMap" - "pbmtoxbm"
pnmtoxwd base.ppm >xwd.xwd 2>/dev/null
add xwd.xwd XWD "X Window dump" - "pnmtoxwd"
pbmtosunicon mono.pbm >sunicon.icon
add sunicon.icon ICON "Sun icon" - "pbmtosunicon"

# --- JPEG 2000, JPEG XL, JPEG XR
opj_compress -n 2 -i base.ppm -o jp2.jp2 >/dev/null
add jp2.jp2 JP2 "JPEG 2000 JP2" - "opj_compress -o x.jp2"
opj_compress -n 2 -i base.ppm -o j2k.j2k >/dev/null
add j2k.j2k J2K "JPEG 2000 codestream" - "opj_compress -o x.j2k"
cjxl --quiet base.png jxl.jxl 2>/dev/null
add jxl.jxl JXL "JPEG XL codestream" - "cjxl"
cjxl --quiet --container=1 base.png jxl-box.jxl 2>/dev/null
add jxl-box.jxl JXL "JPEG XL container" - "cjxl --container=1"
JxrEncApp -i base.bmp -o jxr.jxr >/dev/null
add jxr.jxr JXR "JPEG XR" - "JxrEncApp"

# --- High dynamic range, textures, scientific and medical
im exr:exr.exr
add exr.exr EXR "OpenEXR" - "convert-im6.q16 base.ppm exr:"
im hdr:hdr.hdr
add hdr.hdr HDR "Radiance RGBE" - "convert-im6.q16 base.ppm hdr:"
im -define dds:compression=none dds:dds.dds
add dds.dds DDS "DirectDraw Surface" - "convert-im6.q16 base.ppm -define dds:compression=none dds:"
astcenc -cl sq16.png astc.astc 4x4 -fastest -silent >/dev/null
add astc.astc ASTC "ASTC compressed texture" - "astcenc -cl 4x4"
pamtofits <gray.pgm >fits.fits
add fits.fits FITS "Flexible Image Transport System" - "pamtofits"
convert-im6.q16 base.ppm -strip -quality 90 jpeg:dcm-in.jpg
img2dcm -q dcm-in.jpg dicom.dcm -k 'StudyInstanceUID=1.2.826.0.1.3680043.9.7433.1' \
  -k 'SeriesInstanceUID=1.2.826.0.1.3680043.9.7433.1.1' \
  -k 'SOPInstanceUID=1.2.826.0.1.3680043.9.7433.1.1.1' \
  -k 'StudyDate=20000101' -k 'StudyTime=000000' \
  -k 'InstanceCreationDate=20000101' -k 'InstanceCreationTime=000000'
add dicom.dcm DCM "DICOM" - "img2dcm"
im viff:viff.viff
add viff.viff VIFF "Khoros visualization image" - "convert-im6.q16 base.ppm viff:"
im vicar:vicar.vicar
add vicar.vicar VICAR "VICAR image" - "convert-im6.q16 base.ppm vicar:"
gdal_translate -q -of NITF base.ppm nitf.ntf
add nitf.ntf NTF "National Imagery Transmission Format" - "gdal_translate -of NITF"
gdal_translate -q -of PCIDSK base.ppm pcidsk.pix
# PCIDSK headers stamp "HH:MM DDMonYYYY" creation and update times; pin them.
python3 -c 'import re,sys; p=sys.argv[1]; b=open(p,"rb").read(); open(p,"wb").write(re.sub(rb"\d\d:\d\d \d\d[A-Z][a-z]{2}\d{4}", b"00:00 01Jan2000", b))' pcidsk.pix
add pcidsk.pix PIX "PCIDSK database" - "gdal_translate -of PCIDSK"
gdal_translate -q -of HFA base.ppm hfa.img
add hfa.img IMG "ERDAS Imagine" - "gdal_translate -of HFA"

# --- Workstation and film formats
pnmtosgi base.ppm >sgi.sgi
add sgi.sgi SGI "Silicon Graphics image" - "pnmtosgi"
pnmtorast base.ppm >sun.ras
add sun.ras RAS "Sun raster" - "pnmtorast"
im dpx:dpx.dpx
add dpx.dpx DPX "SMPTE DPX, big-endian" - "convert-im6.q16 base.ppm dpx:"
im cin:cin.cin
add cin.cin CIN "Kodak Cineon" - "convert-im6.q16 base.ppm cin:"
im vips:vips.v
add vips.v V "VIPS image" - "convert-im6.q16 base.ppm vips:"
im miff:miff.miff
add miff.miff MIFF "Magick image file" - "convert-im6.q16 base.ppm miff:"
pnmtorle base.ppm >rle.rle
# pnmtorle stamps the time into a HISTORY comment; pin it (same length).
python3 -c 'import re,sys; p=sys.argv[1]; b=open(p,"rb").read(); open(p,"wb").write(re.sub(rb" on [A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\d \d\d:\d\d:\d\d \d{4}", b" on Sat Jan  1 00:00:00 2000", b))' rle.rle
add rle.rle RLE "Utah RLE" - "pnmtorle"
ppmtoilbm base.ppm >ilbm.iff
add ilbm.iff IFF "IFF interleaved bitmap" IFF "ppmtoilbm"
pbmtocmuwm mono.pbm >cmuwm.cmu
add cmuwm.cmu CMU "CMU window manager bitmap" - "pbmtocmuwm"
pbmtogem mono.pbm >gem.img
add gem.img IMG "GEM raster" - "pbmtogem"
pbmtomrf mono.pbm >mrf.mrf
add mrf.mrf MRF "Monochrome recursive format" - "pbmtomrf"
pngtopam sq16.png | pamtosrf >srf.srf
add srf.srf SRF "Garmin vehicle image" - "pamtosrf"
ppmtoleaf base.ppm >leaf.leaf 2>/dev/null
add leaf.leaf LEAF "Interleaf image" - "ppmtoleaf"
pbmtonokia -fmt NOL mono.pbm >nol.nol
add nol.nol NOL "Nokia operator logo" - "pbmtonokia -fmt NOL"
pbmtonokia -fmt NGG mono.pbm >ngg.ngg
add ngg.ngg NGG "Nokia group graphic" - "pbmtonokia -fmt NGG"
im pict:pict.pct
add pict.pct PCT "Macintosh PICT, version 2" - "convert-im6.q16 base.ppm pict:"
ffmpeg -v error -y -i base.ppm -c:v targa -flags +bitexact tga.tga
add tga.tga TGA "Truevision TGA 2.0" - "ffmpeg -c:v targa"
# ImageMagick writes TGA without the 2.0 footer, told by the header alone.
im tga:tga-truecolor.tga
add tga-truecolor.tga TGA "Truevision TGA, truecolour, no footer" - "convert-im6.q16 base.ppm tga:"
im -compress RLE tga:tga-truecolor-rle.tga
add tga-truecolor-rle.tga TGA "Truevision TGA, truecolour RLE, no footer" - "convert-im6.q16 base.ppm -compress RLE tga:"
convert-im6.q16 gray.pgm -strip tga:tga-gray.tga
add tga-gray.tga TGA "Truevision TGA, grayscale, no footer" - "convert-im6.q16 gray.pgm tga:"
convert-im6.q16 gray.pgm -strip -compress RLE tga:tga-gray-rle.tga
add tga-gray-rle.tga TGA "Truevision TGA, grayscale RLE, no footer" - "convert-im6.q16 gray.pgm -compress RLE tga:"
im -type Palette tga:tga-cmap.tga
add tga-cmap.tga TGA "Truevision TGA, colour-mapped, no footer" - "convert-im6.q16 base.ppm -type Palette tga:"
im -type Palette -compress RLE tga:tga-cmap-rle.tga
add tga-cmap-rle.tga TGA "Truevision TGA, colour-mapped RLE, no footer" - "convert-im6.q16 base.ppm -type Palette -compress RLE tga:"
png2ff <base.png >farbfeld.ff
add farbfeld.ff FF "farbfeld" - "png2ff"
c44 base.ppm page1.djvu
c44 gray.pgm page2.djvu
djvm -c djvm.djvu page1.djvu page2.djvu
cp page1.djvu djvu.djvu
add djvu.djvu DJVU "DjVu single page" - "c44"
add djvm.djvu DJVU "DjVu multi-page" - "c44, djvm -c"

# --- Vector drawings and metafiles. One small drawing in the Xfig text form
# feeds fig2dev; the PostScript that fig2dev makes of it feeds pstoedit.
cat >drawing.fig <<'FIG'
#FIG 3.2
Landscape
Center
Inches
Letter
100.00
Single
-2
1200 2
2 2 0 1 0 7 50 -1 20 0.000 0 0 -1 0 0 5
	 1200 1200 3600 1200 3600 2400 1200 2400 1200 1200
1 3 0 1 4 4 40 -1 20 0.000 1 0.0000 2400 1800 450 450 2400 1800 2850 1800
FIG
fig2dev -L emf drawing.fig emf.emf
add emf.emf EMF "Enhanced Metafile" - "fig2dev -L emf"
fig2dev -L sld drawing.fig sld.sld
add sld.sld SLD "AutoCAD slide" - "fig2dev -L sld"
fig2dev -L cgm drawing.fig cgm.cgm
add cgm.cgm CGM "Computer Graphics Metafile" - "fig2dev -L cgm"
fig2dev -L eps drawing.fig drawing.eps
pstoedit -q -f fig drawing.eps fig.fig 2>/dev/null
add fig.fig FIG "Xfig drawing" - "fig2dev -L eps, pstoedit -f fig"
pstoedit -q -f svm drawing.eps svm.svm 2>/dev/null
add svm.svm SVM "StarView metafile" - "fig2dev -L eps, pstoedit -f svm"

# --- GIMP's own formats: the image, a brush and a pattern, in one batch run.
HOME="$work" gimp -i -n -d -f -b '
(let* ((img (car (file-png-load RUN-NONINTERACTIVE "base.png" "base.png")))
       (drw (car (gimp-image-get-active-layer img))))
  (gimp-xcf-save RUN-NONINTERACTIVE img drw "xcf.xcf" "xcf.xcf")
  (file-gbr-save RUN-NONINTERACTIVE img drw "gbr.gbr" "gbr.gbr" 10 "sample")
  (file-pat-save RUN-NONINTERACTIVE img drw "pat.pat" "pat.pat" "sample")
  (gimp-quit 0))' >/dev/null 2>&1
add xcf.xcf XCF "GIMP image" - "gimp -i -b gimp-xcf-save"
add gbr.gbr GBR "GIMP brush" - "gimp -i -b file-gbr-save"
add pat.pat PAT "GIMP pattern" - "gimp -i -b file-pat-save"

# --- Windows metafile: a drawing exported by Inkscape (placeable form).
cat >drawing.svg <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="64" height="48" viewBox="0 0 64 48"><rect x="4" y="4" width="56" height="40" fill="#d04010"/><circle cx="32" cy="24" r="12" fill="#1030c0"/></svg>
SVG
HOME="$work" inkscape drawing.svg --export-type=wmf --export-filename=wmf.wmf >/dev/null 2>&1
add wmf.wmf WMF "Windows metafile, placeable" - "inkscape --export-type=wmf"

# --- Formats that no packaged tool writes: built from their published layouts.
python3 - <<'PY'
import struct
# BMP with the 108-byte version 4 header (the converters here write the
# 40-byte or the 124-byte one): 2x2, 32 bits per pixel with bit-field masks,
# colour space "sRGB".
pixels = bytes([0x10, 0x40, 0xD0, 0xFF] * 4)
info = struct.pack("<IiiHHIIiiII4I4s36x12x", 108, 2, 2, 1, 32, 3, len(pixels), 2835, 2835,
                   0, 0, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, b"BGRs")
offset = 14 + len(info)
open("bmp-v4.bmp", "wb").write(struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
                                + info + pixels)
# KTX 1: 12-byte identifier, endianness word, OpenGL type and format words,
# a 4x4 RGB8 texture with one mip level, no key/value data.
ident = bytes([0xAB, 0x4B, 0x54, 0x58, 0x20, 0x31, 0x31, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A])
GL_UNSIGNED_BYTE, GL_RGB, GL_RGB8 = 0x1401, 0x1907, 0x8051
head = struct.pack("<13I", 0x04030201, GL_UNSIGNED_BYTE, 1, GL_RGB, GL_RGB8,
                   GL_RGB, 4, 4, 0, 0, 1, 1, 0)
pixels = bytes((x * 60, y * 60, 128) [c] for y in range(4) for x in range(4) for c in range(3))
open("ktx.ktx", "wb").write(ident + head + struct.pack("<I", len(pixels)) + pixels)
PY
add ktx.ktx KTX "Khronos texture 1.1" - "python3 from the KTX 1.1 layout (no packaged writer)"
add bmp-v4.bmp BMP "BMP, version 4 header" - "python3 from the BITMAPV4HEADER layout (no packaged writer of it)"

# ---------------------------------------------------------------------------
# Formats added with the second batch of definitions. Real tools first.

# --- Icons, cursors and textures written by packaged tools.
icotool -c -r sq32.png -o ico-png.ico
add ico-png.ico ICO "Windows icon, PNG image" ICO "icotool -c -r (raw PNG image)"
echo "16 1 1 sq16.png" >cursor.cfg
xcursorgen cursor.cfg xcursor.xcur
add xcursor.xcur XCUR "X cursor" - "xcursorgen"
im -define dds:compression=dxt1 dds:dds-dxt1.dds
add dds-dxt1.dds DDS "DirectDraw Surface, DXT1" DDS "convert-im6.q16 base.ppm -define dds:compression=dxt1 dds:"
im -alpha set -define dds:compression=dxt5 dds:dds-dxt5.dds
add dds-dxt5.dds DDS "DirectDraw Surface, DXT5" DDS "convert-im6.q16 base.ppm -alpha set -define dds:compression=dxt5 dds:"

# --- Workstation and toolkit formats.
ffmpeg -v error -y -i base.ppm -pix_fmt rgb48le -c:v dpx -flags +bitexact dpx-le.dpx
add dpx-le.dpx DPX "SMPTE DPX, little-endian" - "ffmpeg -pix_fmt rgb48le -c:v dpx"
vips copy base.ppm vips-le.v
add vips-le.v V "VIPS image, little-endian" - "vips copy base.ppm x.v"
im mpc:mpc.mpc
rm -f mpc.cache
add mpc.mpc MPC "Magick persistent cache" - "convert-im6.q16 base.ppm mpc: (the .cache file left out)"
im -monochrome cals:cals.cal
add cals.cal CAL "CALS raster type 1" - "convert-im6.q16 base.ppm -monochrome cals:"
img2sixel base.ppm >sixel.six
add sixel.six SIX "DEC sixel" - "img2sixel"
# Radiance's other program line: the writer's header with "#?RGBE".
im hdr:rgbe.hdr
python3 -c "
import sys; d = open('rgbe.hdr', 'rb').read()
assert d.startswith(b'#?RADIANCE\n'); open('rgbe.hdr', 'wb').write(b'#?RGBE\n' + d[11:])"
add rgbe.hdr HDR "Radiance RGBE, #?RGBE header" - "convert-im6.q16 base.ppm hdr:, program line rewritten to #?RGBE by python3"
# A placeable metafile without its 22-byte placeable header.
python3 -c "
d = open('$out/wmf.wmf', 'rb').read(); assert d[:4] == bytes.fromhex('d7cdc69a')
open('wmf-std.wmf', 'wb').write(d[22:])"
add wmf-std.wmf WMF "Windows metafile, standard (no placeable header)" - "inkscape --export-type=wmf, placeable header removed by python3"

# --- GIMP palette and gradient: made in a batch run, saved by GIMP into the
# profile folder on exit.
HOME="$work" gimp -i -n -d -f -b '
(let* ((p (car (gimp-palette-new "Sorn sample")))
       (g (car (gimp-gradient-new "Sorn sample"))))
  (gimp-palette-add-entry p "red" (list 208 64 16))
  (gimp-palette-add-entry p "blue" (list 16 48 192))
  (gimp-quit 0))' >/dev/null 2>&1
cp "$work"/.config/GIMP/*/palettes/Sorn-sample.gpl gimp-palette.gpl
cp "$work"/.config/GIMP/*/gradients/Sorn-sample.ggr gimp-gradient.ggr
add gimp-palette.gpl GPL "GIMP palette" - "gimp -i -b gimp-palette-new"
add gimp-gradient.ggr GGR "GIMP gradient" - "gimp -i -b gimp-gradient-new"

# --- GIS rasters written by GDAL from one small georeferenced grid: the
# grayscale picture placed at 10°E 46°N in cells of 1/64° (byte data), as
# metres in UTM zone 32 (float data, for the height fields), and as a 1°
# elevation cell.
export GDAL_PAM_ENABLED=NO
gt() { gdal_translate -q "$@" >/dev/null; }
gt -a_srs EPSG:4326 -a_ullr 10 46 10.25 45.8125 gray.pgm geo.tif
gt -ot Float32 -a_srs EPSG:32632 -a_ullr 500000 5100000 500160 5099880 gray.pgm geo-m.tif
gt geo.tif geotiff-le.tif
add geotiff-le.tif TIF "GeoTIFF, little-endian" TIF "gdal_translate -of GTiff"
gt -co ENDIANNESS=BIG geo.tif geotiff-be.tif
add geotiff-be.tif TIF "GeoTIFF, big-endian" TIF "gdal_translate -of GTiff -co ENDIANNESS=BIG"
gt -of AAIGrid geo.tif esri-grid.asc
add esri-grid.asc ASC "ESRI ASCII grid" - "gdal_translate -of AAIGrid"
python3 - <<'PY'
# The same grid with the keys in capitals, as other GIS programs write it.
rows = ["NCOLS 4", "NROWS 3", "XLLCORNER 10.0", "YLLCORNER 49.0", "CELLSIZE 0.25", "NODATA_VALUE -9999"]
rows += [" ".join(str(r * 4 + c) for c in range(4)) for r in range(3)]
open("esri-grid-upper.asc", "w").write("\n".join(rows) + "\n")
PY
add esri-grid-upper.asc ASC "ESRI ASCII grid (keys in capitals)" - "python3 snippet (ESRI ASCII grid layout)"
gt -of GSAG geo.tif surfer-ascii.grd
add surfer-ascii.grd GRD "Surfer ASCII grid (DSAA)" - "gdal_translate -of GSAG"
gt -of GSBG geo.tif surfer6.grd
add surfer6.grd GRD "Surfer 6 binary grid (DSBB)" - "gdal_translate -of GSBG"
gt -of GS7BG geo.tif surfer7.grd
add surfer7.grd GRD "Surfer 7 binary grid (DSRB)" - "gdal_translate -of GS7BG"
gt -of ERS geo.tif ermapper.ers
add ermapper.ers ERS "ER Mapper header" - "gdal_translate -of ERS (header file)"
gt -of ENVI geo.tif envi.raw
mv envi.hdr envi-header.hdr
add envi-header.hdr HDR "ENVI header" - "gdal_translate -of ENVI (header file)"
# (The label alone, with the pixels in a file beside it: an attached label
# would carry the run's time in its history.)
gt -of ISIS3 -co DATA_LOCATION=EXTERNAL geo.tif isis3.lbl
add isis3.lbl LBL "ISIS 3 cube label" - "gdal_translate -of ISIS3 -co DATA_LOCATION=EXTERNAL (the label)"
gt -of PCRaster geo.tif pcraster.map
add pcraster.map MAP "PCRaster map" - "gdal_translate -of PCRaster"
gt -of KRO geo.tif kolor.kro
add kolor.kro KRO "KOLOR raw" - "gdal_translate -of KRO"
gt -of HF2 geo.tif heightfield.hf2
add heightfield.hf2 HF2 "HF2 heightfield" - "gdal_translate -of HF2"
gt -of RMF geo.tif rmf.rsw
add rmf.rsw RSW "Raster matrix format" - "gdal_translate -of RMF"
gt -of LAN geo.tif erdas.lan
add erdas.lan LAN "ERDAS 7.4 LAN" - "gdal_translate -of LAN"
gt -of NITF -co FHDR=NSIF01.00 geo.tif nsif.nsf
add nsif.nsf NSF "NSIF 1.0" - "gdal_translate -of NITF -co FHDR=NSIF01.00"
gt -of BT geo-m.tif terrain.bt
add terrain.bt BT "VTP binary terrain" - "gdal_translate -of BT"
gt -of Terragen -co MINUSERPIXELVALUE=0 -co MAXUSERPIXELVALUE=255 geo-m.tif terragen.ter
add terragen.ter TER "Terragen terrain" - "gdal_translate -of Terragen"
gt -of Leveller -co MINUSERPIXELVALUE=0 -co MAXUSERPIXELVALUE=255 geo-m.tif leveller.ter
add leveller.ter TER "Leveller heightfield" - "gdal_translate -of Leveller"
gt -ot Float32 -b 1 -b 1 -b 1 -b 1 -a_srs EPSG:4326 -a_ullr 10 46 10.25 45.8125 gray.pgm shift.tif
gt -of NTv2 shift.tif ntv2.gsb
add ntv2.gsb GSB "NTv2 datum shift grid" - "gdal_translate -of NTv2"
gt -ot Int16 -outsize 121 121 -a_srs EPSG:4326 \
  -a_ullr 9.99583333333 46.0041666667 11.0041666667 44.9958333333 gray.pgm cell.tif
gt -of DTED cell.tif dted.dt0
add dted.dt0 DT0 "DTED level 0" - "gdal_translate -of DTED"
rm -f ./*.aux.xml ./*.prj

# --- DICOM objects of many kinds, written by dcmtk's dump2dcm from text
# dumps: the same 16x12 grayscale picture (or no pixels) under each SOP
# class, with fixed UIDs under the 2.25 root.
tail -c 192 gray.pgm >gray.raw
printf '%%PDF-1.0\n1 0 obj<</Type/Catalog>>endobj\ntrailer<</Root 1 0 R>>\n%%%%EOF\n' >tiny.pdf
uid=10010
dicom() { # NAME SOP-CLASS-UID MODALITY [extra dump lines] -> NAME.dump
  local name=$1 sop=$2 mod=$3; shift 3
  uid=$((uid + 1))
  {
    echo "(0008,0016) UI [$sop]"
    echo "(0008,0018) UI [2.25.$uid]"
    echo "(0008,0020) DA [20000101]"
    echo "(0008,0060) CS [$mod]"
    echo "(0010,0010) PN [Sample^Sorn]"
    echo "(0010,0020) LO [SORN0001]"
    echo "(0020,000d) UI [2.25.10002]"
    echo "(0020,000e) UI [2.25.10003]"
    for line in "$@"; do echo "$line"; done
  } >"$name.dump"
}
pixels=("(0028,0002) US 1" "(0028,0004) CS [MONOCHROME2]" "(0028,0010) US 12"
  "(0028,0011) US 16" "(0028,0100) US 8" "(0028,0101) US 8" "(0028,0102) US 7"
  "(0028,0103) US 0" "(7fe0,0010) OB =gray.raw")
while read -r file kind sop mod; do
  if [ "$kind" = image ]; then
    dicom "$file" "$sop" "$mod" "${pixels[@]}"
  else
    dicom "$file" "$sop" "$mod"
  fi
done <<'LIST'
dicom-ct image 1.2.840.10008.5.1.4.1.1.2 CT
dicom-ct-enhanced image 1.2.840.10008.5.1.4.1.1.2.1 CT
dicom-mr image 1.2.840.10008.5.1.4.1.1.4 MR
dicom-mr-enhanced image 1.2.840.10008.5.1.4.1.1.4.1 MR
dicom-cr image 1.2.840.10008.5.1.4.1.1.1 CR
dicom-dx image 1.2.840.10008.5.1.4.1.1.1.1 DX
dicom-mg image 1.2.840.10008.5.1.4.1.1.1.2 MG
dicom-us image 1.2.840.10008.5.1.4.1.1.6.1 US
dicom-us-multiframe image 1.2.840.10008.5.1.4.1.1.3.1 US
dicom-sc image 1.2.840.10008.5.1.4.1.1.7 OT
dicom-nm image 1.2.840.10008.5.1.4.1.1.20 NM
dicom-pet image 1.2.840.10008.5.1.4.1.1.128 PT
dicom-xa image 1.2.840.10008.5.1.4.1.1.12.1 XA
dicom-vl-photo image 1.2.840.10008.5.1.4.1.1.77.1.4 XC
dicom-wsi image 1.2.840.10008.5.1.4.1.1.77.1.6 SM
dicom-seg image 1.2.840.10008.5.1.4.1.1.66.4 SEG
dicom-rt-image image 1.2.840.10008.5.1.4.1.1.481.1 RTIMAGE
dicom-rt-dose image 1.2.840.10008.5.1.4.1.1.481.2 RTDOSE
dicom-rt-struct none 1.2.840.10008.5.1.4.1.1.481.3 RTSTRUCT
dicom-rt-plan none 1.2.840.10008.5.1.4.1.1.481.5 RTPLAN
dicom-gsps none 1.2.840.10008.5.1.4.1.1.11.1 PR
dicom-sr-basic none 1.2.840.10008.5.1.4.1.1.88.11 SR
dicom-sr-comprehensive none 1.2.840.10008.5.1.4.1.1.88.33 SR
dicom-ecg none 1.2.840.10008.5.1.4.1.1.9.1.1 ECG
LIST
dicom dicom-pdf 1.2.840.10008.5.1.4.1.1.104.1 DOC "(0042,0012) LO [application/pdf]" \
  "(0042,0011) OB =tiny.pdf"
for d in dicom-*.dump; do
  dump2dcm -q "$d" "${d%.dump}.dcm"
  add "${d%.dump}.dcm" DCM "DICOM ${d#dicom-}" - "dump2dcm"
done
# The media storage directory: the directory's own SOP class, an empty
# record sequence.
cat >dicomdir.dump <<'DUMP'
(0002,0002) UI [1.2.840.10008.1.3.10]
(0002,0003) UI [2.25.10009]
(0004,1130) CS [SORN]
(0004,1200) UL 0
(0004,1202) UL 0
(0004,1212) US 0
(0004,1220) SQ (Sequence with explicit length #=0)
(fffe,e0dd) na (SequenceDelimitationItem for re-encoding)
DUMP
dump2dcm -q dicomdir.dump DICOMDIR
mv DICOMDIR dicomdir.dicomdir
add dicomdir.dicomdir DICOMDIR "DICOMDIR media storage directory" - "dump2dcm"
# ACR-NEMA: the data set alone, implicit VR little-endian, with group
# lengths, as the pre-DICOM standard wrote it.
dicom acr-nema 1.2.840.10008.5.1.4.1.1.2 CT "${pixels[@]}"
dump2dcm -q -F +ti +g acr-nema.dump acr-nema.acr
add acr-nema.acr ACR "ACR-NEMA data set" - "dump2dcm -F +ti +g (no preamble or meta group)"
# JPEG-LS: the codestream that dcmcjpls puts into the pixel data.
dump2dcm -q dicom-sc.dump sc-raw.dcm
dcmcjpls sc-raw.dcm sc-jls.dcm
python3 -c "
d = open('sc-jls.dcm', 'rb').read(); i = d.find(bytes.fromhex('ffd8fff7')); j = d.rfind(bytes.fromhex('ffd9'))
open('jpeg-ls.jls', 'wb').write(d[i:j + 2])"
add jpeg-ls.jls JLS "JPEG-LS" - "dcmcjpls, the codestream taken out of the pixel data by python3"

# --- Neuroimaging files written by nibabel, and TIFF flavours written by
# tifffile (Debian's python3, where those modules live).
/usr/bin/python3 - <<'PY'
import numpy as np, nibabel as nib
data = np.arange(4 * 3 * 2, dtype=np.int16).reshape(4, 3, 2)
aff = np.diag([2.0, 2.0, 2.0, 1.0])
nib.save(nib.Nifti1Image(data, aff), "nifti1.nii")
nib.save(nib.Nifti1Pair(data, aff), "nifti1-pair.img")
nib.save(nib.Nifti2Image(data, aff), "nifti2.nii")
nib.save(nib.AnalyzeImage(data, aff), "analyze-le.img")
big = nib.AnalyzeHeader(endianness=">")
nib.save(nib.AnalyzeImage(data, aff, big), "analyze-be.img")
PY
add nifti1.nii NII "NIfTI-1 single file" - "python3-nibabel Nifti1Image"
add nifti1-pair.hdr HDR "NIfTI-1 header of an image pair" - "python3-nibabel Nifti1Pair"
add nifti2.nii NII "NIfTI-2 single file" - "python3-nibabel Nifti2Image"
add analyze-le.hdr HDR "Analyze 7.5 header, little-endian" - "python3-nibabel AnalyzeImage"
add analyze-be.hdr HDR "Analyze 7.5 header, big-endian" - "python3-nibabel AnalyzeImage, big-endian header"
/usr/bin/python3 - <<'PY'
import uuid
import numpy as np, tifffile
# tifffile names the file in OME-XML by a fresh UUID; a fixed one keeps the
# sample reproducible.
uuid.uuid1 = lambda *a, **k: uuid.UUID(int=0x5052)
data = np.arange(16 * 12, dtype=np.uint8).reshape(12, 16)
tifffile.imwrite("ome.ome.tif", data, metadata={"axes": "YX"}, software="sorn")
tifffile.imwrite("imagej.tif", data, imagej=True, software="sorn")
PY
add ome.ome.tif OME.TIF "OME-TIFF" TIF "python3-tifffile imwrite (.ome.tif)"
add imagej.tif TIF "ImageJ hyperstack TIFF" TIF "python3-tifffile imwrite imagej=True"

# --- Packaged tools' output reframed: MacPaint in its MacBinary wrapper, an
# Amiga animation of two ILBM frames, an AutoCAD slide library, and the
# JPEG 2000 family boxes around a codestream.
pbmtomacp mono.pbm >macpaint.raw
opj_compress -n 2 -i base.ppm -o codestream.j2k >/dev/null
fig2dev -L sld drawing.fig slide.sld
ppmtoilbm base.ppm >frame.iff 2>/dev/null
convert-im6.q16 base.ppm -strip -quality 80 jpeg:primary.jpg
convert-im6.q16 gray.pgm -strip -quality 80 jpeg:second.jpg
python3 - <<'PY'
import struct, zlib
rows = []
def add(name, data, ext, fmt, made, outranks="-"):
    open(name, "wb").write(data)
    rows.append((name, ext, fmt, outranks, made))

# MacBinary II header: version 0, name, type and creator, zero bytes at 74
# and 82, data fork length, fixed dates, version bytes 129 and the CRC of
# the first 124 bytes; then the data fork padded to 128 bytes.
def crc16(data):
    crc = 0
    for b in data:
        crc ^= b << 8
        for _ in range(8):
            crc = ((crc << 1) ^ 0x1021) if crc & 0x8000 else crc << 1
            crc &= 0xFFFF
    return crc
paint = open("macpaint.raw", "rb").read()
name = b"Sample"
head = bytearray(128)
head[1] = len(name)
head[2:2 + len(name)] = name
head[65:73] = b"PNTGMPNT"
head[83:87] = struct.pack(">I", len(paint))
head[91:99] = struct.pack(">II", 0xB492F400, 0xB492F400)
head[122] = head[123] = 129
head[124:126] = struct.pack(">H", crc16(bytes(head[:124])))
pad = b"\0" * (-len(paint) % 128)
add("macpaint.mac", bytes(head) + paint + pad, "MAC", "MacPaint in MacBinary",
    "pbmtomacp, wrapped in a MacBinary II header by python3")

# Amiga ANIM: FORM ANIM holding the first ILBM frame and a second frame
# that is only an animation header (ANHD) and an empty delta (DLTA).
def chunk(kind, body):
    return kind + struct.pack(">I", len(body)) + body + (b"\0" if len(body) % 2 else b"")
def form(kind, body):
    return b"FORM" + struct.pack(">I", 4 + len(body)) + kind + body
first = open("frame.iff", "rb").read()
anhd = struct.pack(">BBHHhhIIBBI16s", 5, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, b"")
delta = chunk(b"DLTA", b"\0" * 64)
add("anim.anim", form(b"ANIM", first + form(b"ILBM", chunk(b"ANHD", anhd) + delta)),
    "ANIM", "IFF ANIM animation", "ppmtoilbm, framed as an ANIM by python3", "IFF")

# AutoCAD slide library: identifier, directory of 32-byte names and 4-byte
# addresses ended by an empty name, then the slides.
slide = open("slide.sld", "rb").read()
lib = b"AutoCAD Slide Library 1.0\r\n\x1a".ljust(32, b"\0")
first_at = len(lib) + 2 * 36
lib += b"SAMPLE".ljust(32, b"\0") + struct.pack("<I", first_at) + b"\0" * 36 + slide
add("slidelib.slb", lib, "SLB", "AutoCAD slide library", "fig2dev -L sld, packed into a library by python3")

# JPEG 2000 files around the codestream: signature box, file type box with
# the part's brand, header box (image header, colour), then the codestream.
def box(kind, body):
    return struct.pack(">I", 8 + len(body)) + kind + body
cs = open("codestream.j2k", "rb").read()
sig = box(b"jP  ", b"\r\n\x87\n")
jp2h = box(b"jp2h", box(b"ihdr", struct.pack(">IIHBBBB", 12, 16, 3, 7, 7, 0, 0)) +
           box(b"colr", struct.pack(">BBBI", 1, 0, 0, 16)))
def ftyp(brand, *compat):
    return box(b"ftyp", brand + struct.pack(">I", 0) + b"".join(compat))
add("jpx.jpx", sig + ftyp(b"jpx ", b"jpx ", b"jp2 ", b"jpxb") + box(b"rreq", bytes([1, 0x80, 0x80, 0])) +
    jp2h + box(b"jp2c", cs), "JPX", "JPEG 2000 Part 2 (JPX)", "opj_compress codestream in JPX boxes by python3")
mhdr = box(b"mhdr", struct.pack(">IIHBBB", 12, 16, 1, 0, 0, 0))
add("jpm.jpm", sig + ftyp(b"jpm ", b"jpm ") + mhdr + box(b"jp2c", cs), "JPM",
    "JPEG 2000 Part 6 (JPM)", "opj_compress codestream in JPM boxes by python3")
add("jph.jph", sig + ftyp(b"jph ", b"jph ") + jp2h + box(b"jp2c", cs), "JPH",
    "JPEG 2000 Part 15 (JPH)",
    "opj_compress codestream (not HT-coded: no packaged HT encoder) in JPH boxes by python3")
mvhd = box(b"mvhd", struct.pack(">B3sIIII", 0, b"", 0, 0, 1000, 1000) + b"\0" * 80)
add("mj2.mj2", sig + ftyp(b"mjp2", b"mjp2") + box(b"moov", mvhd) + box(b"mdat", cs), "MJ2",
    "Motion JPEG 2000", "opj_compress codestream in Motion JPEG 2000 boxes by python3")

# Multi-picture JPEG: the two pictures, the first with an APP2 "MPF"
# segment (big-endian MP index: version, number of images, MP entries)
# after its start-of-image marker and without its JFIF segment.
def strip_app0(jpeg):
    assert jpeg[:4] == b"\xff\xd8\xff\xe0"
    n = struct.unpack(">H", jpeg[4:6])[0]
    return jpeg[4 + n:]
def mpf(sizes):
    ifd_entries = 3
    entries_at = 8 + 2 + ifd_entries * 12 + 4
    ifd = struct.pack(">H", ifd_entries)
    ifd += struct.pack(">HHI4s", 0xB000, 7, 4, b"0100")
    ifd += struct.pack(">HHII", 0xB001, 4, 1, len(sizes))
    ifd += struct.pack(">HHII", 0xB002, 7, 16 * len(sizes), entries_at)
    ifd += struct.pack(">I", 0)
    return b"MM\0*" + struct.pack(">I", 8) + ifd, entries_at
def mpo(pictures, xmp=None, second_xmp=None):
    first = strip_app0(pictures[0])
    rest = [strip_app0(p) for p in pictures[1:]]
    def app(marker, body):
        return marker + struct.pack(">H", len(body) + 2) + body
    xmp_seg = app(b"\xff\xe1", b"http://ns.adobe.com/xap/1.0/\0" + xmp) if xmp else b""
    head_len = 2 + len(xmp_seg) + 2 + 2 + 4 + len(mpf([0] * len(pictures))[0]) + 16 * len(pictures)
    seconds = [b"\xff\xd8" + (app(b"\xff\xe1", b"http://ns.adobe.com/xap/1.0/\0" + second_xmp)
               if second_xmp else b"") + r for r in rest]
    sizes = [head_len + len(first)] + [len(s) for s in seconds]
    tiff, entries_at = mpf(sizes)
    base = 2 + len(xmp_seg) + 4 + 4       # where the MP endian field stands
    entries = b""
    at = sizes[0]
    for i, size in enumerate(sizes):
        attr = 0x20030000 if i == 0 else 0x00000000
        offset = 0 if i == 0 else at - base
        if i:
            at += size
        entries += struct.pack(">IIIHH", attr, size, offset, 0, 0)
    seg = app(b"\xff\xe2", b"MPF\0" + tiff + entries)
    return b"\xff\xd8" + xmp_seg + seg + first + b"".join(seconds)
primary = open("primary.jpg", "rb").read()
second = open("second.jpg", "rb").read()
add("mpo.mpo", mpo([primary, second]), "MPO", "Multi-picture object (MPO)",
    "two convert-im6.q16 JPEGs joined with an MPF segment by python3")
gain = (b'<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">'
        b'<rdf:Description xmlns:hdrgm="http://ns.adobe.com/hdr-gain-map/1.0/" hdrgm:Version="1.0"/>'
        b'</rdf:RDF></x:xmpmeta>')
gmap = gain.replace(b'hdrgm:Version="1.0"', b'hdrgm:Version="1.0" hdrgm:GainMapMax="2.0"')
add("ultrahdr.jpg", mpo([primary, second], gain, gmap), "JPG", "Ultra HDR JPEG with gain map",
    "two convert-im6.q16 JPEGs joined with XMP and MPF segments by python3 (Ultra HDR layout)", "MPO")

with open("rows.tsv", "w") as m:
    for r in rows:
        m.write("\t".join(r) + "\n")
PY
while IFS=$'\t' read -r f e fmt o m; do add "$f" "$e" "$fmt" "$o" "$m"; done <rows.tsv
rm -f rows.tsv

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
