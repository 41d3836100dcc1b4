#!/usr/bin/env python3
"""Writes fonts/cp437_8x16.inc, cp437_8x14.inc and cp437_8x8.inc, the code
page 437 glyph tables of the graphics modes, and fonts/extra_8x16.inc,
extra_8x14.inc, extra_8x8.inc with extra_code_points.inc, the glyphs of the
letters of Latin-1, Latin-2 and Greek that code page 437 lacks with their
code points in ascending order, from PSF console fonts. The build compiles
them into platform/bitmap_font_glyphs.cpp.

The glyphs are placed by the fonts' Unicode tables, so the order of the
glyphs inside a font does not matter: every code page 437 code takes the glyph
of its Unicode character. A code that no font of a height has is drawn from
the 16-row glyph, cut (14 rows) or halved (8 rows).

Usage: tools/make_fonts.py FONT_DIR [OUTPUT_DIR]
FONT_DIR holds the *.psf.gz files of Debian's console-setup-linux package
(see fonts/README.md for how to get them without installing the package).
"""

import gzip
import struct
import sys
from pathlib import Path

# Fonts searched in this order for each height.
FAMILIES = ["Uni2", "FullGreek"]
# The further characters: Latin-1, Latin Extended-A (which holds every letter
# of Latin-2), the accents of Latin-2, and the Greek letters with tonos and
# dialytika; those no font has are left out.
EXTRA_RANGES = [(0x00A0, 0x00FF), (0x0100, 0x017F),
                (0x02C7, 0x02C7), (0x02D8, 0x02DD), (0x0384, 0x03CE)]
HEIGHTS = [16, 14, 8]

# The graphic meanings of codes 0 to 31 (0 shows as a blank) and 127.
LOW = "\u0020☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
# Characters a font may have in place of a code's own one.
BLANKS = {0x20, 0xA0}
SAME_SHAPE = {0x25BA: [0x25B6], 0x25C4: [0x25C0]}


def cp437_unicode():
    table = [ord(c) for c in LOW]
    table += list(range(0x20, 0x7F)) + [0x2302]
    table += [ord(bytes([b]).decode("cp437")) for b in range(0x80, 0x100)]
    assert len(table) == 256
    return table


def read_psf(path):
    """Returns (height, glyphs, unicode -> glyph index) of a PSF1 or PSF2."""
    data = gzip.open(path).read()
    if data[:2] == b"\x36\x04":
        mode, height = data[2], data[3]
        count = 512 if mode & 1 else 256
        offset, size = 4, height
        has_table = bool(mode & 6)
        width = 8
    elif data[:4] == b"\x72\xb5\x4a\x86":
        (_, offset, flags, count, size, height,
         width) = struct.unpack("<7I", data[4:32])
        has_table = bool(flags & 1)
    else:
        raise SystemExit(f"{path}: not a PSF font")
    if width != 8 or size != height:
        raise SystemExit(f"{path}: not 8 pixels wide")
    glyphs = [data[offset + i * size:offset + (i + 1) * size]
              for i in range(count)]
    table = {}
    if has_table:
        pos = offset + count * size
        if data[:2] == b"\x36\x04":
            for index in range(count):
                in_sequence = False
                while True:
                    (value,) = struct.unpack("<H", data[pos:pos + 2])
                    pos += 2
                    if value == 0xFFFF:
                        break
                    if value == 0xFFFE:
                        in_sequence = True  # combining sequences follow
                    elif not in_sequence:
                        table.setdefault(value, index)
        else:
            for index in range(count):
                end = data.index(b"\xff", pos)
                entry = data[pos:end].split(b"\xfe")[0]
                for ch in entry.decode("utf-8"):
                    table.setdefault(ord(ch), index)
                pos = end + 1
    return height, glyphs, table


def find_glyph(fonts, code_point, unicode):
    """The glyph of `code_point` in the first font that has one of its own: a
    glyph that a font shares with another code page 437 character (as small
    fonts give a right arrow for a right-pointing triangle) is passed over,
    and so is an empty glyph of a character that is not a blank."""
    for _, glyphs, table in fonts:
        for cp in [code_point] + SAME_SHAPE.get(code_point, []):
            if cp not in table:
                continue
            index = table[cp]
            shared = any(table.get(other) == index
                         for other in unicode if other != code_point)
            blank = not any(glyphs[index]) and code_point not in BLANKS
            if not shared and not blank:
                return glyphs[index]
    return None


def find_extra_glyph(fonts, code_point):
    """The glyph of a further character in the first font that has a glyph
    for it that is not empty; shared glyphs are welcome here (a Greek capital
    alpha is drawn as the Latin A)."""
    for _, glyphs, table in fonts:
        if code_point in table and any(glyphs[table[code_point]]):
            return glyphs[table[code_point]]
    return None


def shrink(glyph16, height):
    rows = list(glyph16)
    if height == 14:
        return bytes(rows[1:15])
    if height == 8:
        return bytes(rows[2 * i] | rows[2 * i + 1] for i in range(8))
    raise ValueError(height)


def glyph_lines(label, glyph):
    """One glyph as initializer lines: a comment with its label, then its
    rows eight bytes a line."""
    lines = [f"    // {label}"]
    for i in range(0, len(glyph), 8):
        lines.append("    " + ", ".join(f"0x{b:02X}" for b in glyph[i:i + 8])
                     + ",")
    return lines


def write_tables(tables, derived, out_dir):
    """Writes one file per height: the 256 glyphs as the initializer of a
    byte array, one comment line with the code before each glyph."""
    for height in HEIGHTS:
        lines = [
            "// Generated by tools/make_fonts.py from the VGA console fonts of",
            "// Debian's console-setup-linux package (" + ", ".join(
                f"{f}-VGA{height}" for f in FAMILIES) + ").",
            "// Do not edit; see fonts/README.md for the source and licence.",
        ]
        if height in derived:
            lines.append("// Drawn from the 16-row glyphs: codes "
                         + ", ".join(map(str, derived[height])) + ".")
        for code, glyph in enumerate(tables[height]):
            lines += glyph_lines(code, glyph)
        path = out_dir / f"cp437_8x{height}.inc"
        path.write_text("\n".join(lines) + "\n")
        print(f"wrote {path}")


def write_extras(extras, tables, derived, out_dir):
    """Writes the further glyphs one file per height, and their code
    points."""
    header = [
        "// Generated by tools/make_fonts.py from the VGA console fonts of",
        "// Debian's console-setup-linux package.",
        "// Do not edit; see fonts/README.md for the source and licence.",
    ]
    for height in HEIGHTS:
        lines = list(header)
        if height in derived:
            lines.append("// Drawn from the 16-row glyphs: "
                         + ", ".join(f"U+{cp:04X}" for cp in derived[height])
                         + ".")
        for cp, glyph in zip(extras, tables[height]):
            lines += glyph_lines(f"U+{cp:04X}", glyph)
        path = out_dir / f"extra_8x{height}.inc"
        path.write_text("\n".join(lines) + "\n")
        print(f"wrote {path}")
    lines = list(header)
    for i in range(0, len(extras), 8):
        lines.append("    " + ", ".join(f"0x{cp:04X}" for cp in extras[i:i + 8])
                     + ",")
    path = out_dir / "extra_code_points.inc"
    path.write_text("\n".join(lines) + "\n")
    print(f"wrote {path} ({len(extras)} characters)")


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    font_dir = Path(sys.argv[1])
    out_dir = Path(sys.argv[2]) if len(sys.argv) > 2 else (
        Path(__file__).resolve().parent.parent / "fonts")
    unicode = cp437_unicode()
    tables = {}
    derived = {}
    for height in HEIGHTS:
        fonts = []
        for family in FAMILIES:
            path = font_dir / f"{family}-VGA{height}.psf.gz"
            font = read_psf(path)
            assert font[0] == height, path
            fonts.append(font)
        table = []
        for code in range(256):
            glyph = bytes(height) if code == 0 else find_glyph(
                fonts, unicode[code], unicode)
            if glyph is None:
                if height == 16:
                    raise SystemExit(f"no 16-row glyph for code {code}")
                glyph = shrink(tables[16][code], height)
                derived.setdefault(height, []).append(code)
            table.append(glyph)
        tables[height] = table
    write_tables(tables, derived, out_dir)

    fonts = {height: [read_psf(font_dir / f"{f}-VGA{height}.psf.gz")
                      for f in FAMILIES] for height in HEIGHTS}
    extras = [cp for lo, hi in EXTRA_RANGES for cp in range(lo, hi + 1)
              if cp not in unicode and
              find_extra_glyph(fonts[16], cp) is not None]
    extra_tables = {}
    extra_derived = {}
    for height in HEIGHTS:
        extra_tables[height] = []
        for cp in extras:
            glyph = find_extra_glyph(fonts[height], cp)
            if glyph is None:
                glyph = shrink(find_extra_glyph(fonts[16], cp), height)
                extra_derived.setdefault(height, []).append(cp)
            extra_tables[height].append(glyph)
    write_extras(extras, extra_tables, extra_derived, out_dir)


if __name__ == "__main__":
    main()
