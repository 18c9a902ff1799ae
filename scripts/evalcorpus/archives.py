"""The evaluation corpus: archives and compressed data."""
import gzip
import os

from evalcorpus.runner import family

@family("archives", ["zip", "p7zip-full", "7zip", "libarchive-tools", "gzip", "pigz", "bzip2", "pbzip2",
                     "xz-utils", "zstd", "lz4", "lzip", "plzip", "lzop", "ncompress", "cpio", "binutils",
                     "dpkg", "rpm", "gcab", "arj", "lhasa", "jlha-utils", "wimtools", "rzip",
                     "lrzip", "zpaq", "par2", "arc", "bzip3", "openjdk-17-jdk-headless", "squashfs-tools"])
def archives(f):
    s = f.src
    t, b = "%s/tree" % s, "%s/bigtree" % s
    lic, book = "%s/licence.txt" % s, "%s/book.txt" % s
    # ZIP from several writers and methods.
    f.make("zip", "zip.zip", "cd %s && zip -qrX %s/zip.zip ." % (t, f.dir), made="zip -r")
    f.make("zip", "zip-stored.zip", "cd %s && zip -qrX0 %s/zip-stored.zip ." % (t, f.dir), made="zip -0 -r")
    f.make("zip", "zip-9.zip", "cd %s && zip -qrX9 %s/zip-9.zip ." % (b, f.dir), made="zip -9 -r")
    f.make("zip", "zip-one.zip", "zip -qjX zip-one.zip %s" % lic)
    f.make("zip", "zip-encrypted.zip", "zip -qjX -P secret zip-encrypted.zip %s" % lic)
    f.make("zip", "7z.zip", "7z a -bd -tzip 7z.zip %s/* >/dev/null" % t)
    f.make("zip", "7z-bzip2.zip", "7z a -bd -tzip -mm=BZip2 7z-bzip2.zip %s/* >/dev/null" % t)
    f.make("zip", "bsdtar.zip", "bsdtar -a -cf bsdtar.zip -C %s ." % t)
    f.make("zip", "jar-M.zip", "cd %s && jar cfM %s/jar-M.zip ." % (t, f.dir), made="jar cfM (no manifest)")
    f.make_py("zip", "python.zip", "python3 zipfile", lambda p: py_zip(p, t))
    f.make_py("zip", "python-empty.zip", "python3 zipfile (no entries)", lambda p: zipfile_empty(p))
    f.make("zip", "zip-big.zip", "cd %s && zip -qrX %s/zip-big.zip . && cd %s && zip -qrX %s/zip-big.zip ." % (b, f.dir, t, f.dir),
           made="zip -r (two trees)")
    f.make("jar", "jar.jar", "mkdir -p jj/pkg && cp %s jj/pkg/README && cd jj && jar cf ../jar.jar ." % lic)
    f.make("jar", "jar-main.jar", "mkdir -p jm && printf 'class A { public static void main(String[] a) {} }\\n' > jm/A.java && "
           "javac -d jm jm/A.java && jar cfe jar-main.jar A -C jm A.class", made="javac, jar cfe")
    f.make("jar", "zip-manifest.jar", "mkdir -p zm/META-INF && printf 'Manifest-Version: 1.0\\nCreated-By: corpus\\n' > "
           "zm/META-INF/MANIFEST.MF && cp %s zm/ && cd zm && zip -qrX ../zip-manifest.jar META-INF licence.txt" % lic,
           made="zip -r with META-INF/MANIFEST.MF")
    # Packages whose members tell their format only beyond the ScanText.
    content_types = b'<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>'
    for fmt_, name, main in (("docx", "far.docx", "word/document.xml"), ("xlsx", "far.xlsx", "xl/workbook.xml"),
                             ("pptx", "far.pptx", "ppt/presentation.xml")):
        f.make_py(fmt_, name, "python3 zipfile (telling members beyond the first and last 5 MiB)",
                  lambda p, main=main: py_zip_far(p, [("[Content_Types].xml", content_types), (main, b"<x/>")]))
    f.make_py("jar", "far.jar", "python3 zipfile (telling members beyond the first and last 5 MiB)",
              lambda p: py_zip_far(p, [("META-INF/MANIFEST.MF", b"Manifest-Version: 1.0\n")]))
    # tar in its formats.
    for form in ("gnu", "ustar", "pax", "v7"):
        f.make("tar", "gnu-%s.tar" % form, "tar --format=%s -cf gnu-%s.tar -C %s ." % (form, form, t))
    f.make("tar", "gnu-big.tar", "tar -cf gnu-big.tar -C %s ." % b)
    f.make("tar", "gnu-one.tar", "tar -cf gnu-one.tar -C %s licence.txt" % s)
    f.make("tar", "bsdtar.tar", "bsdtar -cf bsdtar.tar -C %s ." % t)
    f.make("tar", "bsdtar-ustar.tar", "bsdtar --format ustar -cf bsdtar-ustar.tar -C %s ." % t)
    f.make_py("tar", "python.tar", "python3 tarfile (pax)", lambda p: py_tar(p, t))
    f.make("tar", "7z.tar", "7z a -bd -ttar 7z.tar %s/* >/dev/null" % t)
    # Compressors, each with a tar and a plain file, and several tools.
    f.sh("tar -cf t.tar -C %s . && tar -cf big.tar -C %s ." % (t, b))
    comp = [("gzip", "gz", ["gzip -c", "gzip -9 -n -c", "pigz -c", "bsdtar-gzip"]),
            ("bzip2", "bz2", ["bzip2 -c", "pbzip2 -c", "bzip2 -1 -c"]),
            ("xz", "xz", ["xz -c", "xz -0 -c --check=crc32", "xz -9e -c"]),
            ("lzma", "lzma", ["xz --format=lzma -c", "lzma -9 -c"]),
            ("zstd", "zst", ["zstd -q -c", "zstd -q -19 -c", "zstd -q --long=24 -c"]),
            ("lz4", "lz4", ["lz4 -q -c", "lz4 -q -9 -c", "lz4 -q -l -c"]),
            ("lzip", "lz", ["lzip -c", "plzip -c", "lzip -0 -c"]),
            ("lzop", "lzo", ["lzop -c", "lzop -9 -c"]),
            ("compress", "Z", ["compress -c", "compress -b 12 -c"]),
            ("bzip3", "bz3", ["bzip3 -c"])]
    for group, ext, tools in comp:
        for i, tool in enumerate(tools):
            for inp, tag in (("t.tar", "tar"), (book, "txt"), ("%s/rose.png" % s, "png"), ("big.tar", "big")):
                if tag == "big" and i > 0:
                    continue
                name = "%s-%d-%s.%s" % (tool.split()[0], i, tag, ("tar." + ext) if tag in ("tar", "big") else ext)
                if tool == "bsdtar-gzip":
                    if tag != "tar":
                        continue
                    f.make(group, name, "bsdtar -czf %s -C %s ." % (name, t))
                    continue
                f.make(group, name, "%s %s > %s" % (tool, inp, name), made=tool)
    f.make("gzip", "gzip-name.gz", "cp %s report.md && gzip -9 report.md && mv report.md.gz gzip-name.gz" % (s + "/report.md"),
           made="gzip (original name kept)")
    f.make("gzip", "tgz-short.tgz", "tar -czf tgz-short.tgz -C %s licence.txt" % s, made="tar -czf")
    f.make_py("gzip", "python.gz", "python3 gzip", lambda p: open(p, "wb").write(gzip.compress(open(book, "rb").read(), mtime=0)))
    f.make("7z", "7z.7z", "7z a -bd 7z.7z %s/* >/dev/null" % t)
    f.make("7z", "7z-big.7z", "7z a -bd -mx=1 7z-big.7z %s/* >/dev/null" % b)
    f.make("7z", "7z-ppmd.7z", "7z a -bd -m0=PPMd 7z-ppmd.7z %s >/dev/null" % book)
    f.make("7z", "7z-enc.7z", "7z a -bd -psecret -mhe=on 7z-enc.7z %s >/dev/null" % lic)
    f.make("7z", "7zz.7z", "7zz a -bd 7zz.7z %s/* >/dev/null" % t)
    f.make("7z", "7z-store.7z", "7z a -bd -mx=0 7z-store.7z %s >/dev/null" % lic)
    f.make("7z", "bsdtar.7z", "bsdtar --format 7zip -cf bsdtar.7z -C %s ." % t)
    for form in ("newc", "odc", "bin", "crc"):
        f.make("cpio", "cpio-%s.cpio" % form, "cd %s && find . | sort | cpio --quiet -o -H %s > %s/cpio-%s.cpio" % (t, form, f.dir, form),
               made="cpio -o -H %s" % form)
    f.make("cpio", "cpio-big.cpio", "cd %s && find . | sort | cpio --quiet -o -H newc > %s/cpio-big.cpio" % (b, f.dir))
    f.make("cpio", "bsdtar.cpio", "bsdtar --format cpio -cf bsdtar.cpio -C %s ." % t)
    f.make("ar", "ar.a", "ar rcD ar.a %s %s" % (lic, s + "/report.md"))
    f.make("ar", "ar-big.a", "ar rcD ar-big.a %s/book.txt %s/plasma.png" % (b, b))
    f.make("ar", "ar-thin.a", "cp %s l.txt && ar rcDT ar-thin.a l.txt" % lic)
    f.make("deb", "dpkg-xz.deb", deb_cmd("xz", t, "pkgx"))
    f.make("deb", "dpkg-gzip.deb", deb_cmd("gzip", t, "pkgg"))
    f.make("deb", "dpkg-zstd.deb", deb_cmd("zstd", b, "pkgz"))
    f.make("deb", "dpkg-none.deb", deb_cmd("none", t, "pkgn"))
    f.make("rpm", "rpmbuild.rpm", rpm_cmd(f.dir, "corpus", "noarch"), made="rpmbuild -bb")
    f.make("rpm", "rpmbuild.src.rpm", rpm_cmd(f.dir, "corpsrc", "src"), made="rpmbuild -bs")
    f.make("cab", "gcab.cab", "cp %s a.txt && cp %s/rose.png b.png && gcab -c -z gcab.cab a.txt b.png" % (lic, s))
    f.make("cab", "gcab-store.cab", "cp %s c.txt && gcab -c gcab-store.cab c.txt" % book)
    f.make("cab", "gcab-big.cab", "cp %s/noise.bin n.bin && gcab -c -z gcab-big.cab n.bin" % b)
    f.make("arj", "arj.arj", "cd %s && arj a -r -y %s/arj.arj '*' >/dev/null" % (t, f.dir))
    f.make("arj", "arj-one.arj", "cp %s e.txt && arj a -y arj-one.arj e.txt >/dev/null" % lic)
    f.make("lha", "jlha.lzh", "cp %s g.txt && jlha a jlha.lzh g.txt >/dev/null" % lic, made="jlha a")
    f.make("lha", "jlha-big.lzh", "cp %s h.txt && jlha a jlha-big.lzh h.txt >/dev/null" % book, made="jlha a")
    f.make("wim", "wimcapture.wim", "wimcapture %s wimcapture.wim --compress=LZX >/dev/null" % t)
    f.make("wim", "wimcapture-none.wim", "wimcapture %s wimcapture-none.wim --compress=none >/dev/null" % b)
    f.make("rzip", "rzip.rz", "cp %s r.txt && rzip -k -o rzip.rz r.txt" % book)
    f.make("lrzip", "lrzip.lrz", "lrzip -q -o lrzip.lrz %s" % book)
    f.make("lrzip", "lrzip-tar.lrz", "lrzip -q -o lrzip-tar.lrz t.tar")
    f.make("zpaq", "zpaq.zpaq", "zpaq add zpaq.zpaq %s >/dev/null 2>&1" % lic)
    f.make("par2", "par2.par2", "cp %s p.txt && par2 create -q -q p.txt >/dev/null && mv p.txt.par2 par2.par2" % book)
    f.make("par2", "par2-vol.par2", "cp %s q.txt && par2 create -q -q -n1 q.txt >/dev/null && mv q.txt.vol*.par2 par2-vol.par2" % lic)
    f.make("arc", "arc.arc", "cp %s a1.txt && arc a arc.arc a1.txt >/dev/null" % lic)
    f.make("arc", "arc-big.arc", "cp %s a2.txt && arc a arc-big.arc a2.txt >/dev/null" % book)
    f.make("squashfs", "mksquashfs.squashfs", "mksquashfs %s mksquashfs.squashfs -quiet -no-progress -all-root >/dev/null" % t)
    f.make("squashfs", "mksquashfs-xz.sqsh", "mksquashfs %s mksquashfs-xz.sqsh -comp xz -quiet -no-progress >/dev/null" % b)
    f.make("squashfs", "mksquashfs-zstd.img", "mksquashfs %s mksquashfs-zstd.img -comp zstd -quiet -no-progress >/dev/null" % t)
    f.make("squashfs", "mksquashfs-lz4.squashfs", "mksquashfs %s mksquashfs-lz4.squashfs -comp lz4 -quiet -no-progress >/dev/null" % t)


def py_zip(path, tree):
    import zipfile
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for root, _, files in sorted(os.walk(tree)):
            for n in sorted(files):
                full = os.path.join(root, n)
                z.write(full, os.path.relpath(full, tree))


def py_zip_far(path, telling):
    """A package larger than the ScanText whose telling member names stand
    neither in its first nor its last 5 MiB: a 6 MiB stored member of noise
    first, then the telling members, then so many small ones that the
    central directory's last 5 MiB holds only their names."""
    import random
    import zipfile
    noise = random.Random(26).randbytes(6 << 20)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_STORED) as z:
        z.writestr("media/noise.bin", noise)
        for name, data in telling:
            z.writestr(name, data)
        for i in range(130000):
            z.writestr("parts/%06d" % i, b"")


def zipfile_empty(path):
    import zipfile
    zipfile.ZipFile(path, "w").close()


def py_tar(path, tree):
    import tarfile
    with tarfile.open(path, "w", format=tarfile.PAX_FORMAT) as t:
        t.add(tree, arcname=".")


def deb_cmd(comp, tree, name):
    return ("rm -rf %s && mkdir -p %s/DEBIAN %s/usr/share/%s && cp -r %s/. %s/usr/share/%s/ && "
            "printf 'Package: %s\\nVersion: 1.0\\nArchitecture: all\\nMaintainer: Corpus <c@example.org>\\n"
            "Description: corpus package\\n' > %s/DEBIAN/control && dpkg-deb -Z%s --root-owner-group -b %s dpkg-%s.deb >/dev/null"
            % (name, name, name, name, tree, name, name, name, name, comp, name,
               {"xz": "xz", "gzip": "gzip", "zstd": "zstd", "none": "none"}[comp]))


def rpm_cmd(work, name, arch):
    recipe = ("Name: %s\\nVersion: 1.0\\nRelease: 1\\nSummary: corpus\\nLicense: MIT\\nBuildArch: noarch\\n"
            "%%%%description\\ncorpus\\n%%%%install\\nmkdir -p %%%%{buildroot}/usr/share/%s\\n"
            "cp /usr/share/common-licenses/BSD %%%%{buildroot}/usr/share/%s/\\n%%%%files\\n/usr/share/%s\\n" % (name, name, name, name))
    top = os.path.join(work, "rpm-" + name)
    mode = "-bs" if arch == "src" else "-bb"
    out = "rpmbuild.src.rpm" if arch == "src" else "rpmbuild.rpm"
    return ("mkdir -p %s && printf '%s' > %s/%s.spec && rpmbuild --quiet -D '_topdir %s' -D '_build_id_links none' %s %s/%s.spec "
            ">/dev/null 2>&1 && mv $(find %s -name '*.rpm' | head -1) %s" % (top, recipe, top, name, top, mode, top, name, top, out))
