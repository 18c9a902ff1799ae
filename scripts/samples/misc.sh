#!/usr/bin/env bash
# Samples of the misc family: patches, mail, contacts and calendars, Windows
# and desktop configuration, playlists, subtitles, web archives, message
# catalogues, version control data, Windows system files, time zones,
# terminfo and compiler profiling data.
# Called by scripts/make-samples with SAMPLES_OUT set.
set -euo pipefail
: "${SAMPLES_OUT:?}"
export SOURCE_DATE_EPOCH=1700000000 TZ=UTC LC_ALL=C.UTF-8

# shellcheck source-path=SCRIPTDIR source=common.sh
. "$(dirname "$0")/common.sh"  # need, manifest_begin, add
need git git
need diff diffutils
need svnadmin subversion
need xgettext gettext
need mktorrent mktorrent
need wget wget
need ffmpeg ffmpeg
need zic libc-bin
need tic ncurses-bin
need gcc gcc
need iconv libc-bin
py=/usr/bin/python3

out=$SAMPLES_OUT
work=$(mktemp -d)
server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
rm -f "$out"/sample* "$out"/MANIFEST.tsv
manifest_begin "$out/MANIFEST.tsv"

# ---- diffs and patches
mkdir -p "$work/old" "$work/new"
printf 'one\ntwo\nthree\nfour\n' >"$work/old/list.txt"
printf 'one\n2\nthree\nfour\nfive\n' >"$work/new/list.txt"
touch -d @1700000000 "$work/old/list.txt" "$work/new/list.txt"
(cd "$work" && diff -u old/list.txt new/list.txt >"$out/sample.diff" || true)
add sample.diff DIFF "unified diff" - "diff -u"
(cd "$work" && diff -c old/list.txt new/list.txt >"$out/sample-context.diff" || true)
add sample-context.diff DIFF "context diff" - "diff -c"
(cd "$work" && diff -ruN old new >"$out/sample-recursive.diff" || true)
add sample-recursive.diff DIFF "recursive diff output" - "diff -ruN"

export GIT_AUTHOR_NAME="Sam Ple" GIT_AUTHOR_EMAIL=sam@example.org
export GIT_COMMITTER_NAME="Sam Ple" GIT_COMMITTER_EMAIL=sam@example.org
export GIT_AUTHOR_DATE="2023-11-14T22:13:20Z" GIT_COMMITTER_DATE="2023-11-14T22:13:20Z"
git init -q -b main "$work/repo"
(
  cd "$work/repo"
  git config commit.gpgsign false
  cp "$work/old/list.txt" list.txt && git add list.txt && git commit -q -m "Add the list"
  cp "$work/new/list.txt" list.txt && git commit -q -am "Change the list"
  git diff HEAD~1 HEAD >"$out/sample-git.patch"
  git format-patch -1 --stdout --no-signature HEAD >"$out/sample-format.patch"
  git bundle create -q "$out/sample.bundle" main 2>/dev/null
  git repack -q -a -d
  cp .git/objects/pack/*.pack "$out/sample.pack"
  cp .git/objects/pack/*.idx "$out/sample.idx"
  cp .git/index "$out/sample.index"
)
add sample-git.patch PATCH "git diff" - "git diff"
add sample-format.patch PATCH "git format-patch e-mail" MBOX "git format-patch --stdout"
add sample.bundle BUNDLE "git bundle" - "git bundle create"
add sample.pack PACK "git pack file" - "git repack -a -d"
add sample.idx IDX "git pack index" - "git repack -a -d"
add sample.index INDEX "git index" - "git add (the repository's .git/index)"

svnadmin create "$work/svnrepo"
svnadmin setuuid "$work/svnrepo" 0c0ffee0-0000-4000-8000-000000000001
svn import -q -m "Import" "$work/old" "file://$work/svnrepo/trunk"
svn checkout -q "file://$work/svnrepo/trunk" "$work/wc"
cp "$work/new/list.txt" "$work/wc/list.txt"
(cd "$work/wc" && svn diff >"$out/sample-svn.diff")
add sample-svn.diff DIFF "Subversion diff" - "svn diff"
# Fixed revision dates, so that the dump is the same from run to run.
printf '2023-11-14T22:13:20.000000Z' >"$work/svndate"
for rev in 0 1; do svnadmin setrevprop "$work/svnrepo" -r "$rev" svn:date "$work/svndate"; done
svnadmin dump -q "$work/svnrepo" >"$out/sample.svndump"
add sample.svndump SVNDUMP "Subversion dump" - "svnadmin dump"

# ---- mail
$py - "$out/sample.eml" "$out/sample-draft.eml" "$out/sample.mbox" <<'EOF'
import email.policy, mailbox, sys, time
from email.message import EmailMessage
def message(first):
    m = EmailMessage(policy=email.policy.SMTP)
    for k, v in first:
        m[k] = v
    m['From'] = 'Sam Ple <sam@example.org>'
    m['To'] = 'Ann Other <ann@example.net>'
    m['Subject'] = 'Sample message'
    m['Date'] = 'Tue, 14 Nov 2023 22:13:20 +0000'
    m['Message-ID'] = '<sample.1@example.org>'
    m.set_content('Hello Ann,\n\nthis is a sample message.\n\nSam\n')
    return m
stored = message([('Return-Path', '<sam@example.org>'),
                  ('Received', 'from mail.example.org by mx.example.net; Tue, 14 Nov 2023 22:13:21 +0000')])
open(sys.argv[1], 'wb').write(stored.as_bytes())
open(sys.argv[2], 'wb').write(message([]).as_bytes())
box = mailbox.mbox(sys.argv[3], create=True)
for i in range(2):
    m = mailbox.mboxMessage(message([]))
    m.set_from('sam@example.org', time.gmtime(1700000000 + i))
    box.add(m)
box.close()
EOF
add sample.eml EML "e-mail message as delivered" - "python3 email.message"
add sample-draft.eml EML "e-mail message starting with From:" - "python3 email.message"
add sample.mbox MBOX "mbox mailbox" - "python3 mailbox.mbox"

# ---- contacts and calendars (text formats written as a client exports them)
printf 'BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Sam Ple\r\nN:Ple;Sam;;;\r\nEMAIL:sam@example.org\r\nTEL;TYPE=cell:+1-555-0100\r\nEND:VCARD\r\n' >"$out/sample.vcf"
add sample.vcf VCF "vCard 4.0" - "printf (vCard text)"
printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Samples//EN\r\nBEGIN:VEVENT\r\nUID:sample-1@example.org\r\nDTSTAMP:20231114T221320Z\r\nDTSTART:20231115T090000Z\r\nDTEND:20231115T100000Z\r\nSUMMARY:Sample meeting\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' >"$out/sample.ics"
add sample.ics ICS "iCalendar" - "printf (iCalendar text)"

# ---- Windows registry exports and Wine registry
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Sample]\r\n"Name"="Value"\r\n"Count"=dword:00000003\r\n\r\n' >"$work/v5.reg"
cp "$work/v5.reg" "$out/sample-utf8.reg"
add sample-utf8.reg REG "registry export, version 5, 8-bit" - "printf (regedit export text)"
{ printf '\xFF\xFE'; iconv -f UTF-8 -t UTF-16LE "$work/v5.reg"; } >"$out/sample.reg"
add sample.reg REG "registry export, version 5, UTF-16LE" - "printf + iconv -t UTF-16LE (as regedit writes it)"
printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Sample]\r\n"Name"="Value"\r\n\r\n' >"$out/sample-regedit4.reg"
add sample-regedit4.reg REG "registry export, REGEDIT4" - "printf (regedit export text)"
printf 'WINE REGISTRY Version 2\n;; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n\n#arch=win64\n\n[Software\\\\Sample] 1700000000\n#time=1da173d4b6a3800\n"Name"="Value"\n' >"$out/sample-wine.reg"
add sample-wine.reg REG "Wine registry file" - "printf (Wine user.reg text)"

# ---- desktop entries and shortcuts
printf '[Desktop Entry]\nType=Application\nName=Sample\nExec=sample %%F\nIcon=sample\nCategories=Utility;\n' >"$out/sample.desktop"
add sample.desktop DESKTOP "desktop entry" - "printf (desktop entry text)"
{ printf '# Sample launcher\n# installed by the sample package\n'; cat "$out/sample.desktop"; } >"$out/sample-comment.desktop"
add sample-comment.desktop DESKTOP "desktop entry opening with comments" - "printf (desktop entry text)"
printf '[InternetShortcut]\r\nURL=http://example.org/\r\n' >"$out/sample.url"
add sample.url URL "internet shortcut" - "printf (internet shortcut text)"

# ---- playlists and subtitles
printf '#EXTM3U\n#EXTINF:123,Artist - One\none.ogg\n#EXTINF:98,Artist - Two\ntwo.ogg\n' >"$out/sample.m3u"
add sample.m3u M3U "extended M3U playlist" - "printf (M3U text)"
(cd "$work" && ffmpeg -loglevel error -y -f lavfi -i "sine=frequency=440:duration=2" -c:a aac -b:a 32k \
  -f hls -hls_time 1 -hls_segment_filename 'seg%d.ts' -fflags +bitexact stream.m3u8)
cp "$work/stream.m3u8" "$out/sample.m3u8"
add sample.m3u8 M3U8 "HLS media playlist" M3U "ffmpeg -f hls"
printf '[playlist]\nFile1=one.ogg\nTitle1=One\nLength1=123\nNumberOfEntries=1\nVersion=2\n' >"$out/sample.pls"
add sample.pls PLS "PLS playlist" - "printf (PLS text)"

printf '1\n00:00:01,000 --> 00:00:03,000\nHello there.\n\n2\n00:00:04,000 --> 00:00:06,000\nSecond line.\n' >"$work/subs.srt"
for f in srt vtt ass; do
  ffmpeg -loglevel error -y -i "$work/subs.srt" -fflags +bitexact "$work/out.$f"
  cp "$work/out.$f" "$out/sample.$f"
done
add sample.srt SRT "SubRip subtitles" - "ffmpeg -i subs.srt sample.srt"
add sample.vtt VTT "WebVTT subtitles" - "ffmpeg -i subs.srt sample.vtt"
add sample.ass ASS "ASS subtitles" - "ffmpeg -i subs.srt sample.ass"
# ffmpeg writes .ssa files in the ASS dialect, so the v4 sample is text.
printf '[Script Info]\r\nTitle: Sample\r\nScriptType: v4.00\r\n\r\n[V4 Styles]\r\nFormat: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, TertiaryColour, BackColour, Bold, Italic, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, AlphaLevel, Encoding\r\nStyle: Default,Arial,20,16777215,65535,65535,0,0,0,1,2,0,2,10,10,10,0,0\r\n\r\n[Events]\r\nFormat: Marked, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\nDialogue: Marked=0,0:00:01.00,0:00:03.00,Default,,0000,0000,0000,,Hello there.\r\n' >"$out/sample.ssa"
add sample.ssa SSA "SubStation Alpha v4 subtitles" - "printf (SSA v4 script text)"
{ printf '\xEF\xBB\xBF'; cat "$out/sample.ass"; } >"$out/sample-bom.ass"
add sample-bom.ass ASS "ASS subtitles with BOM" - "printf BOM + ffmpeg ASS output"
{ printf '\xEF\xBB\xBF'; cat "$out/sample.srt"; } >"$out/sample-bom.srt"
add sample-bom.srt SRT "SubRip subtitles with BOM" - "printf BOM + ffmpeg SRT output"

# ---- other text formats (written as their programs save them)
printf '#VRML V2.0 utf8\nShape {\n  appearance Appearance { material Material { diffuseColor 0 0.5 0.5 } }\n  geometry Box { size 1 1 1 }\n}\n' >"$out/sample.wrl"
add sample.wrl WRL "VRML 2.0 world" - "printf (VRML text)"
printf '0 HEAD\r\n1 SOUR SAMPLE\r\n1 GEDC\r\n2 VERS 5.5.1\r\n2 FORM LINEAGE-LINKED\r\n1 CHAR UTF-8\r\n0 @I1@ INDI\r\n1 NAME Sam /Ple/\r\n0 TRLR\r\n' >"$out/sample.ged"
add sample.ged GED "GEDCOM 5.5.1" - "printf (GEDCOM text)"
printf '\xEF\xBB\xBF\r\nMicrosoft Visual Studio Solution File, Format Version 12.00\r\n# Visual Studio Version 17\r\nGlobal\r\nEndGlobal\r\n' >"$out/sample.sln"
add sample.sln SLN "Visual Studio solution" - "printf (solution text as Visual Studio saves it)"

# ---- BitTorrent and WARC
printf 'payload of the sample torrent\n' >"$work/payload.txt"
mktorrent -d -a http://tracker.example.org/announce -o "$out/sample.torrent" "$work/payload.txt" >/dev/null
add sample.torrent TORRENT "BitTorrent metainfo" - "mktorrent -d -a URL"
mktorrent -d -o "$out/sample-trackerless.torrent" "$work/payload.txt" >/dev/null 2>&1
add sample-trackerless.torrent TORRENT "BitTorrent metainfo without tracker" - "mktorrent -d"

mkdir "$work/www"
printf '<html><body>Archived page</body></html>\n' >"$work/www/index.html"
port=$($py -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
$py -m http.server --bind 127.0.0.1 --directory "$work/www" "$port" >/dev/null 2>&1 &
server_pid=$!
for _ in $(seq 50); do
  $py -c "import socket; socket.create_connection(('127.0.0.1', $port), 1)" 2>/dev/null && break
  sleep 0.1
done
(cd "$work" && wget -q --no-warc-compression --warc-file=site -O /dev/null "http://127.0.0.1:$port/index.html")
kill "$server_pid" && wait "$server_pid" 2>/dev/null || true
server_pid=
cp "$work/site.warc" "$out/sample.warc"
add sample.warc WARC "WARC web archive" - "wget --warc-file (from a local http.server)"

# ---- gettext
cat >"$work/hello.c" <<'EOF'
#include <libintl.h>
#include <stdio.h>
#define _(s) gettext(s)
int main(void) { puts(_("Hello, world")); puts(_("Goodbye")); return 0; }
EOF
(cd "$work" && xgettext -k_ --package-name=sample --package-version=1.0 -o "$out/sample.pot" hello.c)
sed -i 's/^"POT-Creation-Date: .*"$/"POT-Creation-Date: 2023-11-14 22:13+0000\\n"/' "$out/sample.pot"
add sample.pot PO "gettext template" - "xgettext"
msginit --no-translator -l de_DE.UTF-8 -i "$out/sample.pot" -o "$work/de.po" 2>/dev/null
sed -e '/^msgid "Hello, world"$/{n;s/^msgstr ""$/msgstr "Hallo, Welt"/}' \
    -e '/^msgid "Goodbye"$/{n;s/^msgstr ""$/msgstr "Auf Wiedersehen"/}' \
    -e 's/^"PO-Revision-Date: .*"$/"PO-Revision-Date: 2023-11-14 22:13+0000\\n"/' \
    -e 's/(C) [0-9]\{4\}/(C) 2023/' -e 's/generated, [0-9]\{4\}/generated, 2023/' "$work/de.po" >"$out/sample.po"
add sample.po PO "gettext translation" - "msginit"
msgfmt -o "$out/sample.mo" "$out/sample.po"
add sample.mo MO "gettext message catalogue" - "msgfmt"

# ---- Unix system data
printf 'Zone\tSample/Town\t1:00\t-\tSMT\n' >"$work/zone.src"
zic -d "$work/zoneinfo" "$work/zone.src"
cp "$work/zoneinfo/Sample/Town" "$out/sample.tzif"
add sample.tzif TZIF "TZif time zone" - "zic"
printf 'sample|sample terminal,\n\tam, cols#80, lines#24,\n\tbel=^G, clear=\\E[H\\E[2J,\n' >"$work/sample.ti"
printf 'sample256|sample terminal with many colour pairs,\n\tam, cols#80, lines#24, colors#256, pairs#65536,\n\tbel=^G,\n' >"$work/sample256.ti"
tic -o "$work/terminfo" "$work/sample.ti" 2>/dev/null
tic -o "$work/terminfo" "$work/sample256.ti" 2>/dev/null
cp "$work/terminfo/s/sample" "$out/sample.terminfo"
cp "$work/terminfo/s/sample256" "$out/sample256.terminfo"
add sample.terminfo TERMINFO "compiled terminfo, legacy format" - "tic"
add sample256.terminfo TERMINFO "compiled terminfo, 32-bit numbers" - "tic"

# ---- profiling data
cat >"$work/prof.c" <<'EOF'
#include <stdio.h>
static long fib(int n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }
int main(void) { printf("%ld\n", fib(20)); return 0; }
EOF
(cd "$work" && gcc -pg -O0 -o prof prof.c && ./prof >/dev/null)
cp "$work/gmon.out" "$out/sample-gmon.out"
add sample-gmon.out OUT "gprof profile data" - "gcc -pg, run"
# The notes file records the build folder and a stamp: a fixed folder and
# -frandom-seed keep the sample the same from run to run.
covdir=/tmp/sorn-sample-coverage
rm -rf "$covdir" && mkdir "$covdir" && cp "$work/prof.c" "$covdir/"
(cd "$covdir" && gcc -frandom-seed=sample --coverage -O0 -o cov prof.c && ./cov >/dev/null)
cp "$covdir"/cov-prof.gcno "$out/sample.gcno"
cp "$covdir"/cov-prof.gcda "$out/sample.gcda"
rm -rf "$covdir"
add sample.gcno GCNO "gcov notes" - "gcc --coverage"
add sample.gcda GCDA "gcov counts" - "gcc --coverage, run"

# ---- Windows system files. No Debian tool writes these, so each is a small
# file built from the published layout.
$py - "$out" <<'EOF'
import os, struct, sys, zlib
out = sys.argv[1]
FILETIME = 133445204000000000          # 2023-11-14 22:13:20 UTC

def write(name, data):
    open(os.path.join(out, name), 'wb').write(data)

# Shell link: header, then NAME_STRING and RELATIVE_PATH as counted UTF-16
# strings, then the terminal block.
flags = 0x04 | 0x08 | 0x80           # HasName, HasRelativePath, IsUnicode
hdr = struct.pack('<I16sIIQQQIIIHHII', 0x4C,
                  bytes.fromhex('0114020000000000C000000000000046'),
                  flags, 0x20, FILETIME, FILETIME, FILETIME, 1234, 0, 1, 0, 0, 0, 0)
def counted(s):
    return struct.pack('<H', len(s)) + s.encode('utf-16-le')
write('sample.lnk', hdr + counted('Sample document') + counted('.\\sample.txt') + b'\0\0\0\0')

# Registry hive: base block, one hive bin with the root key (nk) cell and a
# free cell for the rest of the bin.
base = bytearray(4096)
struct.pack_into('<4sIIQIIIIIII', base, 0, b'regf', 1, 1, FILETIME, 1, 5, 0, 1, 0x20, 4096, 1)
name = 'SAMPLE.DAT'.encode('utf-16-le')
base[48:48 + len(name)] = name
csum = 0
for i in range(127):
    csum ^= struct.unpack_from('<I', base, i * 4)[0]
struct.pack_into('<I', base, 508, csum)
hbin = bytearray(4096)
struct.pack_into('<4sIIQQI', hbin, 0, b'hbin', 0, 4096, 0, FILETIME, 0)
key = b'ROOT'
nk = struct.pack('<2sHQIIIIIIIIIIIIIIIHH', b'nk', 0x2C, FILETIME, 0, 0xFFFFFFFF,
                 0, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                 0, 0, 0, 0, 0, len(key), 0) + key
cell = len(nk) + 4
cell += -cell % 8
struct.pack_into('<i', hbin, 32, -cell)
hbin[36:36 + len(nk)] = nk
struct.pack_into('<i', hbin, 32 + cell, 4096 - 32 - cell)
write('sample-hive.dat', bytes(base + hbin))

# XML event log: file header (128 bytes in a 4096-byte block, CRC32 of its
# first 120 bytes) and one empty chunk.
fh = bytearray(4096)
struct.pack_into('<8sQQQIHHHH', fh, 0, b'ElfFile\0', 0, 0, 1, 128, 2, 3, 4096, 1)
struct.pack_into('<I', fh, 124, zlib.crc32(bytes(fh[:120])))
chunk = bytearray(65536)
struct.pack_into('<8sQQQQIII', chunk, 0, b'ElfChnk\0', 1, 0, 1, 0, 128, 512, 512)
struct.pack_into('<I', chunk, 52, zlib.crc32(bytes(chunk[:120]) + bytes(chunk[128:512])))
write('sample.evtx', bytes(fh + chunk))

# Legacy event log: the 48-byte header record and the end-of-file record.
eof = struct.pack('<IIIIIIIIII', 0x28, 0x11111111, 0x22222222, 0x33333333, 0x44444444,
                  0x30, 0x30, 1, 1, 0x28)
evt = struct.pack('<I4sIIIIIIIIII', 0x30, b'LfLe', 1, 1, 0x30, 0x30, 1, 1, 0x10000, 0, 0, 0x30)
write('sample.evt', evt + eof)

# Minidump: header, a directory with one SystemInfo stream, the stream and
# its empty service pack string.
sysinfo = struct.pack('<HHHBBIIIIIHH', 9, 6, 0x9E0A, 4, 1, 10, 0, 19045, 2, 32 + 12 + 56, 0x100, 0)
sysinfo += bytes(24)                 # processor information
csd = struct.pack('<I', 0) + b'\0\0'
dump = struct.pack('<4sIIIIIQ', b'MDMP', 0xA793, 1, 32, 0, 1700000000, 0)
dump += struct.pack('<III', 7, len(sysinfo), 44) + sysinfo + csd
write('sample.dmp', dump)

# .DS_Store: the buddy allocator header, its bookkeeping block (block
# addresses, the "DSDB" directory entry, free lists), the DSDB header block
# and one leaf node holding an icon location record. Offsets count from
# byte 4; a block address is its offset with log2 of its size in the low
# bits.
def addr(off, log2): return off | log2
blocks = [addr(2048, 11), addr(32, 5), addr(4096, 12)]
book = struct.pack('>II', len(blocks), 0) + b''.join(struct.pack('>I', a) for a in blocks)
book += bytes(4 * (256 - len(blocks)))
book += struct.pack('>I', 1) + bytes([4]) + b'DSDB' + struct.pack('>I', 1)
free = {6: [64], 7: [128], 8: [256], 9: [512], 10: [1024]}   # the rest of the first 2048
free.update({i: [1 << i] for i in range(13, 31)})            # everything past the node
for i in range(32):
    offs = free.get(i, [])
    book += struct.pack('>I', len(offs)) + b''.join(struct.pack('>I', o) for o in offs)
dsdb = struct.pack('>IIIII', 2, 0, 1, 1, 0x1000)
fname = 'sample.txt'
rec = struct.pack('>I', len(fname)) + fname.encode('utf-16-be') + b'Iloc' + b'blob'
rec += struct.pack('>I', 16) + struct.pack('>II', 64, 96) + bytes.fromhex('FFFFFFFFFFFF0000')
node = struct.pack('>II', 0, 1) + rec
data = bytearray(8192)
data[32:32 + len(dsdb)] = dsdb
data[2048:2048 + len(book)] = book
data[4096:4096 + len(node)] = node
head = struct.pack('>I4sIII16s', 1, b'Bud1', 2048, 2048, 2048, bytes(16))
write('sample.DS_Store', head + bytes(data[32:]))   # data offset 32 is file offset 36
EOF
add sample.lnk LNK "Windows shortcut" - "python3: shell link header, name and relative path"
add sample-hive.dat DAT "Windows registry hive" - "python3: base block and one hive bin with the root key"
add sample.evtx EVTX "Windows XML event log" - "python3: file header and one empty chunk"
add sample.evt EVT "Windows NT event log" - "python3: header and end-of-file records"
add sample.dmp DMP "Windows minidump" - "python3: header, directory, SystemInfo stream"
add sample.DS_Store DS_STORE "Finder .DS_Store" - "python3: buddy allocator with a DSDB tree of one record"

# ---- Unix system databases and caches, written by the tools that use them
need /lib/systemd/systemd-journal-remote systemd-journal-remote
need systemd-hwdb systemd
need glib-compile-schemas libglib2.0-bin
need updatedb plocate
need iconvconfig libc-bin
need ldconfig libc-bin
need faketime faketime
"$py" -c "import lz4" 2>/dev/null ||
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=1800 install -y python3-lz4 >/dev/null
# A journal file is allocated in large steps (8 MiB here); its first 8 KiB
# hold the header and the start of the hash tables.
printf '__REALTIME_TIMESTAMP=1700000000000000\n__MONOTONIC_TIMESTAMP=1000\n_BOOT_ID=0123456789abcdef0123456789abcdef\n_HOSTNAME=sample\nMESSAGE=sample\n\n' \
  >"$work/export.txt"
/lib/systemd/systemd-journal-remote -o "$work/sample.journal" "$work/export.txt" >/dev/null 2>&1
head -c 8192 "$work/sample.journal" >"$out/sample.journal"
add sample.journal JOURNAL "systemd journal" - "systemd-journal-remote -o (first 8 KiB)"
mkdir -p "$work/hwdb/etc/udev/hwdb.d"
printf 'evdev:input:b0003v046DpC52B*\n KEYBOARD_KEY_70039=leftctrl\n' >"$work/hwdb/etc/udev/hwdb.d/60-sample.hwdb"
systemd-hwdb update --root="$work/hwdb"
cp "$work/hwdb/etc/udev/hwdb.bin" "$out/sample-hwdb.bin"
add sample-hwdb.bin BIN "systemd hardware database" - "systemd-hwdb update --root"
mkdir -p "$work/ldroot/etc" "$work/ldroot/usr/lib"
cp "$(ldconfig -p | awk '/libz.so.1 .*x86-64/ { print $NF; exit }')" "$work/ldroot/usr/lib/libz.so.1.2"
: >"$work/ldroot/etc/ld.so.conf"
ldconfig -r "$work/ldroot"
cp "$work/ldroot/etc/ld.so.cache" "$out/sample-ld.so.cache"
add sample-ld.so.cache CACHE "ld.so.cache" - "ldconfig -r (a root with one library)"
iconvconfig -o "$out/sample-gconv-modules.cache"
add sample-gconv-modules.cache CACHE "gconv-modules.cache" - "iconvconfig -o"
mkdir -p "$work/schemas"
cat >"$work/schemas/org.example.sample.gschema.xml" <<'EOT'
<schemalist>
  <schema id="org.example.sample" path="/org/example/sample/">
    <key name="greeting" type="s"><default>'hello'</default></key>
  </schema>
</schemalist>
EOT
glib-compile-schemas "$work/schemas"
cp "$work/schemas/gschemas.compiled" "$out/sample-gschemas.compiled"
add sample-gschemas.compiled COMPILED "GVariant database (compiled GSettings schemas)" - "glib-compile-schemas"
mkdir -p "$work/tree/docs" && echo sample >"$work/tree/docs/readme.txt"
updatedb -l 0 -U "$work/tree" -o "$out/sample-plocate.db"
chmod 644 "$out/sample-plocate.db"
add sample-plocate.db DB "plocate database" - "updatedb -U (plocate)"

# ---- mail stores, Windows artefacts, saved machine states, browser
# and Apple data. No Debian tool writes these: each is written from its
# public layout, the header and a little filler, enough to be recognised.
"$py" - "$out" <<'PYEOF'
import hashlib, lz4.block, struct, sys, time
d = sys.argv[1]
def write(name, data):
    open(d + '/' + name, 'wb').write(data)
le16, le32, le64 = (lambda v: struct.pack('<H', v)), (lambda v: struct.pack('<I', v)), (lambda v: struct.pack('<Q', v))
be32 = lambda v: struct.pack('>I', v)
def fill(n, seed=b'sample'):
    out, i = b'', 0
    while len(out) < n:
        out += hashlib.sha256(seed + i.to_bytes(4, 'big')).digest()
        i += 1
    return out[:n]
ft = (1700000000 + 11644473600) * 10000000      # 2023-11-14 as a FILETIME
msg = b'From: Sam Ple <sam@example.org>\nTo: someone@example.org\nSubject: sample\nDate: Tue, 14 Nov 2023 22:13:20 +0000\n\nA sample message.\n'

# MMDF and Babyl mailboxes with one message.
write('sample.mmdf', b'\x01\x01\x01\x01\n' + msg + b'\x01\x01\x01\x01\n')
write('sample.rmail', b'BABYL OPTIONS: -*- rmail -*-\nVersion: 5\nLabels:\nNote:   This is the header of an rmail file.\n\x1f\x0c\n'
      b'0, unseen,,\n*** EOOH ***\n' + msg + b'\x1f')
# Mork summary file (.msf) with one table and one row.
write('sample.msf', b'// <!-- <mdb:mork:z v="1.4"/> -->\n< <(a=c)> // (f=iso-8859-1)\n  (8A=subject)(8B=sender)>\n'
      b'<(80=sample)(81=sam@example.org)>\n{1:^80 {(k^81:c)(s=9)} \n  [1(^8A^80)(^8B^81)]}\n')
# Outlook Express message store: signature and class id, then the file
# header's counts, padded to the header's 0x24BC bytes.
write('sample.dbx', (bytes.fromhex('CFAD12FEC5FD746F66E3D1119A4E00C04FA309D4') + le32(5) + le32(0x24bc)).ljust(0x24bc, b'\0'))
# NK2: magic, two header words, no rows, the footer.
write('sample.nk2', le32(0xbaadf00d) + le32(10) + le32(1) + le32(0) + bytes(12))
# Windows Address Book: signature and a header.
write('sample.wab', (bytes.fromhex('9CCBCB8D1375D211915800C04F7956A4') + le32(0) + le32(0)).ljust(2048, b'\0'))
# TNEF: signature, key, then attributes (level, id, length, data, checksum).
def attr(level, aid, data):
    return bytes([level]) + le32(aid) + le32(len(data)) + data + le16(sum(data) & 0xffff)
tn = le32(0x223e9f78) + le16(0x0101) + attr(1, 0x00089006, le32(0x10000)) + attr(1, 0x00069007, le32(1252) + le32(0))
tn += attr(1, 0x00078008, b'IPM.Microsoft Mail.Note\0')
write('sample-winmail.dat', tn)
# BlackBerry IPD: the header line, version 2, the database count and names.
names = [b'Address Book\0']
ipd = b'Inter@ctive Pager Backup/Restore File\n' + b'\x02' + struct.pack('>H', len(names)) + b'\0'
ipd += b''.join(struct.pack('<H', len(n)) + n for n in names)
write('sample.ipd', ipd)

# Registry transaction log (new format): a base block whose file type is
# 6, then an "HvLE" log entry header at 512.
bb = bytearray(512)
bb[0:4] = b'regf'; bb[4:8] = le32(1); bb[8:12] = le32(1); bb[12:20] = le64(ft)
bb[20:24] = le32(1); bb[24:28] = le32(5); bb[28:32] = le32(6); bb[32:36] = le32(1); bb[36:40] = le32(32); bb[40:44] = le32(4096)
ck = 0
for i in range(0, 508, 4):
    ck ^= struct.unpack_from('<I', bb, i)[0]
bb[508:512] = le32(ck)
write('sample.LOG1', bytes(bb) + (b'HvLE' + le32(512) + le32(0) + le32(1)).ljust(512, b'\0'))
# Windows 9x registry: CREG header (signature, version, offset of the data
# blocks, checksum, block count), then the RGKN block.
creg = b'CREG' + le32(0x10000) + le32(0x1000) + le32(0) + le16(1) + bytes(14)
write('sample-system.dat', (creg + b'RGKN' + le32(0x1000) + le32(0x20) + le32(0x20)).ljust(8192, b'\0'))
# Prefetch version 30 (uncompressed): version, "SCCA", unknown, size, the
# executable name in UTF-16 (60 bytes), the path hash.
name = 'SAMPLE.EXE'.encode('utf-16-le').ljust(60, b'\0')
pf = le32(30) + b'SCCA' + le32(17) + le32(0x400) + name + le32(0x12345678) + le32(0)
write('sample-uncompressed.pf', pf.ljust(0x400, b'\0'))
# Compressed prefetch: "MAM", method 4, the uncompressed size, then the
# LZXPRESS Huffman stream (filler here: the header is what shows).
write('sample.pf', b'MAM\x04' + le32(0x400) + fill(256, b'huffman'))
# Thumbnail cache and its index: signature, format version (32, Windows 10),
# cache type, offsets and counts.
write('thumbcache_256.db', (b'CMMM' + le32(32) + le32(3) + le32(24) + le32(24) + le32(0)).ljust(1024, b'\0'))
write('thumbcache_idx.db', (b'IMMM' + le32(32) + le32(0) + le32(0) + le32(1) + le32(0)).ljust(1024, b'\0'))
# Recycle Bin $I files, versions 1 and 2.
path = 'C:\\Users\\sample\\Documents\\report.txt'
p1 = le64(1) + le64(1234) + le64(ft) + path.encode('utf-16-le').ljust(520, b'\0')
p2 = le64(2) + le64(1234) + le64(ft) + le32(len(path) + 1) + (path + '\0').encode('utf-16-le')
write('sample-v1.$I', p1)
write('sample-v2.$I', p2)
# MFT records: "FILE", the update sequence offset and count, the log
# sequence number, sequence, link count, attribute offset, flags, sizes;
# the end marker after the attributes (none here).
def mft(n):
    r = bytearray(1024)
    r[0:16] = b'FILE' + le16(0x30) + le16(3) + le64(0)
    r[16:24] = le16(1) + le16(1) + le16(0x38) + le16(1)
    r[24:32] = le32(0x40) + le32(1024)
    r[44:48] = le32(n)
    r[0x38:0x40] = b'\xff\xff\xff\xff' + bytes(4)
    return bytes(r)
write('sample.mft', b''.join(mft(n) for n in range(4)))
# Shim database: version 3.0, "sdbf", then the first tag.
write('sample.sdb', le32(3) + le32(0) + b'sdbf' + le16(0x7001) + le32(0))
# index.dat: the header text, the file size, the hash table offset.
write('sample-index.dat', (b'Client UrlCache MMF Ver 5.2\0' + le32(0x8000) + le32(0x5000)).ljust(0x5000, b'\0'))

# Hibernation file header page.
write('sample-hiberfil.sys', (b'HIBR' + le32(0) + le64(0) + le32(0x1c0) + le32(0)).ljust(4096, b'\0'))
# VMware suspend state: magic, an unknown word, the group count, groups.
write('sample.vmss', (le32(0xbed2bed2) + le32(0) + le32(1) + b'memory'.ljust(64, b'\0') + le64(0x50) + le64(0)).ljust(1024, b'\0'))
# VirtualBox saved state: the magic line, then the header's version fields.
write('sample.sav', (b'\x7fVirtualBox SavedState V2.0\n' + le16(7) + le16(0) + le32(0) + le32(64)).ljust(512, b'\0'))

# Mozilla LZ4 (a tiny session store).
js = b'{"version":["sessionrestore",1],"windows":[],"selectedWindow":0,"session":{"lastUpdate":1700000000000}}'
write('sample.jsonlz4', b'mozLz40\0' + lz4.block.compress(js, store_size=True))
# Safari binary cookies: "cook", one page (its size), the page (header,
# cookie count, offsets, footer, the cookie), the checksum and footer.
cookie = le32(0) + le32(0) + le32(0) + le32(0) + le32(0x38) + le32(0x44) + le32(0x4f) + le32(0x58) + le32(0) + le32(0)
cookie += struct.pack('<dd', 7e8, 6.5e8) + b'example.org\0' + b'sample\0' + b'/\0' + b'1\0'
cookie = le32(len(cookie) + 4) + cookie
page = be32(0x100) + le32(1) + le32(16) + le32(0) + cookie
write('sample.binarycookies', b'cook' + be32(1) + be32(len(page)) + page + be32(0) + bytes.fromhex('071720050000004b'))
# Apple System Log: "ASL DB" padded to 12, version 2, first record offset,
# time stamp, string cache size, last record offset.
write('sample.asl', (b'ASL DB'.ljust(12, b'\0') + be32(2) + struct.pack('>QQ', 0x80, 1700000000) + be32(0) + struct.pack('>Q', 0x80)).ljust(0x80, b'\0'))
# mlocate (before plocate): magic, configuration block size, version 0,
# visibility flag, padding, the root path, the configuration block, then one
# directory (time, padding, path, its entries, the end mark).
conf = b'prune_bind_mounts\0\x000\0\0prunefs\0\0prunenames\0\0prunepaths\0\0'
ml = b'\0mlocate' + be32(len(conf)) + b'\x00\x01\0\0' + b'/\0' + conf
ml += struct.pack('>QII', 1700000000, 0, 0) + b'/\0' + b'\x00readme.txt\0' + b'\x02'
write('sample-mlocate.db', ml)
# Zeek connection log, the default tab-separated form.
zk = '#separator \\x09\n#set_separator\t,\n#empty_field\t(empty)\n#unset_field\t-\n#path\tconn\n#open\t2023-11-14-22-13-20\n'
zk += '#fields\tts\tuid\tid.orig_h\tid.orig_p\tid.resp_h\tid.resp_p\tproto\n#types\ttime\tstring\taddr\tport\taddr\tport\tenum\n'
zk += '1700000000.000000\tCsample1\t127.0.0.1\t40000\t127.0.0.1\t80\ttcp\n#close\t2023-11-14-22-13-21\n'
write('sample-conn.log', zk.encode())
PYEOF
add sample-mlocate.db DB "mlocate database" - "python3: header, configuration, one directory"
add sample-conn.log LOG "Zeek connection log" - "python3: the tab-separated log with its header lines"
add sample.mmdf MMDF "MMDF mailbox" - "python3: one message between Ctrl-A lines"
add sample.rmail RMAIL "Babyl mailbox" - "python3: options header and one message"
add sample.msf MSF "Mork database (mail summary)" - "python3: Mork text with one table"
add sample.dbx DBX "Outlook Express message store" - "python3: DBX file header"
add sample.nk2 NK2 "Outlook nickname cache" - "python3: NK2 header and footer, no rows"
add sample.wab WAB "Windows Address Book" - "python3: WAB header"
add sample-winmail.dat DAT "TNEF (winmail.dat)" - "python3: TNEF signature and message attributes"
add sample.ipd IPD "BlackBerry IPD backup" - "python3: IPD header and database names"
add sample.LOG1 LOG1 "Windows registry transaction log" DAT "python3: base block of type 6 and a log entry header"
add sample-system.dat DAT "Windows 9x registry" - "python3: CREG header and RGKN block"
add sample-uncompressed.pf PF "Windows prefetch file (version 30)" - "python3: prefetch header"
add sample.pf PF "Windows prefetch file (MAM compressed)" - "python3: MAM header and filler"
add thumbcache_256.db DB "Windows thumbnail cache" - "python3: cache header"
add thumbcache_idx.db DB "Windows thumbnail cache index" - "python3: index header"
add 'sample-v1.$I' BIN "Recycle Bin \$I file (version 1)" - "python3: size, time, path"
add 'sample-v2.$I' BIN "Recycle Bin \$I file (version 2)" - "python3: size, time, path length and path"
add sample.mft MFT "NTFS master file table" - "python3: four MFT records"
add sample.sdb SDB "Windows application compatibility database" - "python3: SDB header and first tag"
add sample-index.dat DAT "Internet Explorer index.dat" - "python3: index.dat header"
add sample-hiberfil.sys SYS "Windows hibernation file" - "python3: hibernation header page"
add sample.vmss VMSS "VMware suspended state" - "python3: state header with one group"
add sample.sav SAV "VirtualBox saved state" - "python3: saved state header"
add sample.jsonlz4 JSONLZ4 "Mozilla LZ4 (session store)" - "python3 lz4.block with the mozLz40 header"
add sample.binarycookies BINARYCOOKIES "Safari binary cookies" - "python3: one page with one cookie"
add sample.asl ASL "Apple System Log database" - "python3: ASL DB header"
