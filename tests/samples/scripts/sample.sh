#!/bin/sh
set -e
for word in one two three; do
  printf '%s\n' "$word"
done
