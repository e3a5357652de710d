#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# validate.sh TOOL ARG...: runs a validator on the program's metadata. It fails on a non-zero
# exit and on anything the tool writes to its error output (man reports its warnings there);
# when the tool is not installed the test is skipped (exit 77).
tool=$1
command -v "$tool" >/dev/null 2>&1 || { echo "$tool is not installed"; exit 77; }
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
"$@" >/dev/null 2>"$errors"
status=$?
cat "$errors" >&2
[ "$status" -eq 0 ] && [ ! -s "$errors" ]
