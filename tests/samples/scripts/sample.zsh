#!/bin/zsh
typeset -A colours=(sky blue grass green)
print -l ${(k)colours}
