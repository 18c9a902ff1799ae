#!/usr/bin/env bash
# Samples of the disks family: optical disc images, file system images,
# partition tables, virtual machine disks and encrypted volumes.
# Called by scripts/make-samples with SAMPLES_OUT set.
#
# Most file systems have a minimum size far above what a sample should
# weigh (XFS 300 MiB, FAT32 33 MiB, btrfs 109 MiB). Such an image is made at
# its minimum size and cut to its first 64 KiB (or the first 128 KiB where a
# superblock lies past 64 KiB); every byte that identifies the format
# stands in that part. The "made" column says where an image is cut.
set -euo pipefail
: "${SAMPLES_OUT:?}"
export SOURCE_DATE_EPOCH=1700000000 TZ=UTC LC_ALL=C.UTF-8
export E2FSPROGS_FAKE_TIME=$SOURCE_DATE_EPOCH

# shellcheck source-path=SCRIPTDIR source=common.sh
. "$(dirname "$0")/common.sh"  # need, manifest_begin, add
need xorriso xorriso
need mkudffs udftools
need mke2fs e2fsprogs
need mkfs.fat dosfstools
need mkntfs ntfs-3g
need mkfs.exfat exfatprogs
need sfdisk fdisk
need sgdisk gdisk
need qemu-img qemu-utils
need mksquashfs squashfs-tools
need mkfs.cramfs util-linux-extra
need genromfs genromfs
need mkfs.xfs xfsprogs
need mkfs.btrfs btrfs-progs
need mkfs.f2fs f2fs-tools
need mkfs.erofs erofs-utils
need mkfs.jffs2 mtd-utils
need ubinize mtd-utils
need img2simg android-sdk-libsparse-utils
need cryptsetup cryptsetup-bin
need hformat hfsutils
need mkswap util-linux
need mkfs.minix util-linux
need pvcreate lvm2
need losetup mount
need python3 python3-minimal
need parted parted
need mkfs.jfs jfsutils
need mkfs.nilfs2 nilfs-tools
need mkfs.reiserfs reiserfsprogs
need mkfs.reiser4 reiser4progs
need mkapfs apfsprogs
need veritysetup cryptsetup-bin
need create_compressed_fs cloop-utils
need ewfacquire ewf-tools
need affconvert afflib-tools
need partclone.extfs partclone
need fsarchiver fsarchiver
need mkfs.ocfs2 ocfs2-tools
need mkfs.gfs2 gfs2-utils
need faketime faketime

out=$SAMPLES_OUT
work=$(mktemp -d)
loopdev=
cleanup() {
  [ -z "$loopdev" ] || losetup -d "$loopdev" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
manifest_begin "$work/MANIFEST.tsv"
# cut FILE KIB: keep the first KIB KiB of FILE
cut_to() { truncate -s "$2"K "$1"; }

# A small tree to put into the images that take one.
mkdir -p tree/docs
printf 'hello\n' >tree/hello.txt
printf 'a sample file system\n' >tree/docs/readme.txt
# Reading the files moves their access times on, and some tools copy
# those: the times are set again before each use.
retouch() { find tree -exec touch -h -d @"$SOURCE_DATE_EPOCH" {} +; }
retouch

# --- Optical disc images -------------------------------------------------
retouch
xorriso -report_about FAILURE -as mkisofs -quiet -no-pad -V SAMPLE -o "$out/sample.iso" tree 2>/dev/null
add sample.iso ISO "ISO 9660 CD-ROM image" - "xorriso -as mkisofs"
retouch
xorriso -report_about FAILURE -as mkisofs -quiet -no-pad -V SAMPLE --protective-msdos-label -o "$out/sample-hybrid.iso" tree 2>/dev/null
add sample-hybrid.iso ISO "ISO 9660 image with an MBR (hybrid)" IMG "xorriso -as mkisofs --protective-msdos-label"
truncate -s 2M udf.img
mkudffs --media-type=hd --blocksize=2048 --label=SAMPLE --uuid=0123456789abcdef udf.img >/dev/null
cut_to udf.img 64 && mv udf.img "$out/sample-udf.iso"
add sample-udf.iso ISO "UDF file system image" - "mkudffs --media-type=hd (2 MiB, cut to 64 KiB)"

# --- Linux file systems ----------------------------------------------------
for t in ext2 ext3 ext4; do
  rm -f $t.img
  retouch
  mke2fs -q -F -t $t -b 1024 -U 01234567-89ab-cdef-0123-456789abcdef -E hash_seed=01234567-89ab-cdef-0123-456789abcdef -L sample \
    -d tree $t.img 2048 >/dev/null 2>&1
  cut_to $t.img 64 && mv $t.img "$out/sample.$t"
  add "sample.$t" "${t^^}" "Linux $t file system" - "mke2fs -t $t (2 MiB, cut to 64 KiB)"
done
truncate -s 120M xfs.img
mkfs.xfs -q -f --unsupported -m uuid=01234567-89ab-cdef-0123-456789abcdef xfs.img >/dev/null 2>&1
cut_to xfs.img 64 && mv xfs.img "$out/sample.xfs"
add sample.xfs XFS "XFS file system" - "mkfs.xfs (cut to 64 KiB)"
truncate -s 120M btrfs.img
mkfs.btrfs -q -f -U 01234567-89ab-cdef-0123-456789abcdef btrfs.img >/dev/null
cut_to btrfs.img 128 && mv btrfs.img "$out/sample.btrfs"
add sample.btrfs BTRFS "Btrfs file system" - "mkfs.btrfs (cut to 128 KiB: the superblock is at 64 KiB)"
truncate -s 64M f2fs.img
mkfs.f2fs -q -f -U 01234567-89ab-cdef-0123-456789abcdef f2fs.img >/dev/null
cut_to f2fs.img 64 && mv f2fs.img "$out/sample.f2fs"
add sample.f2fs F2FS "F2FS file system" - "mkfs.f2fs (cut to 64 KiB)"
retouch
mkfs.erofs --quiet -T "$SOURCE_DATE_EPOCH" -U 01234567-89ab-cdef-0123-456789abcdef "$out/sample.erofs" tree >/dev/null
add sample.erofs EROFS "EROFS file system" - "mkfs.erofs"
retouch
mksquashfs tree "$out/sample.squashfs" -quiet -noappend -all-root >/dev/null
add sample.squashfs SQUASHFS "Squashfs file system" - "mksquashfs"
retouch
mkfs.cramfs tree "$out/sample.cramfs" >/dev/null
add sample.cramfs CRAMFS "cramfs file system" - "mkfs.cramfs"
retouch
genromfs -f "$out/sample.romfs" -d tree -V sample
add sample.romfs ROMFS "romfs file system" - "genromfs"
retouch
mkfs.jffs2 -q -r tree -o "$out/sample.jffs2" -e 0x10000 -p
add sample.jffs2 JFFS2 "JFFS2 file system (little-endian)" - "mkfs.jffs2"
# UBI: a volume image in a UBI container, as flashed to raw NAND.
printf '[rootfs]\nmode=ubi\nimage=%s\nvol_id=0\nvol_type=static\nvol_name=rootfs\n' "$out/sample.jffs2" >ubi.ini
ubinize -Q 1 -o ubi.img -p 16KiB -m 512 -s 512 ubi.ini >/dev/null 2>&1
cut_to ubi.img 64 && mv ubi.img "$out/sample.ubi"
add sample.ubi UBI "UBI image" - "ubinize (cut to 64 KiB)"
truncate -s 256K minix.img
mkfs.minix -1 minix.img >/dev/null
cut_to minix.img 64 && mv minix.img "$out/sample-minix.img"
add sample-minix.img IMG "Minix file system (version 1)" - "mkfs.minix -1 (256 KiB, cut to 64 KiB)"
truncate -s 64K swap.img
mkswap -q -U 01234567-89ab-cdef-0123-456789abcdef -L sample swap.img
mv swap.img "$out/sample.swap"
add sample.swap SWAP "Linux swap space" - "mkswap"
# Android sparse image of the ext4 image above.
img2simg "$out/sample.ext4" "$out/sample-sparse.simg"
add sample-sparse.simg SIMG "Android sparse image" - "img2simg"

# --- DOS and Windows file systems -------------------------------------------
for b in 12 16 32; do
  case $b in
    12) size=1440 ;;
    16) size=16384 ;;
    32) size=34816 ;;
  esac
  rm -f fat$b.img
  mkfs.fat -F $b -s 1 -C -i 12345678 -n SAMPLE --invariant fat$b.img $size >/dev/null
  cut_to fat$b.img 64
  mv fat$b.img "$out/sample-fat$b.img"
  add "sample-fat$b.img" IMG "FAT$b file system" - "mkfs.fat -F $b ($size KiB, cut to 64 KiB)"
done
truncate -s 4M ntfs.img
mkntfs -q -F -f -s 512 -L sample ntfs.img 2>/dev/null
cut_to ntfs.img 64 && mv ntfs.img "$out/sample-ntfs.img"
add sample-ntfs.img IMG "NTFS file system" - "mkntfs (4 MiB, cut to 64 KiB)"
truncate -s 8M exfat.img
mkfs.exfat -L sample exfat.img >/dev/null
cut_to exfat.img 64 && mv exfat.img "$out/sample-exfat.img"
add sample-exfat.img IMG "exFAT file system" - "mkfs.exfat (8 MiB, cut to 64 KiB)"

# --- Apple file systems -----------------------------------------------------
truncate -s 800K hfs.img
hformat -l sample hfs.img >/dev/null
cut_to hfs.img 64 && mv hfs.img "$out/sample-hfs.img"
add sample-hfs.img IMG "HFS file system" - "hformat (800 KiB, cut to 64 KiB)"
# Debian no longer ships a tool that makes HFS+ (hfsprogs is gone): the
# volume header of an empty 64 KiB volume, and its copy in the volume's
# next-to-last sector.
python3 - "$out" <<'EOF'
import struct, sys
d = sys.argv[1]
mac_epoch = 1700000000 + 2082844800  # seconds since 1904
for name, sig, version in (('sample-hfsplus.img', b'H+', 4), ('sample-hfsx.img', b'HX', 5)):
    size, block = 65536, 4096
    hdr = sig + struct.pack('>HI4sI4I', version, 0x100, b'10.0', 0, mac_epoch, mac_epoch, 0, mac_epoch)
    hdr += struct.pack('>2I3I3II', 0, 1, block, size // block, size // block - 3, 0, block * 4, block * 4, 16)
    img = bytearray(size)
    img[1024:1024 + len(hdr)] = hdr
    img[size - 1024:size - 1024 + len(hdr)] = hdr
    open(d + '/' + name, 'wb').write(img)
EOF
add sample-hfsplus.img IMG "HFS+ file system" - "python3: volume header of an empty HFS+ volume (no Debian tool makes HFS+)"
add sample-hfsx.img IMG "HFSX file system" - "python3: volume header of an empty HFSX volume (no Debian tool makes HFS+)"

# --- Partition tables ---------------------------------------------------------
truncate -s 4M mbr.img
printf 'label: dos\nlabel-id: 0x12345678\nstart=2048, type=83\n' | sfdisk -q mbr.img >/dev/null
cut_to mbr.img 64 && mv mbr.img "$out/sample-mbr.img"
add sample-mbr.img IMG "Disk image with an MBR partition table" - "sfdisk, label dos (4 MiB, cut to 64 KiB)"
truncate -s 4M gpt.img
sgdisk -U 01234567-89AB-CDEF-0123-456789ABCDEF -n 1:2048:0 -t 1:8300 -u 1:11111111-2222-3333-4444-555555555555 gpt.img >/dev/null
cut_to gpt.img 64 && mv gpt.img "$out/sample-gpt.img"
add sample-gpt.img IMG "Disk image with a GUID partition table" IMG "sgdisk (4 MiB, cut to 64 KiB)"

# --- Virtual machine disks ----------------------------------------------------
for f in qcow qed vdi vmdk vpc vhdx parallels; do
  qemu-img create -q -f $f vm.$f 1M
done
qemu-img create -q -f qcow2 -o cluster_size=4096 vm.qcow2 1M
qemu-img create -q -f qed -o cluster_size=4096,table_size=1 vm.qed 1M
mv vm.qcow2 "$out/sample.qcow2"
add sample.qcow2 QCOW2 "QEMU copy-on-write disk image, version 3" - "qemu-img create -f qcow2"
mv vm.qcow "$out/sample.qcow"
add sample.qcow QCOW "QEMU copy-on-write disk image, version 1" - "qemu-img create -f qcow"
mv vm.qed "$out/sample.qed"
add sample.qed QED "QEMU enhanced disk image" - "qemu-img create -f qed"
mv vm.vdi "$out/sample.vdi"
add sample.vdi VDI "VirtualBox disk image" - "qemu-img create -f vdi"
mv vm.vmdk "$out/sample.vmdk"
add sample.vmdk VMDK "VMware sparse disk extent" - "qemu-img create -f vmdk"
qemu-img create -q -f vmdk -o subformat=monolithicFlat flat.vmdk 64K
sed -i '/^ddb.uuid\|^CID/d' flat.vmdk
mv flat.vmdk "$out/sample-descriptor.vmdk"
add sample-descriptor.vmdk VMDK "VMware disk descriptor" - "qemu-img create -f vmdk -o subformat=monolithicFlat (the descriptor file)"
mv vm.vpc "$out/sample.vhd"
add sample.vhd VHD "Virtual PC dynamic disk image" - "qemu-img create -f vpc"
cut_to vm.vhdx 64 && mv vm.vhdx "$out/sample.vhdx"
add sample.vhdx VHDX "Hyper-V virtual hard disk" - "qemu-img create -f vhdx (cut to 64 KiB)"
cut_to vm.parallels 64 && mv vm.parallels "$out/sample.hdd"
add sample.hdd HDD "Parallels disk image" - "qemu-img create -f parallels (cut to 64 KiB)"

# --- Volume managers and encrypted volumes ---------------------------------
# cryptsetup writes the header straight into the file; a cheap PBKDF keeps
# it fast (the sample holds nothing worth a password).
for v in 1 2; do
  truncate -s 20M luks.img
  echo -n sample | cryptsetup luksFormat -q --type luks$v --pbkdf pbkdf2 --pbkdf-force-iterations 1000 \
    --uuid 01234567-89ab-cdef-0123-456789abcdef --key-file - luks.img
  cut_to luks.img 64 && mv luks.img "$out/sample-luks$v.img"
  add "sample-luks$v.img" LUKS "LUKS version $v encrypted volume" - "cryptsetup luksFormat --type luks$v (cut to 64 KiB)"
done
# pvcreate needs a block device: the image goes behind a loop device.
truncate -s 8M lvm.img
loopdev=$(losetup -f --show lvm.img)
pvcreate -q -y --devices "$loopdev" --uuid 0123aa-bbbb-cccc-dddd-eeee-ffff-012345 --norestorefile "$loopdev" >/dev/null 2>&1
losetup -d "$loopdev"; loopdev=
cut_to lvm.img 64 && mv lvm.img "$out/sample-lvm2.img"
add sample-lvm2.img IMG "LVM2 physical volume" - "pvcreate on a loop device (8 MiB, cut to 64 KiB)"

# --- More optical disc images ------------------------------------------------
retouch
xorriso -report_about FAILURE -as mkisofs -quiet -no-pad -J -V SAMPLE -o joliet.iso tree 2>/dev/null
cut_to joliet.iso 40 && mv joliet.iso "$out/sample-joliet.iso"
add sample-joliet.iso ISO "ISO 9660 CD-ROM file system image (with Joliet)" - "xorriso -as mkisofs -J (cut to 40 KiB: the descriptors end at sector 19)"
mkdir -p boottree && cp -r tree/. boottree/ && head -c 2048 /dev/zero >boottree/boot.img
find boottree -exec touch -h -d @"$SOURCE_DATE_EPOCH" {} +
xorriso -report_about FAILURE -as mkisofs -quiet -no-pad -b boot.img -no-emul-boot -V SAMPLE -o boot.iso boottree 2>/dev/null
cut_to boot.iso 40 && mv boot.iso "$out/sample-eltorito.iso"
add sample-eltorito.iso ISO "ISO 9660 CD-ROM file system image (El Torito bootable)" - "xorriso -as mkisofs -b (cut to 40 KiB)"

# --- More Linux and Unix file systems ------------------------------------------
for v in 2 3; do
  rm -f minix.img; truncate -s 256K minix.img
  faketime -f '2023-11-14 22:13:20' mkfs.minix -$v minix.img >/dev/null
  cut_to minix.img 64 && mv minix.img "$out/sample-minix$v.img"
  add "sample-minix$v.img" IMG "Minix file system (version $v)" - "mkfs.minix -$v (256 KiB, cut to 64 KiB)"
done
truncate -s 4M journal.img
mke2fs -q -F -O journal_dev -b 1024 -U 01234567-89ab-cdef-0123-456789abcdef -E hash_seed=01234567-89ab-cdef-0123-456789abcdef journal.img
cut_to journal.img 64 && mv journal.img "$out/sample-journal.img"
add sample-journal.img IMG "Linux ext3/ext4 external journal" - "mke2fs -O journal_dev (4 MiB, cut to 64 KiB)"
truncate -s 256K bfs.img
faketime -f '2023-11-14 22:13:20' mkfs.bfs -V sample -F sample bfs.img >/dev/null 2>&1
cut_to bfs.img 64 && mv bfs.img "$out/sample-bfs.img"
add sample-bfs.img IMG "BFS boot file system" - "mkfs.bfs (util-linux; 256 KiB, cut to 64 KiB)"
# mkfs.jfs and mkfs.nilfs2 take no UUID: theirs is random, so these two
# images change when regenerated (as do the UBIFS image, whose UUID is
# random too, the AFF image's random image identifier and the FSArchiver
# archive's random archive identifier, below).
truncate -s 16M jfs.img
mkfs.jfs -q -L sample jfs.img >/dev/null
cut_to jfs.img 36 && mv jfs.img "$out/sample-jfs.img"
add sample-jfs.img IMG "JFS file system" - "mkfs.jfs (jfsutils; 16 MiB, cut to 36 KiB: the superblock is at 32 KiB)"
truncate -s 128M nilfs.img
faketime -f '2023-11-14 22:13:20' mkfs.nilfs2 -q -B 16 -L sample nilfs.img >/dev/null
cut_to nilfs.img 64 && mv nilfs.img "$out/sample-nilfs2.img"
add sample-nilfs2.img IMG "NILFS2 file system" - "mkfs.nilfs2 -B 16 (nilfs-tools; 128 MiB, cut to 64 KiB)"
truncate -s 64M reiser.img
faketime -f '2023-11-14 22:13:20' mkfs.reiserfs -q -f -u 01234567-89ab-cdef-0123-456789abcdef -l sample reiser.img >/dev/null 2>&1
cut_to reiser.img 68 && mv reiser.img "$out/sample-reiserfs.img"
add sample-reiserfs.img IMG "ReiserFS file system" - "mkfs.reiserfs (reiserfsprogs; 64 MiB, cut to 68 KiB: the superblock is at 64 KiB)"
truncate -s 64M reiser4.img
mkfs.reiser4 -y -f -U 01234567-89ab-cdef-0123-456789abcdef -L sample reiser4.img >/dev/null 2>&1
cut_to reiser4.img 68 && mv reiser4.img "$out/sample-reiser4.img"
add sample-reiser4.img IMG "Reiser4 file system" - "mkfs.reiser4 (reiser4progs; 64 MiB, cut to 68 KiB: the master block is at 64 KiB)"
# mkfs.ocfs2 also stores a random value in the superblock: that image
# changes when regenerated.
truncate -s 64M ocfs2.img
faketime -f '2023-11-14 22:13:20' mkfs.ocfs2 -q -F -M local -b 4096 -C 4096 -L sample \
  -U 01234567-89ab-cdef-0123-456789abcdef ocfs2.img >/dev/null 2>&1
cut_to ocfs2.img 12 && mv ocfs2.img "$out/sample-ocfs2.img"
add sample-ocfs2.img IMG "OCFS2 file system" - "mkfs.ocfs2 -M local (ocfs2-tools; 64 MiB, cut to 12 KiB)"
truncate -s 64M gfs2.img
faketime -f '2023-11-14 22:13:20' mkfs.gfs2 -O -p lock_nolock -t sample:fs \
  -U 01234567-89ab-cdef-0123-456789abcdef gfs2.img >/dev/null 2>&1
cut_to gfs2.img 68 && mv gfs2.img "$out/sample-gfs2.img"
add sample-gfs2.img IMG "GFS2 file system" - "mkfs.gfs2 (gfs2-utils; 64 MiB, cut to 68 KiB: the superblock is at 64 KiB)"
retouch
mkfs.ubifs -r tree -m 2048 -e 126976 -c 64 -U -o ubifs.img 2>/dev/null ||
  mkfs.ubifs -r tree -m 2048 -e 126976 -c 64 -o ubifs.img
cut_to ubifs.img 8 && mv ubifs.img "$out/sample.ubifs"
add sample.ubifs UBIFS "UBIFS file system image" - "mkfs.ubifs (mtd-utils; cut to 8 KiB)"
retouch
mkfs.jffs2 -b -r tree -o "$out/sample-be.jffs2"
add sample-be.jffs2 JFFS2 "JFFS2 file system (big-endian)" - "mkfs.jffs2 -b"
truncate -s 600M apfs.img
mkapfs -L sample -U 01234567-89ab-cdef-0123-456789abcdef -u 11111111-2222-3333-4444-555555555555 apfs.img >/dev/null
cut_to apfs.img 8 && mv apfs.img "$out/sample-apfs.img"
add sample-apfs.img IMG "APFS container" - "mkapfs (apfsprogs; 600 MiB, cut to 8 KiB)"

# --- More partition tables: parted writes each label into an empty image --------
for l in mac:apm bsd:bsd dvh:sgi sun:sun amiga:amiga pc98:pc98; do
  rm -f label.img; truncate -s 4M label.img
  parted -s label.img mklabel "${l%%:*}"
  cut_to label.img 8 && mv label.img "$out/sample-${l#*:}.img"
done
add sample-apm.img IMG "Disk image with an Apple partition map" - "parted mklabel mac (4 MiB, cut to 8 KiB)"
add sample-bsd.img IMG "Disk image with a BSD disklabel" - "parted mklabel bsd (4 MiB, cut to 8 KiB)"
add sample-sgi.img IMG "Disk image with an SGI volume header" - "parted mklabel dvh (4 MiB, cut to 8 KiB)"
add sample-sun.img IMG "Disk image with a Sun disk label" - "parted mklabel sun (4 MiB, cut to 8 KiB)"
add sample-amiga.img IMG "Disk image with an Amiga rigid disk block" - "parted mklabel amiga (4 MiB, cut to 8 KiB)"
add sample-pc98.img IMG "Disk image with a PC-98 partition table" IMG "parted mklabel pc98 (4 MiB, cut to 8 KiB)"

# --- Block-device layers ----------------------------------------------------
truncate -s 1M vdata.img vhash.img
veritysetup format --salt=0011223344556677 --uuid=01234567-89ab-cdef-0123-456789abcdef vdata.img vhash.img >/dev/null
cut_to vhash.img 8 && mv vhash.img "$out/sample-verity.img"
add sample-verity.img IMG "dm-verity hash device" - "veritysetup format (cryptsetup-bin; the hash device, cut to 8 KiB)"

# --- Compressed loop image ----------------------------------------------------
head -c 65536 /dev/zero >cloop.raw
create_compressed_fs -q -B 65536 cloop.raw "$out/sample.cloop" >/dev/null 2>&1 ||
  create_compressed_fs -B 65536 cloop.raw "$out/sample.cloop" >/dev/null 2>&1
add sample.cloop CLOOP "cloop compressed loop image" SH "create_compressed_fs (cloop-utils)"

# --- Forensic and backup images -----------------------------------------------
python3 -c "import sys; sys.stdout.buffer.write(b'sample disk sector ' * 3449 + b'\0' * 5)" >evidence.raw
faketime -f '2023-11-14 22:13:20' ewfacquire -u -q -t evidence -c best -C 1 -D sample -e sample -E 1 -N none evidence.raw >/dev/null 2>&1
mv evidence.E01 "$out/sample.E01"
add sample.E01 E01 "Expert Witness disk image (EWF, E01)" - "ewfacquire -u (ewf-tools)"
# affconvert stores 512 random bytes as the bad-sector marker; they are
# set to zero here so that the sample is the same at every run.
faketime -f '2023-11-14 22:13:20' affconvert -o evidence.aff evidence.raw >/dev/null 2>&1
python3 - evidence.aff "$out/sample.aff" <<'EOF'
import sys
d = bytearray(open(sys.argv[1], 'rb').read())
i = d.find(b'BAD SECTOR\0')
if i >= 0:
    d[i + 11:i + 512] = bytes(512 - 11)
open(sys.argv[2], 'wb').write(bytes(d))
EOF
add sample.aff AFF "Advanced Forensic Format image (AFF)" - "affconvert (afflib-tools; the random bad-sector marker zeroed)"
truncate -s 256K pc.img
mke2fs -q -F -t ext2 -b 1024 -N 16 -U 01234567-89ab-cdef-0123-456789abcdef -E hash_seed=01234567-89ab-cdef-0123-456789abcdef pc.img
partclone.extfs -q -c -s pc.img -o pc.pcl >/dev/null 2>&1
cut_to pc.pcl 64 && mv pc.pcl "$out/sample.pcl"
add sample.pcl PCL "Partclone image" - "partclone.extfs -c of a 256 KiB ext2 image (cut to 64 KiB)"
# fsarchiver gives every archive a random identifier.
retouch
fsarchiver savedir -o fsa.fsa tree >/dev/null 2>&1
mv fsa.fsa "$out/sample.fsa"
add sample.fsa FSA "FSArchiver archive" - "fsarchiver savedir"

# --- Formats that no Debian tool writes: python3 from the published layouts ----
cp "$out/sample.vhd" parent.vhd
python3 - "$out" <<'EOF'
import struct, sys, zlib, zipfile
out = sys.argv[1]
def put(name, data):
    open(out + '/' + name, 'wb').write(data)
filler = bytes(range(256)) * 8

# CD image of raw sectors: the sectors of the ISO sample, each with sync,
# BCD address, mode 1 and its 2048 bytes (EDC/ECC left zero).
iso = open(out + '/sample.iso', 'rb').read()[:2048 * 20]
raw = b''
for n in range(len(iso) // 2048):
    lba = n + 150
    bcd = lambda v: (v // 10) << 4 | v % 10
    hdr = bytes([bcd(lba // 4500), bcd(lba // 75 % 60), bcd(lba % 75), 1])
    raw += b'\x00' + b'\xff' * 10 + b'\x00' + hdr + iso[n * 2048:(n + 1) * 2048] + bytes(288)
put('sample-raw.bin', raw)
put('sample.ccd', b'[CloneCD]\r\nVersion=3\r\n[Disc]\r\nTocEntries=4\r\nSessions=1\r\nDataTracksScrambled=0\r\nCDTextLength=0\r\n'
    b'[Session 1]\r\nPreGapMode=1\r\nPreGapSubC=0\r\n[TRACK 1]\r\nMODE=1\r\nINDEX 1=0\r\n')
mds = b'MEDIA DESCRIPTOR' + bytes([1, 3]) + struct.pack('<HHH', 0, 1, 0) + bytes(4) + struct.pack('<I', 0) + bytes(56)
put('sample.mds', mds + struct.pack('<I', len(mds) + 4))
put('sample.cso', b'CISO' + struct.pack('<IQIBB2x', 24, 2048 * 2, 2048, 1, 0) + struct.pack('<III', 0x80000000 | 36, 0x80000000 | (36 + 2048), 0x80000000 | (36 + 4096)) + bytes(4096))
chd = b'MComprHD' + struct.pack('>II', 124, 5) + b'zlibzstd' + bytes(8) + struct.pack('>QQQII', 65536, 0, 0, 4096, 512) + bytes(20) + bytes(20) + bytes(20)
put('sample.chd', chd.ljust(124, b'\0'))
gc = bytearray(1024); gc[0:6] = b'GSME01'; gc[0x1C:0x20] = b'\xc2\x33\x9f\x3d'; gc[0x20:0x2B] = b'SORN SAMPLE'
put('sample-gamecube.iso', bytes(gc))
wii = bytearray(1024); wii[0:6] = b'RSME01'; wii[0x18:0x1C] = b'\x5d\x1c\x9e\xa3'; wii[0x20:0x2B] = b'SORN SAMPLE'
put('sample-wii.iso', bytes(wii))
put('sample.wbfs', b'WBFS' + struct.pack('>I', 1024) + bytes([9, 21, 0, 0]) + bytes(500))

# Amiga floppies: boot block "DOS" and the flag, the boot checksum word,
# the root block number 880; the rest of the 880 KiB disk is cut away.
for name, flag in (('sample-ofs.adf', 0), ('sample-ffs.adf', 1)):
    b = bytearray(4096); b[0:4] = b'DOS' + bytes([flag]); struct.pack_into('>II', b, 4, 0, 880)
    put(name, bytes(b))

# ReFS boot sector: no jump, the name, the identifier, sector and cluster
# sizes, version 1.2.
b = bytearray(4096)
b[3:11] = b'ReFS\0\0\0\0'; b[16:20] = b'FSRS'
struct.pack_into('<HHQIIBB', b, 20, 512, 0x5B6D, 131072, 512, 8, 1, 2)
put('sample-refs.img', bytes(b))
# BitLocker volume boot sector: jump, "-FVE-FS-", the BPB of its FAT32
# cover, 55 AA; then the FVE metadata block header "-FVE-FS-" at 64 KiB
# is cut away (the sample is the boot sector's cluster).
b = bytearray(4096)
b[0:11] = b'\xeb\x58\x90-FVE-FS-'
struct.pack_into('<HBHBHHBHHHII', b, 11, 512, 8, 0, 0, 0, 0, 0xF8, 0, 63, 255, 0x800, 0)
b[0x52:0x5A] = b'FAT32   '; b[510:512] = b'\x55\xaa'
put('sample-bitlocker.img', bytes(b))

# MD RAID member, superblock 1.1 at 0 and 1.2 at 4 KiB: magic, major
# version 1, feature map, array UUID, name, creation time, level 1, 2
# devices, size.
def md(offset_sectors):
    sb = struct.pack('<IIII', 0xA92B4EFC, 1, 0, 0) + bytes.fromhex('0123456789abcdef0123456789abcdef')
    sb += b'sample:0'.ljust(32, b'\0') + struct.pack('<QiIQ', 1700000000, 1, 0, 2048) + struct.pack('<iiII', 2, 0, 0, 0)
    sb += struct.pack('<QQQQ', 2048, offset_sectors, 0, offset_sectors)
    return sb.ljust(256, b'\0')
put('sample-md11.img', md(0) + bytes(8192 - 256))
put('sample-md12.img', bytes(4096) + md(8) + bytes(4096 - 256))
put('sample-integrity.img', b'integrt\0' + bytes([5, 0]) + struct.pack('<IQ', 2, 2048) + bytes(4096 - 22))

# Virtual disks: a differencing VHD (the dynamic sample with disk type 4
# and its checksums redone), a Bochs growing disk header, a COWD extent
# header, an Apple sparse image header and a QEMU migration stream header.
v = bytearray(open('parent.vhd', 'rb').read())
def vhd_footer(f):  # disk type 4; the time stamp and UUID fixed, as qemu-img sets them anew each run
    f = bytearray(f); f[60:64] = struct.pack('>I', 4); f[64:68] = bytes(4)
    f[24:28] = struct.pack('>I', 1700000000 - 946684800); f[68:84] = bytes.fromhex('0123456789abcdef0123456789abcdef')
    f[64:68] = struct.pack('>I', ~sum(f) & 0xFFFFFFFF); return bytes(f)
v[0:512] = vhd_footer(v[0:512]); v[-512:] = vhd_footer(v[-512:])
put('sample-diff.vhd', bytes(v))
bochs = b'Bochs Virtual HD Image'.ljust(32, b'\0') + b'Growing'.ljust(16, b'\0') + b''.ljust(16, b'\0')
bochs += struct.pack('<II', 0x00020000, 512) + struct.pack('<IIIQ', 128, 4, 8, 1 << 20)
put('sample-bochs.img', bochs.ljust(512, b'\0') + b'\xff' * 512)
put('sample-cowd.vmdk', b'COWD' + struct.pack('<IIII', 1, 3, 2048, 64) + bytes(2048 - 20))
put('sample.sparseimage', b'sprs' + struct.pack('>IIIII', 3, 8, 1, 2048, 0).ljust(60, b'\0') + bytes(4096 - 64))
put('sample.qevm', b'QEVM' + struct.pack('>I', 3) + b'\x07' + struct.pack('>I', 13) + b'pc-q35-7.2\0\0\0' + b'\x1f')

# Floppy and emulator disk images.
put('sample.2mg', b'2IMG' + b'SORN' + struct.pack('<HHIIIIIIIIII', 64, 1, 1, 0, 280, 64, 280 * 512, 0, 0, 0, 0, 0) + bytes(280 * 512 // 16))
woz_info = b'INFO' + struct.pack('<I', 60) + bytes([2, 1, 0, 0, 1]) + b'SornLib sample'.ljust(32) + bytes(23)
for name, ver in (('sample-v1.woz', b'1'), ('sample.woz', b'2')):
    put(name, b'WOZ' + ver + b'\xff\x0a\x0d\x0a' + struct.pack('<I', 0) + woz_info)
imd = b'IMD 1.18: 14/11/2023 22:13:20\r\nsample\r\n\x1a' + bytes([3, 0, 0, 1, 2]) + bytes(range(1, 3)) + b'\x02\xe5\x02\xe5'
put('sample.imd', imd)
put('sample.hfe', b'HXCPICFE' + bytes([0, 40, 2, 0]) + struct.pack('<HHBBHBBBB', 250, 300, 7, 0, 1, 0xFF, 0xFF, 1, 0xFF).ljust(500, b'\xff'))
put('sample.tzx', b'ZXTape!\x1a' + bytes([1, 20]) + b'\x30' + bytes([14]) + b'SornLib sample' + b'\x10' + struct.pack('<HH', 1000, 3) + b'\x00\x01\x01')
put('sample.dsk', b'MV - CPCEMU Disk-File\r\nDisk-Info\r\n'.ljust(34, b'\0') + b'SornLib'.ljust(14, b'\0') + bytes([1, 1]) + struct.pack('<H', 256 + 512) + bytes(204))
put('sample-ext.dsk', b'EXTENDED CPC DSK File\r\nDisk-Info\r\n' + b'SornLib'.ljust(14, b'\0') + bytes([1, 1, 0, 0]) + bytes([3]) + bytes(203))
put('sample.g64', b'GCR-1541' + bytes([0, 84]) + struct.pack('<H', 7928) + bytes(84 * 8))
crt = b'C64 CARTRIDGE   ' + struct.pack('>IHHBB', 64, 0x0100, 0, 0, 1) + bytes(6) + b'SORNLIB SAMPLE'.ljust(32, b'\0')
put('sample.crt', crt + b'CHIP' + struct.pack('>IHHHH', 16 + 8192, 0, 0, 0x8000, 8192) + bytes(8192))

# Forensic images: EWF variants (signature, segment number, then the
# first section descriptor or, for version 2, the segment header fields),
# an AFF4 container (the RDF metadata and a stream's index), an AD1
# header, a partimage volume header.
sect = lambda t, nxt, size: t.ljust(16, b'\0') + struct.pack('<QQ', nxt, size) + bytes(40) + struct.pack('<I', 0)
put('sample.L01', b'LVF\x09\x0d\x0a\xff\x00' + struct.pack('<BHH', 1, 1, 0) + sect(b'header', 13 + 76 + 32, 76 + 32) + bytes(32))
put('sample.Ex01', b'EVF2\x0d\x0a\x81\x00' + struct.pack('<BBHI', 2, 1, 1, 1) + bytes(16) + bytes(16) + bytes(400))
put('sample.Lx01', b'LEF2\x0d\x0a\x81\x00' + struct.pack('<BBHI', 2, 1, 1, 1) + bytes(16) + bytes(16) + bytes(400))
when = (2023, 11, 14, 22, 13, 20)
with zipfile.ZipFile(out + '/sample.aff4', 'w') as z:
    for n, data, m in (('version.txt', 'major=1\nminor=0\ntool=sample\n', zipfile.ZIP_STORED),
                       ('information.turtle', '@prefix aff4: <http://aff4.org/Schema#> .\n'
                        '<aff4://0123456789abcdef> a aff4:ImageStream ; aff4:size 4096 .\n', zipfile.ZIP_DEFLATED),
                       ('aff4%3A%2F%2F0123456789abcdef/00000000.index', bytes(16), zipfile.ZIP_STORED)):
        i = zipfile.ZipInfo(n, when); i.compress_type = m; z.writestr(i, data)
    z.comment = b'aff4://sample-volume'
ad1 = b'ADSEGMENTEDFILE\0' + struct.pack('<IIII', 1, 1, 1, 0x200) + bytes(0x200 - 32)
ad1 += b'ADLOGICALIMAGE\0\0' + struct.pack('<IIIQ', 3, 16, 0, 0) + bytes(64)
put('sample.ad1', ad1)
pi = b'PaRtImAgE-VoLuMe\0'.ljust(32, b'\0') + b'0.6.1'.ljust(64, b'\0') + struct.pack('<I', 0) + struct.pack('<Q', 1700000000)
put('sample.000', pi.ljust(512, b'\0'))
EOF
add sample-raw.bin BIN "CD-ROM image (raw 2352-byte sectors)" - "python3: the ISO sample's first 20 sectors as raw mode 1 sectors (EDC/ECC zero)"
add sample.ccd CCD "CloneCD control file" - "python3: the control file's first sections"
add sample.mds MDS "Alcohol media descriptor (MDS)" - "python3: descriptor header"
add sample.cso CSO "Compressed ISO image (CISO)" - "python3: CISO header, block index and two stored blocks"
add sample.chd CHD "MAME compressed disk image (CHD)" - "python3: version 5 header"
add sample-gamecube.iso ISO "GameCube disc image" - "python3: disc header with game code, magic and title"
add sample-wii.iso ISO "Wii disc image" - "python3: disc header with game code, magic and title"
add sample.wbfs WBFS "Wii backup file system image (WBFS)" - "python3: WBFS header"
add sample-ofs.adf ADF "Amiga disk image (OFS)" - "python3: boot block (first 4 KiB of a disk)"
add sample-ffs.adf ADF "Amiga disk image (FFS)" - "python3: boot block (first 4 KiB of a disk)"
add sample-refs.img IMG "ReFS file system" - "python3: boot sector"
add sample-bitlocker.img IMG "BitLocker encrypted volume" - "python3: volume boot sector"
add sample-md11.img IMG "Linux MD RAID member (superblock 1.1)" - "python3: version 1 superblock at 0"
add sample-md12.img IMG "Linux MD RAID member (superblock 1.2)" - "python3: version 1 superblock at 4 KiB"
add sample-integrity.img IMG "dm-integrity device" - "python3: superblock"
add sample-diff.vhd VHD "Virtual PC differencing disk image" - "python3: the qemu-img VHD sample with disk type 4, a fixed time stamp and UUID, and its footer checksums redone"
add sample-bochs.img IMG "Bochs disk image" - "python3: growing-disk header and catalog"
add sample-cowd.vmdk VMDK "VMware COW sparse disk extent" - "python3: COWD header"
add sample.sparseimage SPARSEIMAGE "Apple sparse disk image" - "python3: header"
add sample.qevm QEVM "QEMU saved virtual machine state" - "python3: stream header and the first section"
add sample.2mg 2MG "Apple II disk image (2IMG)" - "python3: 2IMG header and part of a ProDOS-ordered disk"
add sample-v1.woz WOZ "WOZ disk image (version 1)" - "python3: header and INFO chunk"
add sample.woz WOZ "WOZ disk image (version 2)" - "python3: header and INFO chunk"
add sample.imd IMD "ImageDisk floppy image" - "python3: header, comment and one track record"
add sample.hfe HFE "HxC floppy emulator image (HFE)" - "python3: HFE header"
add sample.tzx TZX "ZX Spectrum tape image (TZX)" - "python3: header, text block and a standard data block"
add sample.dsk DSK "Amstrad CPC disk image" - "python3: disk information block"
add sample-ext.dsk DSK "Amstrad CPC disk image (extended)" - "python3: disk information block"
add sample.g64 G64 "Commodore 1541 GCR disk image (G64)" - "python3: header and empty track table"
add sample.crt CRT "Commodore 64 cartridge image (CRT)" - "python3: cartridge header and one 8 KiB CHIP packet"
add sample.L01 L01 "Expert Witness logical evidence file (EWF, L01)" - "python3: signature and the first section descriptor"
add sample.Ex01 EX01 "Expert Witness disk image, version 2 (Ex01)" - "python3: signature and segment header"
add sample.Lx01 LX01 "Expert Witness logical evidence file, version 2 (Lx01)" - "python3: signature and segment header"
add sample.aff4 AFF4 "Advanced Forensic Format 4 image (AFF4)" ZIP "python3 zipfile: version, information.turtle and a stream index"
add sample.ad1 AD1 "AD1 logical evidence image" - "python3: segment and logical image headers"
add sample.000 000 "Partimage image" - "python3: volume header"

mv "$manifest" "$out/MANIFEST.tsv"
# Drop samples of an earlier run that this one no longer lists.
for f in "$out"/*; do
  b=$(basename "$f")
  [ "$b" = MANIFEST.tsv ] || cut -f1 "$out/MANIFEST.tsv" | grep -qxF "$b" || rm -f "$f"
done
