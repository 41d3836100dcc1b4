#!/usr/bin/env python3
"""Draws the start picture data/patron.pcv: a benzene ring above a conical
flask with liquid in it, in 16 grey levels on black.

The file holds one byte of row width minus one, then the pixels row by row,
two per byte, the left pixel in the high four bits. Run from anywhere:
    python3 tools/make_patron.py [output]
"""
import math
import os
import sys

WIDTH = 160
HEIGHT = 224
SUPERSAMPLE = 4


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)
    t = max(0.0, min(1.0, t))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def benzene(px, py):
    """Brightness 0..1 of the ring: a hexagon with three inner double bonds."""
    cx, cy, r = 80.0, 52.0, 40.0
    corners = [(cx + r * math.cos(math.radians(90 + 60 * k)),
                cy - r * math.sin(math.radians(90 + 60 * k))) for k in range(6)]
    best = 0.0
    for k in range(6):
        ax, ay = corners[k]
        bx, by = corners[(k + 1) % 6]
        if segment_distance(px, py, ax, ay, bx, by) <= 2.6:
            best = max(best, 1.0)
        if k % 2 == 0:
            # The second line of a double bond, inside the ring, shortened.
            s = 0.78
            ix1, iy1 = cx + (ax - cx) * s, cy + (ay - cy) * s
            ix2, iy2 = cx + (bx - cx) * s, cy + (by - cy) * s
            mx, my = (ix1 + ix2) / 2, (iy1 + iy2) / 2
            ix1, iy1 = mx + (ix1 - mx) * 0.8, my + (iy1 - my) * 0.8
            ix2, iy2 = mx + (ix2 - mx) * 0.8, my + (iy2 - my) * 0.8
            if segment_distance(px, py, ix1, iy1, ix2, iy2) <= 2.0:
                best = max(best, 0.8)
    return best


def flask(px, py):
    """Brightness 0..1 of a conical flask: glass outline, liquid, shine."""
    neck_l, neck_r, neck_top, neck_bottom = 68.0, 92.0, 108.0, 140.0
    base_y, base_l, base_r = 214.0, 24.0, 136.0
    # Half width of the inside at height y.
    if neck_top <= py <= neck_bottom:
        left, right = neck_l, neck_r
    elif neck_bottom < py <= base_y:
        t = (py - neck_bottom) / (base_y - neck_bottom)
        left = neck_l + (base_l - neck_l) * t
        right = neck_r + (base_r - neck_r) * t
    else:
        left = right = None
    glass = 0.0
    edges = [
        (neck_l, neck_top, neck_l, neck_bottom), (neck_r, neck_top, neck_r, neck_bottom),
        (neck_l, neck_bottom, base_l, base_y), (neck_r, neck_bottom, base_r, base_y),
        (base_l, base_y, base_r, base_y), (neck_l - 5, neck_top, neck_r + 5, neck_top),
    ]
    for ax, ay, bx, by in edges:
        if segment_distance(px, py, ax, ay, bx, by) <= 2.2:
            glass = 1.0
    if left is not None and left + 2 < px < right - 2:
        if py > 172:
            # Liquid, darker towards the bottom, with a few bubbles.
            shade = 0.55 - 0.25 * (py - 172) / (base_y - 172)
            for bx, by, br in ((60, 195, 4), (84, 184, 3), (104, 200, 5), (76, 206, 2.5)):
                if abs(math.hypot(px - bx, py - by) - br) < 1.0:
                    shade = 0.9
            return max(glass, shade)
        # A faint shine on the glass along the left wall.
        if px - left < 6 and py > neck_bottom:
            return max(glass, 0.25)
        return max(glass, 0.06)
    return glass


def brightness(px, py):
    return max(benzene(px, py), flask(px, py))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "data", "patron.pcv")
    pixels = []
    for y in range(HEIGHT):
        for x in range(WIDTH):
            total = 0.0
            for sy in range(SUPERSAMPLE):
                for sx in range(SUPERSAMPLE):
                    total += brightness(x + (sx + 0.5) / SUPERSAMPLE,
                                        y + (sy + 0.5) / SUPERSAMPLE)
            level = round(15 * total / (SUPERSAMPLE * SUPERSAMPLE))
            pixels.append(max(0, min(15, level)))
    data = bytearray([WIDTH - 1])
    for i in range(0, len(pixels), 2):
        data.append((pixels[i] << 4) | pixels[i + 1])
    with open(out, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
