#!/usr/bin/env python3
"""Shows CP437 bytes on a UTF-8 terminal, as a BBS terminal program would.

Reads standard input unbuffered and writes UTF-8: bytes 0x80-0xFF as their
CP437 glyphs, and the control bytes such a program draws (given as hex on
the command line, e.g. 01,02,10) as their PC glyphs; every other byte, the
escape sequences' included, passes as it is. A few lines of codec because
Debian 12's luit has no CP437 table.
"""
import os
import sys

# The PC glyphs of 0x00-0x1F; Python's cp437 codec maps these to controls.
CONTROL_GLYPHS = " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"


def table(drawn_controls):
    out = {}
    for byte in range(256):
        if byte >= 0x80:
            out[byte] = bytes([byte]).decode("cp437").encode()
        elif byte in drawn_controls:
            out[byte] = CONTROL_GLYPHS[byte].encode()
        else:
            out[byte] = bytes([byte])
    return out


def main():
    drawn = {int(h, 16) for h in sys.argv[1].split(",") if h} if len(sys.argv) > 1 else set()
    glyphs = table(drawn)
    out = sys.stdout.buffer
    while True:
        data = os.read(0, 65536)
        if not data:
            return
        out.write(b"".join(glyphs[b] for b in data))
        out.flush()


if __name__ == "__main__":
    main()
