#!/usr/bin/env sh
echo "hello from sh"
