"""The evaluation corpus: documents and office files."""
import os
import random

from evalcorpus.runner import family
from evalcorpus.images import IM

OFFICE_PROFILE = """<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Common/Save/Document"><prop oor:name="GenerateThumbnail" oor:op="fuse"><value>false</value></prop></item>
</oor:items>
"""


@family("documents", ["pandoc", "ghostscript", "groff", "texinfo", "libreoffice-writer-nogui",
                      "libreoffice-calc-nogui", "libreoffice-impress-nogui", "libreoffice-draw-nogui",
                      "abiword", "gnumeric", "enscript", "a2ps", "qpdf", "img2pdf", "librsvg2-bin", "imagemagick",
                      "python3-docx", "python3-openpyxl", "djvulibre-bin", "wixl", "msitools", "inkscape"])
def documents(f):
    s = f.src
    prof = f.path("profile")
    os.makedirs(os.path.join(prof, "user"), exist_ok=True)
    with open(os.path.join(prof, "user", "registrymodifications.xcu"), "w") as fh:
        fh.write(OFFICE_PROFILE)

    def lo(group, name, inp, filt):
        ext = name.rsplit(".", 1)[1]
        f.make(group, name, "rm -rf lo && mkdir lo && soffice -env:UserInstallation=file://%s --headless --convert-to '%s' "
               "--outdir lo %s >/dev/null 2>&1 && mv lo/* %s" % (prof, ext + (":" + filt if filt else ""), inp, name),
               made="soffice --convert-to %s" % (ext + (":" + filt if filt else "")))

    # Writer documents from Markdown of three sizes, by pandoc and by LibreOffice.
    docs = ("short", "report", "handbook")
    for d in docs:
        f.make("odt", "pandoc-%s.odt" % d, "pandoc %s/%s.md -o pandoc-%s.odt" % (s, d, d), made="pandoc -o odt")
        f.make("docx", "pandoc-%s.docx" % d, "pandoc %s/%s.md -o pandoc-%s.docx" % (s, d, d), made="pandoc -o docx")
        f.make("rtf", "pandoc-%s.rtf" % d, "pandoc -s %s/%s.md -o pandoc-%s.rtf" % (s, d, d), made="pandoc -s -o rtf")
        f.make("epub", "pandoc-%s.epub" % d, "pandoc %s/%s.md --metadata title=Doc -o pandoc-%s.epub" % (s, d, d), made="pandoc -o epub")
    f.make("epub", "pandoc-epub2.epub", "pandoc %s/report.md --metadata title=Doc -t epub2 -o pandoc-epub2.epub" % s)
    f.make("pptx", "pandoc-report.pptx", "pandoc %s/report.md -o pandoc-report.pptx" % s)
    f.make("pptx", "pandoc-short.pptx", "pandoc %s/short.md -o pandoc-short.pptx" % s)
    f.make("odt", "abiword.odt", "abiword --to=odt -o abiword.odt %s/licence.txt 2>/dev/null" % s)
    f.make("docx", "abiword.docx", "abiword --to=docx -o abiword.docx %s/licence.txt 2>/dev/null" % s)
    f.make("rtf", "abiword.rtf", "abiword --to=rtf -o abiword.rtf %s/licence.txt 2>/dev/null" % s)
    f.make("abw", "abiword.abw", "abiword --to=abw -o abiword.abw %s/licence.txt 2>/dev/null" % s)
    f.make("abw", "abiword-report.abw", "pandoc %s/report.md -o r.html && abiword --to=abw -o abiword-report.abw r.html 2>/dev/null" % s)
    f.make_py("docx", "python-docx.docx", "python3-docx", py_docx)
    f.sh("pandoc %s/report.md -o report.odt && pandoc %s/handbook.md -o handbook.odt && cp %s/licence.txt licence.txt" % (s, s, s))
    for inp in ("report.odt", "handbook.odt"):
        stem = inp.split(".")[0]
        lo("docx", "lo-%s.docx" % stem, inp, "MS Word 2007 XML")
        lo("doc", "lo-%s.doc" % stem, inp, "MS Word 97")
        lo("rtf", "lo-%s.rtf" % stem, inp, "Rich Text Format")
        lo("pdf", "lo-%s.pdf" % stem, inp, "writer_pdf_Export")
        lo("fodt", "lo-%s.fodt" % stem, inp, "")
        lo("ott", "lo-%s.ott" % stem, inp, "")
    lo("odt", "lo-licence.odt", "licence.txt", "")
    lo("doc", "lo-licence.doc", "licence.txt", "MS Word 97")
    lo("pdf", "lo-licence.pdf", "licence.txt", "")
    lo("html", "lo-report.html", "report.odt", "HTML (StarWriter)")
    lo("xhtml", "lo-report.xhtml", "report.odt", "XHTML Writer File")
    # Spreadsheets: CSV by Python, converted by LibreOffice, gnumeric and openpyxl.
    f.make_py("csv", "table.csv", "python3 csv", lambda p: py_csv(p, 40, ","))
    f.make_py("csv", "big.csv", "python3 csv", lambda p: py_csv(p, 3000, ","))
    for inp in ("table.csv", "big.csv"):
        stem = inp.split(".")[0]
        lo("ods", "lo-%s.ods" % stem, inp, "")
        lo("xlsx", "lo-%s.xlsx" % stem, inp, "Calc MS Excel 2007 XML")
        lo("xls", "lo-%s.xls" % stem, inp, "MS Excel 97")
        lo("fods", "lo-%s.fods" % stem, inp, "")
        # Gnumeric compresses its files with gzip; it reads them uncompressed too.
        f.make("gnumeric", "ssconvert-%s.gnumeric" % stem, "ssconvert %s g.gnumeric 2>/dev/null && zcat g.gnumeric > ssconvert-%s.gnumeric"
               % (inp, stem), made="ssconvert, gunzip")
        f.make("xlsx", "ssconvert-%s.xlsx" % stem, "ssconvert %s ssconvert-%s.xlsx 2>/dev/null" % (inp, stem))
        f.make("xls", "ssconvert-%s.xls" % stem, "ssconvert -T Gnumeric_Excel:excel_biff8 %s ssconvert-%s.xls 2>/dev/null" % (inp, stem))
        f.make("ods", "ssconvert-%s.ods" % stem, "ssconvert -T Gnumeric_OpenCalc:openoffice %s ssconvert-%s.ods 2>/dev/null" % (inp, stem))
    f.make("sylk", "lo-table.slk", "rm -rf lo && mkdir lo && soffice -env:UserInstallation=file://%s --headless --convert-to slk:SYLK "
           "--outdir lo table.csv >/dev/null 2>&1 && mv lo/* lo-table.slk" % prof, made="soffice --convert-to slk:SYLK")
    f.make("dif", "lo-table.dif", "rm -rf lo && mkdir lo && soffice -env:UserInstallation=file://%s --headless --convert-to dif:DIF "
           "--outdir lo table.csv >/dev/null 2>&1 && mv lo/* lo-table.dif" % prof, made="soffice --convert-to dif:DIF")
    f.make_py("xlsx", "openpyxl.xlsx", "python3-openpyxl", py_xlsx)
    # Presentations and drawings.
    f.sh("pandoc %s/report.md -o slides.pptx" % s)
    lo("odp", "lo-slides.odp", "slides.pptx", "")
    lo("ppt", "lo-slides.ppt", "slides.pptx", "MS PowerPoint 97")
    lo("pdf", "lo-slides.pdf", "slides.pptx", "impress_pdf_Export")
    f.sh("cp %s/rose.png rose.png && cp %s/plasma.png plasma.png" % (s, s))
    lo("odg", "lo-rose.odg", "rose.png", "")
    lo("odg", "lo-plasma.odg", "plasma.png", "")
    f.sh("pandoc %s/short.md -o short.pptx" % s)
    lo("odp", "lo-short.odp", "short.pptx", "")
    lo("ppt", "lo-short.ppt", "short.pptx", "MS PowerPoint 97")
    lo("pptx", "lo-short.pptx", "lo-short.odp", "Impress MS PowerPoint 2007 XML")
    # PDF and PostScript from many writers.
    f.make("pdf", "gs-ps2pdf.pdf", "groff -man -Tps /usr/share/man/man1/ls.1.gz > ls.ps 2>/dev/null || zcat /usr/share/man/man1/ls.1.gz | "
           "groff -man -Tps > ls.ps; ps2pdf ls.ps gs-ps2pdf.pdf", made="groff -Tps | ps2pdf")
    f.make("pdf", "groff.pdf", "zcat /usr/share/man/man1/tar.1.gz | groff -man -Tpdf > groff.pdf 2>/dev/null")
    f.make("pdf", "img2pdf-large.pdf", "img2pdf %s/large.png -o img2pdf-large.pdf" % s, made="img2pdf")
    f.make("pdf", "img2pdf.pdf", "%s %s/rose.png r.jpg && img2pdf r.jpg -o img2pdf.pdf" % (IM, s), made="img2pdf")
    f.make("pdf", "rsvg.pdf", "printf '<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\"><circle cx=\"50\" cy=\"50\" r=\"40\" "
           "fill=\"teal\"/></svg>' > c.svg && rsvg-convert -f pdf -o rsvg.pdf c.svg")
    f.make("pdf", "qpdf-linear.pdf", "groff -Tpdf -ms %s/licence.txt > l.pdf 2>/dev/null; qpdf --linearize l.pdf qpdf-linear.pdf" % s)
    f.make("pdf", "qpdf-objstm.pdf", "qpdf --object-streams=generate l.pdf qpdf-objstm.pdf")
    f.make("pdf", "gs-pdfwrite14.pdf", "gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=pdfwrite -dCompatibilityLevel=1.4 -sOutputFile=gs-pdfwrite14.pdf ls.ps")
    f.make("pdf", "enscript.pdf", "enscript -q -p - %s/licence.txt | ps2pdf - enscript.pdf" % s)
    f.make("pdf", "cairo-inkscape.pdf", "inkscape c.svg --export-type=pdf --export-filename=cairo-inkscape.pdf 2>/dev/null")
    f.make("ps", "groff.ps", "cp ls.ps groff.ps")
    f.make("ps", "enscript.ps", "enscript -q -p enscript.ps %s/licence.txt" % s)
    f.make("ps", "a2ps.ps", "a2ps -q -o a2ps.ps %s/report.md" % s)
    f.make("ps", "gs-ps2write.ps", "gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=ps2write -sOutputFile=gs-ps2write.ps groff.pdf")
    f.make("ps", "pdftops.ps", "pdftops groff.pdf pdftops.ps 2>/dev/null || gs -q -dBATCH -dNOPAUSE -sDEVICE=ps2write -sOutputFile=pdftops.ps groff.pdf")
    f.make("eps", "gs-eps2write.eps", "gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=eps2write -sOutputFile=gs-eps2write.eps rsvg.pdf")
    f.make("eps", "rsvg.eps", "rsvg-convert -f eps -o rsvg.eps c.svg")
    f.make("dvi", "groff.dvi", "zcat /usr/share/man/man1/ls.1.gz | groff -man -Tdvi > groff.dvi 2>/dev/null")
    f.make("dvi", "groff-ms.dvi", "groff -ms -Tdvi %s/licence.txt > groff-ms.dvi 2>/dev/null" % s)
    f.make("djvu", "ddjvu-free.djvu", "gs -q -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r50 -sOutputFile=p.ppm -dLastPage=1 groff.pdf && c44 p.ppm ddjvu-free.djvu",
           made="gs -sDEVICE=ppmraw, c44")
    f.make("info", "makeinfo.info", "pandoc %s/report.md -s -t texinfo -o r.texi && makeinfo --no-split r.texi -o makeinfo.info" % s,
           made="pandoc -t texinfo, makeinfo")
    f.make("info", "coreutils.info", "zcat /usr/share/info/diffutils.info.gz > coreutils.info", made="Debian's diffutils info manual (makeinfo)")
    f.make("msi", "wixl.msi", "printf '<?xml version=\"1.0\"?><Wix xmlns=\"http://schemas.microsoft.com/wix/2006/wi\"><Product Id=\"*\" "
           "Name=\"Corpus\" Language=\"1033\" Version=\"1.0.0\" Manufacturer=\"Corpus\" UpgradeCode=\"12345678-1234-1234-1234-123456789012\">"
           "<Package InstallerVersion=\"200\" Compressed=\"yes\"/><Media Id=\"1\" Cabinet=\"c.cab\" EmbedCab=\"yes\"/>"
           "<Directory Id=\"TARGETDIR\" Name=\"SourceDir\"><Directory Id=\"ProgramFilesFolder\"><Directory Id=\"D\" Name=\"Corpus\">"
           "<Component Id=\"C\" Guid=\"12345678-1234-1234-1234-123456789013\"><File Id=\"F\" Source=\"licence.txt\"/></Component>"
           "</Directory></Directory></Directory><Feature Id=\"Main\" Level=\"1\"><ComponentRef Id=\"C\"/></Feature></Product></Wix>' > p.wxs && "
           "wixl -o wixl.msi p.wxs", made="wixl")


def py_csv(path, rows, sep):
    import csv
    rnd = random.Random(rows)
    with open(path, "w", newline="") as fh:
        w = csv.writer(fh, delimiter=sep)
        w.writerow(["id", "site", "date", "amount", "note"])
        for i in range(rows):
            w.writerow([i, "S%02d" % rnd.randrange(40), "2023-%02d-%02d" % (rnd.randrange(1, 13), rnd.randrange(1, 29)),
                        "%.2f" % (rnd.random() * 1000), rnd.choice(["ok", "late, paid", "open", 'said "no"'])])


def py_docx(path):
    import docx
    d = docx.Document()
    d.add_heading("Minutes", 0)
    for i in range(30):
        d.add_paragraph("Point %d was discussed and agreed." % i)
    d.save(path)


def py_xlsx(path):
    import openpyxl
    wb = openpyxl.Workbook()
    ws = wb.active
    for r in range(1, 200):
        ws.append([r, r * r, "row %d" % r])
    wb.save(path)
