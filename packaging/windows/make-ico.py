#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes a Windows icon file of PNG pictures, one per size (Windows takes PNG inside an icon):
#   make-ico.py OUT.ico IN-32.png IN-48.png ...
import struct
import sys


def png_size(data):
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise SystemExit('not a PNG')
    return struct.unpack('>II', data[16:24])


def main():
    out, pictures = sys.argv[1], [open(name, 'rb').read() for name in sys.argv[2:]]
    header = struct.pack('<HHH', 0, 1, len(pictures))
    offset = len(header) + 16 * len(pictures)
    entries = b''
    for data in pictures:
        width, height = png_size(data)
        # 256 is written as 0.
        entries += struct.pack('<BBBBHHII', width % 256, height % 256, 0, 0, 1, 32, len(data),
                               offset)
        offset += len(data)
    with open(out, 'wb') as ico:
        ico.write(header + entries + b''.join(pictures))


main()
