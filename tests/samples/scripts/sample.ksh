#!/bin/ksh
typeset -i n=3
while (( n > 0 )); do print $n; (( n-- )); done
