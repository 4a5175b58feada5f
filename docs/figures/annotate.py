#!/usr/bin/env python3
"""Draws what a learner needs onto a frame of the real viewer, leaving the frame's own pixels as
they are: it crops away the empty part of the window, doubles the size (each pixel becomes
four), brightens the control polygon's dark purple and shows its real colour beside the
brightened one, marks each sampled vertex (vertices too close to ring apart share one ring, with
their count beside it, so that the counts add up to every vertex), names the control points
where the viewer's projection puts them, shows with an arrow which way the curve runs, and
writes the level below (and, for the refinement's frames, the key just pressed). What lies
outside the window is left out, as OpenGL clips it: the crop stays inside the frame, and each
ring on its vertex. Run by scripts/figures.sh.

Usage: annotate.py FRAME POINTS OUTPUT LEVEL [--no-marks] [--key=KEY] [--text=PX] [--width=W]
                   [--polygon=R,G,B]
       annotate.py --smallest-text [--text=PX] [--width=W] FRAME POINTS
                   (prints the smallest text's size in the picture made of FRAME, in px)
  FRAME   the viewer's 640 x 480 frame (scripts/screenshot.sh)
  POINTS  what frame_points LEVEL printed for it
  KEY     the key pressed to reach this frame, written beside the level
  R,G,B   the polygon's colour in the frame, 0 to 255 (viewer_facts' polygon line)
  PX      the least size of any text (the counts'; 13 by default): larger for a phone, where
          every text smaller than it grows to it, with the room around it, and rings close
          enough for two counts to collide share one
  W       the picture's width PX is meant for: where the control points spread wider, the
          picture is wider and shown as wide as the others, so PX grows in proportion
"""
import math
import subprocess
import sys

SCALE = 2
MARGIN = 36  # window pixels around the control points, room for their names
# The polygon's colour as the frame holds it, from viewer_facts' "polygon R G B" (figures.sh
# passes it); the shipped one's when run by hand.
POLYGON = next((f"rgb({a[len('--polygon='):]})" for a in sys.argv if a.startswith("--polygon=")),
               "rgb(77,0,128)")
POLYGON_SHOWN = "#b77cff"
MARK = "#ffd24d"
RING = 3  # a mark's radius, in output pixels
APART = 9  # the least distance between two rings' centres, in output pixels
COUNT_OFFSET = 15  # from a shared ring's centre to its count, away from the curve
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


TEXT_LEAST = 13  # px: the counts', the smallest text


def rings(points, apart):
    """Groups consecutive vertices that lie within a ring's width of the group's first, so
    that rings stand apart with room for a count: yields each group's first point and its size."""
    group, count = None, 0
    for p in points:
        if group and math.hypot(p[0] - group[0], p[1] - group[1]) < apart:
            count += 1
            continue
        if group:
            yield group, count
        group, count = p, 1
    if group:
        yield group, count


def shared_rings(points, apart):
    """The rings, where two that each stand for several vertices and lie close enough for their
    counts to overlap share one ring and one count."""
    merged = []
    for p, count in rings(points, apart):
        if merged and count > 1 and merged[-1][1] > 1 and \
                math.hypot(p[0] - merged[-1][0][0], p[1] - merged[-1][0][1]) < 2 * apart:
            merged[-1] = (merged[-1][0], merged[-1][1] + count)
        else:
            merged.append((p, count))
    return merged


def main():
    least = next((int(a[len("--text="):]) for a in sys.argv if a.startswith("--text=")),
                 TEXT_LEAST)
    meant_for = next((int(a[len("--width="):]) for a in sys.argv if a.startswith("--width=")),
                     None)
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    frame, points = args[0], args[1]
    key = next((a[len("--key="):] for a in sys.argv if a.startswith("--key=")), None)
    named, vertices = read_points(points)
    names = sorted(named, key=lambda name: int(name[1:]))  # P0, P1, ...
    frame_width, frame_height = (int(v) for v in subprocess.run(
        ["identify", "-format", "%w %h", frame], check=True, capture_output=True,
        text=True).stdout.split())

    def inside(p):
        return 0 <= p[0] < frame_width and 0 <= p[1] < frame_height

    # The points' box and a margin, within the frame: the viewer draws nothing outside it.
    xs = [p[0] for p in named.values()]
    ys = [p[1] for p in named.values()]
    left, top = max(int(min(xs)) - MARGIN, 0), max(int(min(ys)) - MARGIN, 0)
    width = min(int(max(xs)) + MARGIN, frame_width) - left
    height = min(int(max(ys)) + MARGIN + 24, frame_height) - top
    if meant_for and width * SCALE > meant_for:
        least = math.ceil(least * width * SCALE / meant_for)
    if "--smallest-text" in sys.argv:
        print(least)
        return
    output, level = args[2], int(args[3])
    marks = "--no-marks" not in sys.argv

    def text(size):  # a text's size at the least size asked for, and its room's scale
        return max(size, least), max(size, least) / size

    count_size, count_room = text(TEXT_LEAST)
    apart = APART * count_room
    drawn = len(vertices)  # every vertex the viewer sent, clipped or not
    vertices = [v for v in vertices if inside(v)]

    def at(p):  # window pixels to the output's
        return ((p[0] - left + 0.5) * SCALE, (p[1] - top + 0.5) * SCALE)

    draw = []
    cx, cy = sum(xs) / len(xs), sum(ys) / len(ys)
    centre = at((cx, cy))
    if marks:
        groups = shared_rings([at(v) for v in vertices], apart)
        for i, ((x, y), count) in enumerate(groups):
            draw += ["-fill", "none", "-stroke", MARK, "-strokewidth", "1.5",
                     "-draw", f"circle {x:.1f},{y:.1f} {x + RING:.1f},{y:.1f}"]
            if count > 1:
                # Across the curve, on the side away from the polygon's middle, so that the
                # count never lies under the next ring.
                (ax, ay), _ = groups[max(i - 1, 0)]
                (bx, by), _ = groups[min(i + 1, len(groups) - 1)]
                nx, ny = by - ay, ax - bx
                n = math.hypot(nx, ny) or 1.0
                nx, ny = nx / n, ny / n
                if nx * (x - centre[0]) + ny * (y - centre[1]) < 0:
                    nx, ny = -nx, -ny
                label = f"{count}"
                offset = COUNT_OFFSET * count_room
                lx = x + offset * nx - 4 * count_room * len(label)
                ly = y + offset * ny - 8 * count_room
                draw += ["-stroke", "none", "-fill", MARK, "-font", FONT,
                         "-pointsize", f"{count_size:g}",
                         "-gravity", "NorthWest", "-annotate", f"+{lx:.0f}+{ly:.0f}", label]
    # Each name sits away from the middle of the points.
    name_size, name_room = text(22)
    for name in names:
        p = named[name]
        if not inside(p):
            continue
        dx, dy = p[0] - cx, p[1] - cy
        length = math.hypot(dx, dy)
        x, y = at((p[0] + 18 * dx / length, p[1] + 18 * dy / length))
        draw += ["-stroke", "none", "-fill", TEXT, "-font", FONT, "-pointsize", f"{name_size:g}",
                 "-gravity", "NorthWest",
                 "-annotate", f"+{x - 12 * name_room:.0f}+{y - 14 * name_room:.0f}", name]
    # The arrow: beside the polygon's middle edge (for four points P1 to P2), which the curve's
    # middle follows, pointing the way the vertices run. Placed by the control points alone, it
    # stays put from one level to the next.
    middle = (len(names) - 2) // 2
    (x0, y0), (x1, y1) = at(named[names[middle]]), at(named[names[middle + 1]])
    tx, ty = (x1 - x0), (y1 - y0)
    t = math.hypot(tx, ty)
    tx, ty = tx / t, ty / t
    nx, ny = ty, -tx  # to the edge's right, seen along it
    bx, by = (x0 + x1) / 2 + 40 * nx - 30 * tx, (y0 + y1) / 2 + 40 * ny - 30 * ty
    ex, ey = bx + 60 * tx, by + 60 * ty
    head = [(ex, ey), (ex - 14 * tx + 7 * nx, ey - 14 * ty + 7 * ny),
            (ex - 14 * tx - 7 * nx, ey - 14 * ty - 7 * ny)]
    draw += ["-stroke", TEXT, "-strokewidth", "2.5",
             "-draw", f"line {bx:.1f},{by:.1f} {ex:.1f},{ey:.1f}",
             "-fill", TEXT, "-strokewidth", "1",
             "-draw", "polygon " + " ".join(f"{x:.1f},{y:.1f}" for x, y in head)]
    caption = f"L = {level}: {drawn} vertices, from {names[0]} to {names[-1]}"
    if key:
        caption += f"   (key: {key})"
    draw += ["-stroke", "none", "-fill", TEXT, "-font", FONT,
             "-pointsize", f"{text(24)[0]:g}", "-gravity", "SouthWest", "-annotate", "+14+10",
             caption]
    # The polygon's real colour beside the brightened one, top left.
    legend_size, r = text(16)
    draw += ["-gravity", "NorthWest", "-stroke", "none", "-font", FONT,
             "-pointsize", f"{legend_size:g}"]
    for row, (colour, words) in enumerate([(POLYGON, "polygon as the viewer draws it"),
                                           (POLYGON_SHOWN, "brightened here")]):
        y = 12 + 24 * r * row
        draw += ["-fill", colour,
                 "-draw", f"rectangle 12,{y:.0f} {12 + 28 * r:.0f},{y + 16 * r:.0f}",
                 "-fill", TEXT, "-annotate", f"+{12 + 36 * r:.0f}+{y - 2 * r:.0f}", words]

    subprocess.run(["convert", frame, "-crop", f"{width}x{height}+{left}+{top}", "+repage",
                    "-fuzz", "12%", "-fill", POLYGON_SHOWN, "-opaque", POLYGON, "+fuzz",
                    "-filter", "point", "-resize", f"{SCALE * 100}%"] + draw +
                   ["-strip", output], check=True)


if __name__ == "__main__":
    main()
