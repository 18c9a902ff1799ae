#!/usr/bin/env bash
# Samples of format versions: one file per version that a definition tells
# apart, made by a tool that writes that version. The manifest's last column
# gives the PRONOM identifiers that rank 1 must name.
# Called by scripts/make-samples with SAMPLES_OUT set.
set -euo pipefail
: "${SAMPLES_OUT:?}"
export SOURCE_DATE_EPOCH=1700000000 TZ=UTC LC_ALL=C.UTF-8

. "$(dirname "$0")/common.sh"  # need, manifest_begin, add
need gs ghostscript
need groff groff
need soffice libreoffice-writer-nogui libreoffice-calc-nogui libreoffice-impress-nogui libreoffice-draw-nogui
need xmllint libxml2-utils
need ffmpeg ffmpeg
need cjpeg libjpeg-turbo-progs
need inkscape inkscape
need convert imagemagick
need cwebp webp
need sqlite3 sqlite3
need sox sox
need x86_64-w64-mingw32-gcc gcc-mingw-w64-x86-64
need i686-w64-mingw32-gcc gcc-mingw-w64-i686
need exiftool libimage-exiftool-perl
need pandoc pandoc
need abiword abiword

out=$SAMPLES_OUT
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -f "$out"/v-* "$out"/MANIFEST.tsv
manifest_begin "$out/MANIFEST.tsv" puid

# PDF: Ghostscript writes the version asked for from 1.1 on (asked for 1.0,
# it writes 1.1), and PDF/A with its XMP part as an attribute.
cat >"$work/page.ps" <<'EOF'
%!PS
4 setlinewidth 72 700 moveto 300 700 lineto stroke
showpage
EOF
gsrun() { gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite "$@" "$work/page.ps" 2>/dev/null; }
for v in 1.1:fmt/15 1.2:fmt/16 1.3:fmt/17 1.4:fmt/18 1.5:fmt/19 1.6:fmt/20 1.7:fmt/276 2.0:fmt/1129; do
  gsrun -dCompatibilityLevel="${v%%:*}" -sOutputFile="$out/v-pdf-${v%%:*}.pdf"
  add "v-pdf-${v%%:*}.pdf" PDF "PDF ${v%%:*}" - "gs -sDEVICE=pdfwrite -dCompatibilityLevel=${v%%:*}" "${v#*:}"
done
# The conformance level (a, b, u) is not told: rank 1 names each level's
# identifier.
for a in "1:fmt/95 fmt/354" "2:fmt/476 fmt/477 fmt/478" "3:fmt/479 fmt/480 fmt/481"; do
  gsrun -dPDFA="${a%%:*}" -dPDFACompatibilityPolicy=1 -sColorConversionStrategy=RGB \
    -sOutputFile="$out/v-pdfa-${a%%:*}.pdf"
  add "v-pdfa-${a%%:*}.pdf" PDF "PDF/A-${a%%:*}" - "gs -sDEVICE=pdfwrite -dPDFA=${a%%:*}" "${a#*:}"
done
# LibreOffice writes the XMP part as an element.
printf 'x\n' >"$work/v-pdfa-2-lo.txt"
soffice --headless --convert-to \
  'pdf:writer_pdf_Export:{"SelectPdfVersion":{"type":"long","value":"2"}}' \
  --outdir "$work" "$work/v-pdfa-2-lo.txt" >/dev/null 2>&1
cp "$work/v-pdfa-2-lo.pdf" "$out/"
add v-pdfa-2-lo.pdf PDF "PDF/A-2" - "soffice --convert-to pdf (PDF/A-2)" "fmt/476 fmt/477 fmt/478"

# PostScript 3.0: groff's writer (Ghostscript's carry a prolog of about 160
# KiB). EPS 3.0 is the documents family's sample.eps.
printf '.TH V 1\n.SH NAME\nv \\- a page\n' | groff -Tps -man >"$out/v-ps-3.0.ps"
add v-ps-3.0.ps PS "PostScript 3.0" - "groff -Tps -man" x-fmt/408

# JFIF 1.01: libjpeg's writer.
printf 'P6\n4 4\n255\n' >"$work/a.ppm"
head -c 48 /dev/zero >>"$work/a.ppm"
cjpeg -quality 50 "$work/a.ppm" >"$out/v-jfif-1.01.jpg"
add v-jfif-1.01.jpg JPG "JFIF 1.01" - "cjpeg" fmt/43
# Exif by its version and byte order: exiftool puts an Exif segment in the
# place of the JFIF one.
for e in 0210:II:x-fmt/390 0220:MM:x-fmt/391 0221:II:fmt/645 0232:MM:fmt/1507; do
  IFS=: read -r v bo p <<<"$e"
  exiftool -q -JFIF:all= -ExifByteOrder="$bo" -ExifVersion="$v" -o "$out/v-exif-$v-$bo.jpg" "$out/v-jfif-1.01.jpg"
  add "v-exif-$v-$bo.jpg" JPG "Exif $v ($bo)" - "cjpeg, exiftool -ExifVersion=$v -ExifByteOrder=$bo" "$p"
done

# WAVE: ffmpeg writes a 16-byte format chunk for 16-bit PCM, 18 bytes for
# mu-law and the extensible form for 24-bit PCM.
wav() { ffmpeg -loglevel error -f lavfi -i sine=d=0.02 -fflags +bitexact -c:a "$1" -y "$out/$2"; }
wav pcm_s16le v-wav-pcm.wav
add v-wav-pcm.wav WAV "WAVE (PCMWAVEFORMAT)" - "ffmpeg -c:a pcm_s16le" fmt/141
wav pcm_mulaw v-wav-ex.wav
add v-wav-ex.wav WAV "WAVE (WAVEFORMATEX)" - "ffmpeg -c:a pcm_mulaw" fmt/142
wav pcm_s24le v-wav-extensible.wav
add v-wav-extensible.wav WAV "WAVE (WAVEFORMATEXTENSIBLE)" - "ffmpeg -c:a pcm_s24le" fmt/143

# XML, HTML and XHTML: xmllint writes the declaration and keeps the doctype.
printf '<a>x</a>\n' | xmllint --format - >"$out/v-xml-1.0.xml"
add v-xml-1.0.xml XML "XML 1.0" - "xmllint --format" fmt/101
printf '<?xml version="1.1"?><a>x</a>\n' | xmllint --format - 2>/dev/null >"$out/v-xml-1.1.xml"
add v-xml-1.1.xml XML "XML 1.1" - "xmllint --format" fmt/1776
html() {  # html FILE DOCTYPE PUID NAME
  printf '%s\n<html><head><title>t</title></head><body><p>x</p></body></html>\n' "$2" |
    xmllint --html - 2>/dev/null >"$out/$1"
  add "$1" HTML "$4" - "xmllint --html" "$3"
}
html v-html-5.html '<!DOCTYPE html>' fmt/471 "HTML 5"
html v-html-4.01.html '<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01//EN" "http://www.w3.org/TR/html4/strict.dtd">' fmt/100 "HTML 4.01"
html v-html-3.2.html '<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 3.2 Final//EN">' fmt/98 "HTML 3.2"
html v-html-2.0.html '<!DOCTYPE HTML PUBLIC "-//IETF//DTD HTML 2.0//EN">' fmt/97 "HTML 2.0"
# Given no doctype, xmllint --html writes HTML 4.0's.
printf '<p>x</p>\n' | xmllint --html - >"$out/v-html-4.0.html"
add v-html-4.0.html HTML "HTML 4.0" - "xmllint --html" fmt/99
xhtml() {  # xhtml FILE VERSION DTD PUID
  printf '<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML %s//EN" "%s">\n<html xmlns="http://www.w3.org/1999/xhtml"><head><title>t</title></head><body><p>x</p></body></html>\n' "$2" "$3" |
    xmllint --format --dropdtd - 2>/dev/null | sed 1d >"$work/body"
  printf '<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML %s//EN" "%s">\n' "$2" "$3" | cat - "$work/body" >"$out/$1"
  add "$1" XHTML "XHTML $2" - "xmllint --format" "$4"
}
xhtml v-xhtml-1.0.xhtml "1.0 Strict" http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd fmt/102
xhtml v-xhtml-1.1.xhtml 1.1 http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd fmt/103

# SVG 1.1: Inkscape's plain SVG.
printf '<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="5" height="5"/></svg>\n' >"$work/in.svg"
inkscape --export-plain-svg --export-filename="$out/v-svg-1.1.svg" "$work/in.svg" 2>/dev/null
add v-svg-1.1.svg SVG "SVG 1.1" - "inkscape --export-plain-svg" fmt/92

# SWF 6: ffmpeg's SWF writer.
ffmpeg -loglevel error -f lavfi -i color=red:s=16x16:d=0.1 -fflags +bitexact -c:v flv1 -y "$out/v-swf-6.swf"
add v-swf-6.swf SWF "SWF 6" - "ffmpeg -c:v flv1 (swf)" fmt/109

# Pictures by ImageMagick from one 4x4 picture: GIF 87a (its GIF87 coder)
# and 89a, BMP with the version 3 header (BMP3) and its default version 5
# header, PCX version 5, Photoshop's PSD and large-document PSB, JPEG 2000's
# JP2.
convert -size 4x4 gradient:red-blue "$work/p.png"
im() {  # im OUT CODER EXT FORMAT PUIDS
  convert "$work/p.png" -strip "$2$out/$1"
  add "$1" "$3" "$4" - "convert ${2:-(default)}" "$5"
}
im v-gif-87a.gif GIF87: GIF "GIF 87a" fmt/3
im v-gif-89a.gif "" GIF "GIF 89a" fmt/4
im v-bmp-3.bmp BMP3: BMP "BMP (version 3 header)" "fmt/116 fmt/117"
im v-bmp-5.bmp "" BMP "BMP (version 5 header)" fmt/119
im v-pcx-5.pcx "" PCX "PCX version 5" fmt/90
im v-psd.psd "" PSD "Photoshop document" x-fmt/92
im v-psb.psb PSB: PSB "Photoshop large document" fmt/996
im v-jp2.jp2 "" JP2 "JPEG 2000 (JP2)" x-fmt/392

# WebP's three forms by cwebp: lossy (VP8), lossless (VP8L), and lossy with
# an alpha channel, which needs the extended form (VP8X).
convert -size 4x4 xc:'rgba(255,0,0,0.5)' "$work/alpha.png"
cwebp -quiet -q 50 "$work/p.png" -o "$out/v-webp-lossy.webp"
add v-webp-lossy.webp WEBP "WebP lossy" - "cwebp -q 50" fmt/566
cwebp -quiet -lossless "$work/p.png" -o "$out/v-webp-lossless.webp"
add v-webp-lossless.webp WEBP "WebP lossless" - "cwebp -lossless" fmt/567
cwebp -quiet -q 50 "$work/alpha.png" -o "$out/v-webp-extended.webp"
add v-webp-extended.webp WEBP "WebP extended" - "cwebp -q 50 (alpha)" fmt/568

# SQLite 3 by its shell.
sqlite3 "$out/v-sqlite-3.db" 'CREATE TABLE t (a);'
add v-sqlite-3.db SQLITE "SQLite 3" - "sqlite3" fmt/729

# tar in the Seventh Edition's form, which has no magic.
printf 'x\n' >"$work/x.txt"
tar --format=v7 --mtime=@1700000000 --owner=0 --group=0 -cf "$out/v-tar-v7.tar" -C "$work" x.txt
add v-tar-v7.tar TAR "tar (V7)" - "tar --format=v7" x-fmt/265

# AIFF and AIFF-C by sox, without its comment (which holds the time).
sox -D -n -r 8000 -b 16 --comment "" "$out/v-aiff.aiff" synth 0.02 sine 440
add v-aiff.aiff AIFF "AIFF" - "sox" fmt/414
sox -D -n -r 8000 -b 16 --comment "" "$out/v-aifc.aifc" synth 0.02 sine 440
add v-aifc.aifc AIFC "AIFF-C" - "sox" x-fmt/136

# Matroska and WebM (the DocType of the EBML header), and the ISO base media
# brands of MP4, QuickTime and 3GPP, by ffmpeg.
av() {  # av OUT CODEC EXT FORMAT PUIDS
  ffmpeg -loglevel error -f lavfi -i color=red:s=16x16:d=0.04:r=25 -fflags +bitexact -c:v "$2" -y "$out/$1"
  add "$1" "$3" "$4" - "ffmpeg -c:v $2" "$5"
}
av v-mkv.mkv mpeg4 MKV "Matroska" fmt/569
av v-webm.webm libvpx WEBM "WebM" fmt/573
av v-mp4.mp4 mpeg4 MP4 "MPEG-4 (brand isom)" fmt/199
av v-mov.mov mpeg4 MOV "QuickTime (brand qt)" x-fmt/384
av v-3gp.3gp mpeg4 3GP "3GPP (brand 3gp4)" fmt/357

# PE32 and PE32+ by mingw-w64: an entry point and nothing else, without a
# time stamp.
printf 'void start(void) {}\n' >"$work/t.c"
x86_64-w64-mingw32-gcc -Os -nostdlib -Wl,-e,start -Wl,--no-insert-timestamp -s -o "$out/v-pe32plus.exe" "$work/t.c"
add v-pe32plus.exe EXE "PE32+ (64 bit)" - "x86_64-w64-mingw32-gcc -nostdlib" fmt/900
i686-w64-mingw32-gcc -Os -nostdlib -Wl,-e,_start -Wl,--no-insert-timestamp -s -o "$out/v-pe32.exe" "$work/t.c"
add v-pe32.exe EXE "PE32 (32 bit)" - "i686-w64-mingw32-gcc -nostdlib" fmt/899

# MPEG-1 and MPEG-2 program streams by ffmpeg's MPEG-1 system and SVCD
# muxers.
ffmpeg -loglevel error -f lavfi -i color=red:s=16x16:d=0.04:r=25 -fflags +bitexact -c:v mpeg1video -f mpeg -y "$out/v-mpeg-ps-1.mpg"
add v-mpeg-ps-1.mpg MPG "MPEG-1 program stream" - "ffmpeg -f mpeg" x-fmt/385
ffmpeg -loglevel error -f lavfi -i color=red:s=16x16:d=0.04:r=25 -fflags +bitexact -c:v mpeg2video -f svcd -y "$out/v-mpeg-ps-2.mpg"
add v-mpeg-ps-2.mpg MPG "MPEG-2 program stream" - "ffmpeg -f svcd" x-fmt/386

# OpenDocument 1.1, 1.2 and 1.3 by LibreOffice, each in a profile of its
# own whose ODF DefaultVersion setting asks for the version (2: "1.0/1.1",
# written as 1.1; 4: 1.2; 10: 1.3): a text from plain text, a spreadsheet
# from CSV, a drawing from SVG and a presentation from that drawing. No
# tool at hand writes ODF 1.0.
printf 'x\n' >"$work/odf.txt"
printf 'a,b\n1,2\n' >"$work/odf.csv"
printf '<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="5" height="5"/></svg>\n' >"$work/odf.svg"
odf_puid() {  # kind version
  case "$1-$2" in
    odt-1.1) echo fmt/290 ;; odt-1.2) echo fmt/291 ;; odt-1.3) echo fmt/1756 ;;
    ods-1.1) echo fmt/294 ;; ods-1.2) echo fmt/295 ;; ods-1.3) echo fmt/1755 ;;
    odp-1.1) echo fmt/292 ;; odp-1.2) echo fmt/293 ;; odp-1.3) echo fmt/1754 ;;
    odg-1.1) echo fmt/296 ;; odg-1.2) echo fmt/297 ;; odg-1.3) echo fmt/1753 ;;
  esac
}
for v in 2:1.1 4:1.2 10:1.3; do
  n=${v#*:}
  prof="$work/profile-${v%%:*}"
  mkdir -p "$prof/user"
  cat >"$prof/user/registrymodifications.xcu" <<XCU
<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Common/Save/ODF"><prop oor:name="DefaultVersion" oor:op="fuse"><value>${v%%:*}</value></prop></item>
</oor:items>
XCU
  lo() { soffice -env:UserInstallation="file://$prof" --headless "$@" --outdir "$work/odf-$n" >/dev/null 2>&1; }
  lo --convert-to odt "$work/odf.txt"
  lo --convert-to ods "$work/odf.csv"
  lo --convert-to odg "$work/odf.svg"
  lo --infilter=impress8 --convert-to odp "$work/odf-$n/odf.odg"
done
for k in odt:text ods:spreadsheet odp:presentation odg:drawing; do
  e=${k%%:*}
  for n in 1.1 1.2 1.3; do
    cp "$work/odf-$n/odf.$e" "$out/v-$e-$n.$e"
    add "v-$e-$n.$e" "$(echo "$e" | tr a-z A-Z)" "OpenDocument ${k#*:} $n" - \
      "soffice --convert-to $e (ODF DefaultVersion $n)" "$(odf_puid "$e" "$n")"
  done
done

# EPUB 2 and 3 by pandoc (one registry identifier for both).
printf '# T\n\nx\n' >"$work/book.md"
for n in 2 3; do
  pandoc "$work/book.md" -t "epub$n" --metadata title=T \
    --metadata identifier="urn:uuid:00000000-0000-0000-0000-00000000000$n" -o "$out/v-epub-$n.epub"
  add "v-epub-$n.epub" EPUB "EPUB $n" - "pandoc -t epub$n" fmt/483
done

# Office Open XML strict: no tool at hand writes it (LibreOffice writes the
# transitional form), so the smallest valid packages by Python's zipfile,
# deflated as writers deflate them, each main part's root element in the
# strict namespace.
/usr/bin/python3 - "$out" <<'PY'
import sys, zipfile
out = sys.argv[1]
decl = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
ct = (decl + '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
      '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
      '<Default Extension="xml" ContentType="application/xml"/>'
      '<Override PartName="/{part}" ContentType="{ctype}"/></Types>')
rels = (decl + '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Type="http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument"'
        ' Target="{part}"/></Relationships>')
kinds = {
    "docx": ("word/document.xml",
             "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml",
             '<w:document xmlns:w="http://purl.oclc.org/ooxml/wordprocessingml/main">'
             '<w:body><w:p><w:r><w:t>x</w:t></w:r></w:p></w:body></w:document>'),
    "xlsx": ("xl/workbook.xml",
             "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml",
             '<workbook xmlns="http://purl.oclc.org/ooxml/spreadsheetml/main" conformance="strict">'
             '<sheets/></workbook>'),
    "pptx": ("ppt/presentation.xml",
             "application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml",
             '<p:presentation xmlns:p="http://purl.oclc.org/ooxml/presentationml/main" conformance="strict"/>'),
}
for ext, (part, ctype, body) in kinds.items():
    with zipfile.ZipFile(f"{out}/v-{ext}-strict.{ext}", "w") as z:
        for name, data in (("[Content_Types].xml", ct.format(part=part, ctype=ctype)),
                           ("_rels/.rels", rels.format(part=part)), (part, decl + body)):
            info = zipfile.ZipInfo(name, date_time=(2023, 11, 14, 22, 13, 20))
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, data)
PY
add v-docx-strict.docx DOCX "OOXML word processing (strict)" - "python3 zipfile (no tool writes strict)" fmt/1827
add v-xlsx-strict.xlsx XLSX "OOXML spreadsheet (strict)" - "python3 zipfile (no tool writes strict)" fmt/1828
add v-pptx-strict.pptx PPTX "OOXML presentation (strict)" - "python3 zipfile (no tool writes strict)" fmt/1829

# RTF: pandoc and LibreOffice write the 1.0 to 1.4 header ("{\rtf1\ansi"
# and no code page), AbiWord names the code page (1.5 to 1.6). No tool at
# hand writes 1.7 to 1.9 (the word processor whose versions they follow is
# not among them): those three are written by printf with the control
# words that version added, in the order that word processor writes them.
printf 'x\n' >"$work/rtf.txt"
pandoc -s -f markdown -t rtf -o "$out/v-rtf-1.0-pandoc.rtf" "$work/rtf.txt"
add v-rtf-1.0-pandoc.rtf RTF "RTF 1.0-1.4" - "pandoc -s -t rtf" fmt/45
soffice -env:UserInstallation="file://$work/profile-rtf" --headless --convert-to rtf --outdir "$work/rtf" "$work/rtf.txt" >/dev/null 2>&1
cp "$work/rtf/rtf.rtf" "$out/v-rtf-1.0-lo.rtf"
add v-rtf-1.0-lo.rtf RTF "RTF 1.0-1.4" - "soffice --convert-to rtf" fmt/45
abiword --to=rtf -o "$out/v-rtf-1.5.rtf" "$work/rtf.txt" >/dev/null 2>&1
add v-rtf-1.5.rtf RTF "RTF 1.5-1.6" - "abiword --to=rtf" fmt/50
rtf_head='{\rtf1\ansi\ansicpg1252\deff0\stshfdbch0\stshfloch0\stshfhich0\stshfbi0{\fonttbl{\f0 Times;}}'
printf '%s\n\\pard x\\par}\n' "$rtf_head" >"$out/v-rtf-1.7.rtf"
add v-rtf-1.7.rtf RTF "RTF 1.7" - "printf (no tool at hand writes 1.7)" fmt/52
printf '%s{\\*\\latentstyles\\lsdstimax267\\lsdlockeddef0}\n\\pard x\\par}\n' "$rtf_head" >"$out/v-rtf-1.8.rtf"
add v-rtf-1.8.rtf RTF "RTF 1.8" - "printf (no tool at hand writes 1.8)" fmt/53
printf '%s{\\*\\defchp \\fs22}{\\*\\defpap \\ql}{\\*\\latentstyles\\lsdstimax371\\lsdlockeddef0}\n\\pard x\\par}\n' "$rtf_head" >"$out/v-rtf-1.9.rtf"
add v-rtf-1.9.rtf RTF "RTF 1.9" - "printf (no tool at hand writes 1.9)" fmt/355
