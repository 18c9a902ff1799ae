#!/usr/bin/env perl
print "hello from perl\n";
