"""The data file formats, for the scripts that generate test and fuzz inputs.

Storing rotates each byte left by one bit; every stored string ends with the
unscrambled line-feed marker and its NUL. An `init` record is a 35-byte
NUL-padded name and the page-1, page-2 and page-0 bits, little-endian.
"""
import struct


def scramble(text: bytes) -> bytes:
    return bytes(((b << 1) | (b >> 7)) & 0xFF for b in text)


def stored(*lines: bytes) -> bytes:
    return b"".join(scramble(line) + b"\n\0" for line in lines)


def record(name: bytes, p1=0, p2=0, p0=0) -> bytes:
    return name[:34].ljust(35, b"\0") + struct.pack("<III", p1, p2, p0)
