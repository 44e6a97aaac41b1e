#!/usr/bin/env python3
"""Writes the binary seeds of the image and font fuzz targets, fuzz/corpus/image/*.png and
fuzz/corpus/font/*.ttf: small pictures in PNG's colour types, bit depths and interlacing, small
TrueType fonts with simple and composite glyphs, two kinds of character map and kerning, and a
few broken files of each. Standard library only:  /usr/bin/python3 fuzz/make_seeds.py"""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write(folder, name, data):
    path = os.path.join(HERE, "corpus", folder, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


# [SECTION] PNG

def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png(width, height, depth, colour, rows, interlace=0, extra=b""):
    """`rows`: the filtered scanlines (filter byte first), already in pass order if interlaced."""
    header = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, interlace)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra +
            chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def row_bytes(width, depth, samples):
    return (width * depth * samples + 7) // 8


def pattern(length, seed):
    return bytes((seed * 37 + index * 11) & 0xFF for index in range(length))


def simple_rows(width, height, depth, samples, filters=(0,)):
    size = row_bytes(width, depth, samples)
    return [bytes([filters[y % len(filters)]]) + pattern(size, y) for y in range(height)]


# Adam7: (x start, y start, x step, y step) of each pass.
ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2),
         (0, 1, 1, 2)]


def interlaced_rows(width, height, depth, samples):
    rows = []
    for number, (x0, y0, dx, dy) in enumerate(ADAM7):
        pass_width = (width - x0 + dx - 1) // dx if width > x0 else 0
        pass_height = (height - y0 + dy - 1) // dy if height > y0 else 0
        if pass_width == 0:
            continue
        for y in range(pass_height):
            rows.append(b"\x00" + pattern(row_bytes(pass_width, depth, samples), number + y))
    return rows


def write_pictures():
    rgba = png(2, 2, 8, 6, simple_rows(2, 2, 8, 4))
    write("image", "rgba_2x2.png", rgba)
    write("image", "rgb_5x4_every_filter.png", png(5, 4, 8, 2, simple_rows(5, 4, 8, 3, (1, 2, 3, 4))))
    write("image", "grey_alpha_16bit_3x2.png", png(3, 2, 16, 4, simple_rows(3, 2, 16, 2)))
    palette = chunk(b"PLTE", bytes([255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0]))
    transparency = chunk(b"tRNS", bytes([0, 128]))
    write("image", "palette_2bit_6x3_transparent.png",
          png(6, 3, 2, 3, simple_rows(6, 3, 2, 1), extra=palette + transparency))
    write("image", "grey_1bit_9x9_interlaced.png", png(9, 9, 1, 0, interlaced_rows(9, 9, 1, 1), 1))
    write("image", "bad_truncated.png", rgba[:len(rgba) - 20])
    write("image", "bad_zero_width.png", png(0, 2, 8, 6, simple_rows(0, 2, 8, 4)))
    write("image", "bad_too_wide.png", png(100000, 1, 8, 0, [b"\x00"]))
    write("image", "bad_too_few_rows.png", png(16, 16, 8, 2, simple_rows(16, 1, 8, 3)))
    write("image", "bad_not_a_picture.png", b"not a picture\n")


# [SECTION] TrueType

def glyph_simple(contours):
    """`contours`: lists of (x, y, on curve) in font units."""
    points = [point for contour in contours for point in contour]
    xs = [point[0] for point in points]
    ys = [point[1] for point in points]
    data = struct.pack(">hhhhh", len(contours), min(xs), min(ys), max(xs), max(ys))
    end = -1
    for contour in contours:
        end += len(contour)
        data += struct.pack(">H", end)
    data += struct.pack(">H", 0)  # no instructions
    data += bytes(1 if point[2] else 0 for point in points)
    for axis in (0, 1):
        previous = 0
        for point in points:
            data += struct.pack(">h", point[axis] - previous)
            previous = point[axis]
    return data


def glyph_composite(component, dx, dy):
    # ARG_1_AND_2_ARE_WORDS | ARGS_ARE_XY_VALUES, one component.
    return struct.pack(">hhhhhHHhh", -1, 0, 0, 700, 700, 0x0003, component, dx, dy)


def format4(segments):
    """`segments`: (first, last, first glyph); the closing 0xFFFF segment is added."""
    segments = segments + [(0xFFFF, 0xFFFF, 0)]
    count = len(segments)
    search = 2 * (1 << (count.bit_length() - 1))
    data = b"".join(struct.pack(">H", last) for _, last, _ in segments) + b"\x00\x00"
    data += b"".join(struct.pack(">H", first) for first, _, _ in segments)
    data += b"".join(struct.pack(">H", (glyph - first) & 0xFFFF if first != 0xFFFF else 1)
                     for first, _, glyph in segments)
    data += b"\x00\x00" * count
    header = struct.pack(">HHHHHHH", 4, 14 + len(data), 0, count * 2, search,
                         search.bit_length() - 2, count * 2 - search)
    return header + data


def format12(groups):
    data = b"".join(struct.pack(">III", first, last, glyph) for first, last, glyph in groups)
    return struct.pack(">HHIII", 12, 0, 16 + len(data), 0, len(groups)) + data


def cmap(subtables):
    """`subtables`: (platform, encoding, bytes)."""
    offset = 4 + 8 * len(subtables)
    records = b""
    bodies = b""
    for platform, encoding, body in subtables:
        records += struct.pack(">HHI", platform, encoding, offset + len(bodies))
        bodies += body
    return struct.pack(">HH", 0, len(subtables)) + records + bodies


def name_table(names):
    records = b""
    strings = b""
    for number, text in names:
        encoded = text.encode("utf-16-be")
        records += struct.pack(">HHHHHH", 3, 1, 0x409, number, len(encoded), len(strings))
        strings += encoded
    return struct.pack(">HHH", 0, len(names), 6 + len(records)) + records + strings


def checksum(data):
    data += b"\x00" * (-len(data) % 4)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF


def sfnt(tables, signature=b"\x00\x01\x00\x00"):
    tags = sorted(tables)
    count = len(tags)
    search = 16 * (1 << (count.bit_length() - 1))
    directory = signature + struct.pack(">HHHH", count, search, search.bit_length() - 5,
                                        count * 16 - search)
    offset = 12 + 16 * count
    body = b""
    for tag in tags:
        data = tables[tag]
        directory += tag + struct.pack(">III", checksum(data), offset + len(body), len(data))
        body += data + b"\x00" * (-len(data) % 4)
    return directory + body


def font(full_unicode=False, signature=b"\x00\x01\x00\x00"):
    notdef = glyph_simple([[(50, 0, True), (50, 700, True), (450, 700, True), (450, 0, True)]])
    space = b""
    letter_a = glyph_simple([[(0, 0, True), (350, 700, True), (700, 0, True)]])
    letter_b = glyph_simple([
        [(0, 0, True), (0, 700, True), (350, 760, False), (700, 700, True), (700, 0, True)],
        [(200, 200, True), (500, 200, True), (500, 500, True), (200, 500, True)],
    ])
    letter_c = glyph_composite(2, 40, 0)
    glyphs = [notdef, space, letter_a, letter_b, letter_c]
    glyf = b""
    loca = b""
    for glyph in glyphs:
        loca += struct.pack(">H", len(glyf) // 2)
        glyf += glyph + b"\x00" * (len(glyph) % 2)
    loca += struct.pack(">H", len(glyf) // 2)

    head = struct.pack(">IIIIHHqqhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0x000B, 1000,
                       0, 0, 0, -50, 700, 760, 0, 8, 2, 0, 0)
    hhea = struct.pack(">IhhhHhhhhhh4hhH", 0x00010000, 800, -200, 90, 800, 0, 0, 700, 1, 0, 0,
                       0, 0, 0, 0, 0, len(glyphs))
    maxp = struct.pack(">IHHHHHHHHHHHHHH", 0x00010000, len(glyphs), 5, 2, 3, 1, 2, 0, 0, 0, 0, 0,
                       0, 1, 1)
    os2 = struct.pack(">hhHHH8hhhh10s4I4sHHHhhhHH", 0, 600, 400, 5, 0, 650, 700, 0, 140, 650, 700,
                      0, 480, 50, 250, 0, bytes(10), 1, 0, 0, 0, b"FUZZ", 0x40, 0x20, 0x43, 800,
                      -200, 90, 900, 250)
    hmtx = b"".join(struct.pack(">Hh", advance, 0) for advance in (500, 300, 720, 740, 760))
    kern = struct.pack(">HH", 0, 1) + struct.pack(">HHHHHHH", 0, 14 + 6 * 2, 0x0001, 2, 12, 1, 0)
    kern += struct.pack(">HHh", 2, 3, -60) + struct.pack(">HHh", 3, 2, -30)
    post = struct.pack(">IIhhIIIII", 0x00030000, 0, -100, 50, 0, 0, 0, 0, 0)
    names = name_table([(1, "Fuzz Seed"), (2, "Regular"), (4, "Fuzz Seed Regular"),
                        (6, "FuzzSeed-Regular")])
    subtables = [(3, 1, format4([(0x20, 0x20, 1), (0x41, 0x43, 2)]))]
    if full_unicode:
        subtables.append((3, 10, format12([(0x20, 0x20, 1), (0x41, 0x43, 2),
                                           (0x1F600, 0x1F600, 3)])))
    tables = {b"OS/2": os2, b"cmap": cmap(subtables), b"glyf": glyf, b"head": head, b"hhea": hhea,
              b"hmtx": hmtx, b"kern": kern, b"loca": loca, b"maxp": maxp, b"name": names,
              b"post": post}
    return sfnt(tables, signature), tables


def write_fonts():
    simple, tables = font()
    write("font", "simple_and_composite_glyphs.ttf", simple)
    write("font", "full_unicode_map_apple_signature.ttf", font(True, b"true")[0])
    write("font", "bad_truncated.ttf", simple[:300])
    broken = dict(tables)
    broken[b"loca"] = b"".join(struct.pack(">H", offset) for offset in (0, 40, 9000, 9100, 9200,
                                                                          9300))
    write("font", "bad_loca_past_glyf.ttf", sfnt(broken))
    write("font", "bad_tables_past_the_end.ttf",
          b"\x00\x01\x00\x00" + struct.pack(">HHHH", 1, 16, 0, 0) + b"glyf" +
          struct.pack(">III", 0, 4096, 4096))
    write("font", "bad_cff_signature_only.ttf", b"OTTO" + bytes(60))
    write("font", "bad_not_a_font.ttf", b"not a font at all\n")


write_pictures()
write_fonts()
