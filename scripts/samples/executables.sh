#!/usr/bin/env bash
# Samples of the executables family: ELF by class, byte order and type, PE
# and DOS executables, Mach-O, Java class files, WebAssembly, Python, Lua and
# LuaJIT bytecode, Dalvik DEX, LLVM bitcode, boot images and device trees.
# Called by scripts/make-samples with SAMPLES_OUT set.
set -euo pipefail
: "${SAMPLES_OUT:?}"
export SOURCE_DATE_EPOCH=1700000000 TZ=UTC LC_ALL=C.UTF-8

. "$(dirname "$0")/common.sh"  # need COMMAND PACKAGE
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

out=$SAMPLES_OUT
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
manifest=$work/MANIFEST.tsv
printf 'file\text\tformat\toutranks\tmade\n' >"$manifest"
add() { printf '%s\t%s\t%s\t%s\t%s\n' "$@" >>"$manifest"; }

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
add sample-macho64le.o MACHO "Mach-O 64-bit little-endian object" - "clang -target x86_64-apple-macos11 -c"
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

mv "$manifest" "$out/MANIFEST.tsv"
# Drop samples of an earlier run that this one no longer lists.
for f in "$out"/*; do
  b=$(basename "$f")
  [ "$b" = MANIFEST.tsv ] || cut -f1 "$out/MANIFEST.tsv" | grep -qxF "$b" || rm -f "$f"
done
