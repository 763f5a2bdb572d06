#!/usr/bin/env python3
"""Generate src/screen/graphics/font_data.cpp from an 8x14 Terminus font.

Usage (from the repository root):

    python3 tools/convert_font.py \
        [/usr/share/fonts/truetype/terminus/TerminusTTF-4.46.0.ttf] \
        > src/screen/graphics/font_data.cpp

or with "-o src/screen/graphics/font_data.cpp" instead of the redirection.
The input defaults to the Terminus font of Debian's fonts-terminus package,
whose 14-pixel embedded bitmaps are read (see
src/screen/graphics/FONT-ORIGIN.md); an 8x14 PSF console font with a
Unicode table (console-setup-linux's Uni2-Terminus14.psf.gz) gives the same
glyphs. The output depends only on the input file: no dates, no paths of
the machine, glyphs chosen by a fixed rule, so running it twice gives the
same bytes. The build runs this script when fonts-terminus is installed and
compiles its output; the committed file, made the same way, is the
fallback where the font is missing.

What it writes: both fonts as rows of characters ('.' clear, 'X' set), one
string per pixel row, 256 glyphs each, one for every code (codes 0..126, the
placeholder at 127, then the characters of code page 437 at 128..255):

  * normal font, 8x14: codes 33..125 are the font's glyphs for the ASCII
    characters of those codes, 24..27 its arrows (U+2191, U+2193, U+2192,
    U+2190), chosen through the font's Unicode table (cmap); 126 is solid;
    all other codes below 127 are blank; 127 is the placeholder below;
    128..255 are the font's glyphs for the characters code page 437 puts
    at those codes (CP437_UPPER_HALF below: letters with accents, box
    drawing, Greek, symbols), so names taken from the file system in that
    code page are drawn as themselves.
  * large font, 16x28: every normal glyph doubled in both directions and
    then emboldened by ORing each row with itself shifted one pixel to the
    right (within the 16 columns), which turns 1-pixel strokes into
    3-pixel ones.

Reads TrueType fonts with embedded bitmaps (EBLC/EBDT) and PSF version 1
and 2 files, gzip-compressed or not.
"""

import argparse
import codecs
import gzip
import struct
import sys
import unicodedata

NORMAL_WIDTH = 8
NORMAL_HEIGHT = 14
LARGE_WIDTH = 16
LARGE_HEIGHT = 28
GLYPH_COUNT = 256  # every code: 0..126, the placeholder, code page 437's 128..255
PLACEHOLDER = 127
BLOCK_CODE = 126
UPPER_HALF = 128

DEFAULT_FONT = "/usr/share/fonts/truetype/terminus/TerminusTTF-4.46.0.ttf"

ARROWS = {
    24: (0x2191, "up arrow"),
    25: (0x2193, "down arrow"),
    26: (0x2192, "right arrow"),
    27: (0x2190, "left arrow"),
}

# The characters of code page 437 at the codes 128..255, as Unicode code
# points: the glyphs for these codes are chosen through them. Python's own
# code page 437 codec is the table.
CP437_UPPER_HALF = [ord(codecs.decode(bytes([code]), "cp437")) for code in range(128, 256)]

# Drawn for code 127, the one code without a character of its own (delete):
# a dotted square, which cannot be mistaken for a letter or a digit.
PLACEHOLDER_ROWS = [
    "........",
    "........",
    "X.X.X.X.",
    "........",
    "X.....X.",
    "........",
    "X.....X.",
    "........",
    "X.....X.",
    "........",
    "X.....X.",
    "........",
    "X.X.X.X.",
    "........",
]


def read_psf(path):
    """Return (height, glyph bitmaps, {codepoint: first glyph index})."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] == b"\x1f\x8b":
        data = gzip.decompress(data)

    if data[:2] == b"\x36\x04":
        mode, height = data[2], data[3]
        count = 512 if mode & 0x01 else 256
        width = 8
        header = 4
        has_table = bool(mode & 0x06)
        utf8 = False
    elif data[:4] == b"\x72\xb5\x4a\x86":
        def word(i):
            return int.from_bytes(data[8 + 4 * i:12 + 4 * i], "little")
        header, flags, count, size, height, width = (word(i) for i in range(6))
        if size != height * ((width + 7) // 8):
            sys.exit("unexpected glyph size in " + path)
        has_table = bool(flags & 0x01)
        utf8 = True
    else:
        sys.exit(path + " is not a PSF font")

    if width != NORMAL_WIDTH or height != NORMAL_HEIGHT:
        sys.exit("need an 8x14 font, %s is %dx%d" % (path, width, height))
    if not has_table:
        sys.exit(path + " has no Unicode table")

    glyphs = [list(data[header + g * height:header + (g + 1) * height])
              for g in range(count)]
    table = {}
    pos = header + count * height

    if utf8:
        # Each glyph: UTF-8 code points, optional 0xFE-started sequences,
        # ended by 0xFF. Sequences name combined characters: skipped.
        for g in range(count):
            end = data.index(b"\xff", pos)
            entry = data[pos:end]
            pos = end + 1
            singles = entry.split(b"\xfe")[0].decode("utf-8")
            for ch in singles:
                table.setdefault(ord(ch), g)
    else:
        # Each glyph: UCS-2 code points, optional 0xFFFE-started sequences,
        # ended by 0xFFFF.
        for g in range(count):
            in_sequence = False
            while True:
                u = int.from_bytes(data[pos:pos + 2], "little")
                pos += 2
                if u == 0xFFFF:
                    break
                if u == 0xFFFE:
                    in_sequence = True
                elif not in_sequence:
                    table.setdefault(u, g)
    return height, glyphs, table


def read_ttf_strike(path, height=NORMAL_HEIGHT, width=NORMAL_WIDTH):
    """Return (height, glyph bitmaps, {codepoint: glyph index}) from the
    embedded bitmaps (EBLC/EBDT) of a TrueType font's 14-pixel strike, the
    cell placed by the strike's ascender, chosen through the cmap."""
    d = open(path, 'rb').read()
    n = struct.unpack('>H', d[4:6])[0]
    tables = {}
    for i in range(n):
        tag, _, off, ln = struct.unpack('>4sIII', d[12 + 16 * i:28 + 16 * i])
        tables[tag.decode('latin-1')] = off
    # cmap: the Unicode BMP subtable (format 4).
    cm = tables['cmap']
    count = struct.unpack('>H', d[cm + 2:cm + 4])[0]
    table = {}
    for i in range(count):
        pid, eid, off = struct.unpack('>HHI', d[cm + 4 + 8 * i:cm + 12 + 8 * i])
        sub = cm + off
        if struct.unpack('>H', d[sub:sub + 2])[0] != 4 or (pid, eid) not in ((3, 1), (0, 3), (0, 4)):
            continue
        segx2 = struct.unpack('>H', d[sub + 6:sub + 8])[0]
        seg = segx2 // 2
        ends = struct.unpack('>%dH' % seg, d[sub + 14:sub + 14 + segx2])
        starts = struct.unpack('>%dH' % seg, d[sub + 16 + segx2:sub + 16 + 2 * segx2])
        deltas = struct.unpack('>%dh' % seg, d[sub + 16 + 2 * segx2:sub + 16 + 3 * segx2])
        ro_pos = sub + 16 + 3 * segx2
        ranges = struct.unpack('>%dH' % seg, d[ro_pos:ro_pos + segx2])
        for s in range(seg):
            for c in range(starts[s], ends[s] + 1):
                if c == 0xFFFF:
                    continue
                if ranges[s] == 0:
                    g = (c + deltas[s]) & 0xFFFF
                else:
                    at = ro_pos + 2 * s + ranges[s] + 2 * (c - starts[s])
                    g = struct.unpack('>H', d[at:at + 2])[0]
                    if g:
                        g = (g + deltas[s]) & 0xFFFF
                if g:
                    table.setdefault(c, g)
        break
    eblc, ebdt = tables['EBLC'], tables['EBDT']
    strikes = struct.unpack('>I', d[eblc + 4:eblc + 8])[0]
    for s in range(strikes):
        b = eblc + 8 + 48 * s
        array_off, _, subs, _ = struct.unpack('>IIII', d[b:b + 16])
        ascender = struct.unpack('>b', d[b + 16:b + 17])[0]
        ppem_y = d[b + 45]
        if ppem_y == height:
            break
    else:
        sys.exit('no %d-pixel strike' % height)
    glyph_data = {}  # glyph id -> (image format, offset, length, metrics or None)
    for i in range(subs):
        first, last, add = struct.unpack('>HHI', d[eblc + array_off + 8 * i:eblc + array_off + 8 * i + 8])
        h = eblc + array_off + add
        index_format, image_format, image_off = struct.unpack('>HHI', d[h:h + 8])
        base = ebdt + image_off
        if index_format in (1, 3):
            size, fmt = (4, '>I') if index_format == 1 else (2, '>H')
            offs = [struct.unpack(fmt, d[h + 8 + size * k:h + 8 + size * (k + 1)])[0] for k in range(last - first + 2)]
            for k in range(last - first + 1):
                glyph_data[first + k] = (image_format, base + offs[k], offs[k + 1] - offs[k], None)
        elif index_format == 2:
            image_size = struct.unpack('>I', d[h + 8:h + 12])[0]
            metrics = d[h + 12:h + 20]
            for k in range(last - first + 1):
                glyph_data[first + k] = (image_format, base + image_size * k, image_size, metrics)
        elif index_format == 4:
            num = struct.unpack('>I', d[h + 8:h + 12])[0]
            pairs = [struct.unpack('>HH', d[h + 12 + 4 * k:h + 16 + 4 * k]) for k in range(num + 1)]
            for k in range(num):
                glyph_data[pairs[k][0]] = (image_format, base + pairs[k][1], pairs[k + 1][1] - pairs[k][1], None)
        elif index_format == 5:
            image_size = struct.unpack('>I', d[h + 8:h + 12])[0]
            metrics = d[h + 12:h + 20]
            num = struct.unpack('>I', d[h + 20:h + 24])[0]
            for k in range(num):
                g = struct.unpack('>H', d[h + 24 + 2 * k:h + 26 + 2 * k])[0]
                glyph_data[g] = (image_format, base + image_size * k, image_size, metrics)
        else:
            sys.exit('index format %d' % index_format)
    def bitmap(g):
        image_format, off, length, metrics = glyph_data[g]
        if image_format in (1, 2):
            gh, gw, bx, by = d[off], d[off + 1], struct.unpack('>b', d[off + 2:off + 3])[0], struct.unpack('>b', d[off + 3:off + 4])[0]
            data, aligned = d[off + 5:off + length], image_format == 1
        elif image_format in (6, 7):
            gh, gw, bx, by = d[off], d[off + 1], struct.unpack('>b', d[off + 2:off + 3])[0], struct.unpack('>b', d[off + 3:off + 4])[0]
            data, aligned = d[off + 8:off + length], image_format == 6
        elif image_format == 5:
            gh, gw, bx, by = metrics[0], metrics[1], struct.unpack('>b', metrics[2:3])[0], struct.unpack('>b', metrics[3:4])[0]
            data, aligned = d[off:off + length], False
        else:
            sys.exit('image format %d' % image_format)
        rows = [0] * height
        stride = (gw + 7) // 8
        for y in range(gh):
            for x in range(gw):
                bit = y * stride * 8 + x if aligned else y * gw + x
                if data[bit // 8] & (0x80 >> (bit % 8)):
                    row, col = ascender - by + y, bx + x
                    if 0 <= row < height and 0 <= col < width:
                        rows[row] |= 0x80 >> col
        return rows
    ids = sorted(set(table.values()) & set(glyph_data))
    index = {g: i for i, g in enumerate(ids)}
    glyphs = [bitmap(g) for g in ids]
    return height, glyphs, {c: index[g] for c, g in table.items() if g in index}


def rows_to_bits(rows):
    return [int(r.replace(".", "0").replace("X", "1"), 2) for r in rows]


def bits_to_rows(bits, width):
    return [format(b, "0%db" % width).replace("0", ".").replace("1", "X")
            for b in bits]


def double_width(byte):
    out = 0
    for i in range(8):
        if byte & (0x80 >> i):
            out |= 0xC000 >> (2 * i)
    return out


def enlarge(normal_rows):
    """8x14 rows -> 16x28 rows: scale by two, embolden one pixel right."""
    large = []
    for row in normal_rows:
        wide = double_width(row)
        bold = wide | (wide >> 1)
        large += [bold, bold]
    return large


def describe(code):
    if code == PLACEHOLDER:
        return "placeholder"
    if code >= UPPER_HALF:
        cp = CP437_UPPER_HALF[code - UPPER_HALF]
        return "U+%04X %s" % (cp, unicodedata.name(chr(cp)).lower())
    if code == BLOCK_CODE:
        return "blockGlyph, solid"
    if code in ARROWS:
        return ARROWS[code][1]
    if code == 32:
        return "space"
    if code == ord("\\"):
        return "backslash"
    if 33 <= code <= 125:
        return "'%s'" % chr(code)
    return "blank"


UNDERLINE_CODE = 95


def on_bottom_row(bits):
    """The underline doubles as the input cursor, which sits on a cell's
    bottom pixel row; move the glyph down until its lowest row is the last."""
    while bits and bits[-1] == 0 and any(bits):
        bits = [0] + list(bits[:-1])
    return bits


def build_normal(glyphs, table):
    font = []
    for code in range(GLYPH_COUNT):
        if code == PLACEHOLDER:
            bits = rows_to_bits(PLACEHOLDER_ROWS)
        elif code == BLOCK_CODE:
            bits = [0xFF] * NORMAL_HEIGHT
        elif code in ARROWS or 33 <= code <= 125 or code >= UPPER_HALF:
            if code >= UPPER_HALF:
                cp = CP437_UPPER_HALF[code - UPPER_HALF]
            else:
                cp = ARROWS[code][0] if code in ARROWS else code
            if cp not in table:
                sys.exit("font has no glyph for U+%04X" % cp)
            bits = glyphs[table[cp]]
            if code == UNDERLINE_CODE:
                bits = on_bottom_row(bits)
        else:
            bits = [0] * NORMAL_HEIGHT
        font.append(bits)
    return font


def emit(out, name, font, width):
    out.write("// %d glyphs of %d rows, %d pixels wide.\n"
              % (GLYPH_COUNT, len(font[0]), width))
    out.write("constexpr std::string_view %sRows[] = {\n" % name)
    for code, bits in enumerate(font):
        out.write("    // %d %s\n" % (code, describe(code)))
        for row in bits_to_rows(bits, width):
            out.write('    "%s",\n' % row)
    out.write("};\n\n")


HEADER = """\
// Generated by tools/convert_font.py from %(source)s
// (Terminus Font, SIL Open Font License 1.1; see FONT-ORIGIN.md).
// Regenerate rather than edit by hand:
//   python3 tools/convert_font.py > src/screen/graphics/font_data.cpp
//
// Each glyph is written as its pixel rows, top row first, one character per
// pixel: '.' leaves the screen alone, 'X' is painted. The rows are packed
// into the byte arrays while compiling, so a row of the wrong width, a
// stray character or a missing row stops the build.

#include "screen/graphics/fonts.h"
#include "screen/graphics/geometry.h"

#include <cstddef>
#include <string_view>

namespace lex {
namespace {

"""

FOOTER = """\
// Packs rows of Width characters into bytes: for each glyph, all rows of the
// leftmost 8-pixel column first, then those of the next column; bit 7 is the
// leftmost pixel.
template <std::size_t Width, std::size_t Height, std::size_t RowCount>
consteval std::array<uint8_t, kGlyphCount * Height * (Width / kPixelsPerByte)> packFont(
    const std::string_view (&rows)[RowCount]) {
    static_assert(Width % kPixelsPerByte == 0, "glyph width must be whole bytes");
    static_assert(RowCount == kGlyphCount * Height, "each font needs 256 glyphs of Height rows");
    constexpr std::size_t columns = Width / kPixelsPerByte;
    std::array<uint8_t, kGlyphCount * Height * columns> bytes{};
    for (std::size_t i = 0; i < RowCount; ++i) {
        const std::string_view row = rows[i];
        if (row.size() != Width) {
            throw "font row has the wrong number of pixels";
        }
        const std::size_t glyph = i / Height;
        const std::size_t line = i % Height;
        for (std::size_t column = 0; column < columns; ++column) {
            unsigned byte = 0;
            for (const char pixel : row.substr(column * kPixelsPerByte, kPixelsPerByte)) {
                if (pixel != '.' && pixel != 'X') {
                    throw "font rows hold only '.' and 'X'";
                }
                byte = (byte << 1) | (pixel == 'X' ? 1u : 0u);
            }
            bytes[glyph * Height * columns + column * Height + line] = static_cast<uint8_t>(byte);
        }
    }
    return bytes;
}

}  // namespace

const std::array<uint8_t, kGlyphCount * kNormalGlyphBytes> normalFont =
    packFont<8, kNormalGlyphBytes>(kNormalRows);

const std::array<uint8_t, kGlyphCount * kLargeGlyphBytes> largeFont =
    packFont<16, kLargeGlyphBytes / 2>(kLargeRows);

}  // namespace lex
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("font", nargs="?", default=DEFAULT_FONT,
                        help="Terminus TrueType font with a 14-pixel bitmap strike, or an 8x14 "
                             "PSF font with a Unicode table")
    parser.add_argument("-o", "--output", help="output file (default stdout)")
    args = parser.parse_args()

    with open(args.font, "rb") as f:
        magic = f.read(4)
    if magic in (b"\x00\x01\x00\x00", b"true"):
        _, glyphs, table = read_ttf_strike(args.font)
    else:
        _, glyphs, table = read_psf(args.font)
    normal = build_normal(glyphs, table)
    large = [enlarge(bits) for bits in normal]

    source = args.font.rsplit("/", 1)[-1]
    out = open(args.output, "w", newline="\n") if args.output else sys.stdout
    out.write(HEADER % {"source": source})
    emit(out, "kNormal", normal, NORMAL_WIDTH)
    emit(out, "kLarge", large, LARGE_WIDTH)
    out.write(FOOTER)
    if args.output:
        out.close()


if __name__ == "__main__":
    main()
