#!/usr/bin/env python3
"""Writes translit.inc (into the folder given), the plain forms that the
build machine's own iconv gives in the C.UTF-8 locale (UTF-8 to
ASCII//TRANSLIT) for the ranges below: the browser build's iconv stand-in
answers from this table, so the page suggests what the desktop tools do.
The web build runs it; it needs the C library's iconv program.
Usage: tools/web-translit.py OUT_DIR"""
import pathlib
import subprocess
import sys

# Latin letters and their extensions, punctuation, currency, letter-like
# symbols, number forms, arrows, mathematical operators, enclosed numbers,
# CJK punctuation, ligatures and full-width forms.
RANGES = [(0xA0, 0x250), (0x1E00, 0x1F00), (0x2000, 0x2070), (0x20A0, 0x20D0),
          (0x2100, 0x2300), (0x2460, 0x2500), (0x3000, 0x3040), (0xFB00, 0xFB10),
          (0xFF00, 0xFF70)]


def plain_form(code_point):
    result = subprocess.run(["iconv", "-f", "UTF-8", "-t", "ASCII//TRANSLIT"],
                            input=chr(code_point).encode(), capture_output=True,
                            env={"LC_ALL": "C.UTF-8"}, check=False)
    if result.returncode != 0 or not result.stdout or b"?" in result.stdout:
        return None
    return result.stdout.decode("ascii")


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def main():
    out = pathlib.Path(sys.argv[1]) / "translit.inc"
    lines = ["// Written by tools/web-translit.py from the build machine's iconv."]
    for first, end in RANGES:
        for code_point in range(first, end):
            plain = plain_form(code_point)
            if plain is not None:
                assert len(plain) <= 6, (hex(code_point), plain)
                lines.append(f"{{0x{code_point:04X}, {c_string(plain)}}},")
    out.write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
