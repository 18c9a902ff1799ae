#!/usr/bin/env bash
# Samples of the executables family: ELF by class, byte order and type, PE
# and DOS executables, COFF objects, Mach-O by file type, Java class files,
# WebAssembly, Python, Lua, LuaJIT, OCaml, Erlang, Ruby and Emacs Lisp
# bytecode, Dalvik DEX and Android runtime files, LLVM bitcode and profiles,
# precompiled headers, debug symbols, boot images and device trees made by
# real tools; dumps and executables of other platforms laid out by python3
# (each says so in its "made" column).
# Called by scripts/make-samples with SAMPLES_OUT set.
set -euo pipefail
: "${SAMPLES_OUT:?}"
export SOURCE_DATE_EPOCH=1700000000 TZ=UTC LC_ALL=C.UTF-8

# shellcheck source-path=SCRIPTDIR source=common.sh
. "$(dirname "$0")/common.sh"  # need, manifest_begin, add
need gcc gcc
need as binutils
need mips-linux-gnu-as binutils-mips-linux-gnu
need powerpc64-linux-gnu-as binutils-powerpc64-linux-gnu
need qemu-mips qemu-user
need qemu-ppc64 qemu-user
need i686-w64-mingw32-gcc gcc-mingw-w64-i686
need x86_64-w64-mingw32-gcc gcc-mingw-w64-x86-64
need nasm nasm
need mcs mono-mcs
need clang clang
need llvm-lipo-14 llvm-14
need javac default-jdk-headless
need smali libsmali-java
need wat2wasm wabt
need luac5.1 lua5.1
need luac5.2 lua5.2
need luac5.3 lua5.3
need luac5.4 lua5.4
need luajit luajit
need mkimage u-boot-tools
need dtc device-tree-compiler
need mkbootimg mkbootimg
need python3 python3-minimal
need x86_64-w64-mingw32-windres binutils-mingw-w64-x86-64
need llvm-dlltool-14 llvm-14
need lld-link-14 lld-14
need ld64.lld-14 lld-14
need dsymutil-14 llvm-14
need llvm-profdata-14 llvm-14
need mono mono-runtime
need aapt aapt
need erlc erlang-base
need ocamlopt ocaml-nox
need ruby ruby
need emacs emacs-nox
need libtool libtool-bin

out=$SAMPLES_OUT
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
manifest_begin "$work/MANIFEST.tsv"

# --- ELF -------------------------------------------------------------------
# One tiny program per architecture; each crashes on purpose (a store to
# address 0) so that the kernel, or qemu's user-mode emulator for the
# big-endian targets, writes a core dump of it.
cat >x86.s <<'EOF'
.globl _start
_start:
  movl $0, 0
EOF
cat >mips.s <<'EOF'
.globl __start
__start:
  sw $0, 0($0)
EOF
cat >ppc64.s <<'EOF'
.globl _start
.section ".opd","aw"
.align 3
_start: .quad ._start, .TOC.@tocbase, 0
.text
._start:
  li 3, 0
  stw 3, 0(3)
EOF
printf '#include <stdio.h>\nint main(void) { puts("hello"); return 0; }\n' >hello.c
printf 'int add(int a, int b) { return a + b; }\n' >lib.c

# ELF 64-bit little-endian (x86-64), with gcc.
gcc -O2 -s -no-pie -o elf64le.exe hello.c
gcc -O2 -s -pie -fPIE -o elf64le.pie hello.c
gcc -O2 -s -shared -fPIC -o elf64le.so lib.c
gcc -O2 -c -o elf64le.o lib.c
as --64 -o crash64.o x86.s && ld -o crash64 crash64.o
(ulimit -c unlimited; ulimit -s 16; env -i ./crash64 || true) 2>/dev/null
mv core elf64le.core
# ELF 32-bit little-endian (i386), with the native assembler and linker.
as --32 -o crash32.o x86.s
ld -m elf_i386 -o elf32le.exe crash32.o
ld -m elf_i386 -pie --dynamic-linker=/lib/ld-linux.so.2 -o elf32le.pie crash32.o
ld -m elf_i386 -shared -o elf32le.so crash32.o
cp crash32.o elf32le.o
(ulimit -c unlimited; ulimit -s 16; env -i ./elf32le.exe || true) 2>/dev/null
mv core elf32le.core
# ELF 32-bit big-endian (MIPS) and 64-bit big-endian (PowerPC 64), with
# cross binutils; their cores come from qemu's user-mode emulator, which
# writes the guest's core (qemu_NAME_DATE_PID.core) beside the host's.
mips-linux-gnu-as -o elf32be.o mips.s
mips-linux-gnu-ld -o elf32be.exe elf32be.o
mips-linux-gnu-ld -pie --dynamic-linker=/lib/ld.so.1 -o elf32be.pie elf32be.o
mips-linux-gnu-ld -shared -o elf32be.so elf32be.o
powerpc64-linux-gnu-as -a64 -o elf64be.o ppc64.s
powerpc64-linux-gnu-ld -z max-page-size=0x1000 -o elf64be.exe elf64be.o
powerpc64-linux-gnu-ld -z max-page-size=0x1000 -pie --dynamic-linker=/lib64/ld64.so.1 -o elf64be.pie elf64be.o
powerpc64-linux-gnu-ld -z max-page-size=0x1000 -shared -o elf64be.so elf64be.o
(ulimit -c unlimited; qemu-mips -s 16384 ./elf32be.exe || true) 2>/dev/null
mv qemu_elf32be.exe_*.core elf32be.core
(ulimit -c unlimited; qemu-ppc64 -s 16384 ./elf64be.exe || true) 2>/dev/null
mv qemu_elf64be.exe_*.core elf64be.core
rm -f core

for v in 64le:"64-bit LSB" 32le:"32-bit LSB" 32be:"32-bit MSB" 64be:"64-bit MSB"; do
  k=${v%%:*} name=${v#*:}
  case $k in
    64le) tool="gcc" ; coretool="kernel core dump of a crashing static program (ulimit -s 16)" ;;
    32le) tool="as --32, ld -m elf_i386" ; coretool="kernel core dump of a crashing static program (ulimit -s 16)" ;;
    32be) tool="mips-linux-gnu-as, mips-linux-gnu-ld" ; coretool="qemu-mips -s 16384 core dump of a crashing program" ;;
    64be) tool="powerpc64-linux-gnu-as, powerpc64-linux-gnu-ld" ; coretool="qemu-ppc64 -s 16384 core dump of a crashing program" ;;
  esac
  cp "elf$k.exe" "$out/sample-elf$k-exec"
  add "sample-elf$k-exec" ELF "ELF $name executable" - "$tool (static, not position-independent)"
  cp "elf$k.pie" "$out/sample-elf$k-pie"
  add "sample-elf$k-pie" ELF "ELF $name position-independent executable" SO "$tool -pie"
  cp "elf$k.so" "$out/sample-elf$k.so"
  add "sample-elf$k.so" SO "ELF $name shared object" ELF "$tool -shared"
  cp "elf$k.o" "$out/sample-elf$k.o"
  add "sample-elf$k.o" O "ELF $name relocatable object" ELF "$tool (assemble or compile only)"
  cp "elf$k.core" "$out/sample-elf$k.core"
  add "sample-elf$k.core" CORE "ELF $name core dump" ELF "$coretool"
done

# --- DOS and PE ------------------------------------------------------------
# A DOS MZ program: nasm's flat binary output with the 28-byte MZ header
# written out in the source (nasm has no MZ output format of its own).
cat >dos.asm <<'EOF'
bits 16
org 0
hdr:
  db 'MZ'
  dw filesize % 512            ; bytes in the last page
  dw (filesize + 511) / 512    ; pages
  dw 0                         ; relocations
  dw (hdrend - hdr) / 16       ; header size in paragraphs
  dw 0, 0xFFFF                 ; min and max extra paragraphs
  dw 0, 0x100                  ; SS, SP
  dw 0                         ; checksum
  dw 0, 0                      ; IP, CS
  dw 0x1C, 0                   ; relocation table offset, overlay
  times 32 - ($ - hdr) db 0
hdrend:
section .text vstart=0
  push cs
  pop ds
  mov dx, msg
  mov ah, 9
  int 21h
  mov ax, 4C00h
  int 21h
msg: db 'Hello from DOS$'
filesize equ 32 + ($ - $$)
EOF
nasm -f bin -o "$out/sample-dos.exe" dos.asm
add sample-dos.exe EXE "MS-DOS MZ executable" - "nasm -f bin (MZ header in the source)"

mingw() { "$@" -O2 -s -Wl,--no-insert-timestamp; }
mingw i686-w64-mingw32-gcc -o "$out/sample-pe32.exe" hello.c
add sample-pe32.exe EXE "PE32 executable (Intel 386)" - "i686-w64-mingw32-gcc -s"
mingw i686-w64-mingw32-gcc -shared -o "$out/sample-pe32.dll" lib.c
add sample-pe32.dll DLL "PE32 DLL (Intel 386)" EXE "i686-w64-mingw32-gcc -shared -s"
mingw x86_64-w64-mingw32-gcc -o "$out/sample-pe64.exe" hello.c
add sample-pe64.exe EXE "PE32+ executable (x86-64)" - "x86_64-w64-mingw32-gcc -s"
mingw x86_64-w64-mingw32-gcc -shared -o "$out/sample-pe64.dll" lib.c
add sample-pe64.dll DLL "PE32+ DLL (x86-64)" EXE "x86_64-w64-mingw32-gcc -shared -s"

# ARM64: clang and lld-link with no C library (mingw-w64 in Debian has no
# ARM64 target); the program only returns.
printf 'int mainCRTStartup(void) { return 0; }\n' >start.c
clang --target=aarch64-pc-windows-msvc -O2 -fuse-ld=lld -nostdlib -Wl,/entry:mainCRTStartup \
  -Wl,/subsystem:console -Wl,/Brepro -o "$out/sample-arm64.exe" start.c
add sample-arm64.exe EXE "PE32+ executable (ARM64)" - "clang --target=aarch64-pc-windows-msvc, lld-link"

# .NET assemblies: the C# compiler of Mono.
printf 'public static class P { public static void Main() { System.Console.WriteLine("hello"); } }\n' >p.cs
printf 'public static class L { public static int Add(int a, int b) { return a + b; } }\n' >l.cs
mcs -out:"$out/sample-dotnet.exe" p.cs
add sample-dotnet.exe EXE ".NET assembly (executable)" - "mcs (Mono C# compiler)"
mcs -target:library -out:"$out/sample-dotnet.dll" l.cs
add sample-dotnet.dll DLL ".NET assembly (DLL)" EXE "mcs -target:library (Mono C# compiler)"

# --- Mach-O ----------------------------------------------------------------
clang -target x86_64-apple-macos11 -O2 -c -o macho64.o lib.c
clang -target arm64-apple-macos11 -O2 -c -o macho-arm64.o lib.c
clang -target i386-apple-macos10.6 -O2 -c -o macho32.o lib.c
cp macho64.o "$out/sample-macho64le.o"
add sample-macho64le.o O "Mach-O 64-bit little-endian object" MACHO "clang -target x86_64-apple-macos11 -c"
cp macho32.o "$out/sample-macho32le.o"
add sample-macho32le.o MACHO "Mach-O 32-bit little-endian object" - "clang -target i386-apple-macos10.6 -c"
llvm-lipo-14 -create macho64.o macho-arm64.o -output "$out/sample-fat.o"
add sample-fat.o MACHO "Mach-O universal (fat) binary" CLASS "llvm-lipo -create (x86_64 and arm64 objects from clang)"
# No Debian tool writes big-endian Mach-O any more (clang's PowerPC Darwin
# targets are gone): headers of an empty MH_OBJECT for PowerPC and PowerPC 64.
python3 - "$out" <<'EOF'
import struct, sys
d = sys.argv[1]
# magic, cputype (PowerPC 18, PowerPC 64 0x01000012), cpusubtype, filetype
# MH_OBJECT, ncmds 0, sizeofcmds 0, flags 0 (+ reserved for 64-bit).
open(d + '/sample-macho32be.o', 'wb').write(struct.pack('>7I', 0xFEEDFACE, 18, 0, 1, 0, 0, 0))
open(d + '/sample-macho64be.o', 'wb').write(struct.pack('>8I', 0xFEEDFACF, 0x01000012, 0, 1, 0, 0, 0, 0))
EOF
add sample-macho32be.o MACHO "Mach-O 32-bit big-endian object" - "python3: empty PowerPC MH_OBJECT header (no Debian tool writes big-endian Mach-O)"
add sample-macho64be.o MACHO "Mach-O 64-bit big-endian object" - "python3: empty PowerPC 64 MH_OBJECT header (no Debian tool writes big-endian Mach-O)"

# --- JVM, Dalvik, WebAssembly, LLVM ------------------------------------------
printf 'public class Hello {\n  public static void main(String[] a) { System.out.println("hello"); }\n}\n' >Hello.java
javac --release 17 -d . Hello.java
cp Hello.class "$out/sample.class"
add sample.class CLASS "Java class file" - "javac --release 17"
cat >Hello.smali <<'EOF'
.class public LHello;
.super Ljava/lang/Object;
.method public static main([Ljava/lang/String;)V
    .registers 1
    return-void
.end method
EOF
smali assemble -o "$out/sample.dex" Hello.smali
add sample.dex DEX "Dalvik executable" - "smali assemble"
printf '(module (func (export "add") (param i32 i32) (result i32) local.get 0 local.get 1 i32.add))\n' >add.wat
wat2wasm -o "$out/sample.wasm" add.wat
add sample.wasm WASM "WebAssembly binary module" - "wat2wasm"
clang -O2 -c -emit-llvm -o "$out/sample.bc" lib.c
add sample.bc BC "LLVM bitcode" - "clang -c -emit-llvm"
clang -target x86_64-apple-macos11 -O2 -c -emit-llvm -o "$out/sample-wrapped.bc" lib.c
add sample-wrapped.bc BC "LLVM bitcode with wrapper header" - "clang -target x86_64-apple-macos11 -c -emit-llvm (Darwin targets wrap bitcode)"

# --- Python bytecode -------------------------------------------------------
# One module compiled by every Python at hand. Debian ships only its own
# python3; other versions are taken from pyenv where it is installed. A
# version that is not at hand keeps its committed sample.
printf 'def add(a, b):\n    return a + b\n' >mod.py
touch -d @"$SOURCE_DATE_EPOCH" mod.py
pyc() {  # pyc VERSION INTERPRETER
  local v=$1 py=$2 f=sample-py${1/./}.pyc
  if [ -x "$py" ]; then
    rm -f mod.pyc
    # Unchecked hash-based pycs (3.7 on) hold no time stamp, so regenerating
    # gives the same bytes; older versions store mod.py's fixed mtime.
    "$py" - <<'EOF'
import py_compile, sys
kw = {}
if sys.version_info >= (3, 7):
    kw['invalidation_mode'] = py_compile.PycInvalidationMode.UNCHECKED_HASH
py_compile.compile('mod.py', cfile='mod.pyc', doraise=True, **kw)
EOF
    cp mod.pyc "$out/$f"
    add "$f" PYC "Python $v byte-compiled module" - "python$v -m py_compile"
  elif [ -f "$out/$f" ]; then
    grep -P "^$f\t" "$out/MANIFEST.tsv" >>"$manifest"
  fi
}
for v in 2.7 3.6 3.7 3.8 3.9 3.10 3.11 3.12 3.13; do
  py=$(ls -d "$HOME"/.pyenv/versions/"$v".*/bin/python"$v" 2>/dev/null | tail -1 || true)
  [ -n "$py" ] || py=$(command -v "python$v" || true)
  pyc "$v" "${py:-/nonexistent}"
done

# --- Lua ----------------------------------------------------------------------
printf 'local function add(a, b) return a + b end\nprint(add(1, 2))\n' >add.lua
for v in 5.1 5.2 5.3 5.4; do
  "luac$v" -s -o "$out/sample-lua${v/./}.luac" add.lua
  add "sample-lua${v/./}.luac" LUAC "Lua $v bytecode" - "luac$v -s"
done
luajit -b -s add.lua "$out/sample-luajit.luac"
add sample-luajit.luac LUAC "LuaJIT bytecode" - "luajit -b -s"

# --- Boot images and device trees ------------------------------------------
head -c 256 /dev/zero >kernel
mkimage -A arm -O linux -T kernel -C none -a 0x8000 -e 0x8000 -n sample -d kernel "$out/sample.uimg" >/dev/null
add sample.uimg IMG "U-Boot legacy image" - "mkimage -T kernel"
printf '/dts-v1/;\n/ { model = "sample"; compatible = "sample,board"; };\n' >board.dts
dtc -q -I dts -O dtb -o "$out/sample.dtb" board.dts
add sample.dtb DTB "Flattened device tree blob" - "dtc -O dtb"
mkbootimg --kernel kernel --cmdline "console=ttyS0" -o "$out/sample-android-boot.img"
add sample-android-boot.img IMG "Android boot image" - "mkbootimg"

# --- COFF objects, Windows build products, debug symbols ----------------------
x86_64-w64-mingw32-gcc -O2 -c -o "$out/sample-coff-x86-64.obj" lib.c
add sample-coff-x86-64.obj OBJ "COFF object file (x86-64)" - "x86_64-w64-mingw32-gcc -c"
i686-w64-mingw32-gcc -O2 -c -o "$out/sample-coff-i386.obj" lib.c
add sample-coff-i386.obj OBJ "COFF object file (Intel 386)" - "i686-w64-mingw32-gcc -c"
clang --target=aarch64-pc-windows-msvc -mno-incremental-linker-compatible -O2 -c -o "$out/sample-coff-arm64.obj" lib.c
add sample-coff-arm64.obj OBJ "COFF object file (ARM64)" - "clang --target=aarch64-pc-windows-msvc -c"
x86_64-w64-mingw32-gcc -O2 -Wa,-mbig-obj -c -o "$out/sample-bigobj.obj" lib.c
add sample-bigobj.obj OBJ "COFF big object file (bigobj)" - "x86_64-w64-mingw32-gcc -Wa,-mbig-obj -c"
clang --target=armv7-pc-windows-msvc -O2 -fuse-ld=lld -nostdlib -Wl,/entry:mainCRTStartup \
  -Wl,/subsystem:console -Wl,/Brepro -o "$out/sample-armnt.exe" start.c
add sample-armnt.exe EXE "PE32 executable (ARM Thumb-2)" - "clang --target=armv7-pc-windows-msvc, lld-link"
printf '1 VERSIONINFO\nFILEVERSION 1,0,0,0\nBEGIN\nEND\nSTRINGTABLE\nBEGIN\n  1 "hello"\nEND\n' >res.rc
x86_64-w64-mingw32-windres -O res -o "$out/sample.res" res.rc
add sample.res RES "Windows compiled resources" - "x86_64-w64-mingw32-windres -O res"
printf 'LIBRARY sample.dll\nEXPORTS\n  add\n' >sample.def
llvm-dlltool-14 -m i386:x86-64 -d sample.def -l "$out/sample-implib.lib"
add sample-implib.lib LIB "Windows import library (short import members)" A "llvm-dlltool -m i386:x86-64"
x86_64-w64-mingw32-dlltool -d sample.def -l "$out/sample-implib-gnu.dll.a"
add sample-implib-gnu.dll.a A "Windows import library (GNU dlltool)" A "x86_64-w64-mingw32-dlltool -l"
# The object is compiled apart so that no temporary file name reaches the PDB.
clang --target=x86_64-pc-windows-msvc -mno-incremental-linker-compatible -O2 -c -o start.obj start.c
lld-link-14 /nologo /entry:mainCRTStartup /subsystem:console /Brepro /debug /pdb:sample.pdb \
  /pdbaltpath:sample.pdb /pdbsourcepath:/src /out:start.exe start.obj
cp sample.pdb "$out/sample.pdb"
add sample.pdb PDB "Microsoft program database (MSF 7.0)" - "lld-link /debug"
# Mono's C# compiler writes MDB symbols; the program writes a .resources file
# with the class library's ResourceWriter.
cat >res.cs <<'EOF'
using System.Resources;
public static class R {
  public static void Main() {
    using (var w = new ResourceWriter("sample.resources")) { w.AddResource("greeting", "hello"); }
  }
}
EOF
mcs -debug -out:res.exe res.cs
cp res.exe.mdb "$out/sample.mdb"
add sample.mdb MDB "Mono debug symbols (MDB)" - "mcs -debug (the file's GUID changes every run)"
mono res.exe
cp sample.resources "$out/sample.resources"
add sample.resources RESOURCES ".NET resources" - "mono: System.Resources.ResourceWriter (compiled by mcs)"

# --- Mach-O by file type --------------------------------------------------------
printf 'int main(void) { return 0; }\n' >main.c
clang -target x86_64-apple-macos11 -O2 -g -fdebug-compilation-dir=/src -c -o main-macho.o main.c
touch -d @"$SOURCE_DATE_EPOCH" main-macho.o  # the debug map records its time
ld64() { ld64.lld-14 -arch x86_64 -platform_version macos 11.0 11.0 "$@"; }
ld64 -e _main -oso_prefix "$PWD/" -o "$out/sample-macho64-exec" main-macho.o
add sample-macho64-exec MACHO "Mach-O 64-bit little-endian executable" - "ld64.lld (clang -target x86_64-apple-macos11 object)"
ld64 -dylib -o "$out/sample-macho64.dylib" macho64.o
add sample-macho64.dylib DYLIB "Mach-O 64-bit little-endian dynamic library" MACHO "ld64.lld -dylib"
ld64 -bundle -o "$out/sample-macho64.bundle" macho64.o
add sample-macho64.bundle BUNDLE "Mach-O 64-bit little-endian bundle" MACHO "ld64.lld -bundle"
dsymutil-14 -o main.dSYM "$out/sample-macho64-exec"
cp main.dSYM/Contents/Resources/DWARF/sample-macho64-exec "$out/sample-macho64.dsym"
add sample-macho64.dsym DSYM "Mach-O 64-bit little-endian debug companion (dSYM)" MACHO "dsymutil (its UUID follows the executable's, which holds the object's path)"

# --- Linux kernel module, OAT file (gcc), FIT image ----------------------------
# Built by gcc alone: the module's sections are declared in the source (a
# real module build needs a kernel tree).
cat >kmod.c <<'EOF'
struct module { char name[56]; int (*init)(void); };
int init_module(void) { return 0; }
__attribute__((section(".gnu.linkonce.this_module"), used))
struct module __this_module = { "sample", init_module };
__attribute__((section(".modinfo"), used, aligned(1)))
static const char modinfo[] = "license=GPL\0name=sample\0vermagic=6.1.0 SMP preempt mod_unload modversions ";
EOF
gcc -O2 -c -o "$out/sample.ko" kmod.c
add sample.ko KO "Linux kernel module" O "gcc -c (the module sections declared in the source; no kernel build tree)"
# OAT: a shared object exporting the OAT symbols, the OAT header first in
# oatdata (no Debian tool writes ART's ahead-of-time code).
cat >oat.s <<'EOF'
.section .rodata
.p2align 4
.globl oatdata
.type oatdata, @object
oatdata:
.ascii "oat\n199\0"
.zero 56
.text
.globl oatexec
.type oatexec, @function
oatexec:
ret
.globl oatlastword
oatlastword:
.long 0
EOF
gcc -shared -nostdlib -Wl,--build-id=none -o "$out/sample.oat" oat.s
add sample.oat OAT "Android OAT file" SO "gcc -shared (the OAT symbols and header written in assembly)"
printf '/dts-v1/;\n/ {\n  description = "sample";\n  #address-cells = <1>;\n  images {\n    kernel {\n      data = /incbin/("kernel");\n      type = "kernel"; arch = "arm"; os = "linux"; compression = "none";\n      load = <0x8000>; entry = <0x8000>;\n    };\n  };\n  configurations {\n    default = "conf";\n    conf { kernel = "kernel"; };\n  };\n};\n' >fit.its
mkimage -f fit.its "$out/sample.itb" >/dev/null
add sample.itb ITB "U-Boot FIT image" DTB "mkimage -f"

# --- Android --------------------------------------------------------------------
mkdir -p apk/res/values
printf '<?xml version="1.0" encoding="utf-8"?>\n<manifest package="org.example.sample">\n  <application />\n</manifest>\n' >apk/AndroidManifest.xml
printf '<resources><string name="app_name">Sample</string></resources>\n' >apk/res/values/strings.xml
(cd apk && aapt package -f -M AndroidManifest.xml -S res -F ../sample.apk)
python3 - "$out" <<'EOF'
import sys, zipfile
z = zipfile.ZipFile('sample.apk')
open(sys.argv[1] + '/sample-AndroidManifest.xml', 'wb').write(z.read('AndroidManifest.xml'))
open(sys.argv[1] + '/sample-resources.arsc', 'wb').write(z.read('resources.arsc'))
EOF
add sample-AndroidManifest.xml XML "Android binary XML" - "aapt package (AndroidManifest.xml taken out of the package)"
add sample-resources.arsc ARSC "Android resource table" - "aapt package (resources.arsc taken out of the package)"

# --- Bytecode and compiler products ---------------------------------------------
printf -- '-module(sample).\n-export([add/2]).\nadd(A, B) -> A + B.\n' >sample.erl
erlc +deterministic sample.erl
cp sample.beam "$out/sample.beam"
add sample.beam BEAM "Erlang BEAM module" - "erlc +deterministic"
printf 'let add a b = a + b\n' >sample.ml
ocamlc -c sample.ml
ocamlc -a -o sample.cma sample.cmo
ocamlopt -c sample.ml
ocamlopt -a -o sample.cmxa sample.cmx
for k in cmi:"compiled interface":"ocamlc -c" cmo:"bytecode object":"ocamlc -c" cma:"bytecode library":"ocamlc -a" \
         cmx:"native object information":"ocamlopt -c" cmxa:"native library information":"ocamlopt -a"; do
  e=${k%%:*} rest=${k#*:}
  cp "sample.$e" "$out/sample.$e"
  add "sample.$e" "${e^^}" "OCaml ${rest%%:*}" - "${rest#*:}"
done
printf 'print_endline "hello"\n' >hello.ml
ocamlc -o "$out/sample-ocaml.byte" hello.ml
add sample-ocaml.byte BYTE "OCaml bytecode executable" - "ocamlc -o"
ruby -e 'File.binwrite(ARGV[0], RubyVM::InstructionSequence.compile("def add(a, b) a + b end").to_binary)' "$out/sample.yarb"
add sample.yarb YARB "Ruby YARV instruction sequence binary" - "ruby: RubyVM::InstructionSequence#to_binary"
printf '(defun sample-add (a b) (+ a b))\n' >sample.el
emacs -Q --batch -f batch-byte-compile sample.el 2>/dev/null
cp sample.elc "$out/sample.elc"
add sample.elc ELC "Emacs Lisp byte-compiled file" - "emacs --batch -f batch-byte-compile"
# Precompiled headers run to megabytes even for one declaration: the first
# 4 KiB are kept, enough for the signature.
printf 'int sample_add(int a, int b);\n' >sample.h
gcc -x c-header -o sample.h.gch sample.h
head -c 4096 sample.h.gch >"$out/sample.h.gch"
add sample.h.gch GCH "GCC precompiled header" - "gcc -x c-header (first 4 KiB of the file)"
clang -x c-header -o sample.h.pch sample.h
head -c 4096 sample.h.pch >"$out/sample.h.pch"
add sample.h.pch PCH "Clang precompiled header" - "clang -x c-header (first 4 KiB of the file)"
clang -O0 -no-pie -fprofile-instr-generate -o prof main.c
LLVM_PROFILE_FILE=sample.profraw ./prof
cp sample.profraw "$out/sample.profraw"
add sample.profraw PROFRAW "LLVM raw profile data" - "clang -fprofile-instr-generate, the program run"
llvm-profdata-14 merge -o "$out/sample.profdata" sample.profraw
add sample.profdata PROFDATA "LLVM indexed profile data" - "llvm-profdata merge"
printf 'int foo(void) { return 1; }\n' >foo.c
libtool --quiet --tag=CC --mode=compile gcc -c foo.c
libtool --quiet --tag=CC --mode=link gcc -o libfoo.la -rpath /usr/lib foo.lo
cp libfoo.la "$out/sample.la"
add sample.la LA "libtool library file" - "libtool --mode=link"

# --- Headers written from the formats' public layouts -----------------------------
# No Debian tool writes these (or not without hardware, a crash or a
# platform SDK): python3 lays out each header, with small contents.
python3 - "$out" <<'EOF'
import struct, sys
d = sys.argv[1]
def w(name, data):
    open(d + '/' + name, 'wb').write(data)
def pad(b, n, fill=b'\0'):
    return b + fill * (n - len(b))

# Program database 2.00: signature, page size 1024, free page map page, page
# count, root stream size and its page list.
w('sample-jg.pdb', pad(b'Microsoft C/C++ program database 2.00\r\n\x1aJG\0\0'
                       + struct.pack('<IHHI', 1024, 1, 3, 0) + struct.pack('<IIH', 8, 0, 2), 3 * 1024))

# Mach-O 64-bit headers of the types no linker here writes: a core dump with
# one thread command and a kernel extension.
mh = lambda ftype, ncmds, size: struct.pack('<8I', 0xFEEDFACF, 0x01000007, 3, ftype, ncmds, size, 0, 0)
thread = struct.pack('<4I', 4, 16 + 168, 4, 42) + bytes(168)   # LC_THREAD, x86_THREAD_STATE64
w('sample-macho64.core', mh(4, 1, len(thread)) + thread)
w('sample-macho64.kext', mh(11, 0, 0) + bytes(32))

# Android: optimized DEX around the committed DEX sample, VDEX and ART
# headers.
dex = open(d + '/sample.dex', 'rb').read()
w('sample.odex', struct.pack('<8s7I', b'dey\n036\0', 40, len(dex), 40 + len(dex), 4, 40 + len(dex) + 4, 0, 0) + dex + bytes(4))
w('sample.vdex', b'vdex027\0' + struct.pack('<I', 0) + bytes(20))
w('sample.art', pad(b'art\n108\0' + struct.pack('<6I', 0x70000000, 4096, 1, 0, 0x70001000, 0), 512))
# Lua 5.0 chunk header: signature, version, byte order, sizes of int,
# size_t, instruction, the instruction fields and lua_Number, a test number.
w('sample-lua50.luac', b'\x1bLua\x50\x01\x04\x04\x04\x06\x08\x09\x09\x08' + struct.pack('<d', 3.14159265358979e7) + bytes(16))

# perf.data header: magic, header size, attribute size, then the attrs, data
# and event types sections (offset, size) and the feature bitmap.
w('sample-perf.data', b'PERFILE2' + struct.pack('<QQ', 104, 136) + struct.pack('<6Q', 104, 0, 104, 0, 0, 0) + bytes(32))

# HPROF: header, identifier size 8, time stamp, one UTF8 string record.
s = b'java/lang/Object'
w('sample.hprof', b'JAVA PROFILE 1.0.2\0' + struct.pack('>IQ', 8, 1700000000000)
  + struct.pack('>BII', 1, 0, 8 + len(s)) + struct.pack('>Q', 1) + s)

# Flight Recorder chunk header, version 2.1.
w('sample.jfr', b'FLR\0' + struct.pack('>HH', 2, 1) + struct.pack('>7Q', 68, 68, 68, 1700000000000000000, 0, 0, 1000000000) + struct.pack('>I', 0))

# jimage: magic, version 1.0, flags, resource count, table length,
# locations and strings sizes.
w('sample.jimage', struct.pack('<7I', 0xCAFEDADA, 0x00010000, 0, 0, 0, 0, 0))

# Windows kernel dumps: the dump header, the unused space filled with
# "PAGE" as Windows does; major version 15, build number, the machine.
b = bytearray(b'PAGE' * 1024)
b[0:32] = b'PAGEDUMP' + struct.pack('<6I', 15, 2600, 0x39000, 0x80000000, 0x80550000, 0x80560000)
b[32:40] = struct.pack('<II', 0x14C, 1)
w('sample-kernel32.dmp', bytes(b))
b = bytearray(b'PAGE' * 2048)
b[0:48] = b'PAGEDU64' + struct.pack('<II4Q', 15, 19041, 0x1AD000, 0xFFFFFA8000000000, 0xFFFFF80000000000, 0xFFFFF80000100000)
b[48:56] = struct.pack('<II', 0x8664, 1)
w('sample-kernel64.dmp', bytes(b))

# makedumpfile compressed (kdump) header: signature, header version 6, the
# crashed system's utsname, a time stamp, status, block size.
uts = b''.join(pad(x, 65) for x in (b'Linux', b'sample', b'6.1.0', b'#1 SMP', b'x86_64', b'(none)'))
w('sample-kdump.vmcore', pad(b'KDUMP   ' + struct.pack('<i', 6) + uts + bytes(2) + struct.pack('<qqIi', 1700000000, 0, 0, 4096), 4096))
# makedumpfile flattened: the 4 KiB file header, then (offset, size) data
# headers before each piece; the end marker has both -1.
w('sample-flat.vmcore', pad(b'makedumpfile'.ljust(16, b'\0') + struct.pack('>QQ', 1, 1), 4096)
  + struct.pack('>qq', 0, 8) + b'KDUMP   ' + struct.pack('>qq', -1, -1))

# LiME: one range header (magic, version 1, first and last address,
# reserved) and the range's 4 KiB.
w('sample.lime', struct.pack('<IIQQ8s', 0x4C694D45, 1, 0x1000, 0x1FFF, bytes(8)) + bytes(4096))

# DOS packers: the MZ header of each unpacker, with its mark.
mz = lambda tail: struct.pack('<2s13H', b'MZ', 0x40, 1, 0, 2, 0, 0xFFFF, 0, 0x100, 0, 0x0E, 0, 0x1C, 0) + tail
w('sample-lzexe.exe', pad(mz(b'LZ91'), 64))
w('sample-pklite.exe', pad(mz(b'\x03\x72PKLITE Copr. 1990-92 PKWARE Inc. All Rights Reserved'), 128))

# AmigaOS hunk executable: header (no libraries, one hunk of one longword),
# a code hunk (moveq #0,d0; rts) and the end hunk.
w('sample-amiga.hunk', struct.pack('>8I', 0x3F3, 0, 1, 0, 0, 1, 0x3E9, 1) + bytes.fromhex('70004e75') + struct.pack('>I', 0x3F2))

# Linux a.out: the exec header (a_info, text, data, bss, symbols, entry,
# text and data relocation sizes). ZMAGIC text starts at 1024, QMAGIC
# keeps the header in the first text page, OMAGIC is an object.
code = bytes.fromhex('31c040cd80')        # xor eax,eax; inc eax; int 0x80
w('sample-zmagic.out', pad(struct.pack('<8I', 0x0064010B, 4096, 0, 0, 0, 0, 0, 0), 1024) + pad(code, 4096, b'\x90'))
w('sample-qmagic.out', pad(struct.pack('<8I', 0x006400CC, 4096, 0, 0, 0, 0x1020, 0, 0) + code, 4096, b'\x90'))
w('sample-omagic.o', struct.pack('<8I', 0x00640107, 8, 0, 0, 0, 0, 0, 0) + pad(code, 8) + struct.pack('<I', 4))

# PEF container: header (tags, architecture, version 1, time stamp, versions,
# one section) and one code section header.
w('sample.pef', b'Joy!peffpwpc' + struct.pack('>IIIIIHHI', 1, 0xB5000000, 0, 0, 0, 1, 1, 0)
  + struct.pack('>iIIIIIBBBB', -1, 0, 4, 4, 4, 56, 0, 0, 0, 4) + bytes.fromhex('4e800020'))

# NetWare loadable module: signature, version 4, module name (length and
# text), then code and data offsets.
w('sample.nlm', pad(b'NetWare Loadable Module\x1a' + struct.pack('<I', 4) + b'\x0aSAMPLE.NLM' + bytes(4), 400))

# Symbian E32 image headers (uids, checksum, "EPOC", CRC, versions).
e32 = lambda uid1, uid3: struct.pack('<4I', uid1, 0x100039CE, uid3, 0) + b'EPOC' + struct.pack('<4I', 0, 0x000A0000, 0, 0x0201) + bytes(100)
w('sample-symbian.exe', e32(0x1000007A, 0xE0001234))
w('sample-symbian.dll', e32(0x10000079, 0x1000008D))
# Palm OS PRC: database header (name, resource flag, dates, type "appl",
# creator), one resource entry and its data.
hdr = pad(b'Sample', 32) + struct.pack('>HHIIIIII', 1, 1, 0xB5000000, 0xB5000000, 0, 0, 0, 0) + b'applSMPL' + struct.pack('>IIH', 0, 0, 1)
w('sample.prc', hdr + b'code' + struct.pack('>HI', 0, len(hdr) + 10 + 2) + bytes(2) + bytes.fromhex('4e75'))

# dyld shared cache header: magic with the architecture, mapping offset and
# count, images offset and count.
w('sample.dyld', b'dyld_v1  arm64e\0' + struct.pack('<4I', 0x98, 1, 0xB0, 0) + bytes(0x100))

# Compiled AppleScript: "FasdUAS" and the version, then the script data.
w('sample.scpt', b'FasdUAS 1.101.10\x0e\0\0\0\x04\x0f\xff\xff' + bytes(24))
EOF
add sample-jg.pdb PDB "Microsoft program database (PDB 2.00)" - "python3: header per the format's layout"
add sample-macho64.core CORE "Mach-O 64-bit little-endian core dump" MACHO "python3: header and one thread command (no Debian tool writes Mach-O cores)"
add sample-macho64.kext KEXT "Mach-O 64-bit little-endian kernel extension" MACHO "python3: MH_KEXT_BUNDLE header (ld64.lld writes no kernel extensions)"
add sample.odex ODEX "Android optimized Dalvik executable (ODEX)" - "python3: ODEX header around the DEX sample"
add sample.vdex VDEX "Android verified DEX container (VDEX)" - "python3: VDEX header"
add sample.art ART "Android runtime boot image (ART)" - "python3: ART image header"
add sample-lua50.luac LUAC "Lua 5.0 bytecode" - "python3: Lua 5.0 chunk header (no Lua 5.0 in Debian)"
add sample-perf.data DATA "Linux perf profile data" - "python3: perf.data file header"
add sample.hprof HPROF "Java HPROF heap dump" - "python3: HPROF header and one record"
add sample.jfr JFR "Java Flight Recorder recording" - "python3: chunk header"
add sample.jimage JIMAGE "Java runtime image (jimage)" - "python3: jimage header"
add sample-kernel32.dmp DMP "Windows kernel memory dump (32-bit)" - "python3: dump header"
add sample-kernel64.dmp DMP "Windows kernel memory dump (64-bit)" - "python3: dump header"
add sample-kdump.vmcore VMCORE "Linux kdump compressed crash dump" - "python3: disk dump header"
add sample-flat.vmcore VMCORE "makedumpfile flattened crash dump" - "python3: flattened file header and one piece"
add sample.lime LIME "LiME memory image" - "python3: range header and 4 KiB of memory"
add sample-lzexe.exe EXE "LZEXE compressed DOS executable" EXE "python3: MZ header with the LZ91 mark"
add sample-pklite.exe EXE "PKLITE compressed DOS executable" EXE "python3: MZ header with the PKLITE notice"
add sample-amiga.hunk HUNK "AmigaOS executable (hunk format)" - "python3: header, code and end hunks"
add sample-zmagic.out OUT "Linux a.out executable (ZMAGIC)" - "python3: exec header and a text page"
add sample-qmagic.out OUT "Linux a.out executable (QMAGIC)" - "python3: exec header in the text page"
add sample-omagic.o O "Linux a.out object (OMAGIC)" - "python3: exec header, text and an empty string table"
add sample.pef PEF "Preferred Executable Format (classic Mac OS)" - "python3: container header and one section header"
add sample.nlm NLM "NetWare loadable module" - "python3: NLM header"
add sample-symbian.exe EXE "Symbian OS executable" - "python3: E32 image header"
add sample-symbian.dll DLL "Symbian OS DLL" - "python3: E32 image header"
add sample.prc PRC "Palm OS application (PRC)" - "python3: database header and one code resource"
add sample.dyld DYLD "Apple dyld shared cache" - "python3: cache header"
add sample.scpt SCPT "Compiled AppleScript" - "python3: header"

mv "$manifest" "$out/MANIFEST.tsv"
# Drop samples of an earlier run that this one no longer lists.
for f in "$out"/*; do
  b=$(basename "$f")
  [ "$b" = MANIFEST.tsv ] || cut -f1 "$out/MANIFEST.tsv" | grep -qxF "$b" || rm -f "$f"
done
