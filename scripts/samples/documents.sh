#!/usr/bin/env bash
# Samples of the documents family: page description languages, typesetting
# sources and output, printer jobs, help files and e-books.
# Called by scripts/make-samples with SAMPLES_OUT set.
set -euo pipefail
: "${SAMPLES_OUT:?}"
export SOURCE_DATE_EPOCH=1700000000 TZ=UTC LC_ALL=C.UTF-8

# shellcheck source-path=SCRIPTDIR source=common.sh
. "$(dirname "$0")/common.sh"  # need, manifest_begin, add
need gs ghostscript
need pdftops poppler-utils
need grodvi groff   # the full groff, with its DVI device
need pod2man perl
need makeinfo texinfo
need enscript enscript
need txt2pdbdoc txt2pdbdoc
need faketime faketime
need chmcmd fp-utils
need python3 python3-minimal

out=$SAMPLES_OUT
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -f "$out"/sample.* "$out"/MANIFEST.tsv
manifest_begin "$out/MANIFEST.tsv"

cat >"$work/page.ps" <<'EOF'
%!PS
% no text: a font would be embedded and make the samples large
4 setlinewidth 72 700 moveto 300 700 lineto stroke
0.5 setgray 72 600 200 50 rectfill
showpage
EOF
gsrun() { gs -q -dSAFER -dBATCH -dNOPAUSE "$@"; }

gsrun -sDEVICE=pdfwrite -sOutputFile="$out/sample.pdf" "$work/page.ps"
add sample.pdf PDF "PDF document" - "gs -sDEVICE=pdfwrite"
# Ghostscript's own PostScript writers carry a prolog of about 160 KiB, so
# the PostScript and EPS samples come from groff and poppler instead.
printf '.TH SAMPLE 1\n.SH NAME\nsample \\- a page\n' | groff -Tps -man >"$out/sample.ps"
add sample.ps PS "PostScript document" - "groff -Tps -man"
pdftops -eps "$out/sample.pdf" "$out/sample.eps"
add sample.eps EPS "Encapsulated PostScript" PS "pdftops -eps (poppler-utils) from the PDF sample"
gsrun -sDEVICE=ljet4 -r75 -sOutputFile="$out/sample.pcl" "$work/page.ps"
add sample.pcl PCL "PCL 5 printer job" - "gs -sDEVICE=ljet4 -r75"
gsrun -sDEVICE=ljet4pjl -r75 -sOutputFile="$out/sample.prn" "$work/page.ps"
add sample.prn PRN "PJL print job (PCL 5 inside)" - "gs -sDEVICE=ljet4pjl -r75"
gsrun -sDEVICE=pxlmono -r75 -sOutputFile="$out/sample.pxl" "$work/page.ps"
add sample.pxl PXL "PCL XL print job" PRN "gs -sDEVICE=pxlmono -r75"

# DOS EPS binary: the 30-byte header in front of the EPS made above (no
# WMF or TIFF preview; checksum FFFF means none).
python3 - "$out/sample.eps" "$out/sample-dosbin.eps" <<'EOF'
import struct, sys
ps = open(sys.argv[1], 'rb').read()
hdr = struct.pack('<4sIIIIIIH', bytes.fromhex('C5D0D3C6'), 30, len(ps), 0, 0, 0, 0, 0xFFFF)
open(sys.argv[2], 'wb').write(hdr + ps)
EOF
add sample-dosbin.eps EPS "Encapsulated PostScript, DOS binary header" - "python3: 30-byte DOS EPS header + gs eps2write output"

# FDF is a small text file; written as a form tool exports field values.
printf '%s\n' '%FDF-1.2' '1 0 obj' '<< /FDF << /Fields [ << /T (name) /V (Sample) >> ] >> >>' 'endobj' \
  'trailer' '<< /Root 1 0 R >>' '%%EOF' >"$out/sample.fdf"
add sample.fdf FDF "PDF Forms Data Format" - "printf (text format, FDF 1.2 field export)"

printf 'A plain text sample\nfor the RTF writer.\n' >"$work/text.txt"
(cd "$work" && enscript -q --language=rtf -o "$out/sample.rtf" text.txt)
add sample.rtf RTF "Rich Text Format" - "enscript --language=rtf"

printf '.TH SAMPLE 1\n.SH NAME\nsample \\- a page\n.SH DESCRIPTION\nHello, world.\n' >"$out/sample.man"
add sample.man MAN "troff man page" - "printf (man macros by hand)"
cat >"$work/sample.pod" <<'EOF'
=head1 NAME

sample - a manual page made from POD

=head1 DESCRIPTION

Hello, world.

=cut
EOF
pod2man --date=2023-11-14 --release=1.0 --center=Samples "$work/sample.pod" >"$out/sample-pod2man.1"
add sample-pod2man.1 MAN "troff man page (generated)" - "pod2man"
groff -Tdvi -man "$out/sample.man" >"$out/sample.dvi"
add sample.dvi DVI "DVI document" - "groff -Tdvi -man"

cat >"$out/sample.tex" <<'EOF'
\documentclass{article}
\title{Sample}
\begin{document}
\maketitle
Hello, \LaTeX.
\end{document}
EOF
add sample.tex TEX "LaTeX source" - "written by hand (LaTeX source text)"
{ printf '%% A LaTeX file that opens with comment lines\n%% before its preamble.\n'; cat "$out/sample.tex"; } >"$out/sample-comment.tex"
add sample-comment.tex TEX "LaTeX source opening with comments" - "written by hand (LaTeX source text)"

cat >"$out/sample.texi" <<'EOF'
\input texinfo
@setfilename sample.info
@settitle Sample

@node Top
@top Sample

Hello from Texinfo.

@node Chapter
@chapter Chapter

Some text.

@bye
EOF
add sample.texi TEXI "Texinfo source" - "written by hand (Texinfo source text)"
(cd "$work" && makeinfo --no-split -o sample.info "$out/sample.texi")
cp "$work/sample.info" "$out/sample.info"
add sample.info INFO "GNU Info" - "makeinfo --no-split"

# Compiled HTML Help, compiled from a one-page project.
mkdir "$work/chm"
cat >"$work/chm/sample.hhp" <<'EOF'
[OPTIONS]
Compiled file=sample.chm
Default topic=index.html
Title=Sample

[FILES]
index.html
EOF
printf '<html><head><title>Sample</title></head><body><p>Hello.</p></body></html>\n' >"$work/chm/index.html"
(cd "$work/chm" && chmcmd --no-html-scan sample.hhp >/dev/null 2>&1)
cp "$work/chm/sample.chm" "$out/sample.chm"
add sample.chm CHM "Compiled HTML Help" - "chmcmd (fp-utils) on a one-page .hhp project"

printf 'Chapter one.\n\nThis is a small PalmDOC book.\n' >"$work/book.txt"
# txt2pdbdoc stamps the database with the current time: a fixed clock keeps
# the sample the same from run to run.
faketime '2023-11-14 22:13:20' txt2pdbdoc -c Sample "$work/book.txt" "$out/sample.pdb"
add sample.pdb PDB "PalmDOC e-book" - "txt2pdbdoc -c (under faketime)"

# Mobipocket: no Debian tool writes it without a desktop e-book suite, so a
# minimal book is built from the layout: a Palm database header (type BOOK,
# creator MOBI), record 0 with the PalmDOC and MOBI headers and the full
# name, one uncompressed text record and the end-of-file record.
python3 - "$out/sample.mobi" <<'EOF'
import struct, sys
text = b'<html><body><p>Hello from a Mobipocket book.</p></body></html>'
name = b'Sample'
mobi_len = 232
rec0 = bytearray(struct.pack('>HHIHHHH', 1, 0, len(text), 1, 4096, 0, 0))
mobi = bytearray(mobi_len)
mobi[0:4] = b'MOBI'
struct.pack_into('>IIII', mobi, 4, mobi_len, 2, 65001, 0x5A4D5001)
struct.pack_into('>I', mobi, 20, 6)                    # file version
for off in range(24, 64, 4): struct.pack_into('>I', mobi, off, 0xFFFFFFFF)
struct.pack_into('>I', mobi, 64, 2)                    # first non-text record
struct.pack_into('>II', mobi, 68, 16 + mobi_len, len(name))  # full name
struct.pack_into('>I', mobi, 76, 9)                    # language: English
struct.pack_into('>I', mobi, 88, 6)                    # minimum reader version
struct.pack_into('>I', mobi, 92, 0xFFFFFFFF)           # first image record
rec0 += mobi + name + b'\0\0'
records = [bytes(rec0), text, bytes.fromhex('E98E0D0A')]
head_len = 78 + 8 * len(records) + 2
hdr = bytearray(name.ljust(32, b'\0'))
hdr += struct.pack('>HHIIIIII', 0, 0, 0x60000000, 0x60000000, 0, 0, 0, 0)
hdr += b'BOOKMOBI' + struct.pack('>IIH', 0, 0, len(records))
off = head_len
for i, r in enumerate(records):
    hdr += struct.pack('>II', off, i * 2)
    off += len(r)
hdr += b'\0\0'
open(sys.argv[1], 'wb').write(bytes(hdr) + b''.join(records))
EOF
add sample.mobi MOBI "Mobipocket e-book" - "python3: Palm database with MOBI header, one text record"

# ---- Raster print streams, PostScript relatives, made by Ghostscript
need foo2zjs printer-driver-foo2zjs
gsrun -sDEVICE=cups -r10 -sOutputFile="$out/sample-v3.ras" "$work/page.ps" >/dev/null
add sample-v3.ras RAS "CUPS raster version 3 (little-endian)" - "gs -sDEVICE=cups -r10"
gsrun -sDEVICE=pwgraster -r10 -sOutputFile="$out/sample.pwg" "$work/page.ps" >/dev/null
add sample.pwg PWG "PWG raster" RAS "gs -sDEVICE=pwgraster -r10"
gsrun -sDEVICE=urf -r10 -sOutputFile="$out/sample.urf" "$work/page.ps" >/dev/null
add sample.urf URF "Apple raster (URF)" - "gs -sDEVICE=urf -r10"
# The PCLm writer stamps the time of the run: a fixed clock.
faketime '2023-11-14 22:13:20' gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pclm -r10 -sOutputFile="$out/sample.pclm" "$work/page.ps" >/dev/null
add sample.pclm PCLM "PCLm raster document" PDF "gs -sDEVICE=pclm -r10 (under faketime)"
gsrun -sDEVICE=pbmraw -r100 -sOutputFile="$work/page.pbm" "$work/page.ps"
foo2zjs -r100x100 -p1 -z0 <"$work/page.pbm" >"$out/sample.zjs" 2>/dev/null
add sample.zjs ZJS "ZjStream printer job" - "foo2zjs (printer-driver-foo2zjs) from gs pbmraw output"
# ps2epsi renders the bounding box into a hexadecimal preview; a small
# box keeps the preview small.
cat >"$work/small.eps" <<'EOF2'
%!PS-Adobe-3.0 EPSF-3.0
%%BoundingBox: 0 0 24 24
%%EndComments
2 setlinewidth 2 2 moveto 22 22 lineto stroke
%%EOF
EOF2
ps2epsi "$work/small.eps" "$out/sample.epsi"
add sample.epsi EPSI "Encapsulated PostScript Interchange" EPS "ps2epsi (ghostscript) on a 24-point EPS"

# ---- Written from the public layouts
python3 - "$out" <<'EOF2'
import struct, sys, os, zlib
out = sys.argv[1]
def put(name, data):
    if isinstance(data, str): data = data.encode()
    open(os.path.join(out, name), 'wb').write(data)

# Palm databases: the 78-byte header (name, attributes, dates as seconds
# since 1904, type and creator at 60), the record list and the records.
def pdb(name, typ, creator, records):
    t = 3783105200   # 2023-11-14 in Palm time
    hdr = name.ljust(32, b'\0')[:31] + b'\0'
    hdr += struct.pack('>HHIIIIII', 0, 1, t, t, 0, 0, 0, 0) + typ + creator + struct.pack('>IIH', 0, 0, len(records))
    off = 78 + 8 * len(records) + 2
    for i, r in enumerate(records):
        hdr += struct.pack('>II', off, 0x40 << 24 | (0x6f0000 + i))
        off += len(r)
    return hdr + b'\0\0' + b''.join(records)
text = b'Hello from a Palm e-book sample.'
# eReader: record 0 is the 132-byte header (compression 2 = PalmDOC,
# non-text first record), then one text record.
put('sample-ereader.pdb', pdb(b'Sample', b'PNRd', b'PPrs', [struct.pack('>HHH', 2, 0, 0) + bytes(126), text]))
# Plucker: record 0 is the index record (uid 1, version 1, no extra
# records), then a text document record: uid, paragraph count, size,
# type 0 (uncompressed text), flags, one paragraph.
put('sample-plucker.pdb', pdb(b'Sample', b'Data', b'Plkr', [struct.pack('>HHH', 1, 1, 0),
    struct.pack('>HHHBB', 2, 1, len(text), 0, 0) + struct.pack('>HH', len(text), 0) + text]))
# iSilo: a header record, then the text.
put('sample-isilo.pdb', pdb(b'Sample', b'ToGo', b'ToGo', [struct.pack('>HHI', 1, 0, len(text)) + bytes(8), text]))
# zTXT: record 0 (version 1.44, one text record, size, record size 8192,
# no bookmarks or annotations, flags 1 = random access), then the deflated
# text.
put('sample-ztxt.pdb', pdb(b'Sample', b'zTXT', b'GPlm', [struct.pack('>HHIHHHHHBBII', 0x012C, 1, len(text), 8192, 0, 0, 0, 0, 1, 0, 0, 0),
    zlib.compress(text)]))

# Microsoft Reader: the ITOL/ITLS header (version 1, header length 40,
# one section, timestamps 0, language 0x409, the header GUID); the
# directory and contents are left out.
put('sample.lit', b'ITOLITLS' + struct.pack('<IIIIII', 1, 40, 2, 0x100, 0, 0x409)
    + bytes.fromhex('0A9007B21D9CCF11A0E70000F8756B2B') + bytes(40))

# Sony BBeB: "LRF" in UTF-16, version 999, no key, the object counts and
# offsets of the header, the thumbnail type.
put('sample.lrf', 'LRF\0'.encode('utf-16-le') + struct.pack('<HHHQQ', 999, 0, 0, 0, 0x58) + bytes(54) + struct.pack('<HHI', 0, 0, 0))

# TCR: the dictionary of 256 length-prefixed strings (here each byte
# stands for itself), then the text as dictionary indexes.
tcr = b'!!8-Bit!!' + b''.join(bytes([1, i]) for i in range(256)) + text
put('sample.tcr', tcr)

# WinHelp: the file system header (magic, directory at 16, no free block,
# file size), then the internal directory: a file header and a one-page
# B-tree header with no entries.
btree = struct.pack('<HBB', 0x293B, 2, 0) + b'z4'.ljust(16, b'\0') + struct.pack('<HhHHhHhI', 1024, -1, 1, 0, 0, 0, 1, 0)
dir_file = struct.pack('<IIB', len(btree) + 1024, len(btree) + 1024, 4) + btree + struct.pack('<HhHH', 0, -1, 0, 0).ljust(1024, b'\0')
put('sample.hlp', struct.pack('<IiiI', 0x00035F3F, 16, -1, 16 + len(dir_file)) + dir_file)

# XDV: a DVI preamble with identifier 7, one empty page, the postamble and
# the closing identifier with its run of 223 bytes.
pre = bytes([247, 7]) + struct.pack('>III', 25400000, 473628672, 1000) + bytes([0])
bop = bytes([139]) + struct.pack('>10i', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0) + struct.pack('>i', -1) + bytes([140])
post = bytes([248]) + struct.pack('>iIIIIIHH', len(pre), 25400000, 473628672, 1000, 0, 0, 1, 1)
xdv = pre + bop
xdv += post
xdv += bytes([249]) + struct.pack('>i', len(pre) + len(bop)) + bytes([7]) + bytes([223] * (4 + (-(len(xdv) + 6 + 4) % 4)))
put('sample.xdv', xdv)

# CUPS raster versions 1 and 2: the sync word, a 1796-byte page header
# (media class strings, resolution, page size, bitmap geometry) and the
# data: raw lines for version 1, run-length coded lines for version 2.
def page_header(w, h):
    s = b'PwgRaster'.ljust(64, b'\0') + bytes(64 * 3)
    v = [0] * 61
    v[1], v[2] = 72, 72                # HWResolution
    v[15], v[16] = w, h                # PageSize (points)
    v[37], v[38] = w, h                # cupsWidth, cupsHeight
    v[40], v[41], v[42] = 1, 1, (w + 7) // 8   # bits per color, per pixel, bytes per line
    v[44] = 3                          # cupsColorSpace: black
    nums = struct.pack('<61I', *v)
    return (s + nums).ljust(1796, b'\0')
w, h = 16, 4
put('sample-v1.ras', b'tSaR' + page_header(w, h) + bytes((w + 7) // 8 * h))
line = bytes([h - 1, 1, 0])   # one line, repeated h - 1 more times: a run of 2 bytes of 0
put('sample-v2.ras', b'2SaR' + page_header(w, h) + line)
EOF2
add sample-ereader.pdb PDB "eReader e-book" - "python3: Palm database, header and text records"
add sample-plucker.pdb PDB "Plucker e-book" - "python3: Palm database, index and text records"
add sample-isilo.pdb PDB "iSilo e-book" - "python3: Palm database, header and text records"
add sample-ztxt.pdb PDB "zTXT compressed e-book" - "python3: Palm database, header and deflated text"
add sample.lit LIT "Microsoft Reader e-book" - "python3: ITOL/ITLS header"
add sample.lrf LRF "Sony BBeB e-book" - "python3: BBeB header"
add sample.tcr TCR "TCR compressed text" - "python3: dictionary and text"
add sample.hlp HLP "Windows Help file" - "python3: file system header and an empty internal directory"
add sample.xdv XDV "XeTeX extended DVI" - "python3: preamble, one page, postamble"
add sample-v1.ras RAS "CUPS raster version 1 (little-endian)" - "python3: sync word, page header, raw lines"
add sample-v2.ras RAS "CUPS raster version 2 (little-endian)" - "python3: sync word, page header, run-length lines"

# A PJL job that runs the PostScript sample.
{ printf '\033%%-12345X@PJL JOB NAME="sample"\r\n@PJL ENTER LANGUAGE = POSTSCRIPT\r\n'
  cat "$out/sample.ps"; printf '\033%%-12345X@PJL EOJ\r\n\033%%-12345X'; } >"$out/sample-ps.prn"
add sample-ps.prn PRN "PostScript print job (PJL)" - "printf: PJL header around the groff PostScript sample"

# ---- Text and XML formats, written by hand
cat >"$out/sample.ppd" <<'EOF2'
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "SAMPLE.PPD"
*Manufacturer: "Sample"
*Product: "(Sample Printer)"
*ModelName: "Sample Printer"
*NickName: "Sample Printer"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
EOF2
add sample.ppd PPD "PostScript Printer Description" - "written by hand (PPD 4.3 keywords)"

cat >"$out/sample.ai" <<'EOF2'
%!PS-Adobe-3.0
%%Creator: Adobe Illustrator(R) 8.0
%%AI8_CreatorVersion: 8.0
%%For: (sample) ()
%%Title: (sample.ai)
%%CreationDate: (11/14/2023) (10:13 PM)
%%BoundingBox: 0 0 100 100
%%HiResBoundingBox: 0 0 100 100
%AI5_FileFormat 4.0
%AI3_ColorUsage: Black&White
%AI3_TemplateBox: 50 50 50 50
%AI3_TileBox: 0 0 100 100
%AI3_DocumentPreview: None
%%EndComments
%%BeginProlog
%%EndProlog
%%BeginSetup
%%EndSetup
0 O
0 g
4 w
10 10 m
90 90 L
S
%%PageTrailer
%%Trailer
%%EOF
EOF2
add sample.ai AI "Adobe Illustrator drawing (PostScript based)" PS "written by hand (Illustrator 8 comments and path operators)"

cat >"$out/sample.xfdf" <<'EOF2'
<?xml version="1.0" encoding="UTF-8"?>
<xfdf xmlns="http://ns.adobe.com/xfdf/" xml:space="preserve">
  <fields>
    <field name="name"><value>Sample</value></field>
  </fields>
  <f href="form.pdf"/>
</xfdf>
EOF2
add sample.xfdf XFDF "XML Forms Data Format" XML "written by hand (XFDF field export)"

cat >"$out/content.opf" <<'EOF2'
<?xml version="1.0" encoding="UTF-8"?>
<package xmlns="http://www.idpf.org/2007/opf" version="3.0" unique-identifier="uid">
  <metadata xmlns:dc="http://purl.org/dc/elements/1.1/">
    <dc:identifier id="uid">urn:uuid:0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0</dc:identifier>
    <dc:title>Sample</dc:title>
    <dc:language>en</dc:language>
    <meta property="dcterms:modified">2023-11-14T22:13:20Z</meta>
  </metadata>
  <manifest>
    <item id="text" href="text.xhtml" media-type="application/xhtml+xml"/>
    <item id="ncx" href="toc.ncx" media-type="application/x-dtbncx+xml"/>
  </manifest>
  <spine toc="ncx"><itemref idref="text"/></spine>
</package>
EOF2
mv "$out/content.opf" "$out/sample.opf"
add sample.opf OPF "EPUB package document" XML "written by hand (OPF 3.0)"

cat >"$out/sample.ncx" <<'EOF2'
<?xml version="1.0" encoding="UTF-8"?>
<ncx xmlns="http://www.daisy.org/z3986/2005/ncx/" version="2005-1">
  <head><meta name="dtb:uid" content="urn:uuid:0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"/></head>
  <docTitle><text>Sample</text></docTitle>
  <navMap>
    <navPoint id="p1" playOrder="1"><navLabel><text>Start</text></navLabel><content src="text.xhtml"/></navPoint>
  </navMap>
</ncx>
EOF2
add sample.ncx NCX "Navigation Control file for XML" XML "written by hand (NCX 2005-1)"

cat >"$out/sample.dbk" <<'EOF2'
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE article PUBLIC "-//OASIS//DTD DocBook XML V4.5//EN" "http://www.oasis-open.org/docbook/xml/4.5/docbookx.dtd">
<article>
  <title>Sample</title>
  <para>Hello from DocBook 4.</para>
</article>
EOF2
add sample.dbk DBK "DocBook 4 document" XML "written by hand (DocBook XML 4.5)"
cat >"$out/sample-db5.xml" <<'EOF2'
<?xml version="1.0" encoding="UTF-8"?>
<article xmlns="http://docbook.org/ns/docbook" version="5.0">
  <title>Sample</title>
  <para>Hello from DocBook 5.</para>
</article>
EOF2
add sample-db5.xml DBK "DocBook 5 document" XML "written by hand (DocBook 5.0)"

cat >"$out/sample.guide" <<'EOF2'
@database sample.guide
@author "Sample"
@node Main "Sample"
Hello from an AmigaGuide document.
@{" Next " link Next}
@endnode
@node Next "Next"
The second node.
@endnode
EOF2
add sample.guide GUIDE "AmigaGuide hypertext document" - "written by hand (AmigaGuide commands)"

cat >"$out/sample.lyx" <<'EOF2'
#LyX 2.3 created this file. For more info see http://www.lyx.org/
\lyxformat 544
\begin_document
\begin_header
\textclass article
\use_default_options true
\inputencoding auto
\papersize default
\end_header

\begin_body

\begin_layout Standard
Hello from LyX.
\end_layout

\end_body
\end_document
EOF2
add sample.lyx LYX "LyX document" - "written by hand (LyX 2.3 file format 544)"

cat >"$out/sample.tm" <<'EOF2'
<TeXmacs|2.1>

<style|generic>

<\body>
  Hello from <TeXmacs>.
</body>

<initial|<\collection>
</collection>>
EOF2
add sample.tm TM "GNU TeXmacs document" - "written by hand (TeXmacs 2.1 markup)"
