#!/usr/bin/env python3
"""Writes the hostile data files next to this script.

Each file is one data file as a stranger's directory might hold it; the
robustness tests put it in place of one file of a small directory, run the
program headless and check what the screen shows. Files that would be large
(floods, huge strings, the 32,767-board directory) are made by the tests.
"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from data_formats import record, scramble, stored  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def init(count: int, names, tail=b"") -> bytes:
    return struct.pack("<H", count & 0xFFFF) + b"".join(record(n) for n in names) + tail


FILES = {
    # Text screens: sequences a real terminal would act on.
    "osc_title.str": stored(b"\x1b]0;owned\x07Title", b"\x1b]2;owned\x1b\\Second"),
    "osc52_clipboard.str": stored(b"\x1b]52;c;ZWNobyBvd25lZA==\x07Clip"),
    "dcs_query.str": stored(b"\x1bP$q\"p\x1b\\DCS", b"\x1b_apc\x1b\\\x1b^pm\x1b\\\x1bXsos\x1b\\End"),
    "alt_screen.str": stored(b"A\x1b[?1049hB\x1b[?1049lC\x1b[?47h\x1b[?1h\x1b=D"),
    "charset_shift.str": stored(b"\x0eSO\x0fSI\x1b(0lqk\x1b(B\x1b)0\x1b#8"),
    "c1_controls.str": stored(b"\x9b31m\x9d0;x\x9c\x90q\x9c\x85\x8d"),
    "queries.str": stored(b"\x1b[6n\x1b[c\x1b[>c\x1b[21t\x1b[14t\x1b[>q\x1b[?u\x1b[5iok"),
    "c0_controls.str": stored(b"a\x01\x02\x03\x04\x05\x06\x0b\x0c\x0e\x10\x11\x13\x18\x1a\x1c\x7fz"),
    "unfinished_sequence.str": stored(b"\x1b[1;3", b"\x1b", b"\x1b[", b"next"),
    # Strings: cut, joined and empty.
    "no_nul.str": scramble(b"never shown"),
    "last_string_no_nul.str": stored(b"First") + scramble(b"cut off"),
    "embedded_nul.str": scramble(b"Hel") + b"\0" + stored(b"lo") + b"\0\0" + stored(b"end"),
    "marker_only.str": b"\n\0\n\0" + stored(b"after"),
    "empty.str": b"",
    # init: counts the file does not back.
    "init_count_minus1": init(-1, [b"Alpha", b"Beta", b"Gamma"]),
    "init_count_0": init(0, [b"Alpha", b"Beta"]),
    "init_count_32767": init(32767, [b"Alpha", b"Beta"], tail=b"partial record"),
    "init_count_65535_short": init(65535, [], tail=b"\x41" * 30),
    "init_one_byte": b"\x05",
    "init_hostile_names": init(2, [b"\x1b]0;owned\x07Name", b"\x9b2J\x0e\x0f\x1b[?1049h"]),
    # Selection pages.
    "page_rows_0_-5_99": stored(b"--options--", b"0", b"1", b"Row zero", b"-5", b"2", b"Row minus",
                                b"99", b"4", b"Row far", b"3", b"8", b"Row three"),
    "page_values_0_2pow32": stored(b"--options--", b"2", b"0", b"Zero", b"3", b"4294967296",
                                   b"Wraps to zero", b"4", b"4294967297", b"Wraps to one"),
    "page_only_markers": stored(*[b"--options--"] * 7),
    "page_hostile_text": stored(b"1", b"2", b"\x1b]0;owned\x07Free", b"--options--", b"3", b"1",
                                b"\x1bP+q\x1b\\Label\x9b6n"),
    "page_cut_item": stored(b"--options--", b"3", b"1", b"Whole", b"4") + scramble(b"2"),
}


def main() -> None:
    for name, data in FILES.items():
        with open(os.path.join(HERE, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
