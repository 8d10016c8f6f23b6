#!/usr/bin/env python3
"""Compares printed sheets with the picture on the screen.

usage: print_sheets_compare.py SCREEN.ppm SHEET_DPI SCALE TURNED SHEET_WIDTH_MM SHEET_LENGTH_MM
                               SHEETS_ACROSS FRAME_HEIGHT RED_UNITS SHEET1.pgm [SHEET2.pgm ...]

The sheets are grey maps rendered at SHEET_DPI, in the order they print: row by row,
SHEETS_ACROSS to a row, each SHEET_WIDTH_MM by SHEET_LENGTH_MM of the print. Every inked pixel
of the sheets is mapped back to screen pixels
(paper mm / SCALE = drawing units, times the screen's pixels per unit; turned back a quarter
when TURNED is 1), and the translation that lays the print best over the screen is searched. The
print matches when, at that translation, almost all of its ink lies on the picture of the
screen, almost all of the picture lies under the print's ink, every sheet's ink lies on the
picture and the picture inside every sheet's window is on that sheet (a blank sheet only where
the screen has nothing). The screen's pixels per unit come from the longest red line of the
screen, which is RED_UNITS drawing units long (the outline of the blank), refined within the
one pixel that measurement may be off. The grid's dots are left out of the screen's picture:
they stand alone, while every stroke of the picture has inked neighbours.
Prints the scores; exit code 0 when they pass, 1 otherwise.
"""
import sys

from pnm import dilate, read_pnm


def frame_bottom(px, w, frame_height):
    """The row of the frame's lower edge: the first row below the top that is blue (colour 9)
    nearly all across; FRAME_HEIGHT when the frame shows no such row above it."""
    blue = b"\x00\x00\xff"
    for y in range(20, frame_height):
        row = px[y * w * 3:(y + 1) * w * 3]
        samples = range(0, w, 8)
        if sum(1 for x in samples if row[3 * x:3 * x + 3] == blue) >= 0.9 * len(samples):
            return y
    return frame_height


def screen_ink(path, frame_height):
    """Non-black pixels of the graphics area (above the menu rows), inside its frame."""
    magic, w, h, px = read_pnm(path)
    assert magic == b"P6", "screen must be a PPM"
    ink = set()
    for y in range(3, min(frame_bottom(px, w, frame_height) - 1, frame_height - 3)):
        row = px[y * w * 3:(y + 1) * w * 3]
        for x in range(3, w - 3):
            r, g, b = row[3 * x], row[3 * x + 1], row[3 * x + 2]
            # The frame of the window is pure blue (colour 9); the picture has no blue. The
            # quote figures (yellow, colour 14) are shown on the screen only, never printed.
            if (r or g or b) and not (r == 0 and g == 0 and b == 255) and (r, g, b) != (255, 255, 0):
                ink.add((x, y))
    return {(x, y) for x, y in ink
            if any((x + dx, y + dy) in ink for dx in (-1, 0, 1) for dy in (-1, 0, 1) if dx or dy)}


def red_pixels_per_unit(path, units):
    """The longest horizontal run of pure red pixels (colour 12, the blank's outline) per
    drawing unit. A run bridges gaps of up to two pixels, where a grid dot drawn in XOR over
    the line changed its colour; it never reaches a lone red pixel elsewhere on the row (a
    grid dot over a cyan line turns red)."""
    magic, w, h, px = read_pnm(path)
    longest = 0
    for y in range(h):
        xs = [x for x in range(w) if px[3 * (y * w + x):3 * (y * w + x) + 3] == b"\xff\x00\x00"]
        start = prev = None
        for x in xs:
            if prev is None or x - prev > 3:
                start = x
            prev = x
            longest = max(longest, x - start)
    return longest / units


def sheet_ink(path, dpi, column, row, sheet_width_mm, sheet_length_mm):
    """Inked pixels of one sheet as paper millimetres of the whole print, and the largest
    and smallest across and down positions on the sheet itself."""
    magic, w, h, px = read_pnm(path)
    assert magic == b"P5", "sheets must be PGM"
    mm = 25.4 / dpi
    points, right, bottom = [], 0.0, 0.0
    left, top = float("inf"), float("inf")
    for y in range(h):
        line = px[y * w:(y + 1) * w]
        for x in range(w):
            if line[x] < 235:
                points.append(((x + 0.5) * mm + column * sheet_width_mm,
                               (y + 0.5) * mm + row * sheet_length_mm))
                right = max(right, (x + 1) * mm)
                bottom = max(bottom, (y + 1) * mm)
                left = min(left, x * mm)
                top = min(top, y * mm)
    return points, (left, top, right, bottom)


def to_screen(points, scale, turned, px_per_unit):
    """Paper mm to screen pixels up to a translation."""
    f = px_per_unit / scale
    out = set()
    for across, down in points:
        if turned:  # paper across is -y of the picture, paper down is -x
            out.add((round(-down * f), round(across * f)))
        else:
            out.add((round(across * f), round(down * f)))
    return out


def sheet_window(column, row, sheet_width_mm, sheet_length_mm, scale, turned, px_per_unit,
                 tx, ty):
    """The rectangle of screen pixels that the sheet at (column, row) prints, at the
    translation (tx, ty) of the print over the screen."""
    corners = to_screen([(column * sheet_width_mm, row * sheet_length_mm),
                         ((column + 1) * sheet_width_mm, (row + 1) * sheet_length_mm)],
                        scale, turned, px_per_unit)
    xs = [x + tx for x, _ in corners]
    ys = [y + ty for _, y in corners]
    return min(xs), min(ys), max(xs), max(ys)


def coarse(cells, k):
    return {(x // k, y // k) for x, y in cells}


def best_shift(moving, fixed, candidates):
    best, best_hits = (0, 0), -1
    for sx, sy in candidates:
        hits = sum(1 for x, y in moving if (x + sx, y + sy) in fixed)
        if hits > best_hits:
            best, best_hits = (sx, sy), hits
    return best, best_hits


def main(argv):
    screen_path, dpi, scale, turned, sheet_w, sheet_l, across, frame_h, red_units = argv[1:10]
    sheets = argv[10:]
    dpi, scale, sheet_w, sheet_l = float(dpi), float(scale), float(sheet_w), float(sheet_l)
    across = int(across)
    turned, frame_h = turned == "1", int(frame_h)
    ppu = red_pixels_per_unit(screen_path, float(red_units))
    print("screen: %.3f pixels per drawing unit" % ppu)
    if ppu <= 0:
        print("FAIL: no outline of the blank on the screen")
        return 1

    screen = screen_ink(screen_path, frame_h)
    sheet_points = []
    for i, path in enumerate(sheets):
        points, (left, top, right, bottom) = sheet_ink(path, dpi, i % across, i // across,
                                                       sheet_w, sheet_l)
        print("sheet %d: %d inked pixels, ink up to %.1f mm across, %.1f mm down"
              % (i + 1, len(points), right, bottom))
        if right > sheet_w + 1.0 or bottom > sheet_l + 1.0:
            print("FAIL: sheet %d has ink beyond its %.1f x %.1f mm" % (i + 1, sheet_w, sheet_l))
            return 1
        # Unshifted, the picture's top-left corner is the first sheet's top-left corner.
        if i == 0 and (left > 2.0 or top > 2.0):
            print("FAIL: the first sheet's ink starts %.1f mm right, %.1f mm down" % (left, top))
            return 1
        # A sheet may be blank where the picture leaves its corner empty; the coverage of the
        # screen's picture below catches a sheet that misses its part.
        sheet_points.append(points)
    per_sheet = [to_screen(points, scale, turned, ppu) for points in sheet_points]
    printed = set().union(*per_sheet)
    if not printed:
        print("FAIL: every sheet is blank")
        return 1

    # Coarse search on 4-pixel cells over every translation that keeps the print inside the
    # screen's inked area (give or take a few cells), then a fine one around the best.
    k = 4
    mx0 = min(x for x, _ in printed); my0 = min(y for _, y in printed)
    mx1 = max(x for x, _ in printed); my1 = max(y for _, y in printed)
    sx0 = min(x for x, _ in screen); sy0 = min(y for _, y in screen)
    sx1 = max(x for x, _ in screen); sy1 = max(y for _, y in screen)
    lo_x, hi_x = sx0 - mx0, sx1 - mx1
    lo_y, hi_y = sy0 - my0, sy1 - my1
    # A few pixels of slack: the measured pixels per unit may be off by one pixel's worth.
    if hi_x < lo_x - 4 or hi_y < lo_y - 4:
        print("FAIL: the print is larger than the picture on the screen")
        return 1
    pc, scc = coarse(printed, k), dilate(coarse(screen, k), 1)
    cands = [(x, y) for x in range(lo_x // k - 3, hi_x // k + 4)
             for y in range(lo_y // k - 3, hi_y // k + 4)]
    (cx, cy), _ = best_shift(pc, scc, cands)
    fine = [(cx * k + dx, cy * k + dy) for dx in range(-k - 2, k + 3) for dy in range(-k - 2, k + 3)]
    screen_near = dilate(screen, 2)
    (tx, ty), hits = best_shift(printed, screen_near, fine)
    # The outline's length is known to a pixel only: try the pixels per unit within that
    # uncertainty (half a percent for an outline of about 200 pixels) and keep the one that
    # lays the print most closely on the screen's strokes. A print at a scale that is wrong
    # by a percent or more still lies beside the picture far from its corner.
    screen_close = dilate(screen, 1)
    best = (-1, ppu, tx, ty)
    for step in range(-6, 7):
        f = ppu * (1 + step / 1000)
        cells = sorted(set().union(*(to_screen(p, scale, turned, f) for p in sheet_points)))
        sample = cells[::3]
        for dx in range(-2, 3):
            for dy in range(-2, 3):
                close = sum(1 for x, y in sample if (x + tx + dx, y + ty + dy) in screen_close)
                if close > best[0]:
                    best = (close, f, tx + dx, ty + dy)
    _, ppu, tx, ty = best
    per_sheet = [to_screen(points, scale, turned, ppu) for points in sheet_points]
    printed = set().union(*per_sheet)
    hits = sum(1 for x, y in printed if (x + tx, y + ty) in screen_near)
    print("fitted: %.3f pixels per drawing unit, translation %d, %d" % (ppu, tx, ty))

    ok = True
    placed = {(x + tx, y + ty) for x, y in printed}
    on_picture = hits / len(printed)
    print("print ink on the screen picture: %.3f" % on_picture)
    ok &= on_picture >= 0.9

    # The print ends where the picture on the screen ends, right and down (the overlays of
    # the screen lie to the left and at the top).
    bx0 = min(x for x, _ in placed); bx1 = max(x for x, _ in placed)
    by0 = min(y for _, y in placed); by1 = max(y for _, y in placed)
    print("print ends at %d, %d; the screen's picture at %d, %d" % (bx1, by1, sx1, sy1))
    ok &= abs(bx1 - sx1) <= 4 and abs(by1 - sy1) <= 4
    # The screen's picture from the print's corner on must be under the print's ink. The
    # working-plane axes sit on the picture's corner and are not printed: leave a margin
    # free of them out of the count.
    inside = {(x, y) for x, y in screen if bx0 + 25 <= x <= sx1 and by0 + 25 <= y <= sy1}
    covered = dilate(placed, 2)
    under = sum(1 for c in inside if c in covered) / max(1, len(inside))
    print("screen picture under the print's ink: %.3f of %d pixels" % (under, len(inside)))
    ok &= under >= 0.9 and len(inside) > 1000

    for i, cells in enumerate(per_sheet):
        placed_i = {(x + tx, y + ty) for x, y in cells}
        if cells:
            share = sum(1 for c in placed_i if c in screen_near) / len(cells)
            print("sheet %d on the screen picture: %.3f" % (i + 1, share))
            ok &= share >= 0.9
        # The sheet's own window of the print, on the screen: the picture there must be on
        # this sheet (a sheet that prints the wrong part, or nothing, fails here).
        x0, y0, x1, y1 = sheet_window(i % across, i // across, sheet_w, sheet_l, scale, turned,
                                      ppu, tx, ty)
        window = {(x, y) for x, y in inside if x0 + 3 <= x <= x1 - 3 and y0 + 3 <= y <= y1 - 3}
        if len(window) < 30:
            print("sheet %d: no picture in its window on the screen, %d inked pixels"
                  % (i + 1, len(cells)))
            ok &= len(cells) < 30
            continue
        near_i = dilate(placed_i, 2)
        shown = sum(1 for c in window if c in near_i) / len(window)
        print("sheet %d shows %.3f of the %d screen pixels in its window" % (i + 1, shown,
                                                                              len(window)))
        ok &= shown >= 0.9
    print("match" if ok else "FAIL: the print does not show the screen's picture")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
