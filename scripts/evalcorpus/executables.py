"""The evaluation corpus: executables, object code and firmware images."""
import os

from evalcorpus.runner import family

C_PROGRAM = r"""#include <stdio.h>
#include <string.h>
static const char table[] = "corpus table of words";
int count(const char *s) { return (int)strlen(s); }
int main(int argc, char **argv) {
  for (int i = 0; i < argc; i++) printf("%d %s\n", count(argv[i]), table);
  return 0;
}
"""
C_LIBRARY = r"""int corpus_add(int a, int b) { return a + b; }
double corpus_scale(double x) { return x * 2.5; }
const char *corpus_name(void) { return "corpus"; }
"""


@family("executables", ["gcc", "clang", "lld", "llvm", "binutils", "gcc-mingw-w64-x86-64", "gcc-mingw-w64-i686",
                        "gcc-multilib", "openjdk-17-jdk-headless", "python3", "lua5.1", "lua5.3",
                        "lua5.4", "device-tree-compiler", "u-boot-tools", "mkbootimg",
                        "android-sdk-libsparse-utils", "e2fsprogs"])
def executables(f):
    with open(f.path("prog.c"), "w") as fh:
        fh.write(C_PROGRAM)
    with open(f.path("lib.c"), "w") as fh:
        fh.write(C_LIBRARY)
    gcc = [("gcc", "gcc"), ("gcc-O2", "gcc -O2"), ("clang", "clang"), ("gcc-static", "gcc -static"),
           ("gcc-nopie", "gcc -no-pie"), ("gcc-m32", "gcc -m32"), ("gcc-strip", "gcc -s"),
           ("clang-lld", "clang -fuse-ld=lld")]
    for tag, cc in gcc:
        f.make("elf-exec", "%s.elf" % tag if tag != "gcc" else "a.out", "%s prog.c -o %s" % (cc, "%s.elf" % tag if tag != "gcc" else "a.out"),
               made=cc)
    for tag, cc in (("gcc", "gcc"), ("clang", "clang"), ("gcc-m32", "gcc -m32")):
        f.make("elf-so", "lib%s.so" % tag, "%s -shared -fPIC lib.c -o lib%s.so" % (cc, tag), made="%s -shared" % cc)
        f.make("elf-rel", "%s.o" % tag, "%s -c prog.c -o %s.o" % (cc, tag), made="%s -c" % cc)
    f.make("elf-so", "libversioned.so.1.2", "gcc -shared -fPIC -Wl,-soname,libversioned.so.1 lib.c -o libversioned.so.1.2")
    f.make("elf-rel", "gcc-g.o", "gcc -g -O2 -c prog.c -o gcc-g.o")
    f.make("ar", "libcorpus.a", "gcc -c lib.c -o l.o && ar rcs libcorpus.a l.o")
    f.make("ar", "libboth.a", "gcc -c prog.c -o p.o && gcc -c lib.c -o l2.o && ar rcs libboth.a p.o l2.o")
    for tag, cc in (("x64", "x86_64-w64-mingw32-gcc"), ("x86", "i686-w64-mingw32-gcc")):
        f.make("pe-exe", "mingw-%s.exe" % tag, "%s prog.c -o mingw-%s.exe" % (cc, tag), made=cc)
        f.make("pe-exe", "mingw-%s-gui.exe" % tag, "%s -mwindows -s prog.c -o mingw-%s-gui.exe" % (cc, tag), made=cc + " -mwindows -s")
        f.make("pe-dll", "mingw-%s.dll" % tag, "%s -shared lib.c -o mingw-%s.dll" % (cc, tag), made=cc + " -shared")
        f.make("pe-dll", "mingw-%s-stripped.dll" % tag, "%s -shared -s lib.c -o mingw-%s-stripped.dll" % (cc, tag), made=cc + " -shared -s")
        f.make("coff", "mingw-%s.obj" % tag, "%s -c prog.c -o mingw-%s.obj" % (cc, tag), made=cc + " -c")
    f.make("pe-exe", "mingw-x64-static.exe", "x86_64-w64-mingw32-gcc -static -O2 prog.c -o mingw-x64-static.exe")
    f.make("macho-obj", "clang-darwin.o", "clang -target x86_64-apple-darwin -c lib.c -o clang-darwin.o")
    f.make("macho-obj", "clang-darwin-lib.o", "clang -target x86_64-apple-macos11 -O2 -c lib.c -o clang-darwin-lib.o")
    f.make("llvm-bc", "clang.bc", "clang -emit-llvm -c prog.c -o clang.bc")
    f.make("llvm-bc", "clang-O2.bc", "clang -O2 -emit-llvm -c lib.c -o clang-O2.bc")
    f.make("wasm", "clang.wasm", "clang --target=wasm32 -nostdlib -Wl,--no-entry -Wl,--export-all lib.c -o clang.wasm")
    f.make("wasm", "clang-O2.wasm", "clang --target=wasm32 -O2 -nostdlib -Wl,--no-entry -Wl,--export-all lib.c -o clang-O2.wasm")
    f.make("java-class", "Hello.class", "printf 'public class Hello { public static void main(String[] a) { System.out.println(\"hi\"); } }\\n' "
           "> Hello.java && javac Hello.java", made="javac")
    f.make("java-class", "Table.class", "printf 'import java.util.*; public class Table { Map<String,Integer> m = new HashMap<>(); "
           "int get(String k) { return m.getOrDefault(k, 0); } }\\n' > Table.java && javac --release 8 Table.java", made="javac --release 8")
    for mod in ("json/decoder.py", "csv.py", "argparse.py"):
        name = os.path.basename(mod).replace(".py", ".pyc")
        f.make("pyc", name, "python3 -c 'import py_compile; py_compile.compile(\"/usr/lib/python3.11/%s\", cfile=\"%s\", doraise=True)'" % (mod, name),
               made="python3 py_compile")
    lua = "local t = {}\nfor i = 1, 10 do t[i] = i * i end\nprint(#t)\n"
    with open(f.path("t.lua"), "w") as fh:
        fh.write(lua)
    for v in ("5.1", "5.3", "5.4"):
        f.make("luac", "luac%s.luac" % v, "luac%s -o luac%s.luac t.lua" % (v, v), made="luac%s" % v)
    f.make("luac", "luac5.4-stripped.out", "luac5.4 -s -o luac5.4-stripped.out t.lua", made="luac5.4 -s")
    dts = ("/dts-v1/;\\n/ { model = \"corpus\"; compatible = \"corpus,board\"; #address-cells = <1>; #size-cells = <1>;\\n"
           "memory@0 { device_type = \"memory\"; reg = <0x0 0x10000000>; }; };\\n")
    f.sh("printf '%s' > board.dts" % dts)
    f.make("dtb", "board.dtb", "dtc -q -I dts -O dtb -o board.dtb board.dts", made="dtc")
    f.make("dtb", "board-padded.dtb", "dtc -q -p 4096 -I dts -O dtb -o board-padded.dtb board.dts", made="dtc -p 4096")
    f.make("devicetree-src", "board-decompiled.dts", "dtc -q -I dtb -O dts -o board-decompiled.dts board.dtb", made="dtc -O dts")
    f.sh("head -c 300000 /dev/zero | tr '\\0' 'k' > kernel.bin && gzip -9 -c kernel.bin > kernel.gz")
    f.make("uimage", "kernel.uimg", "mkimage -A arm -O linux -T kernel -C gzip -a 0x8000 -e 0x8000 -n corpus -d kernel.gz kernel.uimg >/dev/null",
           made="mkimage -T kernel")
    f.make("uimage", "script.img", "printf 'echo hello\\n' > boot.cmd && mkimage -A arm -T script -C none -d boot.cmd script.img >/dev/null",
           made="mkimage -T script")
    f.make("uimage", "ramdisk.uimg", "mkimage -A arm64 -O linux -T ramdisk -C none -d kernel.bin ramdisk.uimg >/dev/null",
           made="mkimage -T ramdisk")
    f.make("fit", "fit.itb", "printf '/dts-v1/;\\n/ { description = \"c\"; #address-cells = <1>; images { kernel { data = /incbin/(\"kernel.gz\"); "
           "type = \"kernel\"; arch = \"arm\"; os = \"linux\"; compression = \"gzip\"; load = <0x8000>; entry = <0x8000>; }; }; "
           "configurations { default = \"c1\"; c1 { kernel = \"kernel\"; }; }; };\\n' > fit.its && mkimage -f fit.its fit.itb >/dev/null",
           made="mkimage -f")
    f.make("android-boot", "boot.img", "mkbootimg --kernel kernel.gz --ramdisk kernel.bin -o boot.img", made="mkbootimg")
    f.make("android-boot", "boot-v2.img", "mkbootimg --header_version 2 --kernel kernel.gz --ramdisk kernel.bin --dtb board.dtb -o boot-v2.img",
           made="mkbootimg --header_version 2")
    f.make("android-sparse", "img2simg.simg", "truncate -s 8M e.img && mke2fs -q -t ext4 -d %s/tree e.img && img2simg e.img img2simg.simg" % f.src,
           made="mke2fs, img2simg")
    f.make("ihex", "objcopy.hex", "gcc -c lib.c -o h.o && objcopy -O ihex h.o objcopy.hex", made="objcopy -O ihex")
    f.make("ihex", "objcopy-prog.ihex", "gcc -static prog.c -o s.elf && objcopy -O ihex -j .text s.elf objcopy-prog.ihex", made="objcopy -O ihex -j .text")
    f.make("srec", "objcopy.srec", "objcopy -O srec h.o objcopy.srec", made="objcopy -O srec")
    f.make("srec", "objcopy.s19", "objcopy -O srec --srec-forceS3 -j .text s.elf objcopy.s19", made="objcopy -O srec --srec-forceS3")
