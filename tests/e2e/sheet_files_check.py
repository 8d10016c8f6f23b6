#!/usr/bin/env python3
"""Reads the production files of a sheet layout back with real readers and checks the answer
they give against the sheet and the part, independently of the program's own formulas.

usage: sheet_files_check.py NAME ARRANGEMENT ORIENTATION

NAME.CSV, NAME.DXF and NAME.SVG are the sheet's report, cutting DXF and SVG. ARRANGEMENT and
ORIENTATION are what the report must name as the best answer (its Russian name; "вдоль" or
"поперек"). The part, the sheet and the counts are taken from the report: every part of the
DXF must lie on the sheet within the margin, no two closer than the gap, as many parts as the
report's parts per sheet; the SVG holds the same parts at the sheet's size; the report's sheets
and quote figures follow from its counts. Prints every failed check; exit code 0 when all pass.
"""
import csv
import math
import sys
import xml.etree.ElementTree as ET

import ezdxf

# mm: the fit tolerance of the sheet layout, and the single precision its formulas compute
# the blank in (a few units in the last place of the sheet's size).
FIT = 1e-3
TOLERANCE = FIT
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def near(a, b, rel=1e-6):
    return abs(a - b) <= rel * max(1.0, abs(b))


def report(name):
    with open(name + ".CSV", encoding="utf-8-sig", newline="") as f:
        rows = list(csv.reader(f))
    check(rows[0] == ["key", "label", "value", "unit"], "the report's header row")
    check(all(len(r) == 4 for r in rows), "every report row has key, label, value, unit")
    return {r[0]: r[2] for r in rows[1:]}


def dxf_parts(name, rows):
    doc = ezdxf.readfile(name + ".DXF")
    auditor = doc.audit()
    check(not auditor.has_errors, "ezdxf finds no errors in the cutting DXF")
    check(doc.header.get("$INSUNITS") == 4, "the cutting DXF is in millimetres")
    msp = doc.modelspace()
    L, W = float(rows["sheet_length"]), float(rows["sheet_width"])
    blank = [e for e in msp if e.dxf.layer == "BLANK"]
    check(len(blank) == 1, "one outline on the BLANK layer")
    if blank:
        pts = [tuple(v.dxf.location)[:2] for v in blank[0].vertices]
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        check(near(min(xs), 0) and near(min(ys), 0) and near(max(xs), L) and near(max(ys), W),
              "the outline is the sheet, %g x %g mm" % (L, W))
    parts = [e for e in msp if e.dxf.layer == "PARTS"]
    holes = [e for e in msp if e.dxf.layer == "HOLES"]
    disc = rows["part_kind"] == "2"
    if disc:
        check(all(e.dxftype() == "CIRCLE" for e in parts), "discs are CIRCLEs")
        hole = float(rows["hole_diameter"])
        check(len(holes) == (len(parts) if hole > 0 else 0), "a hole in every disc, or none")
        centres = {(round(e.dxf.center[0], 6), round(e.dxf.center[1], 6)) for e in parts}
        check(all((round(e.dxf.center[0], 6), round(e.dxf.center[1], 6)) in centres
                  and near(2 * e.dxf.radius, hole) for e in holes), "the holes are the discs'")
        d = float(rows["part_diameter"])
        check(all(near(2 * e.dxf.radius, d) for e in parts), "every disc has the part's diameter")
        return [(e.dxf.center[0] - d / 2, e.dxf.center[1] - d / 2, d, d) for e in parts], disc
    check(all(e.dxftype() == "POLYLINE" and e.is_closed for e in parts),
          "rectangles are closed POLYLINEs")
    boxes = []
    for e in parts:
        pts = [tuple(v.dxf.location)[:2] for v in e.vertices]
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        check(len(pts) == 4, "a rectangle has four corners")
        boxes.append((min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys)))
    a, b = float(rows["part_length"]), float(rows["part_width"])
    check(all({round(w, 6), round(h, 6)} == {round(a, 6), round(b, 6)} for _, _, w, h in boxes),
          "every rectangle is the part, along or turned")
    return boxes, disc


def apart(p, q, gap, disc):
    """Whether two parts keep the gap between them."""
    if disc:
        d = p[2]
        dist = math.hypot(p[0] - q[0], p[1] - q[1])
        return dist >= d + gap - TOLERANCE
    dx = max(q[0] - (p[0] + p[2]), p[0] - (q[0] + q[2]))
    dy = max(q[1] - (p[1] + p[3]), p[1] - (q[1] + q[3]))
    return dx >= gap - TOLERANCE or dy >= gap - TOLERANCE


def check_geometry(parts, disc, rows):
    global TOLERANCE
    L, W = float(rows["sheet_length"]), float(rows["sheet_width"])
    TOLERANCE = FIT + 4 * max(L, W) * 2.0 ** -24
    gap, margin = float(rows["gap"]), float(rows["margin"])
    outside = [p for p in parts if p[0] < margin - TOLERANCE or p[1] < margin - TOLERANCE
               or p[0] + p[2] > L - margin + TOLERANCE or p[1] + p[3] > W - margin + TOLERANCE]
    check(not outside, "every part on the sheet within the margin (%d outside)" % len(outside))
    # Neighbours only: parts sorted by x, compared while they can still be closer than the gap.
    reach = max((max(p[2], p[3]) for p in parts), default=0) + gap
    order = sorted(parts)
    close = 0
    for i, p in enumerate(order):
        for q in order[i + 1:]:
            if q[0] - p[0] > reach:
                break
            if not apart(p, q, gap, disc):
                close += 1
    check(close == 0, "no two parts closer than the gap (%d pairs)" % close)


def svg_parts(name, rows):
    root = ET.parse(name + ".SVG").getroot()
    ns = "{http://www.w3.org/2000/svg}"
    L, W = rows["sheet_length"], rows["sheet_width"]
    check(root.get("width") == L + "mm" and root.get("height") == W + "mm",
          "the SVG is the sheet's size in mm")
    group = [g for g in root.iter(ns + "g") if g.get("id") == "parts"]
    check(len(group) == 1, "one group of parts in the SVG")
    return len(list(group[0])) if group else 0


def check_report(rows, count, arrangement, orientation):
    check(rows["arrangement"] == arrangement,
          "the best arrangement is %s (the report says %s)" % (arrangement, rows["arrangement"]))
    check(rows["orientation"] == orientation,
          "the blank lies %s (the report says %s)" % (orientation, rows["orientation"]))
    parts = int(rows["parts_per_sheet"])
    check(parts == count, "the DXF holds the report's %d parts (it has %d)" % (parts, count))
    cx, cy = int(rows["count_x"]), int(rows["count_y"])
    sx, sy = int(rows["second_count_x"]), int(rows["second_count_y"])
    if arrangement in ("Сетка", "Сетка повернутых", "Квадратная сетка") or \
            arrangement.startswith("Два блока"):
        check(parts == cx * cy + sx * sy, "the parts are the counts' products")
    wanted = int(rows["parts_wanted"])
    check(int(rows["sheets_needed"]) == -(-wanted // parts), "sheets needed for the wanted parts")
    check(int(rows["full_sheets"]) == wanted // parts, "full sheets")
    check(int(rows["last_sheet_parts"]) == wanted % parts, "parts on the last sheet")
    area = float(rows["sheet_length"]) * float(rows["sheet_width"])  # mm2
    check(near(float(rows["material_use"]), 100 * parts * float(rows["part_area"]) * 100 / area,
               1e-3), "material use of the sheet")
    sheet_mass = area * float(rows["thickness"]) / 1000 * float(rows["density"])
    check(near(float(rows["sheet_mass"]), sheet_mass, 1e-5), "the sheet's mass")
    check(abs(float(rows["waste_mass"]) - (sheet_mass - parts * float(rows["part_mass"])))
          <= 1e-6 * sheet_mass, "the sheet's waste")
    if rows["part_kind"] == "2":
        hole = float(rows["hole_diameter"])
        per_part = math.pi * (float(rows["part_diameter"]) + hole)
        pierces = 2 if hole > 0 else 1
    else:
        per_part = 2 * (float(rows["part_length"]) + float(rows["part_width"]))
        pierces = 1
    check(near(float(rows["cut_length"]), parts * per_part / 1000, 1e-5), "the sheet's cut length")
    check(int(rows["pierce_count"]) == parts * pierces, "the sheet's pierces")


def main():
    name, arrangement, orientation = sys.argv[1:4]
    rows = report(name)
    parts, disc = dxf_parts(name, rows)
    check_geometry(parts, disc, rows)
    check(svg_parts(name, rows) == len(parts), "the SVG holds the DXF's parts")
    check_report(rows, len(parts), arrangement, orientation)
    print("%s: %s parts, %s %s" % (name, len(parts), rows["arrangement"], rows["orientation"]))
    sys.exit(1 if failures else 0)


main()
