#!/usr/bin/env python3
"""Reads the production files of one layout back with real readers and checks them against the
layout formulas and the results table.

usage: production_check.py NAME PICTURE.DXF KEY=VALUE...

NAME.DXF, NAME.SVG, NAME.CSV are the cutting DXF, the SVG and the report; PICTURE.DXF is the
picture export of the same layout, whose TEXT entities are the results table as the screen
shows it. The KEY=VALUE pairs are the layout's inputs where they differ from the defaults (kind,
cx, cy, length, width, diameter, hole, shift, gap, margin, density, thickness). The positions
and sizes are computed here in the single precision the program stores its results in. Prints
every failed check; exit code 0 when all pass.
"""
import csv
import math
import struct
import sys
import xml.etree.ElementTree as ET

import ezdxf

TOLERANCE = 1e-6  # mm, positions and radii
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def f32(v):
    return struct.unpack("f", struct.pack("f", v))[0]


def layout(args):
    p = dict(kind=1, cx=4, cy=3, length=400.0, width=200.0, diameter=400.0, hole=200.0,
             shift=120.0, gap=10.0, margin=5.0, density=2.7, thickness=2.0)
    for a in args:
        k, v = a.split("=")
        p[k] = int(v) if k in ("kind", "cx", "cy") else f32(float(v))
    m, gap = p["margin"], p["gap"]
    parts = []  # (x, y, size x, size y) of every part's bounding box
    if p["kind"] == 1:
        L, W = p["length"], p["width"]
        p["blank_length"] = f32((L + gap) * (p["cx"] - 1) + L + 2 * m)
        p["blank_width"] = f32((W + gap) * (p["cy"] - 1) + W + 2 * m)
        for j in range(p["cx"]):
            for i in range(p["cy"]):
                parts.append((m + j * (L + gap), m + i * (W + gap), L, W))
    else:
        D, s = p["diameter"], p["shift"]
        P = D + gap
        sy = f32(P * P - s * s)
        sy = f32(math.sqrt(sy)) if sy > 0 else f32(P)
        if sy < P / 2:
            sy = f32(P / 2)
        sx = f32(P * P - sy * sy)
        sx = f32(2 * math.sqrt(sx)) if sx > 0 else f32(P)
        if sx < P:
            sx = f32(P)
        if sx < 2 * s:
            sx = f32(2 * s)
        p["blank_length"] = f32((p["cx"] - 1) * sx + D + 2 * m + s)
        p["blank_width"] = f32((p["cy"] - 1) * sy + D + 2 * m)
        for i in range(p["cy"]):
            for j in range(p["cx"]):
                parts.append((m + (s if i % 2 else 0) + j * sx, m + i * sy, D, D))
    return p, parts


def near(a, b, tol=TOLERANCE):
    return abs(a - b) <= tol


def check_dxf(path, p, parts):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    check(not auditor.errors and not auditor.fixes,
          "ezdxf audits %s clean: %s" % (path, [str(e) for e in auditor.errors + auditor.fixes]))
    check(doc.dxfversion == "AC1009", "DXF R12, not %s" % doc.dxfversion)
    check(doc.units == 4, "units millimetres ($INSUNITS 4), not %s" % doc.units)
    check(doc.header.get("$MEASUREMENT") == 1, "metric drawing ($MEASUREMENT 1)")
    L, W = p["blank_length"], p["blank_width"]
    ext_min, ext_max = doc.header["$EXTMIN"], doc.header["$EXTMAX"]
    check(near(ext_min[0], 0) and near(ext_min[1], 0) and near(ext_max[0], L, 1e-3)
          and near(ext_max[1], W, 1e-3), "true extents %s %s" % (ext_min, ext_max))
    holes = p["kind"] == 2 and p["hole"] > 0
    wanted_layers = {"BLANK": 1, "PARTS": 3}
    if holes:
        wanted_layers["HOLES"] = 5
    for name, colour in wanted_layers.items():
        check(doc.layers.has_entry(name) and doc.layers.get(name).color == colour,
              "layer %s with colour %d" % (name, colour))
    msp = doc.modelspace()
    kinds = {}
    for e in msp:
        kinds[(e.dxftype(), e.dxf.layer)] = kinds.get((e.dxftype(), e.dxf.layer), 0) + 1
    n = len(parts)
    if p["kind"] == 1:
        wanted = {("POLYLINE", "BLANK"): 1, ("POLYLINE", "PARTS"): n}
    else:
        wanted = {("POLYLINE", "BLANK"): 1, ("CIRCLE", "PARTS"): n}
        if holes:
            wanted[("CIRCLE", "HOLES")] = n
    check(kinds == wanted, "entities %s, wanted %s" % (kinds, wanted))

    def corners(e):
        return sorted((v.dxf.location[0], v.dxf.location[1]) for v in e.vertices)

    def box_corners(x, y, sx, sy):
        return sorted([(x, y), (x + sx, y), (x + sx, y + sy), (x, y + sy)])

    def same_points(a, b, tol):
        return len(a) == len(b) and all(near(u[0], v[0], tol) and near(u[1], v[1], tol)
                                        for u, v in zip(a, b))

    blank = [e for e in msp.query("POLYLINE") if e.dxf.layer == "BLANK"]
    check(len(blank) == 1 and blank[0].is_closed
          and same_points(corners(blank[0]), box_corners(0, 0, L, W), 1e-3),
          "the blank outline from (0, 0) to (%g, %g)" % (L, W))
    if p["kind"] == 1:
        got = sorted(corners(e) for e in msp.query("POLYLINE") if e.dxf.layer == "PARTS")
        check(all(e.is_closed for e in msp.query("POLYLINE")), "every rectangle is closed")
        want = sorted(box_corners(*b) for b in parts)
        check(len(got) == len(want) and all(same_points(a, b, TOLERANCE) for a, b in zip(got, want)),
              "every rectangle where the layout puts it")
    for layer, diameter in (("PARTS", p["diameter"]), ("HOLES", p["hole"])):
        if p["kind"] != 2 or (layer == "HOLES" and not holes):
            continue
        got = sorted((e.dxf.center[0], e.dxf.center[1], e.dxf.radius)
                     for e in msp.query("CIRCLE") if e.dxf.layer == layer)
        want = sorted((x + sx / 2, y + sy / 2, diameter / 2) for x, y, sx, sy in parts)
        check(len(got) == len(want) and all(near(a[0], b[0]) and near(a[1], b[1]) and near(a[2], b[2])
                                            for a, b in zip(got, want)),
              "every %s circle at its centre with its radius" % layer)


def check_svg(path, p, parts):
    root = ET.parse(path).getroot()
    ns = "{http://www.w3.org/2000/svg}"
    L, W = p["blank_length"], p["blank_width"]
    check(root.get("width").endswith("mm") and root.get("height").endswith("mm")
          and near(float(root.get("width")[:-2]), L, 1e-3)
          and near(float(root.get("height")[:-2]), W, 1e-3), "SVG size in mm is the blank's")
    check([float(v) for v in root.get("viewBox").split()][2:] == [float(root.get("width")[:-2]),
                                                                 float(root.get("height")[:-2])],
          "viewBox in mm")
    groups = {g.get("id"): g for g in root.iter(ns + "g")}
    holes = p["kind"] == 2 and p["hole"] > 0
    check(set(groups) == ({"blank", "parts", "holes"} if holes else {"blank", "parts"}),
          "one group per layer: %s" % sorted(groups))
    for g in groups.values():
        check(g.get("fill") == "none" and g.get("stroke", "").startswith("#"), "strokes only")
    if p["kind"] == 2:
        for gid, diameter in (("parts", p["diameter"]), ("holes", p["hole"])):
            if gid not in groups:
                continue
            got = sorted((float(c.get("cx")), W - float(c.get("cy")), float(c.get("r")))
                         for c in groups[gid].iter(ns + "circle"))
            want = sorted((x + sx / 2, y + sy / 2, diameter / 2) for x, y, sx, sy in parts)
            # y is flipped against the blank's width, which the file holds to 6 decimals.
            check(len(got) == len(want) and all(near(a[0], b[0]) and near(a[1], b[1], 2e-6)
                                                and near(a[2], b[2]) for a, b in zip(got, want)),
                  "every SVG %s circle at its place (y upwards)" % gid)
    else:
        check(len(list(groups["parts"].iter(ns + "rect"))) == len(parts), "one rect per part")


def table_values(picture):
    """The results table of the picture export: label -> (value text, decimals)."""
    doc = ezdxf.readfile(picture)
    rows = {}
    for t in doc.modelspace().query("TEXT"):
        text = t.dxf.text.rstrip()
        label, _, value = text.rpartition(" ")
        if not label.strip():
            continue  # a dimension's value
        try:
            float(value)
        except ValueError:
            continue
        decimals = len(value.split(".")[1]) if "." in value else 0
        rows[label.strip()] = (float(value), decimals)
    return rows


def check_csv(path, picture, p, parts):
    raw = open(path, "rb").read()
    check(raw.startswith(b"\xef\xbb\xbf"), "CSV in UTF-8 with its byte-order mark")
    check(all(line.endswith(b"\r") for line in raw.split(b"\n")[:-1]), "CSV lines end in CR LF")
    with open(path, newline="", encoding="utf-8-sig") as f:
        rows = list(csv.reader(f))
    check(rows[0] == ["key", "label", "value", "unit"], "CSV header row")
    check(all(len(r) == 4 for r in rows), "four fields in every row")
    by_key = {r[0]: r for r in rows[1:]}
    values = {k: float(r[2]) for k, r in by_key.items()}
    table = table_values(picture)
    matched = 0
    for key, label, value, unit in rows[1:]:
        if label in table:
            shown, decimals = table[label]
            check(abs(float(value) - shown) <= 0.5 * 10 ** -decimals + 1e-9,
                  "%s: %s in the report, %s in the table" % (key, value, shown))
            matched += 1
    check(matched == len(table), "every line of the table is in the report (%d of %d)"
          % (matched, len(table)))
    n = len(parts)
    check(values["part_count"] == n, "part count")
    check(near(values["blank_length"], p["blank_length"], 1e-3)
          and near(values["blank_width"], p["blank_width"], 1e-3), "blank size")
    if p["kind"] == 1:
        cut = n * 2 * (p["length"] + p["width"]) / 1000
        pierces = n
        part_area = p["length"] * p["width"]
    else:
        d = p["hole"] if p["hole"] > 0 else 0
        cut = n * math.pi * (p["diameter"] + d) / 1000
        pierces = n * (2 if d > 0 else 1)
        part_area = math.pi * (p["diameter"] ** 2 - p["hole"] ** 2) / 4
    blank_area = p["blank_length"] * p["blank_width"]
    check(near(values["cut_length"], cut, 1e-5), "cut length %s m, wanted %s" % (values["cut_length"], cut))
    check(values["pierce_count"] == pierces, "pierce count")
    check(near(values["material_use"], 100 * n * part_area / blank_area, 1e-4), "material use")
    waste = p["density"] * p["thickness"] * (blank_area - n * part_area) / 1000
    check(abs(values["waste_mass"] - waste) <= 1e-5 * max(1.0, abs(waste)) + 1e-3, "waste mass")
    check(by_key["waste_mass"][1] == "Масса отходов, г" and by_key["cut_length"][3] == "m",
          "Russian labels and units")


def main(argv):
    name, picture = argv[1], argv[2]
    p, parts = layout(argv[3:])
    check_dxf(name + ".DXF", p, parts)
    check_svg(name + ".SVG", p, parts)
    check_csv(name + ".CSV", picture, p, parts)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
