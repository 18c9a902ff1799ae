#!/usr/bin/env bash
# Samples of the scripts family: small programs that name their interpreter
# on a "#!" line, and a PHP page. Scripts are text, so each is written here
# as its author would write it; where the interpreter is installed the
# sample is run once, and a warning says when it does not work.
# Called by scripts/make-samples with SAMPLES_OUT set.
set -euo pipefail
: "${SAMPLES_OUT:?}"
export LC_ALL=C.UTF-8

out=$SAMPLES_OUT
rm -f "$out"/sample* "$out"/MANIFEST.tsv
manifest=$out/MANIFEST.tsv
printf 'file\text\tformat\toutranks\tmade\n' >"$manifest"

# script FILE EXT FORMAT RUNNER...: write standard input to FILE, run it with
# RUNNER when that is installed, and list it.
script() {
  local file=$1 ext=$2 format=$3
  shift 3
  cat >"$out/$file"
  chmod 755 "$out/$file"
  if [ $# -gt 0 ] && command -v "$1" >/dev/null 2>&1; then
    "$@" "$out/$file" >/dev/null 2>&1 </dev/null || echo "warning: $file fails with $1" >&2
  fi
  printf '%s\t%s\t%s\t-\t%s\n' "$file" "$ext" "$format" "written by hand (script text)" >>"$manifest"
}

script sample.sh SH "POSIX sh script" sh <<'EOF'
#!/bin/sh
set -e
for word in one two three; do
  printf '%s\n' "$word"
done
EOF
script sample-env.sh SH "sh script via env" sh <<'EOF'
#!/usr/bin/env sh
echo "hello from sh"
EOF
script sample-dash.sh SH "dash script" sh <<'EOF'
#!/bin/dash
echo "hello from dash"
EOF
script sample.bash BASH "Bash script" bash <<'EOF'
#!/bin/bash
set -euo pipefail
declare -a words=(one two three)
for w in "${words[@]}"; do echo "$w"; done
EOF
script sample-env.bash BASH "Bash script via env" bash <<'EOF'
#!/usr/bin/env bash
[[ -n "${BASH_VERSION:-}" ]] && echo "bash $BASH_VERSION"
EOF
script sample.zsh ZSH "Z shell script" zsh <<'EOF'
#!/bin/zsh
typeset -A colours=(sky blue grass green)
print -l ${(k)colours}
EOF
script sample.ksh KSH "Korn shell script" ksh <<'EOF'
#!/bin/ksh
typeset -i n=3
while (( n > 0 )); do print $n; (( n-- )); done
EOF
script sample.csh CSH "C shell script" csh <<'EOF'
#!/bin/csh -f
set words = (one two three)
foreach w ($words)
  echo $w
end
EOF
script sample.tcsh TCSH "tcsh script" tcsh <<'EOF'
#!/usr/bin/tcsh -f
set n = 3
while ($n > 0)
  echo $n
  @ n--
end
EOF
script sample.fish FISH "fish script" fish <<'EOF'
#!/usr/bin/env fish
for w in one two three
    echo $w
end
EOF
script sample.py PY "Python script via env" python3 <<'EOF'
#!/usr/bin/env python3
"""Prints the squares of 1 to 3."""
for n in range(1, 4):
    print(n * n)
EOF
script sample-usr.py PY "Python script" python3 <<'EOF'
#!/usr/bin/python3
import sys
print(sys.version_info.major)
EOF
script sample.pl PL "Perl script" perl <<'EOF'
#!/usr/bin/perl -w
use strict;
my %h = (one => 1, two => 2);
print "$_=$h{$_}\n" for sort keys %h;
EOF
script sample-env.pl PL "Perl script via env" perl <<'EOF'
#!/usr/bin/env perl
print "hello from perl\n";
EOF
script sample-space.pl PL "Perl script with a blank after #!" perl <<'EOF'
#! /usr/bin/perl
print "hello from perl\n";
EOF
script sample-space.py PY "Python script with a blank after #!" python3 <<'EOF'
#! /usr/bin/python3
print("hello from python")
EOF
script sample.rb RB "Ruby script" ruby <<'EOF'
#!/usr/bin/env ruby
%w[one two three].each_with_index { |w, i| puts "#{i}: #{w}" }
EOF
script sample.js JS "Node.js script" node <<'EOF'
#!/usr/bin/env node
'use strict';
const words = ['one', 'two', 'three'];
console.log(words.map((w) => w.toUpperCase()).join(' '));
EOF
script sample-script.php PHP "PHP command-line script" php <<'EOF'
#!/usr/bin/env php
<?php
foreach (['one', 'two'] as $w) {
    echo $w, PHP_EOL;
}
EOF
script sample.php PHP "PHP page" <<'EOF'
<?php
declare(strict_types=1);
function greet(string $name): string { return "Hello, $name"; }
?>
<p><?= htmlspecialchars(greet('world')) ?></p>
EOF
script sample.tcl TCL "Tcl script" tclsh <<'EOF'
#!/usr/bin/env tclsh
foreach w {one two three} { puts $w }
EOF
script sample-trampoline.tcl TCL "Tcl script behind a /bin/sh line" tclsh <<'EOF'
#!/bin/sh
# the next line restarts using tclsh \
exec tclsh "$0" "$@"
puts "hello from tcl"
EOF
script sample.lua LUA "Lua script" lua <<'EOF'
#!/usr/bin/env lua
for i, w in ipairs({"one", "two", "three"}) do print(i, w) end
EOF
script sample.awk AWK "AWK script" awk -f <<'EOF'
#!/usr/bin/awk -f
BEGIN { for (i = 1; i <= 3; i++) print i * i }
EOF
script sample.sed SED "sed script" sed -n -f <<'EOF'
#!/bin/sed -f
s/one/two/g
p
EOF
script sample.mak MAK "Makefile with a #! line" make -n -f <<'EOF'
#!/usr/bin/make -f
all:
	@echo built
EOF
script sample.r R "R script" Rscript <<'EOF'
#!/usr/bin/env Rscript
x <- c(1, 2, 3)
cat(mean(x), "\n")
EOF
script sample.exp EXP "Expect script" expect <<'EOF'
#!/usr/bin/expect -f
set timeout 5
spawn echo hello
expect "hello"
EOF
script sample.ps1 PS1 "PowerShell script" pwsh <<'EOF'
#!/usr/bin/env pwsh
$words = @('one', 'two', 'three')
$words | ForEach-Object { Write-Output $_ }
EOF
script sample.bat BAT "Windows batch file" <<'EOF'
@echo off
setlocal
for %%w in (one two three) do echo %%w
endlocal
EOF
