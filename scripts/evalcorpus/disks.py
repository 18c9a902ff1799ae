"""The evaluation corpus: disk images, file systems, virtual disks."""

from evalcorpus.runner import family

@family("disks", ["xorriso", "genisoimage", "udftools", "e2fsprogs", "dosfstools", "mtools", "ntfs-3g", "exfatprogs",
                  "hfsutils", "util-linux", "genromfs", "erofs-utils", "mtd-utils", "f2fs-tools", "fdisk", "gdisk",
                  "qemu-utils", "ewf-tools", "squashfs-tools"])
def disks(f):
    s = f.src
    t, b = "%s/tree" % s, "%s/bigtree" % s
    f.make("iso9660", "genisoimage.iso", "genisoimage -quiet -o genisoimage.iso %s" % t)
    f.make("iso9660", "genisoimage-jr.iso", "genisoimage -quiet -J -R -V CORPUS -o genisoimage-jr.iso %s" % b)
    f.make("iso9660", "xorriso.iso", "xorriso -as mkisofs -quiet -R -o xorriso.iso %s 2>/dev/null" % t)
    f.make("iso9660", "xorriso-eltorito.iso", "mkdir -p et/boot && head -c 2048 /dev/zero > et/boot/boot.img && cp %s/licence.txt et/ && "
           "xorriso -as mkisofs -quiet -b boot/boot.img -no-emul-boot -o xorriso-eltorito.iso et 2>/dev/null" % s,
           made="xorriso -as mkisofs -b (El Torito)")
    f.make("iso9660", "xorriso-hybrid.iso", "xorriso -as mkisofs -quiet -partition_offset 16 -o xorriso-hybrid.iso %s 2>/dev/null" % t,
           made="xorriso -as mkisofs -partition_offset 16")
    f.make("udf", "mkudffs.img", "truncate -s 2M mkudffs.img && mkudffs -l CORPUS mkudffs.img >/dev/null 2>&1", made="mkudffs")
    for fs, size in (("ext2", "2M"), ("ext3", "4M"), ("ext4", "8M"), ("ext4", "12M")):
        name = "mke2fs-%s-%s.img" % (fs, size)
        f.make("ext", name, "truncate -s %s %s && mke2fs -q -t %s -d %s %s" % (size, name, fs, t, name), made="mke2fs -t %s -d" % fs)
    f.make("ext", "mke2fs-ext4-64bit.ext4", "truncate -s 8M mke2fs-ext4-64bit.ext4 && mke2fs -q -t ext4 -O 64bit,metadata_csum -d %s mke2fs-ext4-64bit.ext4" % b,
           made="mke2fs -t ext4 -O 64bit")
    f.make("fat", "mkfs.fat-12.img", "truncate -s 1440K mkfs.fat-12.img && mkfs.fat -F 12 mkfs.fat-12.img >/dev/null && mcopy -i mkfs.fat-12.img %s/licence.txt ::" % s,
           made="mkfs.fat -F 12, mcopy")
    f.make("fat", "mkfs.fat-16.img", "truncate -s 8M mkfs.fat-16.img && mkfs.fat -F 16 -s 2 mkfs.fat-16.img >/dev/null", made="mkfs.fat -F 16")
    f.make("fat", "mkfs.fat-32.img", "truncate -s 34M mkfs.fat-32.img && mkfs.fat -F 32 mkfs.fat-32.img >/dev/null", made="mkfs.fat -F 32")
    f.make("fat", "mformat.ima", "mformat -C -f 1440 -i mformat.ima :: && mcopy -i mformat.ima %s/rose.png ::" % s, made="mformat -f 1440")
    f.make("ntfs", "mkntfs.img", "truncate -s 4M mkntfs.img && mkntfs -q -F -f mkntfs.img >/dev/null 2>&1", made="mkntfs -F")
    f.make("exfat", "mkfs.exfat.img", "truncate -s 4M mkfs.exfat.img && mkfs.exfat mkfs.exfat.img >/dev/null", made="mkfs.exfat")
    f.make("hfs", "hformat.img", "truncate -s 2M hformat.img && hformat -l Corpus hformat.img >/dev/null", made="hformat")
    f.make("hfs", "hformat-big.hfs", "truncate -s 8M hformat-big.hfs && hformat -l Big hformat-big.hfs >/dev/null", made="hformat")
    f.make("minix", "mkfs.minix.img", "truncate -s 2M mkfs.minix.img && mkfs.minix mkfs.minix.img >/dev/null", made="mkfs.minix")
    f.make("minix", "mkfs.minix-v2.img", "truncate -s 2M mkfs.minix-v2.img && mkfs.minix -2 mkfs.minix-v2.img >/dev/null", made="mkfs.minix -2")
    f.make("minix", "mkfs.minix-v3.img", "truncate -s 2M mkfs.minix-v3.img && mkfs.minix -3 mkfs.minix-v3.img >/dev/null", made="mkfs.minix -3")
    f.make("cramfs", "mkfs.cramfs.img", "mkfs.cramfs %s mkfs.cramfs.img >/dev/null" % t, made="mkfs.cramfs")
    f.make("romfs", "genromfs.img", "genromfs -f genromfs.img -d %s -V corpus" % t, made="genromfs")
    f.make("erofs", "mkfs.erofs.img", "mkfs.erofs mkfs.erofs.img %s >/dev/null" % t, made="mkfs.erofs")
    f.make("erofs", "mkfs.erofs-lz4.img", "mkfs.erofs -zlz4 mkfs.erofs-lz4.img %s >/dev/null" % b, made="mkfs.erofs -zlz4")
    f.make("swap", "mkswap.swap", "truncate -s 1M mkswap.swap && mkswap mkswap.swap >/dev/null", made="mkswap")
    f.make("swap", "mkswap-label.img", "truncate -s 4M mkswap-label.img && mkswap -L corpus mkswap-label.img >/dev/null", made="mkswap -L")
    f.make("jffs2", "mkfs.jffs2.img", "mkfs.jffs2 -r %s -o mkfs.jffs2.img" % t, made="mkfs.jffs2")
    f.make("jffs2", "mkfs.jffs2-be.img", "mkfs.jffs2 -b -r %s -o mkfs.jffs2-be.img" % t, made="mkfs.jffs2 -b")
    f.make("jffs2", "mkfs.jffs2-pad.jffs2", "mkfs.jffs2 -n -e 64KiB -r %s -o mkfs.jffs2-pad.jffs2" % t, made="mkfs.jffs2 -n -e 64KiB")
    f.make("f2fs", "mkfs.f2fs.img", "truncate -s 60M mkfs.f2fs.img && mkfs.f2fs -q mkfs.f2fs.img", made="mkfs.f2fs")
    f.make("mbr-disk", "sfdisk-mbr.img", "truncate -s 4M sfdisk-mbr.img && printf 'label: dos\\n,2M,83\\n,,c\\n' | sfdisk -q sfdisk-mbr.img",
           made="sfdisk label: dos")
    f.make("mbr-disk", "sfdisk-mbr-fat.img", "truncate -s 6M sfdisk-mbr-fat.img && printf 'label: dos\\n,,c,*\\n' | sfdisk -q sfdisk-mbr-fat.img",
           made="sfdisk label: dos (one FAT partition)")
    f.make("gpt-disk", "sfdisk-gpt.img", "truncate -s 4M sfdisk-gpt.img && printf 'label: gpt\\n,1M\\n,\\n' | sfdisk -q sfdisk-gpt.img",
           made="sfdisk label: gpt")
    f.make("gpt-disk", "sgdisk.img", "truncate -s 4M sgdisk.img && sgdisk -o -n 1:2048:+1M -t 1:ef00 -n 2:0:0 sgdisk.img >/dev/null 2>&1", made="sgdisk")
    f.sh("truncate -s 3M raw.img && mke2fs -q -t ext4 -d %s raw.img" % t)
    for group, fmt_name, ext, opts in (("qcow2", "qcow2", "qcow2", ""), ("qcow2", "qcow2", "img", "-o compat=0.10"),
                                       ("vdi", "vdi", "vdi", ""), ("vmdk", "vmdk", "vmdk", ""),
                                       ("vmdk", "vmdk", "vmdk", "-o subformat=streamOptimized"),
                                       ("vhd", "vpc", "vhd", ""), ("vhd", "vpc", "vhd", "-o subformat=fixed"),
                                       ("vhdx", "vhdx", "vhdx", ""), ("qed", "qed", "qed", ""), ("parallels", "parallels", "hdd", "")):
        name = "qemu-img-%s%s.%s" % (fmt_name, "-" + opts.split("=")[-1].replace(",", "") if opts else "", ext)
        f.make(group, name, "qemu-img convert -q -O %s %s raw.img %s" % (fmt_name, opts, name), made="qemu-img convert -O %s %s" % (fmt_name, opts))
    f.make("qcow2", "qemu-img-create.qcow2", "qemu-img create -q -f qcow2 qemu-img-create.qcow2 1G", made="qemu-img create -f qcow2")
    f.make("ewf", "ewfacquire.E01", "ewfacquire -u -q -t ewfa -c none raw.img >/dev/null 2>&1 && mv ewfa.E01 ewfacquire.E01",
           made="ewfacquire -u")
