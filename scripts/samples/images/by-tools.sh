# shellcheck shell=bash disable=SC2154,SC2164
# The images family's samples: made by packaged tools.
# Sourced by ../images.sh, which sets out, work, add and the family's helpers.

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
