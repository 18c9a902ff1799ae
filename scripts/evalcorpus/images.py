"""The evaluation corpus: images."""

from evalcorpus.runner import family

IM = "convert-im6.q16"


@family("images", ["imagemagick", "libmagickcore-6.q16-6-extra", "netpbm", "libjpeg-turbo-progs",
                   "libimage-exiftool-perl", "gifsicle", "optipng", "webp", "libjxl-tools",
                   "libopenjp2-tools", "libheif-examples", "libavif-bin", "icnsutils", "icoutils",
                   "dcmtk", "libtiff-tools", "djvulibre-bin", "farbfeld", "libjxr-tools",
                   "libvips-tools", "python3-pil", "ffmpeg", "gdal-bin", "fig2dev"])
def images(f):
    s = f.src
    srcs = ["dot", "check", "rose", "plasma", "grad", "wide"]
    some = ["check", "rose", "plasma", "wide"]
    big = "%s/large.png" % s

    def im(group, name, inp, opts, coder):
        f.make(group, name, "%s %s %s %s:%s" % (IM, inp, opts, coder, name),
               made="%s %s %s:" % (IM, opts, coder) if opts else "%s %s:" % (IM, coder))

    for n in srcs:
        im("png", "im-%s.png" % n, "%s/%s.png" % (s, n), "-strip", "png")
    im("png", "im-alpha.png", "%s/alpha.png" % s, "", "png32")
    im("png", "im-gray16.png", "%s/gray.png" % s, "-depth 16", "png")
    im("png", "im-pal.png", "%s/plasma.png" % s, "-colors 16", "png8")
    im("png", "im-large.png", big, "", "png")
    f.make("png", "interlaced.png", "%s %s/plasma.png -interlace PNG interlaced.png" % (IM, s))
    f.make("png", "pnmtopng.png", "pngtopam %s/rose.png | pnmtopng -compression 9 > pnmtopng.png" % s)
    f.make("png", "optipng.png", "cp %s/grad.png optipng.png && optipng -quiet -o2 optipng.png" % s)
    f.make("png", "vips.png", "vips copy %s/wide.png vips.png" % s)
    f.make("png", "ffmpeg.png", "ffmpeg -v error -i %s/frame.y4m -frames:v 1 ffmpeg.png" % s)
    f.make_py("png", "pil.png", "python3 PIL Image.save(png)", lambda p: pil_save(s + "/rose.png", p, "PNG"))
    f.make("png", "gdal.png", "gdal_translate -q -of PNG %s/plasma.png gdal.png" % s)
    f.make("apng", "ffmpeg.apng", "ffmpeg -v error -f lavfi -i testsrc=size=64x48:rate=5 -frames:v 4 -plays 0 -f apng ffmpeg.apng")
    f.make("apng", "ffmpeg-big.apng", "ffmpeg -v error -f lavfi -i mandelbrot=size=320x240:rate=10 -frames:v 10 -f apng ffmpeg-big.apng")
    f.make("apng", "im.apng", "%s -delay 10 %s/check.png %s/rose.png -resize 32x32! apng:im.apng" % (IM, s, s))
    im("mng", "im.mng", "-delay 20 %s/check.png %s/dot.png" % (s, s), "-resize 16x16!", "mng")
    im("mng", "im-one.mng", "%s/rose.png" % s, "", "mng")

    # JPEG: several encoders, metadata forms and sizes.
    for n in some:
        im("jpeg", "im-%s.jpg" % n, "%s/%s.png" % (s, n), "-quality 85", "jpeg")
    im("jpeg", "im-large.jpg", big, "-quality 92", "jpeg")
    im("jpeg", "im-cmyk.jpg", "%s/rose.png" % s, "-colorspace CMYK", "jpeg")
    im("jpeg", "im-progressive.jpeg", "%s/plasma.png" % s, "-interlace JPEG", "jpeg")
    im("jpeg", "im-gray.jpg", "%s/gray.png" % s, "", "jpeg")
    f.make("jpeg", "cjpeg.jpg", "pngtopam %s/grad.png | cjpeg -quality 60 > cjpeg.jpg" % s)
    f.make("jpeg", "cjpeg-opt.jpg", "pngtopam %s/wide.png | cjpeg -optimize -progressive > cjpeg-opt.jpg" % s)
    f.make("jpeg", "exif.jpg", "%s %s/plasma.png exif.jpg && exiftool -q -overwrite_original -Make=Acme -Model=Z1 "
           "-DateTimeOriginal='2021:05:04 10:00:00' exif.jpg" % (IM, s), made="convert, then exiftool -Make=... (Exif)")
    f.make("jpeg", "exif-only.jpg", "%s %s/rose.png exif-only.jpg && exiftool -q -overwrite_original -JFIF:all= "
           "-Make=Acme exif-only.jpg" % (IM, s), made="convert, then exiftool -JFIF:all= -Make=Acme")
    f.make("jpeg", "jpegtran.jpg", "%s %s/plasma.png -quality 70 t.jpg && jpegtran -copy none -rotate 90 t.jpg > jpegtran.jpg" % (IM, s))
    f.make("jpeg", "ffmpeg.jpg", "ffmpeg -v error -i %s/frame.y4m -frames:v 1 ffmpeg.jpg" % s)
    f.make("jpeg", "vips.jpg", "vips jpegsave %s/wide.png vips.jpg --Q 75" % s)
    f.make_py("jpeg", "pil.jpg", "python3 PIL Image.save(jpeg)", lambda p: pil_save(s + "/grad.png", p, "JPEG"))
    f.make("jpeg", "gdal.jpg", "gdal_translate -q -of JPEG %s/rose.png gdal.jpg" % s)

    for n in ("dot", "rose", "plasma"):
        im("gif", "im-%s.gif" % n, "%s/%s.png" % (s, n), "", "gif")
    im("gif", "im87.gif", "%s/check.png" % s, "", "gif87")
    im("gif", "im-anim.gif", "-delay 10 %s/check.png %s/rose.png" % (s, s), "-resize 40x40!", "gif")
    f.make("gif", "gifsicle.gif", "%s %s/grad.png t.gif && gifsicle -O2 --colors 32 t.gif > gifsicle.gif" % (IM, s))
    f.make("gif", "ffmpeg.gif", "ffmpeg -v error -f lavfi -i testsrc=size=96x64:rate=5 -frames:v 5 ffmpeg.gif")
    f.make("gif", "ppmtogif.gif", "pngtopam %s/rose.png | pnmquant 64 2>/dev/null | ppmtogif > ppmtogif.gif" % s)
    f.make_py("gif", "pil.gif", "python3 PIL Image.save(gif)", lambda p: pil_save(s + "/rose.png", p, "GIF"))

    for n in ("dot", "rose", "wide"):
        im("bmp", "im-%s.bmp" % n, "%s/%s.png" % (s, n), "", "bmp")
    im("bmp", "im3.bmp", "%s/plasma.png" % s, "", "bmp3")
    im("bmp", "im2.bmp", "%s/check.png" % s, "", "bmp2")
    im("bmp", "im-alpha.bmp", "%s/alpha.png" % s, "", "bmp")
    im("bmp", "im-rle.bmp", "%s/plasma.png" % s, "-colors 200 -compress RLE", "bmp3")
    f.make("bmp", "ppmtobmp.bmp", "pngtopam %s/grad.png | ppmtobmp > ppmtobmp.bmp 2>/dev/null" % s)
    f.make("bmp", "ffmpeg.bmp", "ffmpeg -v error -i %s/frame.y4m -frames:v 1 ffmpeg.bmp" % s)
    f.make_py("bmp", "pil.bmp", "python3 PIL Image.save(bmp)", lambda p: pil_save(s + "/rose.png", p, "BMP"))
    f.make("bmp", "gdal.bmp", "gdal_translate -q -of BMP %s/rose.png gdal.bmp" % s)

    for n in ("dot", "rose", "wide"):
        im("tiff", "im-%s.tif" % n, "%s/%s.png" % (s, n), "", "tiff")
    im("tiff", "im-lzw.tiff", "%s/plasma.png" % s, "-compress LZW", "tiff")
    im("tiff", "im-zip.tif", "%s/grad.png" % s, "-compress Zip", "tiff")
    im("tiff", "im-jpeg.tif", "%s/plasma.png" % s, "-compress JPEG", "tiff")
    im("tiff", "im-msb.tif", "%s/rose.png" % s, "-define tiff:endian=msb", "tiff")
    im("tiff", "im-multi.tif", "%s/check.png %s/rose.png" % (s, s), "", "tiff")
    im("tiff", "im-g4.tif", "%s/mono.png" % s, "-compress Group4", "tiff")
    im("tiff", "im64.tif", "%s/plasma.png" % s, "", "tiff64")
    im("tiff", "im-large.tif", big, "-compress LZW", "tiff")
    f.make("tiff", "tiffcp.tif", "%s %s/grad.png t.tif && tiffcp -c lzw -B t.tif tiffcp.tif" % (IM, s))
    f.make("tiff", "pamtotiff.tif", "pngtopam %s/rose.png | pamtotiff > pamtotiff.tif" % s)
    f.make("tiff", "vips.tif", "vips tiffsave %s/wide.png vips.tif --compression deflate --tile" % s)
    f.make_py("tiff", "pil.tif", "python3 PIL Image.save(tiff)", lambda p: pil_save(s + "/rose.png", p, "TIFF"))
    f.make("geotiff", "gdal.tif", "gdal_translate -q -of GTiff -a_srs EPSG:4326 -a_ullr 10 50 11 49 %s/plasma.png gdal.tif" % s)
    f.make("geotiff", "gdal-utm.tif", "gdal_translate -q -of GTiff -a_srs EPSG:32633 -a_ullr 500000 5500000 501000 5499000 "
           "-co COMPRESS=DEFLATE %s/wide.png gdal-utm.tif" % s)
    f.make("geotiff", "gdal-tiled.tif", "gdal_translate -q -of GTiff -a_srs EPSG:3857 -a_ullr 0 100 100 0 -co TILED=YES "
           "%s/gray.png gdal-tiled.tif" % s)
    f.make("geotiff", "gdal-cog.tif", "gdal_translate -q -of COG -a_srs EPSG:4326 -a_ullr 0 1 1 0 %s/grad.png gdal-cog.tif" % s)

    f.make("webp", "cwebp.webp", "cwebp -quiet -q 75 %s/plasma.png -o cwebp.webp" % s)
    f.make("webp", "cwebp-lossless.webp", "cwebp -quiet -lossless %s/rose.png -o cwebp-lossless.webp" % s)
    f.make("webp", "cwebp-alpha.webp", "cwebp -quiet %s/alpha.png -o cwebp-alpha.webp" % s)
    f.make("webp", "cwebp-large.webp", "cwebp -quiet %s -o cwebp-large.webp" % big)
    f.make("webp", "img2webp.webp", "img2webp -loop 0 %s/check.png -d 100 %s/check.png -o img2webp.webp 2>/dev/null" % (s, s))
    im("webp", "im.webp", "%s/grad.png" % s, "", "webp")
    f.make("webp", "ffmpeg.webp", "ffmpeg -v error -i %s/frame.y4m -frames:v 1 ffmpeg.webp" % s)
    f.make_py("webp", "pil.webp", "python3 PIL Image.save(webp)", lambda p: pil_save(s + "/rose.png", p, "WEBP"))

    im("ico", "im.ico", "%s/rose.png" % s, "-resize 32x32!", "ico")
    im("ico", "im-multi.ico", "%s/alpha.png" % s, "-define icon:auto-resize=64,32,16", "ico")
    f.make("ico", "icotool.ico", "%s %s/rose.png -resize 16x16! a.png && %s %s/plasma.png -resize 48x48! b.png && "
           "icotool -c -o icotool.ico a.png b.png" % (IM, s, IM, s))
    f.make("ico", "icotool-png.ico", "%s %s/alpha.png -resize 256x256! png32:a.png && icotool -c -r a.png -o icotool-png.ico" % (IM, s))
    f.make_py("ico", "pil.ico", "python3 PIL Image.save(ico)", lambda p: pil_save(s + "/rose.png", p, "ICO"))
    f.make("cur", "icotool.cur", "%s %s/check.png -resize 32x32! c.png && icotool -c --cursor --hotspot-x=1 --hotspot-y=1 -o icotool.cur c.png" % (IM, s))
    f.make("cur", "icotool-big.cur", "%s %s/alpha.png -resize 48x48! png32:d.png && icotool -c --cursor --hotspot-x=20 --hotspot-y=4 "
           "-o icotool-big.cur d.png" % (IM, s), made="icotool -c --cursor")
    f.make("icns", "png2icns.icns", "%s %s/alpha.png -resize 128x128! i.png && png2icns png2icns.icns i.png >/dev/null" % (IM, s))
    f.make("icns", "png2icns-multi.icns", "%s %s/rose.png -resize 32x32! a.png && %s %s/plasma.png -resize 16x16! b.png && "
           "png2icns png2icns-multi.icns a.png b.png >/dev/null" % (IM, s, IM, s))
    f.make_py("icns", "pil.icns", "python3 PIL Image.save(icns)", lambda p: pil_save(s + "/alpha.png", p, "ICNS"))
    for n in ("rose", "wide"):
        im("psd", "im-%s.psd" % n, "%s/%s.png" % (s, n), "", "psd")
    im("psd", "im-layers.psd", "%s/alpha.png %s/check.png" % (s, s), "", "psd")
    im("psd", "im-rle.psd", "%s/plasma.png" % s, "-compress RLE", "psd")
    for n in ("rose", "plasma"):
        im("pcx", "im-%s.pcx" % n, "%s/%s.png" % (s, n), "", "pcx")
    f.make("pcx", "ppmtopcx.pcx", "pngtopam %s/check.png | ppmtopcx > ppmtopcx.pcx 2>/dev/null" % s)
    f.make_py("pcx", "pil.pcx", "python3 PIL Image.save(pcx)", lambda p: pil_save(s + "/grad.png", p, "PCX"))
    im("dcx", "im.dcx", "%s/rose.png %s/check.png" % (s, s), "", "dcx")

    for kind, ext, cmd in (("pbm", "pbm", "pamditherbw | pamtopnm"), ("pgm", "pgm", "ppmtopgm"),
                           ("ppm", "ppm", "cat")):
        for n in ("rose", "plasma"):
            f.make(kind, "netpbm-%s.%s" % (n, ext), "pngtopam %s/%s.png | %s > netpbm-%s.%s" % (s, n, cmd, n, ext))
        f.make(kind, "plain.%s" % ext, "pngtopam %s/rose.png | %s | pnmtoplainpnm > plain.%s" % (s, cmd, ext))
        im(kind, "im.%s" % ext, "%s/grad.png" % s, "", ext)
        im(kind, "im-plain.%s" % ext, "%s/dot.png" % s, "-compress none", ext)
    im("pam", "im.pam", "%s/alpha.png" % s, "", "pam")
    f.make("pam", "pngtopam.pam", "pngtopam -alphapam %s/rose.png > pngtopam.pam" % s)
    f.make("pfm", "im.pfm", "%s %s/rose.png im.pfm" % (IM, s))
    f.make("pfm", "ffmpeg.pfm", "ffmpeg -v error -i %s/frame.y4m -frames:v 1 -pix_fmt gbrpf32le ffmpeg.pfm" % s)

    im("tga", "im.tga", "%s/rose.png" % s, "", "tga")
    im("tga", "im-rle.tga", "%s/plasma.png" % s, "-compress RLE", "tga")
    im("tga", "im-alpha.tga", "%s/alpha.png" % s, "", "tga")
    f.make("tga", "pamtotga.tga", "pngtopam %s/grad.png | pamtotga > pamtotga.tga 2>/dev/null" % s)
    f.make("tga", "ffmpeg.tga", "ffmpeg -v error -i %s/frame.y4m -frames:v 1 ffmpeg.tga" % s)
    f.make_py("tga", "pil.tga", "python3 PIL Image.save(tga)", lambda p: pil_save(s + "/rose.png", p, "TGA"))
    im("sgi", "im.sgi", "%s/rose.png" % s, "", "sgi")
    im("sgi", "im-rle.rgb", "%s/plasma.png" % s, "-compress RLE", "sgi")
    f.make("sgi", "ffmpeg.sgi", "ffmpeg -v error -i %s/frame.y4m -frames:v 1 ffmpeg.sgi" % s)
    f.make_py("sgi", "pil.sgi", "python3 PIL Image.save(sgi)", lambda p: pil_save(s + "/grad.png", p, "SGI"))
    im("sun-raster", "im.ras", "%s/rose.png" % s, "", "sun")
    im("sun-raster", "im-plasma.ras", "%s/plasma.png" % s, "-compress RLE", "sun")
    f.make("sun-raster", "pnmtorast.ras", "pngtopam %s/check.png | pnmtorast > pnmtorast.ras 2>/dev/null" % s)
    f.make("sun-raster", "ffmpeg.sun", "ffmpeg -v error -i %s/frame.y4m -frames:v 1 -f image2 -c:v sunrast ffmpeg.sun" % s)
    im("xpm", "im.xpm", "%s/check.png" % s, "", "xpm")
    im("xpm", "im-rose.xpm", "%s/rose.png" % s, "-colors 64", "xpm")
    f.make("xpm", "ppmtoxpm.xpm", "pngtopam %s/dot.png | ppmtoxpm > ppmtoxpm.xpm 2>/dev/null" % s)
    im("xbm", "im.xbm", "%s/mono.png" % s, "", "xbm")
    f.make("xbm", "pbmtoxbm.xbm", "pngtopam %s/check.png | pamditherbw | pamtopnm | pbmtoxbm > pbmtoxbm.xbm" % s)
    f.make_py("xbm", "pil.xbm", "python3 PIL Image.save(xbm)", lambda p: pil_save(s + "/mono.png", p, "XBM", "1"))
    im("xwd", "im.xwd", "%s/rose.png" % s, "", "xwd")
    f.make("xwd", "pnmtoxwd.xwd", "pngtopam %s/plasma.png | pnmtoxwd > pnmtoxwd.xwd" % s)
    f.make("xwd", "ffmpeg.xwd", "ffmpeg -v error -i %s/frame.y4m -frames:v 1 ffmpeg.xwd" % s)
    im("dds", "im.dds", "%s/plasma.png" % s, "", "dds")
    im("dds", "im-dxt5.dds", "%s/alpha.png" % s, "-define dds:compression=dxt5", "dds")
    im("dds", "im-none.dds", "%s/check.png" % s, "-define dds:compression=none", "dds")
    f.make_py("dds", "pil.dds", "python3 PIL Image.save(dds)", lambda p: pil_save(s + "/alpha.png", p, "DDS"))
    f.make("exr", "im.exr", "%s %s/rose.png im.exr" % (IM, s))
    f.make("exr", "ffmpeg.exr", "ffmpeg -v error -i %s/frame.y4m -frames:v 1 -pix_fmt gbrpf32le ffmpeg.exr" % s)
    f.make("exr", "im-plasma.exr", "%s %s/plasma.png -compress Piz im-plasma.exr" % (IM, s))
    im("hdr", "im.hdr", "%s/rose.png" % s, "", "hdr")
    im("hdr", "im-plasma.hdr", "%s/plasma.png" % s, "", "hdr")
    f.make("jp2", "opj.jp2", "opj_compress -i %s/plasma.png -o opj.jp2 >/dev/null" % s)
    f.make("jp2", "opj-lossless.jp2", "opj_compress -i %s/rose.png -o opj-lossless.jp2 >/dev/null" % s)
    f.make("jp2", "opj-large.jp2", "opj_compress -i %s -r 40 -o opj-large.jp2 >/dev/null" % big)
    im("jp2", "im.jp2", "%s/grad.png" % s, "", "jp2")
    f.make("jp2", "gdal.jp2", "gdal_translate -q -of JP2OpenJPEG %s/rose.png gdal.jp2" % s)
    f.make_py("jp2", "pil.jp2", "python3 PIL Image.save(jpeg2000)", lambda p: pil_save(s + "/rose.png", p, "JPEG2000"))
    f.make("j2k", "opj.j2k", "opj_compress -i %s/plasma.png -o opj.j2k >/dev/null" % s)
    f.make("j2k", "opj.j2c", "opj_compress -i %s/rose.png -o opj.j2k >/dev/null && mv opj.j2k opj.j2c" % s)
    im("j2k", "im.j2k", "%s/grad.png" % s, "", "j2k")
    f.make("j2k", "ffmpeg.j2k", "ffmpeg -v error -i %s/frame.y4m -frames:v 1 -c:v jpeg2000 -format j2k -f image2 ffmpeg.j2k" % s)
    f.make("jxl", "cjxl.jxl", "cjxl -q 90 %s/plasma.png cjxl.jxl 2>/dev/null" % s)
    f.make("jxl", "cjxl-lossless.jxl", "cjxl -d 0 %s/rose.png cjxl-lossless.jxl 2>/dev/null" % s)
    f.make("jxl", "cjxl-jpeg.jxl", "%s %s/grad.png t.jpg && cjxl t.jpg cjxl-jpeg.jxl 2>/dev/null" % (IM, s))
    f.make("jxl", "cjxl-large.jxl", "cjxl -e 3 %s cjxl-large.jxl 2>/dev/null" % big)
    f.make("jxl", "cjxl-container.jxl", "cjxl --container=1 %s/check.png cjxl-container.jxl 2>/dev/null" % s)
    f.make("heic", "heif-enc.heic", "heif-enc -q 50 %s/plasma.png -o heif-enc.heic >/dev/null" % s)
    f.make("heic", "heif-enc-big.heic", "heif-enc %s/wide.png -o heif-enc-big.heic >/dev/null" % s)
    f.make("heic", "heif-enc-alpha.heic", "heif-enc %s/alpha.png -o heif-enc-alpha.heic >/dev/null" % s)
    f.make("heic", "im.heic", "%s %s/rose.png im.heic" % (IM, s))
    f.make("avif", "avifenc.avif", "avifenc --speed 8 %s/plasma.png avifenc.avif >/dev/null" % s)
    f.make("avif", "avifenc-lossless.avif", "avifenc --speed 8 --min 0 --max 0 %s/rose.png avifenc-lossless.avif >/dev/null" % s)
    f.make("avif", "heif-enc.avif", "heif-enc -A %s/grad.png -o heif-enc.avif >/dev/null" % s)
    f.make("avif", "ffmpeg.avif", "ffmpeg -v error -i %s/frame.y4m -frames:v 1 -c:v libaom-av1 -still-picture 1 ffmpeg.avif" % s)
    im("fits", "im.fits", "%s/gray.png" % s, "", "fits")
    im("fits", "im-rgb.fit", "%s/rose.png" % s, "", "fits")
    f.make("fits", "pamtofits.fits", "pngtopam %s/gray.png | pamtofits > pamtofits.fits" % s)
    f.make("fits", "gdal.fits", "gdal_translate -q -of FITS %s/gray.png gdal.fits" % s)
    f.make("fits", "ffmpeg.fits", "ffmpeg -v error -i %s/frame.y4m -frames:v 1 -pix_fmt gbrp ffmpeg.fits" % s)
    f.make("dicom", "img2dcm.dcm", "%s %s/gray.png t.jpg && img2dcm -q t.jpg img2dcm.dcm" % (IM, s))
    f.make("dicom", "img2dcm-rose.dcm", "%s %s/rose.png t2.jpg && img2dcm -q t2.jpg img2dcm-rose.dcm" % (IM, s))
    f.make("dicom", "img2dcm-sc.dcm", "%s %s/plasma.png t3.jpg && img2dcm -q -sc t3.jpg img2dcm-sc.dcm" % (IM, s))
    for n in ("rose", "plasma"):
        im("miff", "im-%s.miff" % n, "%s/%s.png" % (s, n), "", "miff")
    im("miff", "im-zip.miff", "%s/wide.png" % s, "-compress Zip", "miff")
    f.make("djvu", "c44.djvu", "pngtopam %s/plasma.png > t.ppm && c44 t.ppm c44.djvu" % s)
    f.make("djvu", "cjb2.djvu", "pngtopam %s/mono.png | pamditherbw | pamtopnm > t.pbm && cjb2 t.pbm cjb2.djvu" % s)
    f.make("djvu", "djvm.djvu", "pngtopam %s/rose.png > a.ppm && c44 a.ppm a.djvu && pngtopam %s/grad.png > b.ppm && "
           "c44 b.ppm b.djvu && djvm -c djvm.djvu a.djvu b.djvu" % (s, s))
    f.make("farbfeld", "png2ff.ff", "png2ff < %s/rose.png > png2ff.ff" % s)
    f.make("farbfeld", "png2ff-plasma.ff", "png2ff < %s/plasma.png > png2ff-plasma.ff" % s)
    f.make("jxr", "jxrenc.jxr", "%s %s/plasma.png -type TrueColor bmp3:t.bmp && JxrEncApp -i t.bmp -o jxrenc.jxr -q 40 >/dev/null" % (IM, s))
    f.make("jxr", "jxrenc-rose.jxr", "%s %s/rose.png -type TrueColor bmp3:r.bmp && JxrEncApp -i r.bmp -o jxrenc-rose.jxr >/dev/null" % (IM, s))
    im("pict", "im.pct", "%s/rose.png" % s, "", "pict")
    im("pict", "im-plasma.pict", "%s/plasma.png" % s, "", "pict")
    f.make("pict", "ppmtopict.pict", "pngtopam %s/check.png | ppmtopict > ppmtopict.pict 2>/dev/null" % s)
    f.make("qoi", "ffmpeg.qoi", "ffmpeg -v error -i %s/frame.y4m -frames:v 1 ffmpeg.qoi" % s)
    f.make("qoi", "ffmpeg-rose.qoi", "ffmpeg -v error -i %s/rose.png ffmpeg-rose.qoi" % s)
    f.make("qoi", "ffmpeg-plasma.qoi", "ffmpeg -v error -i %s/plasma.png ffmpeg-plasma.qoi" % s)
    im("dpx", "im.dpx", "%s/rose.png" % s, "", "dpx")
    f.make("dpx", "ffmpeg.dpx", "ffmpeg -v error -i %s/frame.y4m -frames:v 1 ffmpeg.dpx" % s)
    f.make("dpx", "ffmpeg-plasma.dpx", "ffmpeg -v error -i %s/plasma.png ffmpeg-plasma.dpx" % s)
    im("cineon", "im.cin", "%s/rose.png" % s, "", "cin")
    im("cineon", "im-plasma.cin", "%s/plasma.png" % s, "", "cin")
    f.make("vips", "vips.v", "vips copy %s/rose.png vips.v" % s)
    f.make("vips", "vips-plasma.v", "vips copy %s/plasma.png vips-plasma.v" % s)
    im("vips", "im.vips", "%s/grad.png" % s, "", "vips")
    im("viff", "im.viff", "%s/rose.png" % s, "", "viff")
    im("viff", "im-plasma.xv", "%s/plasma.png" % s, "", "viff")
    im("vicar", "im.vicar", "%s/gray.png" % s, "", "vicar")
    f.make("vicar", "gdal.vic", "gdal_translate -q -of VICAR %s/gray.png gdal.vic" % s)


    # Every source picture, of every size, through ImageMagick's writers.
    for group, coder, ext, limit in (
            ("png", "png", "png", None), ("jpeg", "jpeg", "jpg", None), ("gif", "gif", "gif", None),
            ("bmp", "bmp", "bmp", None), ("tiff", "tiff", "tif", None), ("webp", "webp", "webp", None),
            ("psd", "psd", "psd", None), ("pcx", "pcx", "pcx", None), ("tga", "tga", "tga", None),
            ("sgi", "sgi", "sgi", None), ("sun-raster", "sun", "ras", None), ("xpm", "xpm", "xpm", "320x240>"),
            ("xwd", "xwd", "xwd", None), ("dds", "dds", "dds", None), ("miff", "miff", "miff", None),
            ("jp2", "jp2", "jp2", None), ("j2k", "j2k", "j2k", None), ("pam", "pam", "pam", None),
            ("ppm", "ppm", "ppm", None), ("pgm", "pgm", "pgm", None), ("pbm", "pbm", "pbm", None),
            ("fits", "fits", "fits", None), ("hdr", "hdr", "hdr", None), ("exr", "exr", "exr", None),
            ("viff", "viff", "viff", None), ("dpx", "dpx", "dpx", None), ("cineon", "cin", "cin", None),
            ("xbm", "xbm", "xbm", None), ("pict", "pict", "pct", None), ("ico", "ico", "ico", "256x256>"),
            ("heic", "heic", "heic", None), ("avif", "avif", "avif", "640x480>"), ("mng", "mng", "mng", None),
            ("vips", "vips", "vips", None), ("dcx", "dcx", "dcx", None), ("pfm", "pfm", "pfm", None)):
        compressed = coder in ("png", "jpeg", "gif", "webp", "jp2", "j2k", "heic", "avif", "mng")
        for n in srcs + ["alpha", "gray", "mono"]:
            if n == "wide" and not compressed:
                continue  # a megabyte or more each: the large sizes come from the compressed writers
            opts = "-resize '%s'" % limit if limit else ""
            im(group, "im6-%s-%s.%s" % (coder, n, ext), "%s/%s.png" % (s, n), opts, coder)


def pil_save(src, dest, kind, mode=None):
    from PIL import Image
    img = Image.open(src)
    if mode:
        img = img.convert(mode)
    elif kind == "DDS":
        img = img.convert("RGBA")
    elif kind in ("JPEG", "PCX", "SGI", "BMP") and img.mode not in ("RGB", "L"):
        img = img.convert("RGB")
    img.save(dest, kind)
