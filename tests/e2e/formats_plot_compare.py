#!/usr/bin/env python3
"""Compares an HPGL plot rendered by hp2xx with the picture on the screen.

usage: formats_plot_compare.py SCREEN.ppm AREA_HEIGHT PLOT.pbm

SCREEN.ppm is a screenshot; its graphics area is the AREA_HEIGHT rows above the menu rows.
PLOT.pbm is the plot as hp2xx renders it (black ink on white, scaled to its own size). The
inked pixels of both are taken: on the screen everything inside the window frame except the
frame itself, the window label, the axes icon, the grid (single pixels without inked
neighbours) and the quote figures (yellow), which are shown on the screen only. The plot is
scaled uniformly so that its ink's bounding box has the width of the screen picture's and laid
over it. They match when the
boxes have the same shape, almost all of the plot's ink lies on the screen's picture and almost
all of the screen's picture lies under the plot's ink. The corner at the picture's origin is
left out of the counts: the screen shows the working-plane axes there, which are not plotted.
Prints the scores; exit code 0 when they pass, 1 otherwise.
"""
import sys

from pnm import dilate, read_pnm


def screen_ink(path, area_height):
    magic, w, h, px = read_pnm(path)
    assert magic == b"P6", "the screen must be a PPM"
    ink = set()
    for y in range(2, area_height - 4):
        for x in range(3, w - 3):
            # The window label in the top-left corner and the axes icon in the bottom-left
            # corner are the framework's, not the picture's.
            if (x < 40 and y < 30) or (x < 130 and y > area_height - 130):
                continue
            i = 3 * (y * w + x)
            r, g, b = px[i], px[i + 1], px[i + 2]
            # Black background, blue frame; the quote figures (yellow, colour 14) are shown on
            # the screen only, never plotted.
            if (r or g or b) and (r, g, b) not in ((0, 0, 255), (255, 255, 0)):
                ink.add((x, y))
    # The grid's dots stand alone; every stroke of the picture has inked neighbours.
    return {(x, y) for x, y in ink
            if any((x + dx, y + dy) in ink for dx in (-1, 0, 1) for dy in (-1, 0, 1) if dx or dy)}


def plot_ink(path):
    magic, w, h, px = read_pnm(path)
    assert magic == b"P4", "the plot must be a binary PBM"
    row_bytes = (w + 7) // 8
    ink = set()
    for y in range(h):
        row = px[y * row_bytes:(y + 1) * row_bytes]
        for x in range(w):
            if row[x // 8] & (0x80 >> (x % 8)):
                ink.add((x, y))
    return ink


def box(cells):
    xs = [x for x, _ in cells]
    ys = [y for _, y in cells]
    return min(xs), min(ys), max(xs), max(ys)


def main(argv):
    screen = screen_ink(argv[1], int(argv[2]))
    plot = plot_ink(argv[3])
    if not screen or not plot:
        print("FAIL: %s has no ink" % ("the screen" if not screen else "the plot"))
        return 1
    sx0, sy0, sx1, sy1 = box(screen)
    px0, py0, px1, py1 = box(plot)
    sw, sh, pw, ph = sx1 - sx0, sy1 - sy0, px1 - px0, py1 - py0
    print("screen picture %d x %d pixels, plot %d x %d pixels" % (sw, sh, pw, ph))
    shape = (sw / sh) / (pw / ph)
    print("shape ratio %.3f" % shape)
    k = sw / pw
    placed = {(round(sx0 + (x - px0) * k), round(sy0 + (y - py0) * k)) for x, y in plot}
    def counted(cells):
        return [(x, y) for x, y in cells if not (x < sx0 + 50 and y < sy0 + 12)]
    placed_counted, screen_counted = counted(placed), counted(screen)
    near_screen = dilate(screen, 2)
    on_picture = sum(1 for c in placed_counted if c in near_screen) / len(placed_counted)
    near_plot = dilate(placed, 2)
    covered = sum(1 for c in screen_counted if c in near_plot) / len(screen_counted)
    print("plot ink on the screen picture: %.3f; screen picture under the plot: %.3f"
          % (on_picture, covered))
    ok = abs(shape - 1) < 0.03 and on_picture >= 0.9 and covered >= 0.9
    print("match" if ok else "FAIL: the plot does not show the screen's picture")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
