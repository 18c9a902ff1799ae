#!/usr/bin/env bash
# Installs the built library into a temporary prefix and builds the example
# host against the installed copy twice: with find_package(SornLib) and with
# pkg-config. Each must identify a file.
set -euo pipefail
src=$1 build=$2 cc=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null

mkdir -p "$work/consumer"
cat > "$work/consumer/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.20)
project(consumer C)
find_package(SornLib 1.0 REQUIRED)
add_executable(host "$src/examples/host.c")
target_link_libraries(host PRIVATE SornLib::SornLib)
CMAKE
cmake -S "$work/consumer" -B "$work/consumer/build" -DCMAKE_PREFIX_PATH="$work/prefix" \
  -DCMAKE_C_COMPILER="$cc" >/dev/null
cmake --build "$work/consumer/build" >/dev/null

# A host of the C++ face (the README's example), against the installed
# static archives and headers.
mkdir -p "$work/face"
cat > "$work/face/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.20)
project(face CXX)
set(CMAKE_CXX_STANDARD 20)
find_package(SornLib 1.0 REQUIRED)
add_executable(identify "$src/examples/identify.cc")
target_link_libraries(identify PRIVATE SornLib::Identifier)
CMAKE
cmake -S "$work/face" -B "$work/face/build" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/face/build" >/dev/null
printf '\x89PNG\r\n\x1a\n\0\0\0\rIHDR' > "$work/tiny.png"
face_out=$("$work/face/build/identify" "$work/tiny.png")
case "$face_out" in
  *"Portable Network Graphics image") ;;
  *) echo "unexpected output of the C++ face host: $face_out"; exit 1 ;;
esac

export PKG_CONFIG_PATH="$work/prefix/lib/pkgconfig:$work/prefix/lib/x86_64-linux-gnu/pkgconfig"
# The .pc names its folders from where it stands, whatever the prefix.
"$cc" -o "$work/host-pc" "$src/examples/host.c" $(pkg-config --cflags --libs sornlib)

# A one-definition pack, written with printf: "AB" at offset 0.
mkdir -p "$work/defs"
printf 'RIFF\x53\x00\x00\x00SORNNDEF\x04\x00\x00\x00\x01\x00\x00\x00DEFS\x3b\x00\x00\x00DEF \x33\x00\x00\x00DATA\x10\x00\x00\x00PATT\x08\x00\x00\x00\x00\x00\x00\x00\x02\x00ABINFO\x13\x00\x00\x00TYPE\x04\x00TextEXT \x03\x00TXT' \
  > "$work/defs/SornDefs.SRN"
printf 'ABCD' > "$work/file.txt"
libdir=$(dirname "$(find "$work/prefix" -name 'libSornLib.so' | head -n1)")
for host in "$work/consumer/build/host" "$work/host-pc"; do
  out=$(LD_LIBRARY_PATH="$libdir" "$host" "$work/defs" "$work/file.txt")
  [ "$out" = "$(printf '1\t2000\tTXT\tText')" ] || { echo "unexpected output of $host: $out"; exit 1; }
done
echo "installed library: find_package and pkg-config hosts both identify the file"
