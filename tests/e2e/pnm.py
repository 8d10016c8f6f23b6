"""Reading of the PNM pictures (PPM, PGM, PBM) that the comparison scripts get from ImageMagick,
pdftoppm and hp2xx, and the set operation they share."""


def read_pnm(path):
    """Returns (magic, width, height, pixel bytes) of a binary PNM file."""
    with open(path, "rb") as f:
        data = f.read()
    fields, pos = [], 0
    wanted = 3 if data[:2] == b"P4" else 4  # a PBM has no maximum value
    while len(fields) < wanted:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    return fields[0], int(fields[1]), int(fields[2]), data[pos + 1:]


def dilate(cells, r):
    """The cells widened by r in every direction."""
    return {(x + dx, y + dy) for x, y in cells for dx in range(-r, r + 1) for dy in range(-r, r + 1)}
