#!/usr/bin/env bash
# Image samples: one small file per image format of defs/images.toml, made
# with real converters from Debian's packages. Called by scripts/make-samples
# with SAMPLES_OUT set to tests/samples/images.
#
# Every sample comes from one fixed 16x12 gradient, metadata is stripped and
# tools that stamp times or versions are told not to, so regenerating leaves
# the files as they were. The few formats that no packaged tool writes are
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
  gdal-bin astcenc ffmpeg python3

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
