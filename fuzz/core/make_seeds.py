#!/usr/bin/env python3
"""Writes the seed corpus of the core_descriptor fuzz target: application
descriptors in the layout start-up reads, pointers tagged as the target
expects (0x40000000 + data offset, 0x50000000 + code offset)."""
import os
import struct
import sys

DATA, CODE = 0x40000000, 0x50000000


class Section:
    def __init__(self):
        self.b = bytearray()

    def words(self, *ws):
        at = len(self.b)
        for w in ws:
            self.b += struct.pack('<I', w & 0xFFFFFFFF)
        return DATA + at

    def string(self, text):
        t = text.encode()
        at = len(self.b)
        self.b += bytes([min(len(t), 255)]) + t + b'\0'
        while len(self.b) % 4:
            self.b.append(0)
        return self.words(1, DATA + at, len(t), len(t))

    def counted(self, text):
        t = text.encode()
        return bytes([len(t)]) + t


def settings(s, strings, mdi=0, title="T"):
    body = bytes([0, 0, 0, 0, 0, 0, 0, 0, 13, 0, len(strings)])
    for x in strings:
        body += s.counted(x)
    body += bytes([mdi]) + s.counted(title)
    item = s.words(4, 0, len(body))
    s.b += body
    while len(s.b) % 4:
        s.b.append(0)
    return item


def kind0(s, size, name, sup, ctor=None, iface=False, interfaces=(), methods=(), hooks=(), vtable=()):
    w = [0, size, s.string(name) if name else 0, sup]
    w += [1, CODE + ctor, 0] if ctor is not None else [0]
    w += [1 if iface else 0, len(interfaces)] + list(interfaces)
    names = [s.string(m) for m, _ in methods]
    w.append(len(methods))
    for n, (_, r) in zip(names, methods):
        w += [n] if iface else [n, CODE + r]
    hook_names = [s.string(h) for h, _, _ in hooks]
    w.append(len(hooks))
    for n, (_, r, i) in zip(hook_names, hooks):
        w += [n, CODE + r, i]
    w += [0, len(vtable)] + [CODE + v for v in vtable]
    return s.words(*w)


def descriptor(s, classes, items):
    return s.words(len(classes), *classes, len(items), *items)


def seed(build):
    s = Section()
    s.words(0, 0)  # the data section's two header words
    d = build(s)
    return struct.pack('<I', d - DATA) + bytes(s.b)


def full(s):
    app = s.words(1, s.string("Application"))
    exc = s.words(1, s.string("RuntimeException"))
    shape = kind0(s, 24, "Shape", -1, iface=True, methods=[("Area", 0)])
    sq = kind0(s, 40, "Square", 1, ctor=16, interfaces=[2], methods=[("Area", 32)], vtable=[48, 64])
    main = kind0(s, 32, "MainApp", 0, ctor=80, hooks=[("Open", 96, 1), ("Close", 112, 2)])
    var = s.words(0)
    inst = s.words(5, 3, var)
    sett = settings(s, ["", "", "", "", "An exception of class %1 was not handled."])
    return descriptor(s, [app, exc, shape, sq, main], [sett, 0, inst, s.words(2, 0), s.words(42)])


def named_only(s):
    return descriptor(s, [s.words(1, s.string(n)) for n in ("Date", "FolderItem", "nosuch")], [])


def chain(s):
    a = kind0(s, 24, "A", -1)
    b = kind0(s, 20, "B", 0, hooks=[("Open", 8, 1)])
    c = kind0(s, 28, "", 1)
    return descriptor(s, [a, b, c], [settings(s, ["a", "b"], mdi=1)])


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', 'corpus', 'core_descriptor')
    os.makedirs(out, exist_ok=True)
    for name, build in (("full", full), ("named_only", named_only), ("chain", chain)):
        with open(os.path.join(out, name), 'wb') as f:
            f.write(seed(build))


if __name__ == '__main__':
    main()
