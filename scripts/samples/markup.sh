#!/usr/bin/env bash
# Samples of the markup family: XML and the formats built on it, HTML,
# YAML, property lists. Called by scripts/make-samples with SAMPLES_OUT set.
set -euo pipefail
: "${SAMPLES_OUT:?}"
export SOURCE_DATE_EPOCH=1700000000 TZ=UTC LC_ALL=C.UTF-8
export GPSBABEL_FREEZE_TIME=y   # gpsbabel writes a fixed time stamp

# shellcheck source-path=SCRIPTDIR source=common.sh
. "$(dirname "$0")/common.sh"  # need, manifest_begin, add
need xmllint libxml2-utils
need xsltproc xsltproc
need potrace potrace
need gpsbabel gpsbabel
need ffmpeg ffmpeg
need grodvi groff   # the full groff, with its DVI and HTML devices
need makeinfo texinfo
need enscript enscript
need iconv libc-bin
/usr/bin/python3 -c 'import yaml' 2>/dev/null ||
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=1800 install -y python3-yaml >/dev/null
py=/usr/bin/python3

out=$SAMPLES_OUT
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -f "$out"/sample* "$out"/MANIFEST.tsv
manifest_begin "$out/MANIFEST.tsv"

# ---- generic XML in its encodings
cat >"$work/catalog.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<catalog><item id="1"><title>First entry</title><link>http://example.org/1</link></item><item id="2"><title>Second entry</title><link>http://example.org/2</link></item></catalog>
EOF
xmllint --format "$work/catalog.xml" >"$out/sample.xml"
add sample.xml XML "XML document" - "xmllint --format"
{ printf '\xEF\xBB\xBF'; cat "$out/sample.xml"; } >"$out/sample-bom.xml"
add sample-bom.xml XML "XML document, UTF-8 with BOM" - "printf BOM + xmllint output"
sed 's/UTF-8/UTF-16/' "$out/sample.xml" | iconv -f UTF-8 -t UTF-16LE | { printf '\xFF\xFE'; cat; } >"$out/sample-utf16le.xml"
add sample-utf16le.xml XML "XML document, UTF-16LE" - "iconv -t UTF-16LE with BOM"
sed 's/UTF-8/UTF-16/' "$out/sample.xml" | iconv -f UTF-8 -t UTF-16BE | { printf '\xFE\xFF'; cat; } >"$out/sample-utf16be.xml"
add sample-utf16be.xml XML "XML document, UTF-16BE" - "iconv -t UTF-16BE with BOM"

# ---- SVG
printf 'P1\n8 8\n0 0 1 1 1 1 0 0\n0 1 1 0 0 1 1 0\n1 1 0 0 0 0 1 1\n1 0 0 1 1 0 0 1\n1 0 0 1 1 0 0 1\n1 1 0 0 0 0 1 1\n0 1 1 0 0 1 1 0\n0 0 1 1 1 1 0 0\n' >"$work/ring.pbm"
potrace -s -o "$out/sample.svg" "$work/ring.pbm"
add sample.svg SVG "SVG image with XML declaration" XML "potrace -s"
$py - "$out/sample-bare.svg" <<'EOF'
import sys, xml.etree.ElementTree as ET
ET.register_namespace('', 'http://www.w3.org/2000/svg')
svg = ET.Element('{http://www.w3.org/2000/svg}svg', width='40', height='40')
ET.SubElement(svg, '{http://www.w3.org/2000/svg}circle', cx='20', cy='20', r='15', fill='teal')
ET.ElementTree(svg).write(sys.argv[1])   # no declaration by default
EOF
add sample-bare.svg SVG "SVG image without XML declaration" - "python3 xml.etree.ElementTree"
{ printf '<!-- Generator: hand-made drawing, 1 layer -->\n'; cat "$out/sample-bare.svg"; } >"$out/sample-comment.svg"
add sample-comment.svg SVG "SVG image opening with a generator comment" - "printf comment + ElementTree output"

# ---- property lists
$py - "$out/sample.plist" "$out/sample-binary.plist" <<'EOF'
import plistlib, sys
data = {'CFBundleName': 'Sample', 'CFBundleVersion': '1.0', 'Items': [1, 2, 3], 'Enabled': True}
open(sys.argv[1], 'wb').write(plistlib.dumps(data, fmt=plistlib.FMT_XML))
open(sys.argv[2], 'wb').write(plistlib.dumps(data, fmt=plistlib.FMT_BINARY))
EOF
add sample.plist PLIST "XML property list" XML "python3 plistlib FMT_XML"
add sample-binary.plist PLIST "binary property list" - "python3 plistlib FMT_BINARY"

# ---- schema and style sheet; the style sheet turns the catalogue into the
# RSS, Atom and OPML samples with xsltproc.
cat >"$out/sample.xsd" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" elementFormDefault="qualified">
  <xs:element name="catalog">
    <xs:complexType>
      <xs:sequence>
        <xs:element name="item" maxOccurs="unbounded">
          <xs:complexType>
            <xs:sequence>
              <xs:element name="title" type="xs:string"/>
              <xs:element name="link" type="xs:anyURI"/>
            </xs:sequence>
            <xs:attribute name="id" type="xs:integer"/>
          </xs:complexType>
        </xs:element>
      </xs:sequence>
    </xs:complexType>
  </xs:element>
</xs:schema>
EOF
xmllint --noout --schema "$out/sample.xsd" "$out/sample.xml" 2>/dev/null
add sample.xsd XSD "XML Schema" XML "written by hand, checked with xmllint --schema"

cat >"$out/sample.xsl" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:param name="kind" select="'rss'"/>
  <xsl:output method="xml" indent="yes" encoding="UTF-8"/>
  <xsl:template match="/catalog">
    <xsl:choose>
      <xsl:when test="$kind = 'atom'">
        <feed xmlns="http://www.w3.org/2005/Atom">
          <title>Sample feed</title>
          <id>urn:example:feed</id>
          <updated>2023-11-14T22:13:20Z</updated>
          <xsl:for-each select="item">
            <entry>
              <title><xsl:value-of select="title"/></title>
              <id><xsl:value-of select="link"/></id>
              <updated>2023-11-14T22:13:20Z</updated>
              <link href="{link}"/>
            </entry>
          </xsl:for-each>
        </feed>
      </xsl:when>
      <xsl:when test="$kind = 'opml'">
        <opml version="2.0">
          <head><title>Sample outline</title></head>
          <body>
            <xsl:for-each select="item">
              <outline text="{title}" type="link" url="{link}"/>
            </xsl:for-each>
          </body>
        </opml>
      </xsl:when>
      <xsl:otherwise>
        <rss version="2.0">
          <channel>
            <title>Sample feed</title>
            <link>http://example.org/</link>
            <description>Entries of the sample catalogue</description>
            <xsl:for-each select="item">
              <item><title><xsl:value-of select="title"/></title><link><xsl:value-of select="link"/></link></item>
            </xsl:for-each>
          </channel>
        </rss>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>
</xsl:stylesheet>
EOF
add sample.xsl XSL "XSLT style sheet" XML "written by hand, run with xsltproc below"
cat >"$out/sample-prefix.xsl" <<'EOF'
<?xml version="1.0"?>
<t:transform version="1.0" xmlns:t="http://www.w3.org/1999/XSL/Transform">
  <t:output method="text"/>
  <t:template match="/"><t:value-of select="count(//item)"/></t:template>
</t:transform>
EOF
[ "$(xsltproc "$out/sample-prefix.xsl" "$out/sample.xml")" = 2 ]
add sample-prefix.xsl XSL "XSLT style sheet with another prefix" XML "written by hand, run with xsltproc"
xsltproc -o "$out/sample.rss" "$out/sample.xsl" "$out/sample.xml"
add sample.rss RSS "RSS 2.0 feed" XML "xsltproc sample.xsl sample.xml"
xsltproc --stringparam kind atom -o "$out/sample.atom" "$out/sample.xsl" "$out/sample.xml"
add sample.atom ATOM "Atom feed" XML "xsltproc --stringparam kind atom"
xsltproc --stringparam kind opml -o "$out/sample.opml" "$out/sample.xsl" "$out/sample.xml"
add sample.opml OPML "OPML outline" XML "xsltproc --stringparam kind opml"

cat >"$out/sample-rdf.rss" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#" xmlns="http://purl.org/rss/1.0/">
  <channel rdf:about="http://example.org/">
    <title>Sample feed</title>
    <link>http://example.org/</link>
    <description>RSS 1.0 sample</description>
    <items><rdf:Seq><rdf:li rdf:resource="http://example.org/1"/></rdf:Seq></items>
  </channel>
  <item rdf:about="http://example.org/1"><title>First entry</title><link>http://example.org/1</link></item>
</rdf:RDF>
EOF
add sample-rdf.rss RSS "RSS 1.0 (RDF) feed" XML "written by hand (RSS 1.0 text)"

# ---- geodata
printf 'Name,Latitude,Longitude\nBerlin,52.52,13.405\nParis,48.8566,2.3522\n' >"$work/points.csv"
gpsbabel -i unicsv -f "$work/points.csv" -o gpx -F "$out/sample.gpx"
add sample.gpx GPX "GPX waypoints" XML "gpsbabel -o gpx"
gpsbabel -i unicsv -f "$work/points.csv" -o kml -F "$out/sample.kml"
add sample.kml KML "KML placemarks" XML "gpsbabel -o kml"

# ---- subtitles and playlists, books
printf '1\n00:00:01,000 --> 00:00:03,000\nHello there.\n\n2\n00:00:04,000 --> 00:00:06,000\nSecond line.\n' >"$work/subs.srt"
ffmpeg -loglevel error -y -i "$work/subs.srt" -fflags +bitexact "$out/sample.ttml"
add sample.ttml TTML "TTML subtitles" XML "ffmpeg -i subs.srt sample.ttml"

cat >"$out/sample.xspf" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<playlist version="1" xmlns="http://xspf.org/ns/0/">
  <trackList>
    <track><location>file:///music/one.ogg</location><title>One</title></track>
    <track><location>file:///music/two.ogg</location><title>Two</title></track>
  </trackList>
</playlist>
EOF
add sample.xspf XSPF "XSPF playlist" XML "written by hand (XSPF text)"

cat >"$out/sample.fb2" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<FictionBook xmlns="http://www.gribuser.ru/xml/fictionbook/2.0" xmlns:l="http://www.w3.org/1999/xlink">
  <description>
    <title-info><genre>prose</genre><author><first-name>Sam</first-name><last-name>Ple</last-name></author><book-title>Sample</book-title><lang>en</lang></title-info>
    <document-info><author><nickname>samples</nickname></author><date>2023-11-14</date><id>sample-1</id><version>1.0</version></document-info>
  </description>
  <body><section><title><p>Chapter one</p></title><p>Hello from a FictionBook.</p></section></body>
</FictionBook>
EOF
add sample.fb2 FB2 "FictionBook 2 e-book" XML "written by hand (FictionBook 2 text)"

# ---- HTML and XHTML
printf '.TH SAMPLE 1\n.SH NAME\nsample \\- a page\n.SH DESCRIPTION\nHello, world.\n' >"$work/page.man"
cat >"$work/page.texi" <<'EOF'
\input texinfo
@setfilename page.info
@settitle Sample
@node Top
@top Sample
Hello from Texinfo.
@bye
EOF
makeinfo --html --no-split -o "$out/sample.html" "$work/page.texi"
add sample.html HTML "HTML 4 page" - "makeinfo --html"
groff -Thtml -man "$work/page.man" >"$out/sample-groff.html"
add sample-groff.html HTML "HTML page opening with comments" - "groff -Thtml -man"
printf 'Plain text for the HTML writer.\n' >"$work/text.txt"
(cd "$work" && enscript -q --language=html -o "$out/sample-enscript.html" text.txt)
add sample-enscript.html HTML "HTML 2 page" - "enscript --language=html"
groff -Txhtml -man "$work/page.man" >"$out/sample.xhtml"
add sample.xhtml XHTML "XHTML page with XML declaration" XML "groff -Txhtml -man"
cat >"$out/sample-doctype.xhtml" <<'EOF'
<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Strict//EN" "http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd">
<html xmlns="http://www.w3.org/1999/xhtml" xml:lang="en"><head><title>Sample</title></head><body><p>Hello.</p></body></html>
EOF
add sample-doctype.xhtml XHTML "XHTML 1.0 page without declaration" HTML "written by hand (XHTML 1.0 text)"

cat >"$out/sample-bookmarks.html" <<'EOF'
<!DOCTYPE NETSCAPE-Bookmark-file-1>
<!-- This is an automatically generated file.
     It will be read and overwritten.
     DO NOT EDIT! -->
<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=UTF-8">
<TITLE>Bookmarks</TITLE>
<H1>Bookmarks</H1>
<DL><p>
    <DT><A HREF="http://example.org/" ADD_DATE="1700000000">Example</A>
</DL><p>
EOF
add sample-bookmarks.html HTML "Netscape bookmark file" - "written by hand (as browsers export bookmarks)"

# ---- YAML
$py - "$out/sample.yaml" "$out/sample-directive.yaml" <<'EOF'
import sys, yaml
data = {'name': 'sample', 'version': 1, 'items': ['one', 'two']}
open(sys.argv[1], 'w').write(yaml.safe_dump(data, explicit_start=True))
open(sys.argv[2], 'w').write(yaml.safe_dump(data, explicit_start=True, version=(1, 1)))
EOF
add sample.yaml YAML "YAML document" - "python3 yaml.safe_dump(explicit_start=True)"
add sample-directive.yaml YAML "YAML document with %YAML directive" - "python3 yaml.safe_dump(version=(1, 1))"
