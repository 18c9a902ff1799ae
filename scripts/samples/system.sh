#!/usr/bin/env bash
# Samples of the system family: a compiled locale (every category file),
# a GObject introspection typelib and a compiled Free Pascal unit.
# Called by scripts/make-samples with SAMPLES_OUT set.
set -euo pipefail
: "${SAMPLES_OUT:?}"
export SOURCE_DATE_EPOCH=1700000000 TZ=UTC LC_ALL=C.UTF-8

. "$(dirname "$0")/common.sh"  # need, manifest_begin, add
need localedef libc-bin
need g-ir-compiler gobject-introspection
need fpc fp-compiler

out=$SAMPLES_OUT
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
manifest_begin "$out/MANIFEST.tsv"

# --- glibc compiled locale ---------------------------------------------------------
# The POSIX locale in ASCII: small, and every category of it (localedef warns
# of the categories that the POSIX source leaves out and writes them anyway).
localedef -i POSIX -f ANSI_X3.4-1968 ./posix 2>/dev/null || [ -f posix/LC_CTYPE ]
for c in CTYPE NUMERIC TIME COLLATE MONETARY PAPER NAME ADDRESS TELEPHONE MEASUREMENT \
         IDENTIFICATION; do
  cp "posix/LC_$c" "$out/sample-LC_$c"
  add "sample-LC_$c" "LC_$c" "glibc locale data (LC_$c)" - "localedef -i POSIX -f ANSI_X3.4-1968"
done
cp posix/LC_MESSAGES/SYS_LC_MESSAGES "$out/sample-SYS_LC_MESSAGES"
add sample-SYS_LC_MESSAGES SYS_LC_MESSAGES "glibc locale data (LC_MESSAGES)" - \
  "localedef -i POSIX -f ANSI_X3.4-1968 (LC_MESSAGES/SYS_LC_MESSAGES)"

# --- GObject introspection typelib -------------------------------------------------
cat >Sample-1.0.gir <<'GIR'
<?xml version="1.0"?>
<repository version="1.2" xmlns="http://www.gtk.org/introspection/core/1.0"
            xmlns:c="http://www.gtk.org/introspection/c/1.0">
  <namespace name="Sample" version="1.0" shared-library="libsample.so.0"
             c:identifier-prefixes="Sample" c:symbol-prefixes="sample">
    <function name="answer" c:identifier="sample_answer">
      <return-value transfer-ownership="none"><type name="gint" c:type="int"/></return-value>
    </function>
  </namespace>
</repository>
GIR
g-ir-compiler Sample-1.0.gir -o "$out/sample-1.0.typelib"
add sample-1.0.typelib TYPELIB "GObject introspection typelib" - "g-ir-compiler on a one-function .gir"

# --- Free Pascal compiled unit -----------------------------------------------------
cat >sample.pas <<'PAS'
unit sample;
interface
function Answer: Integer;
implementation
function Answer: Integer;
begin
  Answer := 42;
end;
end.
PAS
touch -d "@$SOURCE_DATE_EPOCH" sample.pas  # the unit records its source's time
fpc -v0 sample.pas >/dev/null
cp sample.ppu "$out/sample.ppu"
add sample.ppu PPU "Free Pascal compiled unit" - "fpc on a one-function unit"

