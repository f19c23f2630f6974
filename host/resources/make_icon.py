#!/usr/bin/env python3
"""Draws the Tesra icon, a tesseract seen as a cube inside a cube, and writes
tesra.ico with a 32x32 and a 16x16 image (32-bit BGRA with an AND mask).

Run it from anywhere: python3 host/resources/make_icon.py
The output is deterministic, so the committed tesra.ico is this script's.
"""
import os
import struct

# Colours (R, G, B) of the outer cell, the inner cell and the struts between them.
OUTER = (0x30, 0xA0, 0xFF)
INNER = (0xFF, 0xC0, 0x30)
STRUT = (0xE0, 0xE0, 0xE0)


def cube(cx, cy, half, depth):
    """Corners of an oblique cube: front square then back square."""
    front = [(cx - half, cy - half), (cx + half, cy - half), (cx + half, cy + half),
             (cx - half, cy + half)]
    back = [(x + depth, y - depth) for x, y in front]
    return front + back


CUBE_EDGES = [(0, 1), (1, 2), (2, 3), (3, 0), (4, 5), (5, 6), (6, 7), (7, 4),
              (0, 4), (1, 5), (2, 6), (3, 7)]


def draw_line(pixels, size, a, b, colour, width):
    """Antialiased-free thick line by sampling along it; good enough at 16-32 px."""
    (x0, y0), (x1, y1) = a, b
    steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 4) + 1
    r = width / 2.0
    for s in range(steps + 1):
        t = s / steps
        x = x0 + (x1 - x0) * t
        y = y0 + (y1 - y0) * t
        for py in range(int(y - r), int(y + r) + 1):
            for px in range(int(x - r), int(x + r) + 1):
                if 0 <= px < size and 0 <= py < size and (px + 0.5 - x) ** 2 + (py + 0.5 - y) ** 2 <= r * r + 0.25:
                    pixels[py][px] = colour


def render(size):
    pixels = [[None] * size for _ in range(size)]
    k = size / 32.0
    outer = cube(14 * k, 18 * k, 10 * k, 6 * k)
    inner = cube(14 * k, 18 * k, 4.5 * k, 3 * k)
    width = max(1.0, 1.6 * k)
    for i in range(8):
        draw_line(pixels, size, outer[i], inner[i], STRUT, max(1.0, width * 0.7))
    for a, b in CUBE_EDGES:
        draw_line(pixels, size, inner[a], inner[b], INNER, width)
    for a, b in CUBE_EDGES:
        draw_line(pixels, size, outer[a], outer[b], OUTER, width)
    return pixels


def icon_image(size):
    """The DIB of one icon entry: header, bottom-up BGRA rows, AND mask."""
    pixels = render(size)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = bytearray()
    for row in reversed(pixels):
        for p in row:
            colour += bytes((p[2], p[1], p[0], 0xFF)) if p else bytes(4)
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(pixels):
        bits = bytearray(mask_stride)
        for x, p in enumerate(row):
            if p is None:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + bytes(colour) + bytes(mask)


def main():
    sizes = [32, 16]
    images = [icon_image(s) for s in sizes]
    out = struct.pack('<HHH', 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for s, img in zip(sizes, images):
        out += struct.pack('<BBBBHHII', s, s, 0, 0, 1, 32, len(img), offset)
        offset += len(img)
    out += b''.join(images)
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'tesra.ico')
    with open(path, 'wb') as f:
        f.write(out)


if __name__ == '__main__':
    main()
