#!/usr/bin/env tclsh
foreach w {one two three} { puts $w }
