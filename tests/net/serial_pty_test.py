#!/usr/bin/env python3
"""Runs serial_test.exe with COM1 mapped to a pseudo-terminal, in a Wine prefix
of its own (the mapping needs a restart of the prefix's server), and plays the
device's other side: each case names the part the peer plays.
  serial_pty_test.py SERIAL_TEST_EXE PREFIX
"""
import os, pty, select, shutil, subprocess, sys, termios, threading, time, tty

CASES = [  # (test name, the peer's part)
    ("BytesPassBothWaysAtTheSettingsAsked", "echo"),
    ("ReadsTakeFromTheFrontOfLookahead", "echo"),
    ("ASerialPortOpensItsDeviceAndPathsAreRefused", "echo"),
    ("AFloodingPeerDoesNotFreezeTheWindow", "flood"),
    ("AWriteToAPeerThatStopsReadingTimesOut", "stall"),
]
# What the first case asks for, in order: (speed, two stop bits).
EXPECTED_SETTINGS = [(termios.B9600, True), (termios.B57600, False)]


class Peer(threading.Thread):
    def __init__(self, master, slave, part):
        super().__init__(daemon=True)
        self.master, self.slave, self.part = master, slave, part
        self.stop = False
        self.settings = []  # (speed, two stop bits) seen with data, in order

    def run(self):
        block = bytes((i * 7) & 0xFF for i in range(4096))
        while not self.stop:
            if self.part == "flood":
                _, writable, _ = select.select([], [self.master], [], 0.05)
                if writable:
                    try:
                        os.write(self.master, block)
                    except BlockingIOError:
                        pass
                continue
            if self.part == "stall":
                time.sleep(0.05)
                continue
            readable, _, _ = select.select([self.master], [], [], 0.05)
            if not readable:
                continue
            try:
                data = os.read(self.master, 65536)
            except OSError:
                continue
            attrs = termios.tcgetattr(self.slave)
            seen = (attrs[4], bool(attrs[2] & termios.CSTOPB))
            if not self.settings or self.settings[-1] != seen:
                self.settings.append(seen)
            os.write(self.master, data)


def main():
    exe, prefix = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=",
               WINEARCH="win32", VX_MESSAGEBOX="log:continue")
    quiet = dict(stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    # A prefix whose making was cut short (the machine busy, the run stopped)
    # is made again: it lacks the system's own libraries and nothing runs in it.
    for _ in range(3):
        if os.path.exists(os.path.join(prefix, "drive_c", "windows", "system32", "kernel32.dll")) and \
                os.path.exists(os.path.join(prefix, "system.reg")):
            break
        shutil.rmtree(prefix, ignore_errors=True)
        os.makedirs(prefix, exist_ok=True)
        subprocess.call(["wine", "wineboot", "-i"], **quiet)
        subprocess.call(["wineserver", "-w"], **quiet)
    master, slave = pty.openpty()
    tty.setraw(slave)
    os.set_blocking(master, False)
    subprocess.call(["wineserver", "-p"], **quiet)
    subprocess.check_call(["wine", "reg", "add", r"HKLM\Software\Wine\Ports", "/v", "COM1", "/d",
                           os.ttyname(slave), "/f"], **quiet)
    # The mapping is read when the server starts.
    subprocess.call(["wineserver", "-k"], **quiet)
    subprocess.call(["wineserver", "-w"], **quiet)
    subprocess.call(["wineserver", "-p"], **quiet)
    subprocess.call(["wine", "wineboot"], **quiet)
    failures = 0
    try:
        for name, part in CASES:
            termios.tcflush(master, termios.TCIOFLUSH)
            peer = Peer(master, slave, part)
            peer.start()
            log = os.path.join(prefix, "serial-case.log")
            with open(log, "w") as out:
                try:
                    subprocess.call(["wine", exe, "--gtest_filter=SerialTest." + name], stdin=subprocess.DEVNULL,
                                    stdout=out, stderr=subprocess.STDOUT, env=env, timeout=180)
                except subprocess.TimeoutExpired:
                    out.write("\n(the case did not end in 180 s)\n")
            peer.stop = True
            peer.join()
            text = open(log).read()
            ok = "[  PASSED  ] 1 test" in text and "[  FAILED  ]" not in text
            if ok and name == "BytesPassBothWaysAtTheSettingsAsked" and peer.settings != EXPECTED_SETTINGS:
                text += "\nthe peer saw the line settings %r, expected %r\n" % (peer.settings, EXPECTED_SETTINGS)
                ok = False
            print(text)
            print("serial case %s (peer: %s): %s" % (name, part, "passed" if ok else "FAILED"))
            failures += 0 if ok else 1
    finally:
        subprocess.call(["wineserver", "-k"], **quiet)
    print("[  PASSED  ] serial cases" if failures == 0 else "[  FAILED  ] %d serial cases" % failures)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
