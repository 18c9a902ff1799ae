#!/usr/bin/env bash
# Samples of the documents family: page description languages, typesetting
# sources and output, printer jobs, help files and e-books.
# Called by scripts/make-samples with SAMPLES_OUT set.
set -euo pipefail
: "${SAMPLES_OUT:?}"
export SOURCE_DATE_EPOCH=1700000000 TZ=UTC LC_ALL=C.UTF-8

. "$(dirname "$0")/common.sh"  # need COMMAND PACKAGE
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
manifest=$out/MANIFEST.tsv
printf 'file\text\tformat\toutranks\tmade\n' >"$manifest"
add() { printf '%s\t%s\t%s\t%s\t%s\n' "$@" >>"$manifest"; }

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
