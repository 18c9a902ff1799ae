"""The evaluation corpus: text formats."""
import glob
import json
import os
import random

from evalcorpus.runner import family, q
from evalcorpus.audio import FF
from evalcorpus.documents import py_csv

MULTILINGUAL = """Grüße aus Köln: die Straße ist naß, der Kaffee heiß.
Ça va très bien, merci ; l'été dernier était chaud.
¿Dónde está la estación? Mañana llegará el tren.
Ελληνικά: καλημέρα κόσμε.
Zürich, Malmö, Ærøskøbing, Łódź.
"""

SUBTITLES = "".join("%d\n00:00:%02d,000 --> 00:00:%02d,500\nLine number %d of the dialogue.\n\n" % (i + 1, i * 2, i * 2 + 1, i)
                    for i in range(12))


@family("text", ["pandoc", "python3", "python3-yaml", "python3-toml", "python3-vobject", "python3-icalendar", "jq",
                 "libxml2-utils", "graphviz", "asciidoc-base", "sharutils", "xxd", "bsdextrautils", "ffmpeg",
                 "inkscape", "librsvg2-bin", "groff", "sqlite3", "diffutils", "ruby3.1", "tcl8.6", "libjs-jquery",
                 "libjs-underscore", "golang-github-pkg-errors-dev", "golang-github-google-uuid-dev",
                 "librust-cfg-if-dev", "librust-itoa-dev", "librust-memchr-dev", "googletest", "cmake-data",
                 "bash-completion", "shared-mime-info", "python3-markdown", "php-common", "liblua5.4-dev",
                 "desktop-file-utils", "samtools"])
def text(f):
    s = f.src
    with open(f.path("multi.txt"), "w") as fh:
        fh.write(MULTILINGUAL * 3)
    f.make("plain-ascii", "licence.txt", "cp %s/licence.txt licence.txt" % s, made="Debian's Apache-2.0 licence text")
    f.make("plain-ascii", "line.txt", "cp %s/line.txt line.txt" % s, made="printf")
    f.make("plain-ascii", "man-col.txt", "zcat /usr/share/man/man1/tar.1.gz | groff -man -Tascii 2>/dev/null | col -bx > man-col.txt", made="groff -Tascii | col -b")
    f.make("plain-utf8", "pandoc-plain.txt", "pandoc -t plain %s/report.md -o pandoc-plain.txt" % s, made="pandoc -t plain")
    f.make("plain-ascii", "fold.txt", "fold -w 60 %s/book.txt > fold.txt" % s, made="fold -w 60")
    f.make("plain-ascii", "crlf.txt", "sed 's/$/\\r/' %s/licence.txt > crlf.txt" % s, made="sed (CRLF line ends)")
    f.make("plain-utf8", "multi.txt", "true", made="UTF-8 text, written by Python")
    f.make("plain-utf8", "pandoc-multi.txt", "printf '# Überschrift\\n\\n' > m.md && cat multi.txt >> m.md && pandoc -t plain m.md -o pandoc-multi.txt",
           made="pandoc -t plain")
    f.make("plain-utf8", "groff-utf8.txt", "zcat /usr/share/man/man1/ls.1.gz | groff -man -Tutf8 2>/dev/null | col -bx > groff-utf8.txt", made="groff -Tutf8 | col -b")
    f.make("plain-utf8-bom", "bom.txt", "printf '\\xef\\xbb\\xbf' > bom.txt && cat multi.txt >> bom.txt", made="printf BOM, UTF-8 text")
    f.make("plain-utf16", "iconv-utf16.txt", "iconv -f UTF-8 -t UTF-16 multi.txt > iconv-utf16.txt", made="iconv -t UTF-16")
    f.make("plain-utf16", "iconv-utf16le.txt", "printf '\\xff\\xfe' > iconv-utf16le.txt && iconv -f UTF-8 -t UTF-16LE multi.txt >> iconv-utf16le.txt",
           made="iconv -t UTF-16LE with a byte-order mark")
    f.make("plain-utf16", "iconv-utf16be.txt", "iconv -f UTF-8 -t UTF-16BE %s/licence.txt > iconv-utf16be.txt" % s, made="iconv -t UTF-16BE (no mark)")
    f.make("plain-latin1", "iconv-latin1.txt", "head -2 multi.txt | iconv -f UTF-8 -t ISO-8859-1 > iconv-latin1.txt && "
           "sed -n 4,5p multi.txt | iconv -f UTF-8 -t ISO-8859-1//TRANSLIT >> iconv-latin1.txt", made="iconv -t ISO-8859-1")
    f.make("plain-latin1", "iconv-cp1252.txt", "head -2 multi.txt | iconv -f UTF-8 -t WINDOWS-1252 > iconv-cp1252.txt && printf '\\x93quoted\\x94 \\x80 5\\n' >> iconv-cp1252.txt",
           made="iconv -t WINDOWS-1252")
    # JSON and JSON Lines
    f.make_py("json", "python-indent.json", "python3 json.dump(indent=2)", lambda p: json.dump(sample_records(30), open(p, "w"), indent=2))
    f.make_py("json", "python-compact.json", "python3 json.dump(separators)", lambda p: json.dump(sample_records(2000), open(p, "w"), separators=(",", ":")))
    f.make_py("json", "python-tiny.json", "python3 json.dump", lambda p: json.dump({"ok": True}, open(p, "w")))
    f.make_py("json", "python-array.json", "python3 json.dump", lambda p: json.dump(list(range(100)), open(p, "w")))
    f.make_py("json", "python-unicode.json", "python3 json.dump(ensure_ascii=False)",
              lambda p: json.dump({"text": MULTILINGUAL}, open(p, "w", encoding="utf-8"), ensure_ascii=False, indent=1))
    f.make("json", "jq.json", "jq . %s/json/python-indent.json > jq.json" % f.corpus.out, made="jq .")
    f.make("json", "pandoc.json", "pandoc -t json %s/report.md -o pandoc.json" % s, made="pandoc -t json")
    f.make("json", "python-tool.json", "python3 -m json.tool --sort-keys %s/json/python-compact.json > python-tool.json" % f.corpus.out,
           made="python3 -m json.tool")
    f.make_py("jsonl", "python.jsonl", "python3 json.dumps per line", lambda p: open(p, "w").write("".join(json.dumps(r) + "\n" for r in sample_records(200))))
    f.make("jsonl", "jq-c.jsonl", "python3 -c 'import json\nfor i in range(50): print(json.dumps({\"i\": i, \"sq\": i*i}))' | jq -c . > jq-c.jsonl",
           made="jq -c")
    f.make("jsonl", "ndjson.ndjson", "python3 -c 'import json\nfor i in range(5): print(json.dumps([i, str(i)]))' > ndjson.ndjson", made="python3 json.dumps per line")
    # CSV and TSV
    f.make_py("csv", "python-semicolon.csv", "python3 csv (semicolons)", lambda p: py_csv(p, 80, ";"))
    f.make("csv", "sqlite3.csv", "sqlite3 -csv -header :memory: 'with recursive c(x) as (select 1 union all select x+1 from c where x<300) "
           "select x, x*x, \"n\"||x from c' > sqlite3.csv", made="sqlite3 -csv")
    f.make("csv", "sqlite3-tiny.csv", "sqlite3 -csv :memory: 'select 1, 2' > sqlite3-tiny.csv", made="sqlite3 -csv")
    f.make_py("tsv", "python.tsv", "python3 csv (tabs)", lambda p: py_csv(p, 100, "\t"))
    f.make("tsv", "sqlite3.tsv", "sqlite3 -separator \"$(printf '\\t')\" -header :memory: 'with recursive c(x) as (select 1 union all "
           "select x+1 from c where x<100) select x, x*3, \"v\"||x from c' > sqlite3.tsv", made="sqlite3 -separator TAB")
    # XML and its kinds
    f.make_py("xml", "python-etree.xml", "python3 xml.etree", py_xml)
    f.make("xml", "xmllint.xml", "xmllint --format %s/xml/python-etree.xml > xmllint.xml" % f.corpus.out,
           made="xmllint --format")
    f.make("xml", "freedesktop-mime.xml", "cp /usr/share/mime/packages/freedesktop.org.xml freedesktop-mime.xml", made="shared-mime-info's database source")
    f.make("xml", "no-declaration.xml", "printf '<inventory>\\n  <item id=\"1\">bolt</item>\\n  <item id=\"2\">nut</item>\\n</inventory>\\n' > no-declaration.xml",
           made="printf (XML without declaration)")
    f.make("svg", "inkscape-plain.svg", "printf '<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"60\"><rect width=\"80\" height=\"40\" fill=\"red\"/></svg>' "
           "> in.svg && inkscape in.svg --export-plain-svg --export-filename=inkscape-plain.svg 2>/dev/null", made="inkscape --export-plain-svg")
    f.make("svg", "rsvg.svg", "rsvg-convert -f svg -o rsvg.svg in.svg", made="rsvg-convert -f svg")
    f.make("svg", "dot.svg", "printf 'digraph g { a -> b -> c; a -> c; }\\n' > g.dot && dot -Tsvg g.dot -o dot.svg", made="dot -Tsvg")
    f.make("dot", "dot-canon.gv", "dot -Tcanon g.dot -o dot-canon.gv", made="dot -Tcanon")
    f.make("html", "pandoc.html", "pandoc -s %s/report.md --metadata title=Report -o pandoc.html" % s, made="pandoc -s -t html")
    f.make("html", "pandoc-fragment.html", "pandoc %s/report.md -o pandoc-fragment.html" % s, made="pandoc -t html (fragment)")
    f.make("html", "groff.html", "zcat /usr/share/man/man1/ls.1.gz | groff -man -Thtml > groff.html 2>/dev/null", made="groff -Thtml")
    f.make("html", "pydoc.html", "python3 -m pydoc -w json >/dev/null && mv json.html pydoc.html", made="python3 -m pydoc -w")
    f.make("html", "markdown.html", "python3 -m markdown %s/report.md > markdown.html" % s, made="python3 -m markdown (fragment)")
    f.make("html", "makeinfo.html", "pandoc %s/report.md -s -t texinfo -o r.texi && makeinfo --html --no-split r.texi -o makeinfo.html" % s, made="makeinfo --html")
    f.make("xhtml", "asciidoc.html", "printf '= Title\\n\\nSome *text*.\\n\\n== Part\\n\\nMore.\\n' > a.txt && asciidoc -b xhtml11 -o asciidoc.html a.txt",
           made="asciidoc -b xhtml11")
    f.make("xhtml", "pandoc-epub.xhtml", "pandoc %s/report.md --metadata title=R -o e.epub && unzip -p e.epub EPUB/text/ch001.xhtml > pandoc-epub.xhtml" % s,
           made="pandoc -t epub (a chapter)")
    f.make_py("plist-xml", "plistlib.plist", "python3 plistlib (XML)", lambda p: open(p, "wb").write(__import__("plistlib").dumps({"a": 1, "b": [1, "x"]})))
    f.make_py("plist-bin", "plistlib-binary.plist", "python3 plistlib (binary)",
              lambda p: open(p, "wb").write(__import__("plistlib").dumps({"a": 1, "n": "x" * 40}, fmt=__import__("plistlib").FMT_BINARY)))
    f.make("yaml", "pyyaml.yaml", "python3 -c 'import yaml,sys; yaml.safe_dump({\"name\": \"c\", \"items\": list(range(5)), \"nested\": {\"a\": [1, {\"b\": 2}]}}, sys.stdout)' > pyyaml.yaml",
           made="python3-yaml safe_dump")
    f.make("yaml", "pyyaml-docs.yml", "python3 -c 'import yaml,sys; yaml.safe_dump_all([{\"i\": i} for i in range(4)], sys.stdout, explicit_start=True)' > pyyaml-docs.yml",
           made="python3-yaml safe_dump_all(explicit_start)")
    f.make("yaml", "pyyaml-big.yaml", "python3 -c 'import yaml,json,sys; yaml.safe_dump(json.load(open(\"%s/json/python-indent.json\")), sys.stdout)' > pyyaml-big.yaml"
           % f.corpus.out, made="python3-yaml safe_dump")
    f.make("toml", "toml.toml", "python3 -c 'import toml,sys; sys.stdout.write(toml.dumps({\"title\": \"c\", \"owner\": {\"name\": \"x\", \"n\": 3}, "
           "\"servers\": {\"a\": {\"ip\": \"10.0.0.1\"}}}))' > toml.toml", made="python3-toml dumps")
    f.make("toml", "cargo.toml", "cp $(ls /usr/share/cargo/registry/itoa-*/Cargo.toml | head -1) cargo.toml", made="a Debian Rust crate's Cargo.toml")
    f.make("ini", "configparser.ini", "python3 -c 'import configparser,sys; c=configparser.ConfigParser(); c[\"server\"]={\"host\": \"h\", \"port\": \"80\"}; "
           "c[\"paths\"]={\"root\": \"/srv\"}; c.write(sys.stdout)' > configparser.ini", made="python3 configparser")
    f.make("ini", "git-config.ini", "cd %s && git init -q i && git -C i config core.editor vi && cp i/.git/config git-config.ini" % f.dir, made="git init (.git/config)")
    f.make("markdown", "pandoc-gfm.md", "pandoc -t gfm %s/report.md -o pandoc-gfm.md" % s, made="pandoc -t gfm")
    f.make("markdown", "pandoc-markdown.md", "pandoc -t markdown %s/handbook.md -o pandoc-markdown.md" % s, made="pandoc -t markdown")
    f.make("markdown", "pandoc-commonmark.md", "pandoc -f rst -t commonmark -o pandoc-commonmark.md <(pandoc -t rst %s/report.md)" % s, made="pandoc -t commonmark")
    f.make("rst", "pandoc.rst", "pandoc -t rst %s/report.md -o pandoc.rst" % s, made="pandoc -t rst")
    f.make("rst", "pandoc-short.rst", "pandoc -t rst %s/short.md -o pandoc-short.rst" % s, made="pandoc -t rst")
    f.make("latex", "pandoc.tex", "pandoc -s -t latex %s/report.md -o pandoc.tex" % s, made="pandoc -s -t latex")
    f.make("latex", "pandoc-fragment.tex", "pandoc -t latex %s/handbook.md -o pandoc-fragment.tex" % s, made="pandoc -t latex (fragment)")
    f.make("texinfo", "pandoc.texi", "pandoc -s -t texinfo %s/report.md -o pandoc.texi" % s, made="pandoc -s -t texinfo")
    f.make("troff", "pandoc.1", "pandoc -s -t man %s/report.md -o pandoc.1" % s, made="pandoc -s -t man")
    f.make("troff", "ls.1", "zcat /usr/share/man/man1/ls.1.gz > ls.1", made="Debian's ls manual page")
    f.make("troff", "printf.3", "zcat $(ls /usr/share/man/man3/*.3.gz | head -1) > printf.3", made="a Debian section 3 manual page")
    f.make("troff", "groff-ms.ms", "printf '.TL\\nReport\\n.PP\\nText of the report.\\n' > groff-ms.ms", made="printf (ms macros)")
    # Source code and scripts, from Debian's own packages.
    pick = lambda pat, n: sorted(p for p in glob.glob(pat) if 2000 < os.path.getsize(p) < 400000)[:n]
    for group, pat, n, ext in (("python", "/usr/lib/python3.11/json/*.py", 3, None), ("python", "/usr/lib/python3.11/*.py", 8, None),
                               ("c", "/usr/include/*.h", 8, None), ("cpp", "/usr/src/googletest/googletest/samples/*.h", 1, None),
                               ("cpp", "/usr/src/googletest/googletest/src/*.cc", 8, None),
                               ("perl", "/usr/share/perl5/Debconf/*.pm", 4, None), ("perl", "/usr/share/perl/5.36/*.pm", 4, None),
                               ("ruby", "/usr/lib/ruby/3.1.0/*.rb", 8, None), ("javascript", "/usr/share/javascript/jquery/jquery.js", 1, None),
                               ("javascript", "/usr/share/javascript/underscore/underscore.js", 1, None),
                               ("go", "/usr/share/gocode/src/github.com/pkg/errors/*.go", 3, None),
                               ("go", "/usr/share/gocode/src/github.com/google/uuid/*.go", 2, None),
                               ("rust", "/usr/share/cargo/registry/cfg-if-*/src/*.rs", 2, None),
                               ("rust", "/usr/share/cargo/registry/itoa-*/src/*.rs", 2, None),
                               ("rust", "/usr/share/cargo/registry/memchr-*/src/*.rs", 3, None),
                               ("cmake", "/usr/share/cmake-3.25/Modules/*.cmake", 8, None),
                               ("tcl", "/usr/share/tcltk/tcl8.6/*.tcl", 6, None),
                               ("lua", "/usr/share/lua/5.*/*.lua", 2, None),
                               ("shell", "/usr/share/bash-completion/completions/[a-c]*", 4, "bash"),
                               ("shell", "/usr/share/debconf/confmodule", 1, "sh"), ("shell", "/usr/bin/zgrep", 1, "sh"),
                               ("shell", "/usr/bin/gunzip", 1, "sh"), ("python", "/usr/bin/pyclean", 1, "py"),
                               ("perl", "/usr/bin/pod2text", 1, "pl"), ("perl", "/usr/sbin/update-mime", 1, "pl"),
                               ("javascript", "/usr/share/javascript/jquery-ui/jquery-ui.js", 1, None),
                               ("html", "/usr/share/doc/python3*/README.html", 1, None),
                               ("xml", "/usr/share/mime/packages/*.xml", 2, None),
                               ("yaml", "/usr/share/doc/*/*.yml", 2, None), ("yaml", "/usr/share/doc/*/*.yaml", 2, None),
                               ("markdown", "/usr/share/doc/*/README.md", 4, None),
                               ("shell", "/usr/bin/gettextize", 1, "sh"), ("shell", "/usr/sbin/update-ca-certificates", 1, "sh"),
                               ("desktop", "/usr/share/applications/*.desktop", 5, None),
                               ("php", "/usr/share/php/*.php", 1, None)):
        for p in pick(pat, n):
            base = os.path.basename(p)
            name = base if ext is None else "%s.%s" % (base, ext)
            if group == "rust" or base.startswith("README"):  # every crate has its lib.rs, every package its README
                name = p.split("/")[-3 if group == "rust" else -2].rsplit("-", 1)[0] + "-" + base
            f.make(group, name, "cp %s %s" % (q(p), q(name)), made="Debian's %s" % p)
    f.make("sql", "sqlite3-dump.sql", "sqlite3 d.db 'create table t(a integer, b text); insert into t values (1, \"x\"), (2, \"y\");' && "
           "sqlite3 d.db .dump > sqlite3-dump.sql", made="sqlite3 .dump")
    f.make("sql", "sqlite3-schema.sql", "sqlite3 d.db .schema > sqlite3-schema.sql",
           made="sqlite3 .schema")
    f.make("makefile", "generated.mk", "mkdir -p cm && printf 'cmake_minimum_required(VERSION 3.13)\\nproject(c C)\\nadd_executable(c c.c)\\n' > cm/CMakeLists.txt && "
           "printf 'int main(void){return 0;}\\n' > cm/c.c && cmake -S cm -B cmb >/dev/null && cp cmb/Makefile generated.mk", made="cmake -G 'Unix Makefiles'")
    f.make("makefile", "makefile.mk", "cp cmb/CMakeFiles/c.dir/build.make makefile.mk", made="cmake (build.make)")
    f.make("cmake", "project.cmake", "cp cm/CMakeLists.txt project.cmake", made="printf (a CMakeLists.txt)")
    # Data encodings
    f.make("base64", "base64.b64", "base64 %s/rose.png > base64.b64" % s, made="base64")
    f.make("base64", "openssl-base64.txt", "openssl base64 -in %s/tree/data.bin -out openssl-base64.txt" % s, made="openssl base64")
    f.make("uuencode", "uuencode.uue", "uuencode %s/rose.png rose.png > uuencode.uue" % s, made="uuencode")
    f.make("uuencode", "uuencode-m.uue", "uuencode -m %s/tree/data.bin data.bin > uuencode-m.uue" % s, made="uuencode -m")
    f.make("hexdump", "xxd.txt", "xxd %s/rose.png > xxd.txt" % s, made="xxd")
    f.make("hexdump", "hexdump-C.txt", "hexdump -C %s/tree/data.bin > hexdump-C.txt" % s, made="hexdump -C")
    f.make("hexdump", "od.txt", "od -Ax -tx1z %s/tree/data.bin > od.txt" % s, made="od -Ax -tx1z")
    # Mail and calendars
    f.make_py("eml", "python-email.eml", "python3 email.message", py_eml)
    f.make_py("eml", "python-email-mime.eml", "python3 email.mime (multipart with attachment)", py_eml_mime)
    f.make_py("mbox", "python-mailbox.mbox", "python3 mailbox.mbox", py_mbox)
    f.make_py("vcard", "vobject.vcf", "python3-vobject", py_vcard)
    f.make_py("icalendar", "icalendar.ics", "python3-icalendar", py_ics)
    f.make_py("icalendar", "vobject.ics", "python3-vobject (iCalendar)", py_ics_vobject)
    # Subtitles
    with open(f.path("in.srt"), "w") as fh:
        fh.write(SUBTITLES)
    for group, name in (("srt", "ffmpeg.srt"), ("webvtt", "ffmpeg.vtt"), ("ass", "ffmpeg.ass"), ("ttml", "ffmpeg.ttml")):
        f.make(group, name, "%s -i in.srt %s" % (FF, name), made="ffmpeg -i in.srt")
    # Diffs
    f.sh("cp %s/licence.txt a.txt && sed 's/License/Licence/; 50,60d' a.txt > b.txt" % s)
    f.make("diff", "diff-u.diff", "diff -u a.txt b.txt > diff-u.diff || true", made="diff -u")
    f.make("diff", "diff-c.diff", "diff -c a.txt b.txt > diff-c.diff || true", made="diff -c")
    f.make("diff", "diff-normal.diff", "diff a.txt b.txt > diff-normal.diff || true", made="diff")
    f.make("diff", "diff-ruN.patch", "mkdir -p d1 d2 && cp a.txt d1/ && cp b.txt d2/a.txt && diff -ruN d1 d2 > diff-ruN.patch || true", made="diff -ruN")
    # Playlists and FASTA
    f.make("m3u", "ffmpeg-hls.m3u8", "%s -i %s/clip.avi -c:v libx264 -preset ultrafast -an -f hls -hls_time 1 ffmpeg-hls.m3u8" % (FF, s), made="ffmpeg -f hls")
    f.make("fasta", "samtools-faidx.fa", "printf '>chr1 demo\\n%s\\n>chr2\\n%s\\n' > r.fa && samtools faidx r.fa chr1 > samtools-faidx.fa" % ("ACGT" * 100, "GGCC" * 60),
           made="samtools faidx")


def sample_records(n):
    rnd = random.Random(n)
    return [{"id": i, "name": "item-%d" % i, "price": round(rnd.random() * 100, 2), "tags": ["a", "b"][: rnd.randrange(3)],
             "active": bool(i % 2), "note": None} for i in range(n)]


def py_xml(path):
    import xml.etree.ElementTree as ET
    root = ET.Element("catalogue", version="2")
    for r in sample_records(40):
        e = ET.SubElement(root, "item", id=str(r["id"]))
        ET.SubElement(e, "name").text = r["name"]
        ET.SubElement(e, "price").text = str(r["price"])
    ET.ElementTree(root).write(path, encoding="utf-8", xml_declaration=True)


def py_eml(path):
    from email.message import EmailMessage
    m = EmailMessage()
    m["From"] = "Alice <alice@example.org>"
    m["To"] = "bob@example.org"
    m["Subject"] = "Quarterly figures"
    m["Date"] = "Tue, 14 Nov 2023 22:13:20 +0000"
    m["Message-ID"] = "<1@example.org>"
    m.set_content(open("/usr/share/common-licenses/BSD").read())
    open(path, "wb").write(bytes(m))


def py_eml_mime(path):
    from email.message import EmailMessage
    m = EmailMessage()
    m["From"] = "carol@example.org"
    m["To"] = "dave@example.org"
    m["Subject"] = "Picture"
    m.set_content("See the attachment.")
    m.add_attachment(open("/usr/share/common-licenses/MPL-2.0", "rb").read(), maintype="application", subtype="octet-stream", filename="mpl.txt")
    open(path, "wb").write(bytes(m))


def py_mbox(path):
    import mailbox
    from email.message import EmailMessage
    box = mailbox.mbox(path)
    for i in range(5):
        m = EmailMessage()
        m["From"] = "list@example.org"
        m["Subject"] = "Digest %d" % i
        m.set_content("Message body %d\n" % i * 20)
        box.add(m)
    box.flush()
    box.close()


def py_vcard(path):
    import vobject
    out = []
    for i, name in enumerate(("Ann Lee", "Bo Chen", "Cy Dunn")):
        v = vobject.vCard()
        v.add("fn").value = name
        v.add("n").value = vobject.vcard.Name(family=name.split()[1], given=name.split()[0])
        v.add("email").value = "p%d@example.org" % i
        out.append(v.serialize())
    open(path, "w").write("".join(out))


def py_ics(path):
    import datetime
    import icalendar
    cal = icalendar.Calendar()
    cal.add("prodid", "-//corpus//EN")
    cal.add("version", "2.0")
    for i in range(4):
        e = icalendar.Event()
        e.add("summary", "Meeting %d" % i)
        e.add("dtstart", datetime.datetime(2024, 1, 1 + i, 10, 0))
        e.add("dtend", datetime.datetime(2024, 1, 1 + i, 11, 0))
        e.add("uid", "%d@example.org" % i)
        cal.add_component(e)
    open(path, "wb").write(cal.to_ical())


def py_ics_vobject(path):
    import datetime
    import vobject
    cal = vobject.iCalendar()
    e = cal.add("vevent")
    e.add("summary").value = "Review"
    e.add("dtstart").value = datetime.datetime(2024, 3, 1, 9, 0)
    open(path, "w").write(cal.serialize())
