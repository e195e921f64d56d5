#!/usr/bin/env python3
"""Writes the seed corpus of the core_walk fuzz target: intact frame chains over
hand-laid code (call-site records after calls, function-end records after
leave/ret), in the input layout walk_fuzz.cpp reads."""
import os
import struct
import sys

RUNTIME = 0x8000  # a return address into the runtime's own code

# Call-site record with nothing to release; "release the string argument at 0".
CALL = bytes([0xEB, 0x02, 0x2F, 0x00])
CALL_RELEASE_ARG = bytes([0xEB, 0x04, 0x2F, 0x01, 0x00, 0x00])
CALL_NOT_COVERED = bytes([0xEB, 0x03, 0x2F, 0x07, 0x00])
END = bytes([0xC9, 0xC3, 0x2F])


def handler(cls, skip):
    """A handler entry for class index cls whose code lies skip bytes past its offset field."""
    return bytes([4]) + struct.pack('>h', cls) + struct.pack('>I', skip)


def catching():
    # handler target: the byte after the list (offset field + 5 when it is last)
    return CALL + END + handler(0, 5) + bytes([0, 0x90]) + END + bytes([0])


def seed(frames, code, refs=0, flags=0):
    b = bytes([flags, refs, len(frames)])
    for step, ret in frames:
        b += struct.pack('<hH', step, ret)
    return b + code


def main(out):
    os.makedirs(out, exist_ok=True)
    seeds = {}
    seeds['catch'] = seed([(64, 0), (0, RUNTIME)], catching())
    seeds['catch_code_at_start'] = seed([(64, 0), (0, RUNTIME)], catching(), flags=1)

    # Three frames down: level 1 releases an argument on its call, level 2 a
    # string local at F-8 on the way out, the outer function catches.
    outer = catching()
    level2 = CALL + END + bytes([5, 0xFF, 0xF8, 0])
    level1 = CALL_RELEASE_ARG + END + bytes([6, 0xFF, 0xF8, 0])
    code = outer + level2 + level1
    at2, at1 = len(outer), len(outer) + len(level2)
    seeds['three_down'] = seed([(32, at1), (48, at2), (64, 0), (0, RUNTIME)], code, refs=0xFF)

    # Runtime frames between the raise and the application frame.
    seeds['runtime_frames'] = seed([(16, RUNTIME), (24, RUNTIME + 8), (64, 0), (0, RUNTIME)], catching())

    # The inner handler does not cover its call (operation 7); the outer catches.
    inner = CALL_NOT_COVERED + END + handler(0, 5) + bytes([0, 0x90]) + END + bytes([0])
    seeds['not_covered'] = seed([(40, 0), (40, len(inner)), (0, RUNTIME)], inner + catching())

    # Handlers tried in order: index 3 (no class) first, then index 1.
    two = CALL + END + handler(3, 12) + handler(1, 5) + bytes([0, 0x90]) + END + bytes([0])
    seeds['second_handler'] = seed([(64, 0), (0, RUNTIME)], two)

    # Nothing catches: a release of an object local, then the chain ends.
    seeds['uncaught'] = seed([(64, 0), (0, RUNTIME)], CALL + END + bytes([6, 0xFF, 0xF8, 0]), refs=0x55)

    for name, data in seeds.items():
        with open(os.path.join(out, name), 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', 'corpus', 'core_walk'))
