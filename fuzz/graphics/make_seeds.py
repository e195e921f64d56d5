#!/usr/bin/env python3
"""Writes the seed corpus of the bmp_file fuzz target: small bitmap files at
every depth, top-down and bottom-up, run-length encoded, with bit fields and
with the 12-byte header."""
import os
import struct
import sys


def bmp(w, h, bits, comp=0, top=False, core=False, pixels=None, masks=b''):
    row = (w * bits + 31) // 32 * 4
    data = pixels if pixels is not None else bytes(range(256)) * (row * h // 256 + 1)
    data = data[:row * h] if pixels is None else data
    pal = 0 if bits > 8 else 1 << bits
    entry = 3 if core else 4
    hs = 12 if core else 40
    off = 14 + hs + len(masks) + pal * entry
    if core:
        info = struct.pack('<IHHHH', 12, w, h, 1, bits)
    else:
        info = struct.pack('<IiiHHIIiiII', 40, w, -h if top else h, 1, bits, comp, len(data), 2834, 2834, 0, 0)
    palette = b''.join(bytes([i * 7 & 255, i * 13 & 255, i * 29 & 255] + ([] if core else [0])) for i in range(pal))
    return b'BM' + struct.pack('<IHHI', off + len(data), 0, 0, off) + info + masks + palette + data


def main(out):
    os.makedirs(out, exist_ok=True)
    seeds = {
        'd1': bmp(9, 3, 1), 'd4': bmp(5, 4, 4), 'd8': bmp(6, 2, 8), 'd8top': bmp(6, 2, 8, top=True),
        'd16': bmp(3, 3, 16), 'd24': bmp(5, 2, 24), 'd32top': bmp(2, 2, 32, top=True),
        'core8': bmp(4, 2, 8, core=True),
        'bitfields16': bmp(4, 2, 16, 3, masks=struct.pack('<III', 0xF800, 0x07E0, 0x001F)),
        'rle8': bmp(4, 3, 8, 1, pixels=bytes([2, 1, 2, 2, 0, 0, 0, 2, 1, 1, 1, 3, 0, 3, 5, 6, 7, 0, 0, 1])),
        'rle4': bmp(5, 2, 4, 2, pixels=bytes([3, 0x12, 0, 0, 0, 4, 0x34, 0x56, 0, 1])),
    }
    for name, b in seeds.items():
        with open(os.path.join(out, name), 'wb') as f:
            f.write(b)


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', 'corpus', 'bmp_file'))
