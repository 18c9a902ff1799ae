#! /usr/bin/python3
print("hello from python")
