#!/usr/bin/env bash
# The files that the examples of README.md and docs/ name, made in the folder
# where scripts/check-docs runs them (tests/ and examples/ are links to the
# repository's). Every byte is fixed, so the outputs are too.
set -euo pipefail
printf '{"name": "site", "version": "1.0.0"}\n' > package.json
# A note that happens to begin with the two letters of an MS-DOS executable.
printf 'MZ: meeting notes\r\nBring the slides.\r\n' > note.txt
tar --format=ustar --mtime=@0 --owner=0 --group=0 --numeric-owner \
  -cf - -C tests/samples/documents sample.pdf | gzip -n > backup.tgz
mkdir upload
cp tests/samples/executables/sample-elf64le-pie upload/photo.jpg
: > empty.log
# Sources with one fault in each definition, for sorn-pack's errors.
cat > bad.toml <<'TOML'
[[def]]
type = "Odd"
ext = "ODD"
patterns = [ { offset = 0, hex = "89 50 4" } ]

[[def]]
type = "Far"
ext = "FAR"
patterns = [ { offset = 40000, hex = "00" } ]

[[def]]
type = "Nameless extension"
patterns = [ { offset = 0, text = "NX" } ]

[[def]]
type = "Lower"
ext = "LOW"
patterns = [ { offset = 0, text = "LW" } ]
strings = [ { hex = "61 62" } ]
TOML
