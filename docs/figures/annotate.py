#!/usr/bin/env python3
"""Draws what a learner needs onto a frame of the real viewer, leaving the frame's own pixels as
they are: it crops away the empty part of the window, doubles the size (each pixel becomes
four), brightens the control polygon's dark purple and shows its real colour beside the
brightened one, marks each sampled vertex (vertices too close to ring apart share one ring, with
their count beside it, so that the counts add up to every vertex), names P0 to P3 where the
viewer's projection puts them, shows with an arrow which way the curve runs, and writes the
level below. Run by scripts/figures.sh.

Usage: annotate.py FRAME POINTS OUTPUT LEVEL [--no-marks]
  FRAME   the viewer's 640 x 480 frame (docs/figures/screenshot.sh)
  POINTS  what frame_points LEVEL printed for it
"""
import math
import subprocess
import sys

SCALE = 2
MARGIN = 36  # window pixels around the control points, room for their names
POLYGON = "rgb(77,0,128)"  # glColor3f(0.3, 0.0, 0.5) as the frame holds it
POLYGON_SHOWN = "#b77cff"
MARK = "#ffd24d"
RING = 3.5  # a mark's radius, in output pixels
APART = 16  # the least distance between two rings, in output pixels, room for a count
TEXT = "white"
FONT = "DejaVu-Sans"


def read_points(path):
    named, vertices = {}, []
    with open(path) as f:
        for line in f:
            name, x, y = line.split()
            if name == "vertex":
                vertices.append((float(x), float(y)))
            else:
                named[name] = (float(x), float(y))
    return named, vertices


def rings(points):
    """Groups consecutive vertices that lie within a ring's width of the group's first, so
    that rings stand apart with room for a count: yields each group's first point and its size."""
    group, count = None, 0
    for p in points:
        if group and math.hypot(p[0] - group[0], p[1] - group[1]) < APART:
            count += 1
            continue
        if group:
            yield group, count
        group, count = p, 1
    if group:
        yield group, count


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    frame, points, output, level = args[0], args[1], args[2], int(args[3])
    marks = "--no-marks" not in sys.argv
    named, vertices = read_points(points)

    xs = [p[0] for p in named.values()]
    ys = [p[1] for p in named.values()]
    left, top = int(min(xs)) - MARGIN, int(min(ys)) - MARGIN
    width, height = int(max(xs)) + MARGIN - left, int(max(ys)) + MARGIN + 24 - top

    def at(p):  # window pixels to the output's
        return ((p[0] - left + 0.5) * SCALE, (p[1] - top + 0.5) * SCALE)

    draw = []
    if marks:
        for (x, y), count in rings([at(v) for v in vertices]):
            draw += ["-fill", "none", "-stroke", MARK, "-strokewidth", "1.5",
                     "-draw", f"circle {x:.1f},{y:.1f} {x + RING:.1f},{y:.1f}"]
            if count > 1:
                draw += ["-stroke", "none", "-fill", MARK, "-font", FONT, "-pointsize", "14",
                         "-gravity", "NorthWest", "-annotate", f"+{x - 4:.0f}+{y + 4:.0f}",
                         f"{count}"]
    # Each name sits away from the middle of the four points.
    cx, cy = sum(xs) / 4, sum(ys) / 4
    for name, p in named.items():
        dx, dy = p[0] - cx, p[1] - cy
        length = math.hypot(dx, dy)
        x, y = at((p[0] + 18 * dx / length, p[1] + 18 * dy / length))
        draw += ["-stroke", "none", "-fill", TEXT, "-font", FONT, "-pointsize", "22",
                 "-gravity", "NorthWest", "-annotate", f"+{x - 12:.0f}+{y - 14:.0f}", name]
    # The arrow: beside the curve's middle, pointing the way the vertices run.
    middle = len(vertices) // 2
    (x0, y0), (x1, y1) = at(vertices[middle - 1]), at(vertices[middle + 1])
    tx, ty = (x1 - x0), (y1 - y0)
    t = math.hypot(tx, ty)
    tx, ty = tx / t, ty / t
    nx, ny = ty, -tx  # to the curve's right, seen along it
    bx, by = (x0 + x1) / 2 + 22 * nx - 30 * tx, (y0 + y1) / 2 + 22 * ny - 30 * ty
    ex, ey = bx + 60 * tx, by + 60 * ty
    head = [(ex, ey), (ex - 14 * tx + 7 * nx, ey - 14 * ty + 7 * ny),
            (ex - 14 * tx - 7 * nx, ey - 14 * ty - 7 * ny)]
    draw += ["-stroke", TEXT, "-strokewidth", "2.5", "-draw", f"line {bx:.1f},{by:.1f} {ex:.1f},{ey:.1f}",
             "-fill", TEXT, "-strokewidth", "1",
             "-draw", "polygon " + " ".join(f"{x:.1f},{y:.1f}" for x, y in head)]
    caption = f"L = {level}: {len(vertices)} vertices, from P0 to P3"
    draw += ["-stroke", "none", "-fill", TEXT, "-font", FONT, "-pointsize", "24",
             "-gravity", "SouthWest", "-annotate", "+14+10", caption]
    # The polygon's real colour beside the brightened one, top left.
    draw += ["-gravity", "NorthWest", "-stroke", "none", "-font", FONT, "-pointsize", "16"]
    for row, (colour, words) in enumerate([(POLYGON, "polygon as the viewer draws it"),
                                           (POLYGON_SHOWN, "brightened here")]):
        y = 12 + 24 * row
        draw += ["-fill", colour, "-draw", f"rectangle 12,{y} 40,{y + 16}",
                 "-fill", TEXT, "-annotate", f"+48+{y - 2}", words]

    subprocess.run(["convert", frame, "-crop", f"{width}x{height}+{left}+{top}", "+repage",
                    "-fuzz", "12%", "-fill", POLYGON_SHOWN, "-opaque", POLYGON, "+fuzz",
                    "-filter", "point", "-resize", f"{SCALE * 100}%"] + draw +
                   ["-strip", output], check=True)


if __name__ == "__main__":
    main()
