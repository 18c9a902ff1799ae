#!/usr/bin/env bash
# Samples of the office family: OpenDocument (packaged and flat), Office
# Open XML, the compound-file formats (Word, Excel, PowerPoint, Windows
# Installer, Outlook message), XPS, EPUB and the older fixed-signature
# formats. Called by scripts/make-samples with SAMPLES_OUT set.
# LibreOffice writes the time of the conversion and random revision ids
# into its documents; it runs under faketime (a clock stopped, or nearly,
# at SOURCE_DATE_EPOCH) and with its stable-export switch, so that a
# regeneration writes the same bytes.
set -euo pipefail
: "${SAMPLES_OUT:?}"
export SOURCE_DATE_EPOCH=1700000000 TZ=UTC LC_ALL=C.UTF-8

# shellcheck source-path=SCRIPTDIR source=common.sh
. "$(dirname "$0")/common.sh"  # need, manifest_begin, add

need() {  # need COMMAND PACKAGE...: install the PACKAGEs when COMMAND is missing
  local cmd=$1; shift
  command -v "$cmd" >/dev/null 2>&1 && return
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=1800 install -y --no-install-recommends "$@" >/dev/null
}
need soffice libreoffice-writer-nogui libreoffice-calc-nogui libreoffice-impress-nogui \
  libreoffice-draw-nogui libreoffice-math-nogui
need gs ghostscript
need faketime faketime
need wixl wixl
need gsf libgsf-bin
need abiword abiword
need ssconvert gnumeric
need python3 python3-minimal

out=$SAMPLES_OUT
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -f "$out"/sample* "$out"/MANIFEST.tsv
manifest_begin "$out/MANIFEST.tsv"
cd "$work"

# A private LibreOffice profile that writes no preview pictures: the
# PowerPoint export would otherwise put a 440 KiB thumbnail into the file.
mkdir -p profile/user
cat >profile/user/registrymodifications.xcu <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Common/Save/Document"><prop oor:name="GenerateThumbnail" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Filter/Microsoft/Export"><prop oor:name="EnablePowerPointPreview" oor:op="fuse"><value>false</value></prop></item>
</oor:items>
EOF
fixedtime() { faketime -f "$(date -u -d @"$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S') x0.001" "$@"; }
# lo OUTNAME FILTER INPUT: convert INPUT with LibreOffice into $out/OUTNAME
lo() {
  local name=$1 filter=$2 input=$3 ext=${1##*.}
  rm -rf lo && mkdir lo
  LIBO_ONEWAY_STABLE_ODF_EXPORT=1 fixedtime soffice -env:UserInstallation=file://"$work"/profile --headless \
    --convert-to "$ext:$filter" --outdir lo "$input" >/dev/null 2>&1
  mv lo/* "$out/$name"
}

printf 'Hello from the SornLib samples.\n\nA second paragraph.\n' >text.txt
printf 'name,count\nalpha,1\nbeta,2\n' >table.csv
cat >slides.fodp <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" xmlns:presentation="urn:oasis:names:tc:opendocument:xmlns:presentation:1.0" office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.presentation">
 <office:body><office:presentation><draw:page draw:name="page1"><draw:frame svg:x="2cm" svg:y="2cm" svg:width="10cm" svg:height="3cm"><draw:text-box><text:p>Hello</text:p></draw:text-box></draw:frame></draw:page></office:presentation></office:body>
</office:document>
EOF
sed -e 's/opendocument.presentation"/opendocument.graphics"/' -e 's/office:presentation>/office:drawing>/g' \
  slides.fodp >drawing.fodg

# ---- OpenDocument, packaged and flat
lo sample.odt writer8 text.txt
add sample.odt ODT "OpenDocument text" ZIP "LibreOffice --convert-to odt"
lo sample.ott writer8_template text.txt
add sample.ott OTT "OpenDocument text template" ODT "LibreOffice --convert-to ott"
lo sample.ods calc8 table.csv
add sample.ods ODS "OpenDocument spreadsheet" ZIP "LibreOffice --convert-to ods"
lo sample.ots calc8_template table.csv
add sample.ots OTS "OpenDocument spreadsheet template" ODS "LibreOffice --convert-to ots"
lo sample.odp impress8 slides.fodp
add sample.odp ODP "OpenDocument presentation" ZIP "LibreOffice --convert-to odp"
lo sample.otp impress8_template slides.fodp
add sample.otp OTP "OpenDocument presentation template" ODP "LibreOffice --convert-to otp"
lo sample.odg draw8 drawing.fodg
add sample.odg ODG "OpenDocument drawing" ZIP "LibreOffice --convert-to odg"
lo sample.otg draw8_template drawing.fodg
add sample.otg OTG "OpenDocument drawing template" ODG "LibreOffice --convert-to otg"
# LibreOffice's formula editor imports no file format in a headless run, so
# the formula package is written directly: mimetype, content and manifest.
python3 - "$out/sample.odf" <<'EOF'
import sys, zipfile
when = (2023, 11, 14, 22, 13, 20)
def put(z, name, data, method=zipfile.ZIP_DEFLATED):
    i = zipfile.ZipInfo(name, when); i.compress_type = method; z.writestr(i, data)
mt = 'application/vnd.oasis.opendocument.formula'
with zipfile.ZipFile(sys.argv[1], 'w') as z:
    put(z, 'mimetype', mt, zipfile.ZIP_STORED)
    put(z, 'content.xml', '<?xml version="1.0" encoding="UTF-8"?>\n'
        '<math xmlns="http://www.w3.org/1998/Math/MathML" display="block"><semantics>'
        '<mrow><mi>x</mi><mo>=</mo><mn>1</mn></mrow>'
        '<annotation encoding="StarMath 5.0">x = 1</annotation></semantics></math>\n')
    put(z, 'META-INF/manifest.xml', '<?xml version="1.0" encoding="UTF-8"?>\n'
        '<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.3">'
        '<manifest:file-entry manifest:full-path="/" manifest:version="1.3" manifest:media-type="%s"/>'
        '<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>'
        '</manifest:manifest>\n' % mt)
EOF
add sample.odf ODF "OpenDocument formula" ZIP "python3 zipfile: mimetype, MathML content and manifest"
lo sample.fodt "OpenDocument Text Flat XML" text.txt
add sample.fodt FODT "OpenDocument flat XML text" XML "LibreOffice --convert-to fodt"
lo sample.fods "OpenDocument Spreadsheet Flat XML" table.csv
add sample.fods FODS "OpenDocument flat XML spreadsheet" XML "LibreOffice --convert-to fods"
lo sample.fodp "OpenDocument Presentation Flat XML" slides.fodp
add sample.fodp FODP "OpenDocument flat XML presentation" XML "LibreOffice --convert-to fodp"
lo sample.fodg "OpenDocument Drawing Flat XML" drawing.fodg
add sample.fodg FODG "OpenDocument flat XML drawing" XML "LibreOffice --convert-to fodg"
lo sample.epub EPUB text.txt
add sample.epub EPUB "EPUB e-book" ZIP "LibreOffice --convert-to epub"

# OpenOffice.org 1.x packages: LibreOffice reads them but no longer writes
# them, so they are written directly (mimetype first and stored, content,
# manifest), four documents and their templates.
python3 - "$out" <<'EOF'
import sys, zipfile, os
when = (2023, 11, 14, 22, 13, 20)
def put(z, name, data, method=zipfile.ZIP_DEFLATED):
    i = zipfile.ZipInfo(name, when); i.compress_type = method; z.writestr(i, data)
NS = ('xmlns:office="http://openoffice.org/2000/office" xmlns:text="http://openoffice.org/2000/text" '
      'xmlns:table="http://openoffice.org/2000/table" xmlns:draw="http://openoffice.org/2000/drawing" '
      'xmlns:svg="http://www.w3.org/2000/svg" xmlns:presentation="http://openoffice.org/2000/presentation"')
BODY = {
    'writer': 'office:class="text"><office:body><text:p>Hello from the SornLib samples.</text:p></office:body>',
    'calc': 'office:class="spreadsheet"><office:body><table:table table:name="Sheet1"><table:table-row>'
            '<table:table-cell><text:p>Hello</text:p></table:table-cell></table:table-row></table:table></office:body>',
    'impress': 'office:class="presentation"><office:body><draw:page draw:name="page1"/></office:body>',
    'draw': 'office:class="drawing"><office:body><draw:page draw:name="page1"/></office:body>',
}
out = sys.argv[1]
for app, ext, tmpl in [('writer', 'sxw', 'stw'), ('calc', 'sxc', 'stc'), ('impress', 'sxi', 'sti'), ('draw', 'sxd', 'std')]:
    for e, mt in [(ext, 'application/vnd.sun.xml.' + app), (tmpl, 'application/vnd.sun.xml.%s.template' % app)]:
        with zipfile.ZipFile(os.path.join(out, 'sample.' + e), 'w') as z:
            put(z, 'mimetype', mt, zipfile.ZIP_STORED)
            put(z, 'content.xml', '<?xml version="1.0" encoding="UTF-8"?>\n<office:document-content %s office:version="1.0" %s</office:document-content>\n' % (NS, BODY[app]))
            put(z, 'META-INF/manifest.xml', '<?xml version="1.0" encoding="UTF-8"?>\n'
                '<manifest:manifest xmlns:manifest="http://openoffice.org/2001/manifest">'
                '<manifest:file-entry manifest:media-type="%s" manifest:full-path="/"/>'
                '<manifest:file-entry manifest:media-type="text/xml" manifest:full-path="content.xml"/>'
                '</manifest:manifest>\n' % mt)
EOF
add sample.sxw SXW "OpenOffice.org 1.x text" ZIP "python3 zipfile: mimetype, content and manifest (LibreOffice opens it)"
add sample.stw STW "OpenOffice.org 1.x text template" SXW "python3 zipfile: mimetype, content and manifest"
add sample.sxc SXC "OpenOffice.org 1.x spreadsheet" ZIP "python3 zipfile: mimetype, content and manifest (LibreOffice opens it)"
add sample.stc STC "OpenOffice.org 1.x spreadsheet template" SXC "python3 zipfile: mimetype, content and manifest"
add sample.sxi SXI "OpenOffice.org 1.x presentation" ZIP "python3 zipfile: mimetype, content and manifest (LibreOffice opens it)"
add sample.sti STI "OpenOffice.org 1.x presentation template" SXI "python3 zipfile: mimetype, content and manifest"
add sample.sxd SXD "OpenOffice.org 1.x drawing" ZIP "python3 zipfile: mimetype, content and manifest (LibreOffice opens it)"
add sample.std STD "OpenOffice.org 1.x drawing template" SXD "python3 zipfile: mimetype, content and manifest"

# ---- Office Open XML and XPS
lo sample.docx "MS Word 2007 XML" text.txt
add sample.docx DOCX "Office Open XML word processing document" ZIP "LibreOffice --convert-to docx"
lo sample.xlsx "Calc MS Excel 2007 XML" table.csv
add sample.xlsx XLSX "Office Open XML spreadsheet" ZIP "LibreOffice --convert-to xlsx"
lo sample.pptx "Impress MS PowerPoint 2007 XML" slides.fodp
add sample.pptx PPTX "Office Open XML presentation" ZIP "LibreOffice --convert-to pptx"
printf '%%!PS\n4 setlinewidth 72 700 moveto 300 700 lineto stroke\nshowpage\n' >page.ps
gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=xpswrite -sOutputFile="$out/sample.xps" page.ps
add sample.xps XPS "XPS document" ZIP "gs -sDEVICE=xpswrite"

# ---- Older XML formats
lo sample-word2003.xml "MS Word 2003 XML" text.txt
add sample-word2003.xml XML "Word 2003 XML document" - "LibreOffice --convert-to xml:\"MS Word 2003 XML\""
lo sample-excel2003.xml "MS Excel 2003 XML" table.csv
add sample-excel2003.xml XML "Excel 2003 XML spreadsheet" - "LibreOffice --convert-to xml:\"MS Excel 2003 XML\""
lo sample.uot "UOF text" text.txt
add sample.uot UOT "Uniform Office Format text" XML "LibreOffice --convert-to uot"
lo sample.uos "UOF spreadsheet" table.csv
add sample.uos UOS "Uniform Office Format spreadsheet" XML "LibreOffice --convert-to uos"

lo sample.dif DIF table.csv
add sample.dif DIF "Data Interchange Format spreadsheet" - "LibreOffice --convert-to dif"
lo sample.slk SYLK table.csv
add sample.slk SLK "Symbolic Link (SYLK) spreadsheet" - "LibreOffice --convert-to slk"
fixedtime abiword --to=abw -o "$out/sample.abw" text.txt 2>/dev/null
add sample.abw ABW "AbiWord document" XML "abiword --to=abw"

# ---- Compound files
lo sample.doc "MS Word 97" text.txt
add sample.doc DOC "Word 97-2003 document" CFB "LibreOffice --convert-to doc"
lo sample.xls "MS Excel 97" table.csv
add sample.xls XLS "Excel 97-2003 workbook" CFB "LibreOffice --convert-to xls"
lo sample.ppt "MS PowerPoint 97" slides.fodp
add sample.ppt PPT "PowerPoint 97-2003 presentation" CFB "LibreOffice --convert-to ppt"
cp text.txt Contents
fixedtime gsf createole "$out/sample.cfb" Contents >/dev/null
add sample.cfb CFB "Compound file (generic)" - "gsf createole (libgsf-bin), one stream"

cat >sample.wxs <<'EOF'
<?xml version="1.0" encoding="utf-8"?>
<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">
  <Product Id="2D3B6E41-6C1F-4E39-9B1B-7F0B6A7E0C11" Name="SornSample" Language="1033" Version="1.0.0"
           Manufacturer="Sample" UpgradeCode="8C6F0F6E-3C55-4B8E-9E0D-2A4F2B7D1E22">
    <Package InstallerVersion="200" Compressed="yes" Comments="Sample installer"/>
    <Media Id="1" Cabinet="sample.cab" EmbedCab="yes"/>
    <Directory Id="TARGETDIR" Name="SourceDir">
      <Directory Id="ProgramFilesFolder">
        <Directory Id="INSTALLDIR" Name="SornSample">
          <Component Id="Main" Guid="5E1A7C3B-0D4F-4A2E-8B6C-9F3E1D2C4B33">
            <File Id="text" Name="text.txt" Source="text.txt" KeyPath="yes"/>
          </Component>
        </Directory>
      </Directory>
    </Directory>
    <Feature Id="Complete" Level="1"><ComponentRef Id="Main"/></Feature>
  </Product>
</Wix>
EOF
# wixl draws a new package code (a GUID in the summary information) on
# every run, so this sample changes when it is regenerated.
fixedtime wixl -o "$out/sample.msi" sample.wxs
add sample.msi MSI "Windows Installer package" CFB "wixl (msitools)"

# The compound file writer that the Outlook message and the other
# compound-file samples below share.
cat >cfb.py <<'EOF'
import struct, sys
FREE, END, FATSECT, NOSTREAM = 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD, 0xFFFFFFFF

def cfb(tree, root_clsid=b'\0' * 16):
    """tree: {name: bytes (a stream) or dict (a storage)}; all streams < 4096 bytes."""
    entries = []          # [name, type, data, children]
    def walk(name, node, kind):
        e = [name, kind, node if kind == 2 else b'', []]
        entries.append(e)
        if kind != 2:
            for n, v in node.items():
                e[3].append(len(entries)); walk(n, v, 1 if isinstance(v, dict) else 2)
        return e
    walk('Root Entry', tree, 5)
    mini, minifat, start = bytearray(), [], {}
    for i, e in enumerate(entries):
        if e[1] == 2 and e[2]:
            n = (len(e[2]) + 63) // 64; s = len(mini) // 64
            start[i] = s
            minifat += [s + k + 1 for k in range(n - 1)] + [END]
            mini += e[2] + b'\0' * (n * 64 - len(e[2]))
    dir_secs = (len(entries) * 128 + 511) // 512
    mf_secs = (len(minifat) * 4 + 511) // 512
    ms_secs = (len(mini) + 511) // 512
    fat_secs = 1
    while (fat_secs + dir_secs + mf_secs + ms_secs) * 4 > fat_secs * 512: fat_secs += 1
    fat = [FATSECT] * fat_secs
    def chain(n):
        s = len(fat); fat.extend([s + k + 1 for k in range(n - 1)] + [END]); return s
    dir_start = chain(dir_secs)
    mf_start = chain(mf_secs) if mf_secs else END
    ms_start = chain(ms_secs) if ms_secs else END
    fat += [FREE] * (fat_secs * 128 - len(fat))
    def key(i):  # siblings are ordered by name length, then upper-cased name
        return (len(entries[i][0]), entries[i][0].upper())
    def tree_of(ids):  # a balanced binary tree of the siblings; returns its root
        if not ids: return NOSTREAM
        ids = sorted(ids, key=key); m = len(ids) // 2
        left[ids[m]], right[ids[m]] = tree_of(ids[:m]), tree_of(ids[m + 1:])
        return ids[m]
    left, right = {}, {}
    d = bytearray()
    child = {i: tree_of(e[3]) for i, e in enumerate(entries) if e[1] != 2}
    for i, e in enumerate(entries):
        name = e[0].encode('utf-16-le') + b'\0\0'
        if e[1] == 5: st, size = ms_start, len(mini)
        elif e[1] == 2 and e[2]: st, size = start[i], len(e[2])
        else: st, size = (END if e[1] == 2 else 0), 0
        d += (name.ljust(64, b'\0') + struct.pack('<HBB', len(name), e[1], 1)
              + struct.pack('<III', left.get(i, NOSTREAM), right.get(i, NOSTREAM), child.get(i, NOSTREAM))
              + (root_clsid if e[1] == 5 else b'\0' * 16) + b'\0' * 20 + struct.pack('<IQ', st, size))
    d += (b'\0' * 64 + struct.pack('<HBB', 0, 0, 0) + struct.pack('<III', NOSTREAM, NOSTREAM, NOSTREAM)
          + b'\0' * 48) * (dir_secs * 4 - len(entries))
    assert len(d) == dir_secs * 512
    difat = list(range(fat_secs)) + [FREE] * (109 - fat_secs)
    hdr = (bytes.fromhex('D0CF11E0A1B11AE1') + b'\0' * 16 + struct.pack('<HHHHH', 0x3E, 3, 0xFFFE, 9, 6)
           + b'\0' * 6 + struct.pack('<IIIIIIIII', 0, fat_secs, dir_start, 0, 4096, mf_start,
                                     mf_secs, END, 0) + struct.pack('<109I', *difat))
    body = (struct.pack('<%dI' % len(fat), *fat) + d
            + struct.pack('<%dI' % len(minifat), *minifat).ljust(mf_secs * 512, b'\xff')
            + bytes(mini).ljust(ms_secs * 512, b'\0'))
    return hdr + body
EOF

# Outlook message: no Debian tool writes one. A compound file written from
# its published layout (512-byte sectors, streams under 4096 bytes in the
# mini stream), holding the message's property stream and three string
# properties, and the named-property storage that every message has.
python3 - "$out/sample.msg" <<'EOF'
import struct, sys
from cfb import cfb
def u16(s): return s.encode('utf-16-le') + b'\0\0'
strings = {0x001A: 'IPM.Note', 0x0037: 'Sample message', 0x1000: 'Hello from the SornLib samples.'}
props = b'\0' * 8 + struct.pack('<IIII', 0, 0, 0, 0) + b'\0' * 8
tree = {}
for pid, text in sorted(strings.items()):
    tag = (pid << 16) | 0x001F                     # PT_UNICODE
    props += struct.pack('<III', tag, 6, len(u16(text))) + b'\0' * 4
    tree['__substg1.0_%08X' % tag] = u16(text)
tree['__properties_version1.0'] = props
tree['__nameid_version1.0'] = {'__substg1.0_00020102': b'', '__substg1.0_00030102': b'',
                               '__substg1.0_00040102': b''}
clsid = bytes.fromhex('0B0D020000000000C000000000000046')   # {00020D0B-...}: message
open(sys.argv[1], 'wb').write(cfb(tree, clsid))
EOF
add sample.msg MSG "Outlook message" CFB "python3: compound file with the message property streams"

# ---- Fixed-signature formats that no Debian tool writes
python3 - "$out" <<'EOF'
import struct, sys, os
out = sys.argv[1]
# WordPerfect 6: the 16-byte prefix ("\xffWPC", pointer to the document
# area, product 1, file type 10 = document, version 2.1, no encryption,
# index offset), one index header packet, then the text (WordPerfect 6
# writes a space as 80 and ends a paragraph with the hard return CC).
text = b'Hello from the SornLib samples.'
area = 0x200
prefix = b'\xffWPC' + struct.pack('<IBBBBHH', area, 1, 10, 2, 1, 0, 0x10)
index = struct.pack('<BBHHH', 2, 0, 5, 0, 0)              # index header: 5 slots, none used
wp = (prefix + index).ljust(area, b'\0') + text.replace(b' ', b'\x80') + b'\xcc'
open(os.path.join(out, 'sample.wpd'), 'wb').write(wp)

# Lotus 1-2-3: BOF record with the file version, one label cell, EOF.
def rec(t, body): return struct.pack('<HH', t, len(body)) + body
label = b"'Hello\0"
wk1 = rec(0x0000, struct.pack('<H', 0x0406)) + rec(0x0006, struct.pack('<4H', 0, 0, 0, 0)) + rec(0x000F, b'\xff' + struct.pack('<HH', 0, 0) + label) + rec(0x0001, b'')
open(os.path.join(out, 'sample.wk1'), 'wb').write(wk1)
bof3 = struct.pack('<HHHHBBHB', 0x1000, 0x0004, 0, 0, 0, 0, 0, 0).ljust(26, b'\0')
wk3 = rec(0x0000, bof3) + rec(0x0016, struct.pack('<HBB', 0, 0, 0) + b"'Hello\0") + rec(0x0001, b'')
open(os.path.join(out, 'sample.wk3'), 'wb').write(wk3)
bof4 = struct.pack('<HHHHBBHB', 0x1002, 0x0004, 0, 0, 0, 0, 0, 0).ljust(26, b'\0')
wk4 = rec(0x0000, bof4) + rec(0x0016, struct.pack('<HBB', 0, 0, 0) + b"'Hello\0") + rec(0x0001, b'')
open(os.path.join(out, 'sample.wk4'), 'wb').write(wk4)

# Microsoft Write: 128-byte header (magic, tool id, text end, page
# numbers of the paragraph, footnote, section, page and font tables, page
# count), text from 128 on, a character and a paragraph property page (one
# run with the default properties each), and a font table naming one font.
body = b'Hello from the SornLib samples.\r\n'
fcmac = 128 + len(body)
pnchar = (fcmac + 127) // 128
pnpara = pnchar + 1
pnffntb = pnpara + 1
pnmac = pnffntb + 1
hdr = struct.pack('<7H', 0xBE31, 0, 0xAB00, 0, 0, 0, 0) + struct.pack('<I', fcmac)
hdr += struct.pack('<6H', pnpara, pnffntb, pnffntb, pnffntb, pnffntb, pnffntb)
hdr = hdr.ljust(96, b'\0') + struct.pack('<H', pnmac)
hdr = hdr.ljust(128, b'\0')
def fkp():
    return (struct.pack('<I', 128) + struct.pack('<IH', fcmac, 0xFFFF)).ljust(127, b'\0') + b'\x01'
name = b'Arial\0'
fonts = (struct.pack('<H', 1) + struct.pack('<HB', 1 + len(name), 0x20) + name
         + struct.pack('<H', 0)).ljust(128, b'\0')
doc = (hdr + body).ljust(pnchar * 128, b'\0') + fkp() + fkp() + fonts
open(os.path.join(out, 'sample.wri'), 'wb').write(doc)
EOF
add sample.wpd WPD "WordPerfect document" - "python3: prefix, index header and text"
add sample.wk1 WK1 "Lotus 1-2-3 worksheet (WK1)" - "python3: BOF, range, label cell and EOF records (LibreOffice opens it)"
add sample.wk3 WK3 "Lotus 1-2-3 worksheet (WK3)" - "python3: BOF, label cell and EOF records"
add sample.wk4 WK4 "Lotus 1-2-3 worksheet (WK4)" - "python3: BOF, label cell and EOF records"
add sample.wri WRI "Microsoft Write document" - "python3: header, text, property pages and font table (LibreOffice opens it)"

# ---- More packages written directly: OpenDocument kinds that LibreOffice
# does not write from a text or table (its master and web-template filters
# label their output as plain text documents), OpenOffice.org 1.x formula
# and master documents, KOffice documents, an InDesign Markup package, and
# Office Open XML packages with the parts that tell them apart.
python3 - "$out" <<'EOF'
import sys, zipfile, os
out = sys.argv[1]
when = (2023, 11, 14, 22, 13, 20)
def put(z, name, data, method=zipfile.ZIP_DEFLATED):
    i = zipfile.ZipInfo(name, when); i.compress_type = method; z.writestr(i, data)
XML = '<?xml version="1.0" encoding="UTF-8"?>\n'
ODF = 'urn:oasis:names:tc:opendocument:xmlns:'
def package(name, mt, content, manifest_ns='urn:oasis:names:tc:opendocument:xmlns:manifest:1.0', content_name='content.xml'):
    with zipfile.ZipFile(os.path.join(out, name), 'w') as z:
        put(z, 'mimetype', mt, zipfile.ZIP_STORED)
        put(z, content_name, XML + content + '\n')
        put(z, 'META-INF/manifest.xml', XML + '<manifest:manifest xmlns:manifest="%s">'
            '<manifest:file-entry manifest:full-path="/" manifest:media-type="%s"/>'
            '<manifest:file-entry manifest:full-path="%s" manifest:media-type="text/xml"/>'
            '</manifest:manifest>\n' % (manifest_ns, mt, content_name))
def odf_content(body):
    return ('<office:document-content xmlns:office="%soffice:1.0" xmlns:text="%stext:1.0" xmlns:draw="%sdrawing:1.0" '
            'xmlns:chart="%schart:1.0" office:version="1.3"><office:body>%s</office:body></office:document-content>'
            % (ODF, ODF, ODF, ODF, body))
text = '<office:text><text:p>Hello from the SornLib samples.</text:p></office:text>'
for name, kind, body in [
        ('sample.odb', 'base', '<office:database/>'),
        ('sample.odm', 'text-master', text),
        ('sample.otm', 'text-master-template', text),
        ('sample.oth', 'text-web', text),
        ('sample.odc', 'chart', '<office:chart><chart:chart chart:class="chart:bar"/></office:chart>'),
        ('sample.otc', 'chart-template', '<office:chart><chart:chart chart:class="chart:bar"/></office:chart>'),
        ('sample.odi', 'image', '<office:image><draw:frame/></office:image>'),
        ('sample.oti', 'image-template', '<office:image><draw:frame/></office:image>'),
        ('sample.otf', 'formula-template', '')]:
    package(name, 'application/vnd.oasis.opendocument.' + kind, odf_content(body))
OOO = 'http://openoffice.org/2001/manifest'
package('sample.sxm', 'application/vnd.sun.xml.math',
        '<math:math xmlns:math="http://www.w3.org/1998/Math/MathML"><math:mi>x</math:mi></math:math>', OOO)
package('sample.sxg', 'application/vnd.sun.xml.writer.global',
        '<office:document-content xmlns:office="http://openoffice.org/2000/office" xmlns:text="http://openoffice.org/2000/text" '
        'office:class="text"><office:body><text:p>Hello</text:p></office:body></office:document-content>', OOO)
for name, mt, root in [('sample.kwd', 'application/x-kword', '<DOC editor="KWord" mime="application/x-kword" syntaxVersion="2"/>'),
                       ('sample.ksp', 'application/x-kspread', '<spreadsheet editor="KSpread" mime="application/x-kspread"/>'),
                       ('sample.kpr', 'application/x-kpresenter', '<DOC editor="KPresenter" mime="application/x-kpresenter" syntaxVersion="2"/>')]:
    package(name, mt, root, 'http://www.kde.org/standards/koffice/manifest', 'maindoc.xml')
with zipfile.ZipFile(os.path.join(out, 'sample.idml'), 'w') as z:
    put(z, 'mimetype', 'application/vnd.adobe.indesign-idml-package', zipfile.ZIP_STORED)
    put(z, 'designmap.xml', XML + '<?aid style="50" type="document" readerVersion="6.0" featureSet="257" product="18.0(1)" ?>\n'
        '<Document xmlns:idPkg="http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging" DOMVersion="18.0" Self="d"/>\n')
    put(z, 'META-INF/container.xml', XML + '<container xmlns="urn:oasis:names:tc:opendocument:xmlns:container">'
        '<rootfiles><rootfile full-path="designmap.xml" media-type="text/xml"/></rootfiles></container>\n')

# Open Packaging Conventions: content types, relationships, main part and,
# for the macro-enabled kinds, the VBA project (a stub compound file).
def opc(name, main, ctype, extra):
    ct = (XML + '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
          '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
          '<Default Extension="xml" ContentType="application/xml"/><Default Extension="bin" ContentType="application/vnd.ms-office.vbaProject"/>'
          '<Override PartName="/%s" ContentType="%s"/></Types>' % (main, ctype))
    rels = (XML + '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="%s"/>'
            '</Relationships>' % main)
    with zipfile.ZipFile(os.path.join(out, name), 'w') as z:
        put(z, '[Content_Types].xml', ct)
        put(z, '_rels/.rels', rels)
        for part, data in [(main, XML + '<root/>')] + extra:
            put(z, part, data)
vba = bytes.fromhex('D0CF11E0A1B11AE1') + bytes(504)
W = 'application/vnd.ms-word.document.macroEnabled.main+xml'
opc('sample.docm', 'word/document.xml', W, [('word/vbaProject.bin', vba)])
opc('sample.xlsm', 'xl/workbook.xml', 'application/vnd.ms-excel.sheet.macroEnabled.main+xml', [('xl/vbaProject.bin', vba)])
opc('sample.pptm', 'ppt/presentation.xml', 'application/vnd.ms-powerpoint.presentation.macroEnabled.main+xml', [('ppt/vbaProject.bin', vba)])
opc('sample.xlsb', 'xl/workbook.bin', 'application/vnd.ms-excel.sheet.binary.macroEnabled.main', [('xl/styles.bin', b'\0' * 8)])
opc('sample.vsdx', 'visio/document.xml', 'application/vnd.ms-visio.drawing.main+xml', [('visio/pages/pages.xml', XML + '<Pages/>')])

# Flat OPC forms of Word and PowerPoint, and a Visio 2003 XML drawing.
def flat(progid, part, ctype):
    return (XML + '<?mso-application progid="%s"?>\n<pkg:package xmlns:pkg="http://schemas.microsoft.com/office/2006/xmlPackage">'
            '<pkg:part pkg:name="/_rels/.rels" pkg:contentType="application/vnd.openxmlformats-package.relationships+xml">'
            '<pkg:xmlData><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="%s"/>'
            '</Relationships></pkg:xmlData></pkg:part><pkg:part pkg:name="/%s" pkg:contentType="%s"><pkg:xmlData><root/></pkg:xmlData>'
            '</pkg:part></pkg:package>\n' % (progid, part, part, ctype))
open(os.path.join(out, 'sample-flat-word.xml'), 'w').write(flat('Word.Document', 'word/document.xml',
     'application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml'))
open(os.path.join(out, 'sample-flat-powerpoint.xml'), 'w').write(flat('PowerPoint.Show', 'ppt/presentation.xml',
     'application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml'))
open(os.path.join(out, 'sample.vdx'), 'w').write(XML + '<VisioDocument xmlns="http://schemas.microsoft.com/visio/2003/core" '
     'start="190" metric="1" version="11.0"><DocumentProperties><Title>Sample</Title></DocumentProperties>'
     '<Pages><Page ID="0" Name="Page-1"/></Pages></VisioDocument>\n')
EOF
for x in odb:ODB:"OpenDocument database" odm:ODM:"OpenDocument master document" otm:OTM:"OpenDocument master document template" \
    oth:OTH:"OpenDocument HTML document template" odc:ODC:"OpenDocument chart" otc:OTC:"OpenDocument chart template" \
    odi:ODI:"OpenDocument image" oti:OTI:"OpenDocument image template" otf:OTF:"OpenDocument formula template" \
    sxm:SXM:"OpenOffice.org 1.x formula" sxg:SXG:"OpenOffice.org 1.x master document" \
    kwd:KWD:"KWord document" ksp:KSP:"KSpread spreadsheet" kpr:KPR:"KPresenter presentation" \
    idml:IDML:"InDesign Markup Language package"; do
  IFS=: read -r e E f <<<"$x"
  add "sample.$e" "$E" "$f" ZIP "python3 zipfile: mimetype first, content and manifest"
done
add sample.docm DOCM "Office Open XML macro-enabled document" DOCX "python3 zipfile: content types, main part, VBA project"
add sample.xlsm XLSM "Office Open XML macro-enabled spreadsheet" XLSX "python3 zipfile: content types, main part, VBA project"
add sample.pptm PPTM "Office Open XML macro-enabled presentation" PPTX "python3 zipfile: content types, main part, VBA project"
add sample.xlsb XLSB "Excel binary workbook" ZIP "python3 zipfile: content types, binary workbook part"
add sample.vsdx VSDX "Visio drawing (Office Open XML)" ZIP "python3 zipfile: content types, Visio document part"
add sample-flat-word.xml XML "Word XML document (flat OPC)" - "python3: a flat OPC package with the Word progid"
add sample-flat-powerpoint.xml XML "PowerPoint XML presentation (flat OPC)" - "python3: a flat OPC package with the PowerPoint progid"
add sample.vdx VDX "Visio XML drawing" XML "python3: Visio 2003 XML root, one page"

# ---- More compound files
fixedtime ssconvert -T Gnumeric_Excel:excel_biff7 table.csv "$out/sample-biff5.xls" >/dev/null 2>&1
add sample-biff5.xls XLS "Excel 5.0/95 workbook" CFB "ssconvert -T Gnumeric_Excel:excel_biff7 (gnumeric)"
python3 - "$out" <<'EOF'
import struct, sys
from cfb import cfb
out = sys.argv[1]
def w(name, tree, clsid=b'\0' * 16): open(out + '/' + name, 'wb').write(cfb(tree, clsid))
w('sample.vsd', {'VisioDocument': b'Visio (TM) Drawing\r\n'.ljust(36, b'\0') + struct.pack('<HH', 6, 0) + bytes(24)})
w('sample.pub', {'Quill': {'QuillSub': {'CONTENTS': b'CHNKINK ' + bytes(24)}}, 'Envelope': b'\0' * 16, 'Escher': {'EscherStm': b'\0' * 8}})
w('sample.sdw', {'StarWriterDocument': b'SW5\0' + bytes(28), 'SfxDocumentInfo': b'SfxDocumentInfo' + bytes(17)})
w('sample.sdc', {'StarCalcDocument': b'\x09\x01' + bytes(30), 'SfxDocumentInfo': b'SfxDocumentInfo' + bytes(17)})
w('sample.hwp', {'FileHeader': b'HWP Document File'.ljust(32, b'\0') + struct.pack('<II', 0x05000300, 0) + bytes(212),
                 'BodyText': {'Section0': b'\0' * 16}, 'DocInfo': b'\0' * 16})
# A password-protected Office Open XML document: the agile encryption
# information (version 4.4, its XML descriptor), the data spaces storage
# and the encrypted package (its size, then the cipher text: fixed bytes
# here, not a real encryption).
info = struct.pack('<HHI', 4, 4, 0x40) + (b'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n'
    b'<encryption xmlns="http://schemas.microsoft.com/office/2006/encryption" '
    b'xmlns:p="http://schemas.microsoft.com/office/2006/keyEncryptor/password">'
    b'<keyData saltSize="16" blockSize="16" keyBits="256" hashSize="64" cipherAlgorithm="AES" cipherChaining="ChainingModeCBC" '
    b'hashAlgorithm="SHA512" saltValue="AAECAwQFBgcICQoLDA0ODw=="/>'
    b'<keyEncryptors><keyEncryptor uri="http://schemas.microsoft.com/office/2006/keyEncryptor/password"/></keyEncryptors></encryption>')
w('sample-encrypted.docx', {'EncryptionInfo': info, 'EncryptedPackage': struct.pack('<Q', 1000) + bytes(range(256)) * 4,
                            '\x06DataSpaces': {'Version': b'\x3c\x00\x00\x00' + 'Microsoft.Container.DataSpaces'.encode('utf-16-le') + b'\x01\x00\x00\x00' * 3}})
w('sample.msp', {'\x05SummaryInformation': b'\xfe\xff' + bytes(46)}, bytes.fromhex('86100C0000000000C000000000000046'))
w('sample.mst', {'\x05SummaryInformation': b'\xfe\xff' + bytes(46)}, bytes.fromhex('82100C0000000000C000000000000046'))
EOF
add sample.vsd VSD "Visio drawing (binary)" CFB "python3: compound file with the VisioDocument stream"
add sample.pub PUB "Publisher document" CFB "python3: compound file with the Quill storages"
add sample.sdw SDW "StarWriter document" CFB "python3: compound file with the StarWriterDocument stream"
add sample.sdc SDC "StarCalc spreadsheet" CFB "python3: compound file with the StarCalcDocument stream"
add sample.hwp HWP "Hangul Word Processor document (HWP 5)" CFB "python3: compound file with the FileHeader stream"
add sample-encrypted.docx DOCX "Encrypted Office Open XML document" CFB "python3: compound file with the encryption streams"
add sample.msp MSP "Windows Installer patch" CFB "python3: compound file with the patch class id"
add sample.mst MST "Windows Installer transform" CFB "python3: compound file with the transform class id"

# ---- More fixed-signature formats, written from their layouts
python3 - "$out" <<'EOF'
import struct, sys, os
out = sys.argv[1]
def put(name, data):
    if isinstance(data, str): data = data.encode()
    open(os.path.join(out, name), 'wb').write(data)
def rec(t, body): return struct.pack('<HH', t, len(body)) + body
label = b"'Hello\0"
# Lotus-style worksheets: BOF, one label cell, EOF.
put('sample.wks', rec(0, struct.pack('<H', 0x0404)) + rec(0x000F, b'\xff' + struct.pack('<HH', 0, 0) + label) + rec(1, b''))
for ver, name in [(0x1003, 'sample-97.123'), (0x1005, 'sample-millennium.123')]:
    bof = struct.pack('<HHHHBBHB', ver, 0x0004, 0, 0, 0, 0, 0, 0).ljust(26, b'\0')
    put(name, rec(0, bof) + rec(0x0016, struct.pack('<HBB', 0, 0, 0) + label) + rec(1, b''))
for ver, name in [(0x5120, 'sample.wq1'), (0x5121, 'sample.wq2')]:
    put(name, rec(0, struct.pack('<H', ver)) + rec(0x000F, b'\xff' + struct.pack('<HH', 0, 0) + label) + rec(1, b''))
# HWP 3: the signature, then the document information block.
put('sample-v3.hwp', b'HWP Document File V3.00 \x1a\x01\x02\x03\x04\x05' + bytes(128))
# Outlook folders: the header's first fields (magic, CRC, client magic,
# version, client version, platforms), the rest of the header zero.
def pst(client, ver):
    return b'!BDN' + struct.pack('<I', 0) + client + struct.pack('<HHBB', ver, 19, 1, 1) + bytes(498)
put('sample-ansi.pst', pst(b'SM', 14))
put('sample-unicode.pst', pst(b'SM', 23))
put('sample.ost', pst(b'SO', 36))
# OneNote: file type, file, legacy version (zero) and file format GUIDs,
# then the header fields, zero.
fmt = bytes.fromhex('3FDD9A101B91F549A5D01791EDC8AED8')
guid = bytes.fromhex('0F1E2D3C4B5A69788796A5B4C3D2E1F0')
put('sample.one', bytes.fromhex('E4525C7B8CD8A74DAEB15378D02996D3') + guid + bytes(16) + fmt + bytes(960))
put('sample.onetoc2', bytes.fromhex('A12FFF43D9EF764C9EE210EA5722765F') + guid + bytes(16) + fmt + bytes(960))
# InDesign: the database GUID, "DOCUMENT", the byte order, the rest of the
# master page zero.
put('sample.indd', bytes.fromhex('0606EDF5D81D46E5BD31EFE7FE74B71D') + b'DOCUMENT' + b'\x01' + bytes(4096 - 25))
# QuarkXPress: zero bytes, "MMXPR3", then the header, zero.
put('sample.qxp', b'\0\0MMXPR3' + bytes(120))
# FrameMaker: a MIF file and the start of a binary document.
put('sample.mif', '<MIFFile 7.00> # Generated by a sample script\n<Units Upt>\n<TextFlow\n <Para\n  <ParaLine\n   <String `Hello\'>\n  > # end of ParaLine\n > # end of Para\n> # end of TextFlow\n# End of MIFFile\n')
put('sample.fm', b'<MakerFile 7.0>\n\0' + bytes(256))
EOF
add sample.wks WKS "Lotus 1-2-3 worksheet (WKS)" - "python3: BOF, label cell and EOF records"
add sample-97.123 123 "Lotus 1-2-3 97 workbook" - "python3: BOF, label cell and EOF records"
add sample-millennium.123 123 "Lotus 1-2-3 Millennium workbook" - "python3: BOF, label cell and EOF records"
add sample.wq1 WQ1 "Quattro Pro spreadsheet (WQ1)" - "python3: BOF, label cell and EOF records"
add sample.wq2 WQ2 "Quattro Pro spreadsheet (WQ2)" - "python3: BOF, label cell and EOF records"
add sample-v3.hwp HWP "Hangul Word Processor document (HWP 3)" - "python3: signature and information block"
add sample-ansi.pst PST "Outlook personal folders (ANSI)" - "python3: PST header"
add sample-unicode.pst PST "Outlook personal folders (Unicode)" - "python3: PST header"
add sample.ost OST "Outlook offline folders" - "python3: OST header"
add sample.one ONE "OneNote section" - "python3: revision store header"
add sample.onetoc2 ONETOC2 "OneNote table of contents" - "python3: revision store header"
add sample.indd INDD "InDesign document" - "python3: database GUID and master page"
add sample.qxp QXP "QuarkXPress document" - "python3: file header"
add sample.mif MIF "FrameMaker interchange document" - "python3: MIF statements"
add sample.fm FM "FrameMaker document" - "python3: the MakerFile header"

# ---- XML formats of drawing and office programs
fixedtime ssconvert -T Gnumeric_XmlIO:sax:0 table.csv "$out/sample.gnumeric" >/dev/null 2>&1
add sample.gnumeric GNUMERIC "Gnumeric spreadsheet (uncompressed)" XML "ssconvert -T Gnumeric_XmlIO:sax:0 (gnumeric)"
cat >"$out/sample.sla" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<SCRIBUSUTF8NEW Version="1.5.8">
    <DOCUMENT ANZPAGES="1" PAGEWIDTH="595.275590551181" PAGEHEIGHT="841.889763779528" BORDERLEFT="40" BORDERRIGHT="40" BORDERTOP="40" BORDERBOTTOM="40" ORIENTATION="0" PAGESIZE="A4" FIRSTNUM="1" UNITS="0" LANGUAGE="en">
        <PAGE PAGEXPOS="100" PAGEYPOS="20" PAGEWIDTH="595.275590551181" PAGEHEIGHT="841.889763779528" NUM="0" NAM="" MNAM="Normal"/>
    </DOCUMENT>
</SCRIBUSUTF8NEW>
EOF
add sample.sla SLA "Scribus document" XML "written by hand (Scribus 1.5 document elements)"
cat >"$out/sample.dia" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<dia:diagram xmlns:dia="http://www.lysator.liu.se/~alla/dia/">
  <dia:diagramdata>
    <dia:attribute name="background"><dia:color val="#ffffff"/></dia:attribute>
  </dia:diagramdata>
  <dia:layer name="Background" visible="true" active="true">
    <dia:object type="Standard - Line" version="0" id="O0">
      <dia:attribute name="conn_endpoints"><dia:point val="1,1"/><dia:point val="5,3"/></dia:attribute>
    </dia:object>
  </dia:layer>
</dia:diagram>
EOF
add sample.dia DIA "Dia diagram (uncompressed)" XML "written by hand (Dia XML elements)"
cat >"$out/sample.drawio" <<'EOF'
<mxfile host="sample" modified="2023-11-14T22:13:20.000Z" agent="sample" version="22.1.0" type="device">
  <diagram id="d0" name="Page-1">
    <mxGraphModel dx="800" dy="600" grid="1" gridSize="10"><root><mxCell id="0"/><mxCell id="1" parent="0"/>
      <mxCell id="2" value="Hello" style="rounded=0;" vertex="1" parent="1"><mxGeometry x="40" y="40" width="120" height="60" as="geometry"/></mxCell>
    </root></mxGraphModel>
  </diagram>
</mxfile>
EOF
add sample.drawio DRAWIO "draw.io diagram" - "written by hand (mxfile with one uncompressed diagram)"

cd "$out"
ls -l sample* | awk '{ s += $5 } END { print "office samples:", NR, "files,", s, "bytes" }'
