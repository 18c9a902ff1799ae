#!/usr/bin/awk -f
BEGIN { for (i = 1; i <= 3; i++) print i * i }
