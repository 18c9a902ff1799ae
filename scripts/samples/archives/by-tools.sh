# shellcheck shell=bash disable=SC2154,SC2164
# The archives family's samples: made by packaged tools.
# Sourced by ../archives.sh, which sets out, work, add and the family's helpers.

# ---- ZIP and the packages built on it

zip -X -q "$out/sample.zip" hello.txt
add sample.zip ZIP "ZIP archive" - "zip -X"
python3 - "$out/sample-empty.zip" <<'EOF'
import sys, zipfile
zipfile.ZipFile(sys.argv[1], 'w').close()
EOF
add sample-empty.zip ZIP "ZIP archive (empty)" - "python3 zipfile: an archive with no members"

mkdir -p jar/org/example
printf 'class placeholder\n' >jar/org/example/Sample.txt
jar --create --file "$out/sample.jar" --date=2023-11-14T22:13:20Z -C jar .
add sample.jar JAR "Java archive" ZIP "jar --create (OpenJDK)"

# Build tools other than jar may leave the manifest out: a ZIP of classes.
mkdir -p jarx/src jarx/classes
printf 'package org.example;\npublic class Hello { }\n' >jarx/src/Hello.java
javac --release 11 -d jarx/classes jarx/src/Hello.java
zipx jarx/classes "$work/nomanifest.jar" org
cp "$work/nomanifest.jar" "$out/sample-nomanifest.jar"
add sample-nomanifest.jar JAR "Java archive (no manifest)" ZIP "javac; zip -X"

mkdir -p war/WEB-INF
printf '<web-app xmlns="https://jakarta.ee/xml/ns/jakartaee" version="5.0"/>\n' >war/WEB-INF/web.xml
printf '<p>Hello</p>\n' >war/index.html
jar --create --file "$out/sample.war" --date=2023-11-14T22:13:20Z -C war .
add sample.war WAR "Java web application archive" JAR "jar --create (OpenJDK)"
zipx war "$work/bare.war" "index.html WEB-INF"
cp "$work/bare.war" "$out/sample-nomanifest.war"
add sample-nomanifest.war WAR "Java web application archive (no manifest)" ZIP "zip -X"

mkdir -p ear/META-INF
printf '<application xmlns="https://jakarta.ee/xml/ns/jakartaee" version="9"/>\n' >ear/META-INF/application.xml
cp "$out/sample.war" ear/web.war
jar --create --file "$out/sample.ear" --date=2023-11-14T22:13:20Z -C ear .
add sample.ear EAR "Java enterprise application archive" JAR "jar --create (OpenJDK)"

# Android package: aapt compiles the manifest (no framework resources, so
# no android: attributes); apksigner's v1 scheme adds the JAR manifest.
mkdir -p apk
cat >apk/AndroidManifest.xml <<'EOF'
<?xml version="1.0" encoding="utf-8"?>
<manifest xmlns:android="http://schemas.android.com/apk/res/android" package="org.example.sornsample">
  <application/>
</manifest>
EOF
aapt package -f -M apk/AndroidManifest.xml -F "$out/sample.apk" >/dev/null
add sample.apk APK "Android package (unsigned)" ZIP "aapt package"
keytool -genkeypair -keystore apk/k.jks -storepass sample -keypass sample -alias s \
  -keyalg RSA -keysize 1024 -dname CN=sample -validity 3650 >/dev/null 2>&1
cp "$out/sample.apk" apk/unsigned.apk
apksigner sign --ks apk/k.jks --ks-pass pass:sample --min-sdk-version 16 \
  --v2-signing-enabled false --v3-signing-enabled false \
  --out "$out/sample-signed.apk" apk/unsigned.apk
add sample-signed.apk APK "Android package (JAR-signed)" JAR "aapt package; apksigner sign (v1 scheme, throwaway key)"

# Android library: the manifest and the compiled classes as classes.jar.
mkdir -p aar
cp apk/AndroidManifest.xml aar/
cp "$out/sample.jar" aar/classes.jar
printf 'int string app_name 0x7f010001\n' >aar/R.txt
zipx aar "$work/s.aar" "AndroidManifest.xml classes.jar R.txt"
cp "$work/s.aar" "$out/sample.aar"
add sample.aar AAR "Android library archive" APK "zip -X"

# Java module: "JM", version 1.0, then a ZIP of the module's classes.
mkdir -p jmod/src jmod/classes
printf 'module org.example.sample { }\n' >jmod/src/module-info.java
javac -d jmod/classes jmod/src/module-info.java
fixedtime jmod create --class-path jmod/classes "$work/s.jmod"
cp "$work/s.jmod" "$out/sample.jmod"
add sample.jmod JMOD "Java module" - "javac; jmod create (OpenJDK)"

mkdir -p xpi
cat >xpi/manifest.json <<'EOF'
{ "manifest_version": 2, "name": "Sample", "version": "1.0",
  "browser_specific_settings": { "gecko": { "id": "sample@example.org" } } }
EOF
zipx xpi "$work/webext.xpi" manifest.json
cp "$work/webext.xpi" "$out/sample.xpi"
add sample.xpi XPI "Browser extension package (WebExtension)" ZIP "zip -X"
mkdir -p xpil
cat >xpil/install.rdf <<'EOF'
<?xml version="1.0"?>
<RDF xmlns="http://www.w3.org/1999/02/22-rdf-syntax-ns#" xmlns:em="http://www.mozilla.org/2004/em-rdf#">
  <Description about="urn:mozilla:install-manifest"><em:id>sample@example.org</em:id><em:version>1.0</em:version></Description>
</RDF>
EOF
printf 'content sample chrome/\n' >xpil/chrome.manifest
zipx xpil "$work/legacy.xpi" "install.rdf chrome.manifest"
cp "$work/legacy.xpi" "$out/sample-legacy.xpi"
add sample-legacy.xpi XPI "Mozilla extension package (install.rdf)" ZIP "zip -X"
# A signed add-on holds the JAR manifest and mozilla.rsa; the signature
# block here is a placeholder, as only the add-on store can sign.
mkdir -p xpis/META-INF
cp xpi/manifest.json xpis/
printf 'Manifest-Version: 1.0\n\nName: manifest.json\nDigest-Algorithms: SHA256\n' >xpis/META-INF/manifest.mf
printf 'Signature-Version: 1.0\n' >xpis/META-INF/mozilla.sf
printf 'placeholder PKCS#7 block\n' >xpis/META-INF/mozilla.rsa
zipx xpis "$work/signed.xpi" "META-INF manifest.json"
cp "$work/signed.xpi" "$out/sample-signed.xpi"
add sample-signed.xpi XPI "Mozilla signed extension package" JAR "zip -X (signature files are placeholders)"

# Chrome extension (CRX3): "Cr24", version 3, a header of the given length
# (an empty CrxFileHeader message here), then the ZIP.
python3 - "$work/webext.xpi" "$out/sample.crx" <<'EOF'
import struct, sys
z = open(sys.argv[1], 'rb').read()
open(sys.argv[2], 'wb').write(b'Cr24' + struct.pack('<II', 3, 0) + z)
EOF
add sample.crx CRX "Chrome extension package (CRX3)" - "python3: CRX3 header (empty) in front of a zip -X archive"

mkdir -p kmz
cat >kmz/doc.kml <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<kml xmlns="http://www.opengis.net/kml/2.2"><Placemark><name>Sample</name><Point><coordinates>13.4,52.5,0</coordinates></Point></Placemark></kml>
EOF
zipx kmz "$work/s.kmz" doc.kml
cp "$work/s.kmz" "$out/sample.kmz"
add sample.kmz KMZ "Zipped Keyhole Markup Language" ZIP "zip -X"

# Layered images: the ODF-style "mimetype" member, stored and first, then
# the stack or document XML and PNG layers (no Debian tool writes them
# without a desktop session).
python3 - "$out/sample.ora" "$out/sample.kra" <<'EOF'
import struct, sys, zipfile, zlib
def png(w, h, rgb):
    def chunk(t, d):
        return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d))
    raw = b''.join(b'\0' + bytes(rgb) * w for _ in range(h))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))
when = (2023, 11, 14, 22, 13, 20)
def put(z, name, data, method=zipfile.ZIP_DEFLATED):
    i = zipfile.ZipInfo(name, when); i.compress_type = method; z.writestr(i, data)
layer = png(16, 16, (200, 40, 40))
with zipfile.ZipFile(sys.argv[1], 'w') as z:
    put(z, 'mimetype', 'image/openraster', zipfile.ZIP_STORED)
    put(z, 'stack.xml', '<?xml version="1.0" encoding="UTF-8"?>\n<image version="0.0.5" w="16" h="16">'
        '<stack><layer name="Layer 1" src="data/layer1.png" x="0" y="0"/></stack></image>\n')
    put(z, 'data/layer1.png', layer)
    put(z, 'Thumbnails/thumbnail.png', layer)
    put(z, 'mergedimage.png', layer)
with zipfile.ZipFile(sys.argv[2], 'w') as z:
    put(z, 'mimetype', 'application/x-krita', zipfile.ZIP_STORED)
    put(z, 'maindoc.xml', '<?xml version="1.0" encoding="UTF-8"?>\n<!DOCTYPE DOC PUBLIC "-//KDE//DTD krita 2.0//EN" '
        '"http://www.calligra.org/DTD/krita-2.0.dtd">\n<DOC xmlns="http://www.calligra.org/DTD/krita" syntaxVersion="2">'
        '<IMAGE name="Sample" width="16" height="16" colorspacename="RGBA" mime="application/x-kra">'
        '<layers><layer name="Layer 1" filename="layer1" nodetype="paintlayer" x="0" y="0"/></layers></IMAGE></DOC>\n')
    put(z, 'documentinfo.xml', '<?xml version="1.0" encoding="UTF-8"?>\n<document-info xmlns="http://www.calligra.org/DTD/document-info"/>\n')
    put(z, 'mergedimage.png', layer)
    put(z, 'preview.png', layer)
EOF
add sample.ora ORA "OpenRaster layered image" ZIP "python3 zipfile: mimetype, stack.xml and PNG layers"
add sample.kra KRA "Krita document" ZIP "python3 zipfile: mimetype, maindoc.xml and PNG previews"

# OPC packages: [Content_Types].xml, _rels/.rels and the parts.
opc_types() {  # opc_types DIR EXT:TYPE...: a [Content_Types].xml
  local dir=$1; shift
  { printf '<?xml version="1.0" encoding="UTF-8"?>\n<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
    printf '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
    for d in "$@"; do printf '<Default Extension="%s" ContentType="%s"/>' "${d%%:*}" "${d#*:}"; done
    printf '</Types>\n'; } >"$dir/[Content_Types].xml"
}
opc_rels() {  # opc_rels DIR TARGET TYPE
  mkdir -p "$1/_rels"
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="r0" Target="%s" Type="%s"/></Relationships>\n' "$2" "$3" >"$1/_rels/.rels"
}
mkdir -p 3mf/3D
opc_types 3mf model:application/vnd.ms-package.3dmanufacturing-3dmodel+xml
opc_rels 3mf /3D/3dmodel.model http://schemas.microsoft.com/3dmanufacturing/2013/01/3dmodel
cat >3mf/3D/3dmodel.model <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<model unit="millimeter" xmlns="http://schemas.microsoft.com/3dmanufacturing/core/2015/02">
 <resources><object id="1" type="model"><mesh>
  <vertices><vertex x="0" y="0" z="0"/><vertex x="10" y="0" z="0"/><vertex x="0" y="10" z="0"/><vertex x="0" y="0" z="10"/></vertices>
  <triangles><triangle v1="0" v2="2" v3="1"/><triangle v1="0" v2="1" v3="3"/><triangle v1="1" v2="2" v3="3"/><triangle v1="0" v2="3" v3="2"/></triangles>
 </mesh></object></resources>
 <build><item objectid="1"/></build>
</model>
EOF
zipx 3mf "$work/s.3mf" "[Content_Types].xml _rels 3D"
cp "$work/s.3mf" "$out/sample.3mf"
add sample.3mf 3MF "3D Manufacturing Format model" ZIP "zip -X (package parts written by the script)"

mkdir -p nupkg/package/services/metadata/core-properties
opc_types nupkg nuspec:application/octet psmdcp:application/vnd.openxmlformats-package.core-properties+xml
opc_rels nupkg /Sample.nuspec http://schemas.microsoft.com/packaging/2010/07/manifest
cat >nupkg/Sample.nuspec <<'EOF'
<?xml version="1.0" encoding="utf-8"?>
<package xmlns="http://schemas.microsoft.com/packaging/2013/05/nuspec.xsd"><metadata><id>Sample</id><version>1.0.0</version><authors>sample</authors><description>Sample package.</description></metadata></package>
EOF
cat >nupkg/package/services/metadata/core-properties/0.psmdcp <<'EOF'
<?xml version="1.0" encoding="utf-8"?>
<coreProperties xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns="http://schemas.openxmlformats.org/package/2006/metadata/core-properties"><dc:identifier>Sample</dc:identifier><version>1.0.0</version></coreProperties>
EOF
zipx nupkg "$work/s.nupkg" "_rels Sample.nuspec [Content_Types].xml package"
cp "$work/s.nupkg" "$out/sample.nupkg"
add sample.nupkg NUPKG "NuGet package" ZIP "zip -X (package parts written by the script)"

mkdir -p vsix
opc_types vsix vsixmanifest:text/xml txt:text/plain
cat >vsix/extension.vsixmanifest <<'EOF'
<?xml version="1.0" encoding="utf-8"?>
<PackageManifest Version="2.0.0" xmlns="http://schemas.microsoft.com/developer/vsx-schema/2011"><Metadata><Identity Id="Sample" Version="1.0" Language="en-US" Publisher="sample"/><DisplayName>Sample</DisplayName></Metadata></PackageManifest>
EOF
cp hello.txt vsix/
zipx vsix "$work/s.vsix" "extension.vsixmanifest hello.txt [Content_Types].xml"
cp "$work/s.vsix" "$out/sample.vsix"
add sample.vsix VSIX "Visual Studio extension package" ZIP "zip -X (package parts written by the script)"

mkdir -p appx
opc_types appx xml:application/vnd.ms-appx.manifest+xml txt:text/plain
cat >appx/AppxManifest.xml <<'EOF'
<?xml version="1.0" encoding="utf-8"?>
<Package xmlns="http://schemas.microsoft.com/appx/manifest/foundation/windows10"><Identity Name="Sample" Publisher="CN=sample" Version="1.0.0.0"/></Package>
EOF
cat >appx/AppxBlockMap.xml <<'EOF'
<?xml version="1.0" encoding="utf-8"?>
<BlockMap xmlns="http://schemas.microsoft.com/appx/2010/blockmap" HashMethod="http://www.w3.org/2001/04/xmlenc#sha256"><File Name="hello.txt" Size="32" LfhSize="39"/></BlockMap>
EOF
cp hello.txt appx/
zipx appx "$work/s.appx" "hello.txt AppxManifest.xml AppxBlockMap.xml [Content_Types].xml"
cp "$work/s.appx" "$out/sample.appx"
add sample.appx APPX "Windows app package" ZIP "zip -X (package parts written by the script)"

# A bundle holds one package per architecture and its own manifest.
mkdir -p bundle/AppxMetadata
opc_types bundle appx:application/vnd.ms-appx xml:application/vnd.ms-appx.bundlemanifest+xml
cat >bundle/AppxMetadata/AppxBundleManifest.xml <<'EOF'
<?xml version="1.0" encoding="utf-8"?>
<Bundle xmlns="http://schemas.microsoft.com/appx/2013/bundle" SchemaVersion="5.0"><Identity Name="Sample" Publisher="CN=sample" Version="1.0.0.0"/><Packages><Package Type="application" Version="1.0.0.0" Architecture="x64" FileName="Sample_x64.appx" Offset="0" Size="1011"/></Packages></Bundle>
EOF
sed 's/hello.txt/Sample_x64.appx/' appx/AppxBlockMap.xml >bundle/AppxBlockMap.xml
cp "$out/sample.appx" bundle/Sample_x64.appx
zipx bundle "$work/s.appxbundle" "Sample_x64.appx AppxMetadata AppxBlockMap.xml [Content_Types].xml"
cp "$work/s.appxbundle" "$out/sample.appxbundle"
add sample.appxbundle APPXBUNDLE "Windows app bundle" ZIP "zip -X (package parts written by the script)"

mkdir -p ipa/Payload/Sample.app
cat >ipa/Payload/Sample.app/Info.plist <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>CFBundleIdentifier</key><string>org.example.sample</string></dict></plist>
EOF
zipx ipa "$work/s.ipa" Payload
cp "$work/s.ipa" "$out/sample.ipa"
add sample.ipa IPA "iOS application archive" ZIP "zip -X"

mkdir -p whl/sample whl/sample-1.0.dist-info
printf 'print("hello")\n' >whl/sample/__init__.py
printf 'Metadata-Version: 2.1\nName: sample\nVersion: 1.0\n' >whl/sample-1.0.dist-info/METADATA
printf 'Wheel-Version: 1.0\nGenerator: hand\nRoot-Is-Purelib: true\nTag: py3-none-any\n' >whl/sample-1.0.dist-info/WHEEL
printf 'sample/__init__.py,,\nsample-1.0.dist-info/METADATA,,\nsample-1.0.dist-info/WHEEL,,\nsample-1.0.dist-info/RECORD,,\n' >whl/sample-1.0.dist-info/RECORD
zipx whl "$work/s.whl" "sample sample-1.0.dist-info"
cp "$work/s.whl" "$out/sample-1.0-py3-none-any.whl"
add sample-1.0-py3-none-any.whl WHL "Python wheel package" ZIP "zip -X"

# ---- Compressors

gzip -n -9 -c hello.txt >"$out/sample.gz"
add sample.gz GZ "gzip compressed data" - "gzip -n"
bzip2 -9 -c hello.txt >"$out/sample.bz2"
add sample.bz2 BZ2 "bzip2 compressed data" - "bzip2"
xz -c hello.txt >"$out/sample.xz"
add sample.xz XZ "xz compressed data" - "xz"
lzma -c hello.txt >"$out/sample.lzma"
add sample.lzma LZMA "LZMA compressed data (lzma_alone)" - "lzma (xz-utils)"
zstd -q -c hello.txt >"$out/sample.zst"
add sample.zst ZST "Zstandard compressed data" - "zstd"
for i in $(seq 1 300); do
  printf 'record %d: the quick brown fox jumps over the lazy dog, sample number %d of three hundred\n' "$i" "$((i * 7))" >"dict$i.txt"
done
zstd -q --train --maxdict=1024 dict*.txt -o "$out/sample.zdict"
add sample.zdict ZDICT "Zstandard dictionary" - "zstd --train"
lz4 -q -c hello.txt >"$out/sample.lz4"
add sample.lz4 LZ4 "LZ4 frame compressed data" - "lz4"
lz4 -q -l -c hello.txt >"$out/sample-legacy.lz4"
add sample-legacy.lz4 LZ4 "LZ4 legacy frame compressed data" - "lz4 -l"
lzip -c hello.txt >"$out/sample.lz"
add sample.lz LZ "lzip compressed data" - "lzip"
lzop -c hello.txt >"$out/sample.lzo"
add sample.lzo LZO "lzop compressed data" - "lzop"
compress -c hello.txt >"$out/sample.Z"
add sample.Z Z "compress (LZW) compressed data" - "compress (ncompress)"
lrzip -q -o "$out/sample.lrz" hello.txt >/dev/null 2>&1
add sample.lrz LRZ "lrzip compressed data" - "lrzip"
rzip -k -o "$out/sample.rz" hello.txt 2>/dev/null
add sample.rz RZ "rzip compressed data" - "rzip"
bzip3 -c hello.txt >"$out/sample.bz3"
add sample.bz3 BZ3 "bzip3 compressed data" - "bzip3"

# ---- Archives

(cd tree && 7zz a -bso0 -bsp0 "$out/sample.7z" hello.txt docs >/dev/null)
add sample.7z 7Z "7-Zip archive" - "7zz a (7zip)"
tar_=(tar -b 1 --sort=name --mtime=@"$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner -C tree)
"${tar_[@]}" --format=ustar -cf "$out/sample.tar" hello.txt docs
add sample.tar TAR "tar archive (POSIX ustar)" - "tar --format=ustar (GNU tar)"
"${tar_[@]}" --format=gnu -cf "$out/sample-gnu.tar" hello.txt docs
add sample-gnu.tar TAR "tar archive (GNU)" - "tar --format=gnu"
# GNU tar writes an extended header only where a member needs one: a user
# id too large for the ustar field makes one for every member, and a
# --pax-option keyword puts a global header at the start of the archive.
# shellcheck disable=SC2054 # the commas separate pax options, not array elements
pax=(--format=pax "--pax-option=delete=atime,delete=ctime,exthdr.name=%d/PaxHeaders/%f,globexthdr.name=GlobalHead,globexthdr.mtime=$SOURCE_DATE_EPOCH")
"${tar_[@]}" "${pax[@]}" --owner=3000000 -cf "$out/sample-pax.tar" hello.txt docs
"${tar_[@]}" "${pax[@]}" --pax-option='comment=sample' -cf "$out/sample-paxg.tar" hello.txt docs
add sample-pax.tar TAR "tar archive (POSIX pax)" - "tar --format=pax --owner=3000000"
add sample-paxg.tar TAR "tar archive (POSIX pax, global header first)" - "tar --format=pax --pax-option='comment=sample'"
for f in bin odc newc crc; do
  (cd tree && printf 'hello.txt\ndocs\ndocs/notes.txt\n' |
     cpio -o --quiet --reproducible -H $f >"$out/sample-$f.cpio")
done
add sample-bin.cpio CPIO "cpio archive (binary, little-endian)" - "cpio -o -H bin (on a little-endian machine)"
add sample-odc.cpio CPIO "cpio archive (portable ASCII, odc)" - "cpio -o -H odc"
add sample-newc.cpio CPIO "cpio archive (SVR4 new ASCII, newc)" - "cpio -o -H newc"
add sample-crc.cpio CPIO "cpio archive (SVR4 new ASCII with checksum, crc)" - "cpio -o -H crc"
# Big-endian binary cpio: the little-endian sample with every 16-bit header
# field swapped (a big-endian machine writes its halfwords that way).
python3 - "$out/sample-bin.cpio" "$out/sample-binbe.cpio" <<'EOF'
import struct, sys
d = open(sys.argv[1], 'rb').read(); o = bytearray(); p = 0
while p + 26 <= len(d):
    h = struct.unpack('<13H', d[p:p+26])
    if h[0] != 0o70707: break
    namesize, filesize = h[11], (h[9] << 16) | h[10]
    o += struct.pack('>13H', *h)
    n = namesize + ((26 + namesize) & 1)
    o += d[p+26:p+26+n]; p += 26 + n
    o += d[p:p+filesize + (filesize & 1)]; p += filesize + (filesize & 1)
o += d[p:]
open(sys.argv[2], 'wb').write(bytes(o))
EOF
add sample-binbe.cpio CPIO "cpio archive (binary, big-endian)" - "python3: the cpio -H bin sample with its 16-bit header fields byte-swapped"

cp tree/docs/notes.txt .
stamp notes.txt
ar rcD "$out/sample.a" hello.txt notes.txt
add sample.a A "ar archive" - "ar rcD (binutils)"
ar rcDT "$work/thin.a" hello.txt notes.txt
cp "$work/thin.a" "$out/sample-thin.a"
add sample-thin.a A "ar thin archive" - "ar rcDT (binutils)"
mkdir -p deb/DEBIAN deb/usr/share/doc/sornsample
cat >deb/DEBIAN/control <<'EOF'
Package: sornsample
Version: 1.0
Architecture: all
Maintainer: Sample <sample@example.org>
Description: sample package
 A package that holds one text file.
EOF
cp hello.txt deb/usr/share/doc/sornsample/
find deb -exec touch -h -d @"$SOURCE_DATE_EPOCH" {} +
dpkg-deb --root-owner-group -Zxz --build deb "$out/sample.deb" >/dev/null
add sample.deb DEB "Debian binary package" A "dpkg-deb --build"

mkdir -p rpm
cat >rpm/sornsample.rpmbuild <<'EOF'
Name: sornsample
Version: 1.0
Release: 1
Summary: Sample package
License: MIT
BuildArch: noarch
%description
A package that holds one text file.
%install
mkdir -p $RPM_BUILD_ROOT/usr/share/sornsample
printf 'Hello from the SornLib samples.\n' >$RPM_BUILD_ROOT/usr/share/sornsample/hello.txt
%files
/usr/share/sornsample/hello.txt
EOF
stamp rpm/sornsample.rpmbuild
rpmdefs=(--define "_topdir $work/rpm" --define "_buildhost sample.example.org"
         --define "use_source_date_epoch_as_buildtime 1" --define "clamp_mtime_to_source_date_epoch 1"
         --define "_binary_payloadio w9.gzdio" --define "_source_payloadio w9.gzdio")
rpmbuild "${rpmdefs[@]}" --quiet -bb rpm/sornsample.rpmbuild >/dev/null 2>&1
fixedtime rpmbuild "${rpmdefs[@]}" --quiet -bs rpm/sornsample.rpmbuild >/dev/null 2>&1
cp rpm/RPMS/noarch/sornsample-1.0-1.noarch.rpm "$out/sample.rpm"
cp rpm/SRPMS/sornsample-1.0-1.src.rpm "$out/sample.src.rpm"
add sample.rpm RPM "RPM package (binary)" - "rpmbuild -bb"
add sample.src.rpm RPM "RPM package (source)" - "rpmbuild -bs"

gcab -c "$out/sample.cab" hello.txt notes.txt
add sample.cab CAB "Microsoft Cabinet archive" - "gcab -c"
fixedtime arj a -i -y "$work/s.arj" hello.txt notes.txt >/dev/null
cp "$work/s.arj" "$out/sample.arj"
add sample.arj ARJ "ARJ archive" - "arj a"
jlha aq "$work/s.lzh" hello.txt notes.txt >/dev/null
cp "$work/s.lzh" "$out/sample.lzh"
add sample.lzh LZH "LHA archive" - "jlha a (jlha-utils)"
fixedtime zpaq a "$work/s.zpaq" hello.txt notes.txt >/dev/null 2>&1
cp "$work/s.zpaq" "$out/sample.zpaq"
add sample.zpaq ZPAQ "ZPAQ journaling archive" - "zpaq a"
fixedtime wimcapture tree "$work/s.wim" --compress=none >/dev/null
cp "$work/s.wim" "$out/sample.wim"
add sample.wim WIM "Windows Imaging Format image" - "wimcapture --compress=none (wimtools)"
# shar writes the time, the user and a process id into comments and a lock
# name; fixed here so that a regeneration does not change the sample.
shar -q -s sample@example.org hello.txt notes.txt |
  sed -e 's/^# Made on .*/# Made on 2023-11-14 22:13 UTC by <sample@example.org>./' \
      -e "s/^# Source directory was .*/# Source directory was 'samples'./" \
      -e 's/_sh[0-9][0-9]*/_sh00001/g' >"$out/sample.shar"
add sample.shar SHAR "Shell archive" SH "shar (sharutils)"

# ARC picks its method per member: stored for a tiny file, squeezed or
# crunched for larger ones.
cp hello.txt tiny.txt
seq 1 400 >numbers.txt
python3 -c "print('abc ' * 600)" >repeat.txt
stamp tiny.txt numbers.txt repeat.txt
arc a "$work/stored.arc" tiny.txt >/dev/null
arc a "$work/squeezed.arc" numbers.txt >/dev/null
arc a "$work/crunched.arc" repeat.txt >/dev/null
cp "$work/stored.arc" "$out/sample.arc"
cp "$work/squeezed.arc" "$out/sample-squeezed.arc"
cp "$work/crunched.arc" "$out/sample-crunched.arc"
add sample.arc ARC "ARC archive (stored)" - "arc a"
add sample-squeezed.arc ARC "ARC archive (squeezed)" - "arc a"
add sample-crunched.arc ARC "ARC archive (crunched)" - "arc a"
# mscompress names its output NAME_ (COMPRESS.EXE would write README.TX_).
cp hello.txt readme.txt
stamp readme.txt
mscompress readme.txt
mv readme.txt_ "$out/sample.tx_"
add sample.tx_ _ "Microsoft compressed file (SZDD)" - "mscompress"

# Parity archive: the index file of a PAR 2.0 set (the recovery volume
# that par2 writes beside it has the same packets).
cp hello.txt parity.txt
par2 create -q -n1 -r10 "$work/parity.par2" parity.txt >/dev/null
cp "$work/parity.par2" "$out/sample.par2"
add sample.par2 PAR2 "PAR 2.0 parity archive" - "par2 create"

# Android backup: a text header (version 1, compressed, not encrypted),
# then a zlib stream of a tar archive; adb needs a device to write one.
"${tar_[@]}" --format=ustar -cf "$work/backup.tar" hello.txt
python3 - "$work/backup.tar" "$out/sample.ab" <<'EOF'
import sys, zlib
body = zlib.compress(open(sys.argv[1], 'rb').read(), 9)
open(sys.argv[2], 'wb').write(b'ANDROID BACKUP\n1\n1\nnone\n' + body)
EOF
add sample.ab AB "Android backup" - "python3: backup header and a zlib stream of a tar -b 1 archive"

# RAR 4 and RAR 5: no free tool writes them; one stored member each, built
# from the published block layouts with their CRCs.
python3 - "$out/sample-v4.rar" "$out/sample.rar" <<'EOF'
import struct, sys, zlib
data = b'Hello from the SornLib samples.\n'
name = b'hello.txt'
dostime = (21 << 11) | (13 << 5) | 10 | (((2023 - 1980) << 9 | 11 << 5 | 14) << 16)
def blk4(htype, flags, body):
    rest = struct.pack('<BHH', htype, flags, 7 + len(body)) + body
    return struct.pack('<H', zlib.crc32(rest) & 0xFFFF) + rest
v4 = b'Rar!\x1a\x07\x00'
v4 += blk4(0x73, 0, b'\0' * 6)
fh = struct.pack('<IIBIIBBHI', len(data), len(data), 3, zlib.crc32(data), dostime,
                 20, 0x30, len(name), 0o100644) + name
v4 += blk4(0x74, 0x8000, fh) + data
v4 += blk4(0x7B, 0x4000, b'')
open(sys.argv[1], 'wb').write(v4)

def vint(n):
    o = bytearray()
    while True:
        b = n & 0x7F; n >>= 7
        if n: o.append(b | 0x80)
        else: o.append(b); return bytes(o)
def blk5(body):
    sized = vint(len(body)) + body
    return struct.pack('<I', zlib.crc32(sized)) + sized
v5 = b'Rar!\x1a\x07\x01\x00'
v5 += blk5(vint(1) + vint(0) + vint(0))                      # main archive header
fbody = (vint(2) + vint(0x0002) + vint(len(data))            # file header with data area
         + vint(0x0006) + vint(len(data)) + vint(0o100644)   # flags: mtime, CRC32
         + struct.pack('<II', 1700000000, zlib.crc32(data))
         + vint(0) + vint(1) + vint(len(name)) + name)      # stored, Unix
v5 += blk5(fbody) + data
v5 += blk5(vint(5) + vint(0) + vint(0))                      # end of archive
open(sys.argv[2], 'wb').write(v5)
EOF
add sample-v4.rar RAR "RAR archive (version 4)" - "python3: marker, archive, stored file and end blocks"
add sample.rar RAR "RAR archive (version 5)" - "python3: signature, main, stored file and end headers"

# ZOO: the archive header (text, tag, start of the directory), one stored
# member behind its directory entry, and the empty entry that ends the
# chain; no Debian package writes zoo archives any more.
python3 - "$out/sample.zoo" <<'EOF'
import struct, sys
def crc16(data, crc=0):
    for b in data:
        crc ^= b
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc
TAG = 0xFDC4A7DC
data = b'Hello from the SornLib samples.\n'
date = ((2023 - 1980) << 9) | (11 << 5) | 14
time = (22 << 11) | (13 << 5) | (20 // 2)
start = 34
hdr = b'ZOO 2.10 Archive.\x1a'.ljust(20, b'\0') + struct.pack('<IiiBB', TAG, start, -start, 1, 0)
def entry(nxt, off, crc, size, name):
    return struct.pack('<IBBiiHHHiiBBBBiH13s', TAG, 1, 0, nxt, off, date if size else 0,
                       time if size else 0, crc, size, size, 1 if size else 0, 0, 0, 0, 0, 0, name)
e1_off = start; data_off = e1_off + 51; end_off = data_off + len(data)
z = hdr + entry(end_off, data_off, crc16(data), len(data), b'hello.txt') + data
z += entry(0, 0, 0, 0, b'')
open(sys.argv[1], 'wb').write(z)
EOF
add sample.zoo ZOO "ZOO archive" - "python3: header, one stored member and the closing directory entry"

# xar: 28-byte header, zlib-compressed XML table of contents, heap.
python3 - "$out/sample.xar" <<'EOF'
import struct, sys, zlib
data = b'Hello from the SornLib samples.\n'
toc = ('<?xml version="1.0" encoding="UTF-8"?>\n<xar><toc>'
       '<creation-time>2023-11-14T22:13:20</creation-time>'
       '<file id="1"><name>hello.txt</name><type>file</type><mode>0644</mode>'
       '<data><offset>0</offset><size>%d</size><length>%d</length>'
       '<encoding style="application/octet-stream"/></data></file>'
       '</toc></xar>\n' % (len(data), len(data))).encode()
z = zlib.compress(toc, 9)
hdr = b'xar!' + struct.pack('>HHQQI', 28, 1, len(z), len(toc), 0)
open(sys.argv[1], 'wb').write(hdr + z + data)
EOF
add sample.xar XAR "xar archive" - "python3: header, zlib table of contents, one stored file"

# ---- More packages on ZIP: member names that each package must hold,
# written by zip -X (no Debian tool builds these packages offline).
mkdir -p egg/EGG-INFO egg/sample
printf 'Metadata-Version: 1.1\nName: sample\nVersion: 1.0\n' >egg/EGG-INFO/PKG-INFO
printf 'sample\n' >egg/EGG-INFO/top_level.txt
printf 'print("hello")\n' >egg/sample/__init__.py
zipx egg "$work/s.egg" "EGG-INFO sample"
cp "$work/s.egg" "$out/sample-1.0-py3.11.egg"
add sample-1.0-py3.11.egg EGG "Python egg package" ZIP "zip -X"
mkdir -p aab/base/manifest aab/base/dex
printf '\x0a\x04\x0a\x02\x31\x30' >aab/BundleConfig.pb
cp apk/AndroidManifest.xml aab/base/manifest/
printf 'dex\n035\0' >aab/base/dex/classes.dex
zipx aab "$work/s.aab" "BundleConfig.pb base"
cp "$work/s.aab" "$out/sample.aab"
add sample.aab AAB "Android App Bundle" APK "zip -X (module files written by the script)"
mkdir -p apex
printf '\x0a\x10org.example.apex\x10\x01' >apex/apex_manifest.pb
cp apk/AndroidManifest.xml apex/
head -c 4096 /dev/zero >apex/apex_payload.img
zipx apex "$work/s.apex" "apex_manifest.pb AndroidManifest.xml apex_payload.img"
cp "$work/s.apex" "$out/sample.apex"
add sample.apex APEX "Android APEX package" APK "zip -X (members written by the script)"
mkdir -p ota/META-INF/com/google/android ota/META-INF/com/android
printf '#!/sbin/sh\nexit 0\n' >ota/META-INF/com/google/android/update-binary
printf 'ui_print("sample");\n' >ota/META-INF/com/google/android/updater-script
printf 'ota-type=BLOCK\npre-device=sample\n' >ota/META-INF/com/android/metadata
zipx ota "$work/ota.zip" META-INF
cp "$work/ota.zip" "$out/sample-ota.zip"
add sample-ota.zip ZIP "Android OTA update package" ZIP "zip -X"
mkdir -p conda
printf '{"conda_pkg_format_version": 2}' >conda/metadata.json
(cd conda && printf 'about\n' >about.txt && tar --sort=name --mtime=@"$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner -cf - about.txt |
   zstd -q -c >info-sample-1.0-0.tar.zst && tar --sort=name --mtime=@"$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner -cf - about.txt |
   zstd -q -c >pkg-sample-1.0-0.tar.zst && rm about.txt)
(cd conda && find . -exec touch -h -d @"$SOURCE_DATE_EPOCH" {} + &&
   zip -X -q -0 "$work/s.conda" metadata.json info-sample-1.0-0.tar.zst pkg-sample-1.0-0.tar.zst)
cp "$work/s.conda" "$out/sample-1.0-0.conda"
add sample-1.0-0.conda CONDA "Conda package" ZIP "tar, zstd and zip -X -0 (stored members, as conda writes them)"
mkdir -p rock/lua
printf 'package = "sample"\nversion = "1.0-1"\nsource = { url = "." }\nbuild = { type = "builtin", modules = { sample = "lua/sample.lua" } }\n' >rock/sample-1.0-1.rockspec
printf 'rock_manifest = { ["sample-1.0-1.rockspec"] = "0" }\n' >rock/rock_manifest
printf 'return {}\n' >rock/lua/sample.lua
zipx rock "$work/s.rock" "rock_manifest sample-1.0-1.rockspec lua"
cp "$work/s.rock" "$out/sample-1.0-1.all.rock"
add sample-1.0-1.all.rock ROCK "LuaRocks package" ZIP "zip -X"
mkdir -p xap
cat >xap/AppManifest.xaml <<'EOF'
<Deployment xmlns="http://schemas.microsoft.com/client/2007/deployment" EntryPointAssembly="Sample" EntryPointType="Sample.App" RuntimeVersion="4.0.50826.0"><Deployment.Parts><AssemblyPart Source="Sample.dll"/></Deployment.Parts></Deployment>
EOF
printf 'placeholder assembly\n' >xap/Sample.dll
zipx xap "$work/s.xap" "AppManifest.xaml Sample.dll"
cp "$work/s.xap" "$out/sample.xap"
add sample.xap XAP "Silverlight application package (XAP)" ZIP "zip -X"
# A split ZIP: zip makes segments of at least 64 KiB, so the input is
# 70000 incompressible bytes and the first segment is 64 KiB.
python3 -c "
import random, sys; r = random.Random(1)
sys.stdout.buffer.write(bytes(r.getrandbits(8) for _ in range(70000)))" >noise.bin
stamp noise.bin
zip -X -q -s 64k "$work/split.zip" noise.bin
cp "$work/split.z01" "$out/sample-split.z01"
add sample-split.z01 Z01 "ZIP archive (first segment of a split archive)" - "zip -X -s 64k (the first of two segments)"

# ---- Packages on other containers
mkdir -p gem/lib
printf 'puts "hello"\n' >gem/lib/sample.rb
cat >gem/sample.gemspec <<'EOF'
Gem::Specification.new do |s|
  s.name = "sornsample"
  s.version = "1.0.0"
  s.summary = "Sample gem"
  s.authors = ["Sample"]
  s.files = ["lib/sample.rb"]
  s.license = "MIT"
end
EOF
find gem -exec touch -h -d @"$SOURCE_DATE_EPOCH" {} +
(cd gem && gem build -q sample.gemspec >/dev/null 2>&1)
cp gem/sornsample-1.0.0.gem "$out/sample.gem"
add sample.gem GEM "Ruby gem package" TAR "gem build (ruby)"
cat >mkphar.php <<'EOF'
<?php
$p = new Phar('sample.phar');
$p->addFromString('index.php', "<?php echo 'hello';\n");
$p->setStub("<?php Phar::mapPhar('sample.phar'); include 'phar://sample.phar/index.php'; __HALT_COMPILER(); ?>");
EOF
rm -f sample.phar
fixedtime php -d phar.readonly=0 mkphar.php
cp sample.phar "$out/sample.phar"
add sample.phar PHAR "PHP archive (phar)" PHP "php Phar class (php-cli)"

# Debian source package: dpkg-source writes the .dsc, dpkg-genchanges the
# .changes (unsigned; the tarball itself is not kept).
mkdir -p dsrc/sornsample-1.0/debian/source
printf '3.0 (native)\n' >dsrc/sornsample-1.0/debian/source/format
cat >dsrc/sornsample-1.0/debian/control <<'EOF'
Source: sornsample
Section: misc
Priority: optional
Maintainer: Sample <sample@example.org>
Standards-Version: 4.6.2

Package: sornsample
Architecture: all
Description: sample package
 A package that holds one text file.
EOF
cat >dsrc/sornsample-1.0/debian/changelog <<'EOF'
sornsample (1.0) unstable; urgency=medium

  * Sample release.

 -- Sample <sample@example.org>  Tue, 14 Nov 2023 22:13:20 +0000
EOF
printf '#!/usr/bin/make -f\n%%:\n\tdh $@\n' >dsrc/sornsample-1.0/debian/rules
cp hello.txt dsrc/sornsample-1.0/
find dsrc -exec touch -h -d @"$SOURCE_DATE_EPOCH" {} +
(cd dsrc && dpkg-source -q -b sornsample-1.0 >/dev/null 2>&1 &&
   cd sornsample-1.0 && dpkg-genchanges -S -q -O../sornsample_1.0_source.changes 2>/dev/null)
cp dsrc/sornsample_1.0.dsc "$out/sample.dsc"
cp dsrc/sornsample_1.0_source.changes "$out/sample_source.changes"
add sample.dsc DSC "Debian source package control file" - "dpkg-source -b (dpkg-dev)"
add sample_source.changes CHANGES "Debian upload control file" - "dpkg-genchanges -S (dpkg-dev)"

# ---- gzip variants and other compressors from their tools
gzip -9 -c hello.txt >"$out/sample-name.gz"
add sample-name.gz GZ "gzip compressed data (with original file name)" - "gzip (without -n)"
bgzip -c hello.txt >"$out/sample.bgz"
add sample.bgz BGZ "Blocked gzip (BGZF) compressed data" - "bgzip (tabix)"
cp hello.txt dict.txt; stamp dict.txt
fixedtime dictzip dict.txt
mv dict.txt.dz "$out/sample.dz"
add sample.dz DZ "dictzip compressed data" - "dictzip"
zck -o "$out/sample.zck" hello.txt >/dev/null 2>&1
add sample.zck ZCK "zchunk compressed data" - "zck (zchunk)"
seq 1 500 >old.txt; seq 1 510 >new.txt
bsdiff old.txt new.txt "$out/sample.bsdiff"
add sample.bsdiff BSDIFF "bsdiff binary patch" - "bsdiff"
xdelta3 -e -f -S none -A= -s old.txt new.txt "$out/sample.vcdiff"
add sample.vcdiff VCDIFF "VCDIFF delta (xdelta3)" - "xdelta3 -e"
uuencode hello.txt hello.txt >"$out/sample.uue"
add sample.uue UUE "uuencoded file" - "uuencode (sharutils)"
uuencode -m hello.txt hello.txt >"$out/sample-base64.uue"
add sample-base64.uue UUE "uuencoded file (base64)" - "uuencode -m (sharutils)"
