"""The evaluation corpus: fonts."""

from evalcorpus.runner import family, q

FONTFORGE_SCRIPT = r"""
import fontforge, sys
src, glyphs, out = sys.argv[1], sys.argv[2], sys.argv[3:]
font = fontforge.open(src)
if glyphs != "all":
    font.selection.none()
    for ch in glyphs:
        font.selection.select(("more", "unicode"), ord(ch))
    font.selection.invert()
    for g in font.selection.byGlyphs:
        if g.glyphname not in (".notdef", "space"):
            font.removeGlyph(g)
for o in out:
    if o.endswith(".sfd"):
        font.save(o)
    elif o.endswith(".bdf"):
        font.bitmapSizes = ((12,),)
        font.regenBitmaps(((12,),))
        font.generate(o[:-4] + ".", "bdf")
    else:
        font.generate(o)
"""


@family("fonts", ["fontforge", "python3-fontforge", "fonts-dejavu-core", "fonts-urw-base35", "fonts-liberation",
                  "woff2", "woff-tools", "xfonts-utils", "eot-utils", "otf2bdf", "console-setup-linux", "t1utils"])
def fonts(f):
    with open(f.path("ff.py"), "w") as fh:
        fh.write(FONTFORGE_SCRIPT)
    dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
    serif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"
    lib = "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf"
    urw = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf"

    def ff(group, name, src, glyphs, made):
        f.make(group, name, "fontforge -quiet -lang=py -script ff.py %s %s %s 2>/dev/null" % (src, q(glyphs), name), made=made)

    small = "ABCabc123"
    ff("ttf", "ff-small.ttf", dejavu, small, "fontforge generate .ttf (subset)")
    ff("ttf", "ff-serif.ttf", serif, "all", "fontforge generate .ttf")
    ff("ttf", "ff-mono.ttf", lib, "abcdefghijklmnopqrstuvwxyz", "fontforge generate .ttf (subset)")
    ff("otf", "ff-small.otf", dejavu, small, "fontforge generate .otf (subset)")
    ff("otf", "ff-urw.otf", urw, "all", "fontforge generate .otf")
    ff("otf", "ff-serif.otf", serif, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "fontforge generate .otf (subset)")
    ff("woff", "ff-small.woff", dejavu, small, "fontforge generate .woff")
    ff("woff", "ff-urw.woff", urw, "abcdefgh", "fontforge generate .woff")
    f.make("woff", "sfnt2woff.woff", "fontforge -quiet -lang=py -script ff.py %s abcxyz s.ttf 2>/dev/null && sfnt2woff s.ttf && mv s.woff sfnt2woff.woff" % serif,
           made="sfnt2woff")
    ff("woff2", "ff-small.woff2", dejavu, small, "fontforge generate .woff2")
    f.make("woff2", "woff2_compress.woff2", "fontforge -quiet -lang=py -script ff.py %s all w.ttf 2>/dev/null && woff2_compress w.ttf >/dev/null && "
           "mv w.woff2 woff2_compress.woff2" % lib, made="woff2_compress")
    ff("pfb", "ff-small.pfb", dejavu, small, "fontforge generate .pfb")
    ff("pfb", "ff-urw.pfb", urw, "all", "fontforge generate .pfb")
    ff("pfa", "ff-small.pfa", dejavu, small, "fontforge generate .pfa")
    f.make("pfa", "t1ascii.pfa", "fontforge -quiet -lang=py -script ff.py %s ABC t.pfb 2>/dev/null && t1ascii t.pfb t1ascii.pfa" % serif,
           made="t1ascii")
    ff("t42", "ff-small.t42", dejavu, small, "fontforge generate .t42")
    ff("sfd", "ff-small.sfd", dejavu, small, "fontforge save .sfd")
    ff("sfd", "ff-urw.sfd", urw, "abcdefghij", "fontforge save .sfd")
    f.make("afm", "ff.afm", "fontforge -quiet -lang=py -script ff.py %s ABCabc m.pfb 2>/dev/null && test -f m.afm && mv m.afm ff.afm" % dejavu,
           made="fontforge generate .pfb (its .afm)")
    # otf2bdf exits 8 on success.
    f.make("bdf", "otf2bdf.bdf", "otf2bdf -p 12 -l '32_126' %s -o otf2bdf.bdf || test -s otf2bdf.bdf" % lib, made="otf2bdf -p 12")
    f.make("bdf", "otf2bdf-big.bdf", "otf2bdf -p 24 %s -o otf2bdf-big.bdf || test -s otf2bdf-big.bdf" % dejavu, made="otf2bdf -p 24")
    f.make("pcf", "bdftopcf.pcf", "bdftopcf -o bdftopcf.pcf otf2bdf.bdf", made="bdftopcf")
    f.make("pcf", "bdftopcf-big.pcf", "bdftopcf -o bdftopcf-big.pcf otf2bdf-big.bdf", made="bdftopcf")
    for n in ("Lat15-Fixed16", "Uni2-Terminus16", "Lat2-VGA8"):
        f.make("psf", "%s.psf" % n, "zcat /usr/share/consolefonts/%s.psf.gz > %s.psf" % (n, n), made="console-setup-linux font (bdf2psf)")
    f.make("eot", "mkeot.eot", "fontforge -quiet -lang=py -script ff.py %s %s e.ttf 2>/dev/null && mkeot e.ttf > mkeot.eot" % (dejavu, q(small)),
           made="mkeot")
    f.make("ttc", "ff.ttc", "fontforge -quiet -lang=py -c 'import fontforge; a=fontforge.open(\"%s\"); b=fontforge.open(\"%s\"); "
           "a.generateTtc(\"ff.ttc\", (b,), layer=1)' 2>/dev/null" % (dejavu, serif), made="fontforge generateTtc")
