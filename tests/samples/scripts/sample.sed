#!/bin/sed -f
s/one/two/g
p
