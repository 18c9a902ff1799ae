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

. "$(dirname "$0")/common.sh"  # need COMMAND PACKAGE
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

out=$SAMPLES_OUT
work=$(mktemp -d)
loopdev=
cleanup() {
  [ -z "$loopdev" ] || losetup -d "$loopdev" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
manifest=$work/MANIFEST.tsv
printf 'file\text\tformat\toutranks\tmade\n' >"$manifest"
add() { printf '%s\t%s\t%s\t%s\t%s\n' "$@" >>"$manifest"; }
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

mv "$manifest" "$out/MANIFEST.tsv"
# Drop samples of an earlier run that this one no longer lists.
for f in "$out"/*; do
  b=$(basename "$f")
  [ "$b" = MANIFEST.tsv ] || cut -f1 "$out/MANIFEST.tsv" | grep -qxF "$b" || rm -f "$f"
done
