#!/bin/bash
set -euo pipefail
declare -a words=(one two three)
for w in "${words[@]}"; do echo "$w"; done
