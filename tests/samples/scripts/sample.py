#!/usr/bin/env python3
"""Prints the squares of 1 to 3."""
for n in range(1, 4):
    print(n * n)
