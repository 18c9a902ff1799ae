#!/usr/bin/env bash
[[ -n "${BASH_VERSION:-}" ]] && echo "bash $BASH_VERSION"
