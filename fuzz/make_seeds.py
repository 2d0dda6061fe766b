#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into corpus/<target>/seed-*.

Seeds are small and hand-shaped so that the fuzzer starts from inputs that
reach deep: whole data folders, page files with options, escape sequences.
Inputs that once found a fault live next to them as corpus/<target>/found-*
and are never regenerated.
"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests'))
from data_formats import record, scramble, stored  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SEP = b"\n##\n"


def init(*records, count=None) -> bytes:
    return struct.pack("<h", len(records) if count is None else count) + b"".join(records)


PAGE = stored(b"1", b"2", b"Categories", b"--options--", b"3", b"1", b"Alpha", b"5", b"2",
              b"Beta", b"--options--", b"3", b"4", b"Gamma")


def write(target: str, name: str, data: bytes) -> None:
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "seed-" + name), "wb") as out:
        out.write(data)


def main() -> None:
    write("scrambled_string", "page", b"\0" + PAGE)
    write("scrambled_string", "screen", b"\1" + stored(b"Hello", b"\x1b[1;33mWorld"))
    write("scrambled_string", "unterminated", b"\2" + scramble(b"abc") + b"\0" + scramble(b"no end"))

    write("init_loader", "two", init(record(b"First", 1, 0, 0x201), record(b"Second", 0, 2, 0)))
    write("init_loader", "negative", init(record(b"One"), count=-1))
    write("init_loader", "short", init(record(b"X"), count=300)[:40])

    write("page_file", "page0", b"\0\1\0\0\0" + SEP + PAGE + SEP + stored(b"Background"))
    write("page_file", "rows", b"\2" + SEP + stored(b"--options--", b"0", b"9", b"Zero", b"-5",
                                                   b"4294967296", b"Neg", b"99", b"1", b"Far"))

    write("text_stream", "colours", b"\x1b[1;31mRed\x1b[0m\r\n\tTab\x1b[5;10HAt\x1b[K")
    write("text_stream", "moves", b"\x1b[s\x1b[99B\x1b[99C*\x1b[u\x1b[=7lxxxxxxxxxx\x1b[2J")
    write("text_stream", "hostile", b"\x1b]0;title\x07\x1bP1$q\x1b\\\x0e\x0f\x9b\x9d\x1b[?1049h")

    files = [init(record(b"Board A", 1, 0, 1), record(b"Board B", 0, 2, 0x200)),
             stored(b"Intro"), stored(b"Menu"), stored(b"Bye"), stored(b"Select"),
             PAGE, PAGE, PAGE, stored(b"Detail A"), stored(b"Detail B")]
    tour = b"\r" + b"\0\x50" + b"\r" + b"x" + b"s" + b" \0\x50 \0\x51\0\x51\0\x49\r" + b"\x1b"
    write("headless_program", "tour", SEP.join([b"\0\0", tour] + files))
    write("headless_program", "break", SEP.join([b"\0\1", b" s"] + files))
    write("headless_program", "missing", SEP.join([b"\x3e\0", b" s\r\x1b"] + files))
    many = init(*[record(b"B%d" % i) for i in range(60)])
    write("headless_program", "paging", SEP.join([b"\0\0", b" \0\x51\0\x4f\0\x47\0\x4f\r"] +
                                                 [many] + files[1:]))

    # Operations: (n - 1) * 4 feeds n bytes, 4k + 1 lets k ms pass, 2 settles, 3 takes keys.
    write("key_decoder", "arrows", b"\x08\x1b[A\x08\x1b[B\x03\x81\x02\x03")
    write("key_decoder", "esc", b"\x00\x1b\x85\x02\x03\x08\x1bOA\x00\x1b\x04[1\x03")
    write("key_decoder", "utf8", b"\x04\xc3\xa9\x08\xe2\x94\x80\x00\x7f\x03")

    # A read length (0: all at once), then what a telnet client sends.
    iac, sb, se, will, wont, do, dont = 255, 250, 240, 251, 252, 253, 254
    write("telnet", "answers", bytes([3, iac, do, 1, iac, do, 3, iac, do, 0, iac, will, 0,
                                      iac, will, 31, iac, sb, 31, 0, 80, 0, 25, iac, se,
                                      iac, will, 24, iac, sb, 24, 0]) + b"ANSI" + bytes([iac, se])
          + b" \x1b[B\r\0\r\n\x1b")
    write("telnet", "refusals", bytes([1, iac, dont, 1, iac, wont, 31, iac, wont, 24, iac, do, 99,
                                       iac, will, 39, iac, dont, 0]) + b"q\r")
    write("telnet", "data_iac", bytes([2, iac, iac, 13, 0, iac, sb, 31, iac, iac, iac, iac, iac,
                                       iac, iac, iac, iac, se, iac, 244, 0xdb, 13]))
    write("telnet", "unended", bytes([0, iac, sb, 24, 0]) + b"X" * 300 + bytes([iac, will, 1])
          + bytes([iac, sb]) + b"tail")

    write("renderer", "update", b"\x01" + SEP + b"\x00\x00" + b"\x00\x00\x50A\x1f" + b"\x10\x00\x05B\x4e"
          + SEP + b"\x05\x03" + b"\x02\x00\x03C\x07" + b"\xcf\x07\x01Z\x8f")
    write("renderer", "full", b"\x06" + SEP + SEP + b"\x4f\x18" + b"\xc0\x07\x10\xdb\x70")
    # The same in the cp437 and ascii profiles (flag bits 3-4).
    write("renderer", "update-cp437", b"\x09" + SEP + b"\x00\x00" + b"\x00\x00\x50A\x1f"
          + b"\x10\x00\x05B\x4e" + SEP + b"\x05\x03" + b"\x02\x00\x03C\x07" + b"\xcf\x07\x01Z\x8f")
    write("renderer", "full-cp437", b"\x0e" + SEP + SEP + b"\x4f\x18" + b"\xc0\x07\x10\xdb\x70")
    write("renderer", "full-ascii", b"\x16" + SEP + SEP + b"\x4f\x18" + b"\xc0\x07\x10\xdb\x70")

    markup = b"".join(bytes([c, 0x1e]) for c in b'<script>&"\'</script>') + b"\xc9\x9f\xcd\x8f\0\0"
    write("web_page", "markup", markup + SEP + b"\x00\x00\x05<\"" + b"\x18\x4f\x4f&>" + SEP + b"<b>A&B</b>")
    write("web_page", "blank", SEP + SEP)


if __name__ == "__main__":
    main()
