#!/usr/bin/perl -w
use strict;
my %h = (one => 1, two => 2);
print "$_=$h{$_}\n" for sort keys %h;
