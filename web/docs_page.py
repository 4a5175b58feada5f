#!/usr/bin/env python3
"""Turns a Markdown page of the docs into a web page of its own, for the web build's site. Where
the Markdown has a marker <!-- live: NAME -->, the page gets the live figure NAME, drawn by
docs_figures_page.js from the program's own curve code (docs_figures.js); GitHub shows the
Markdown's static pictures of the same ideas and hides the markers. The refinement's live
figure (docs_refinement.js) stands in for the picture right after its marker, which the page
keeps inside <noscript>.
Every picture gets its width and height (so the page does not jump as they arrive), a link to
itself at full size, and, after the first, loading="lazy"; where figures.sh made a narrow version
beside it (NAME-narrow.webp), phones are given that one.
The live figures' handles and ranges follow the curve's counts, as curve_data facts printed them
(docs/figures/data/facts.txt, which scripts/figures.sh remakes).
Usage: docs_page.py INPUT.md OUTPUT.html FACTS"""
import html
import os
import re
import struct
import sys

import markdown

source, target, facts = sys.argv[1:4]
with open(facts, encoding="utf-8") as f:
    counts = {row[0]: int(row[1]) for row in (line.split() for line in f)
              if len(row) == 2 and row[0] in ("points", "segments")}
points, segments = counts["points"], counts["segments"]
with open(source, encoding="utf-8") as f:
    text = f.read()
title = next((line.lstrip("# ").strip() for line in text.splitlines() if line.startswith("#")),
             "")
# What a search result and a tab show of the page: its heading names "this program", so the
# title names it too.
PROGRAM = "bspline_viewer"
DESCRIPTION = ("How a B-spline curve is built, for a reader new to them: weights, segments, "
               f"knots and sampling, with live figures from {PROGRAM}'s own code.")
# Each figure says in the page what is wrong when it cannot run: without JavaScript the status
# line stays; docs_figures_page.js rewrites it when WebAssembly or the module fails.
STATUS = ('<p class="live-status" role="status">The live figure below needs JavaScript and '
          'WebAssembly; the pictures above show the same idea.</p>')
LIVE = {
    "point": STATUS + """
<figure class="live" id="live-point" hidden>
<div class="stage">
<canvas id="point-canvas" width="640" height="350" role="img"
  aria-label="The curve and the point at the slider's place"></canvas>
""" + "".join(f'<button type="button" class="handle" id="point-handle-{k}">P{k}</button>'
              for k in range(points)) + """
</div>
<p id="point-moved" class="moved" aria-live="polite"></p>
<fieldset class="clamping"><legend>How the curve reaches its ends</legend>
<label><input type="radio" name="point-clamping" value="0" checked> end points repeated (this
program: green, solid)</label>
<label><input type="radio" name="point-clamping" value="1"> knots repeated (the textbook's:
orange, dashed)</label>
<label><input type="radio" name="point-clamping" value="2"> nothing repeated
(blue, dash-dot)</label>
</fieldset>
<button type="button" id="point-reset">Put the points back</button>
<label for="point-u">Live: the place along the whole curve, u, from 0 (P0) to """ +
    f"{segments} (P{points - 1})" + """</label>
<input type="range" id="point-u" min="0" max=""" + f'"{segments}"' + """ step="0.01" value="2.4"
  aria-describedby="point-text">
<p id="point-text"></p>
<table class="weights">
<caption>The four points this place averages, and their weights, each rounded to three
places</caption>
<thead><tr><th scope="col">slot</th><th scope="col">point</th><th scope="col">weight</th>
<th scope="col" class="bars">as a bar</th></tr></thead>
<tbody>
""" + "".join(f"""<tr id="point-slot-{k}"><th scope="row">{slot}</th><td class="name"></td>
<td class="weight"></td><td class="bars"><span class="bar"></span></td></tr>
""" for k, slot in enumerate("ABCD")) + """<tr><th scope="row">sum</th><td></td>
<td class="sum" id="point-sum"></td><td class="bars"><span class="bar whole"></span></td></tr>
</tbody>
</table>
<figcaption>Drag a point, or focus it (Tab: a black ring) and use the arrow keys (with Shift,
further): only
the segments that read it move, drawn pink, their old places dotted; the others stay pale green
in place. Drag the slider, or focus it and use the arrow keys, Page Up and Page Down, Home and
End. The thick green piece is the segment the place is in; the circles around its points grow
with their weights. The grey shape is the points' convex hull, seen from the front: drag them
where you like, the curve stays inside it. The switch draws the same points with the ends
reached another way; the other two ways stay thin, in their own colours. The slider and the
weights are this program's curve's: they wait while another way is chosen.</figcaption>
</figure>""",
    "level": STATUS + """
<figure class="live" id="live-level" hidden>
<canvas id="level-canvas" width="640" height="350" role="img"
  aria-label="The curve and its polyline at the slider's level"></canvas>
<label for="level-l">Live: the level of detail, L, from 2 to 40</label>
<input type="range" id="level-l" min="2" max="40" step="1" value="5"
  aria-describedby="level-text">
<p id="level-text" aria-live="polite"></p>
<figcaption>The pale wide line is the curve; the thin blue one is what the viewer draws at L,
its vertices dotted. Use the slider as above.</figcaption>
</figure>""",
    # The lab, drawn by lab.js, which is fetched, with its style and its module (docs_lab.js),
    # only as the reader nears it (or opens an address that holds a lab): the page's weight on
    # load stays as it was.
    "lab": """<div id="lab-place"><p class="lab-status" id="lab-status" role="status">The lab
below needs JavaScript and WebAssembly.</p>
<section class="live" id="live-lab" aria-label="The B-spline lab" hidden></section></div>
<script>
(() => {
  const place = document.getElementById("lab-place");
  const load = () => {
    const style = document.createElement("link");
    style.rel = "stylesheet";
    style.href = "lab.css";
    document.head.append(style);
    document.body.append(Object.assign(document.createElement("script"), {src: "lab.js"}));
  };
  if (location.hash.startsWith("#lab&") || !window.IntersectionObserver) return load();
  const near = new IntersectionObserver((seen) => {
    if (seen.some((s) => s.isIntersecting)) near.disconnect(), load();
  }, {rootMargin: "600px 0px"});
  near.observe(place);
})();
</script>""",
    # In place of the recorded animation that follows the marker, which stays for a browser that
    # runs no scripts (<noscript>) and, linked from the status, where the live one cannot run.
    "refinement": """<p class="refinement-status" id="refinement-status" role="status">The live
animation needs JavaScript and WebAssembly.</p>
<figure class="live" id="live-refinement" hidden>
<canvas id="refinement-canvas" role="img"
  aria-label="The viewer's frame as the level of detail changes"></canvas>
<p class="buttons"><button type="button" id="refinement-play" aria-pressed="false">Play</button>
<button type="button" id="refinement-previous">Previous frame</button>
<button type="button" id="refinement-next">Next frame</button></p>
<p id="refinement-text"></p>
<figcaption>Live: the viewer's frames as '-' takes the level from where the viewer starts down to
the fewest and '+' brings it back, each vertex ringed (a number beside a ring counts the
vertices it stands for). It plays on its own unless your system asks for less motion; Pause
stops it, the other two buttons step it.</figcaption>
</figure>""",
}
# The live figures that stand in for the picture after their marker.
REPLACING = {"refinement"}
body = markdown.markdown(text, extensions=["tables"])
for name in REPLACING:
    body = re.sub(rf"(<!-- live: {name} -->)\s*<p>(<img [^>]*>)</p>", r"\1<noscript>\2</noscript>",
                  body)
live = [name for name in LIVE if f"<!-- live: {name} -->" in body]
for name in live:
    body = body.replace(f"<!-- live: {name} -->", LIVE[name])
scripts = ('<script src="docs_figures.js"></script>\n<script src="docs_figures_page.js"></script>'
           if live else "")
if "refinement" in live:
    scripts += '\n<script src="docs_refinement.js"></script>'


def cells(tag, row_html):
    return re.findall(rf"<{tag}[^>]*>(.*?)</{tag}>", row_html, re.S)


def fit_table(match):
    """A table of pictures becomes a row of captioned figures that stack on a narrow screen;
    any other table scrolls sideways inside itself instead of the page."""
    table = match.group(0)
    if "<img" not in table:
        return f'<div class="scroll">{table}</div>'
    header, *rows = re.findall(r"<tr>(.*?)</tr>", table, re.S)
    figures = "".join(f"<figure>{picture}<figcaption>{caption}</figcaption></figure>"
                      for row in rows
                      for caption, picture in zip(cells("th", header), cells("td", row)))
    return f'<div class="figures">{figures}</div>'


body = re.sub(r"<table>.*?</table>", fit_table, body, flags=re.S)

NARROW = 720  # CSS px: a screen at most this wide is shown a picture's narrow version


def picture_size(path):
    """(width, height) from a WebP's or a PNG's header."""
    with open(path, "rb") as f:
        head = f.read(30)
    if head[:8] == b"\x89PNG\r\n\x1a\n":
        return struct.unpack(">II", head[16:24])
    if head[:4] == b"RIFF" and head[8:12] == b"WEBP":
        chunk = head[12:16]
        if chunk == b"VP8X":  # extended (animated): the canvas, 24 bits each, minus one
            return (int.from_bytes(head[24:27], "little") + 1,
                    int.from_bytes(head[27:30], "little") + 1)
        if chunk == b"VP8L":  # lossless: 14 bits each, minus one
            bits = int.from_bytes(head[21:25], "little")
            return (bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1
        if chunk == b"VP8 ":
            width, height = struct.unpack("<HH", head[26:30])
            return width & 0x3FFF, height & 0x3FFF
    raise ValueError(f"{path}: neither a PNG nor a WebP")


first = True


def fit_picture(match):
    global first
    tag = match.group(0)
    src = html.unescape(re.search(r'src="([^"]*)"', tag).group(1))
    here = os.path.dirname(source)
    width, height = picture_size(os.path.join(here, src))
    img = tag.replace("<img ", f'<img width="{width}" height="{height}" '
                      + ("" if first else 'loading="lazy" '), 1)
    first = False
    stem, extension = os.path.splitext(src)
    narrow = f"{stem}-narrow{extension}"
    if os.path.isfile(os.path.join(here, narrow)):
        w, h = picture_size(os.path.join(here, narrow))
        img = (f'<picture><source media="(max-width: {NARROW}px)" '
               f'srcset="{html.escape(narrow)}" width="{w}" height="{h}">{img}</picture>')
    return f'<a class="picture" href="{html.escape(src)}">{img}</a>'


body = re.sub(r"<img [^>]*>", fit_picture, body)
back = '<p><a href="index.html">Back to the viewer</a></p>'  # at the top, and at the end
# A table that is wider than the screen scrolls inside itself: only then does it take a Tab stop
# and a name, so that a keyboard can scroll it; checked again on every resize.
SCROLL_REGIONS = """
for (const [n, box] of [...document.querySelectorAll(".scroll")].entries()) {
  const head = [...box.querySelectorAll("th")].map((th) => th.textContent).join(", ");
  new ResizeObserver(() => {
    if (box.scrollWidth > box.clientWidth + 1) {
      box.tabIndex = 0;
      box.setAttribute("role", "region");
      box.setAttribute("aria-label", "Table " + (n + 1) + " (" + head + "), scrolls sideways");
    } else {
      box.removeAttribute("tabindex");
      box.removeAttribute("role");
      box.removeAttribute("aria-label");
    }
  }).observe(box);
}"""
with open(target, "w", encoding="utf-8") as f:
    f.write(f"""<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta name="description" content="{html.escape(DESCRIPTION)}">
<title>{html.escape(title)} · {PROGRAM}</title>
<link rel="icon" href="favicon.svg" type="image/svg+xml">
<style>
  body {{ max-width: 50em; margin: 1em auto; padding: 0 1em; font: 16px/1.5 sans-serif; }}
  img {{ max-width: 100%; height: auto; }}
  table {{ border-collapse: collapse; }}
  .scroll, pre {{ overflow-x: auto; }}
  .figures {{ display: flex; flex-wrap: wrap; gap: 1em; }}
  .figures figure {{ flex: 1 1 14em; margin: 0; }}
  a:focus-visible, .scroll:focus-visible {{ outline: 3px solid #1a5fb4; outline-offset: 2px; }}
  td, th {{ border: 1px solid #ccc; padding: 0.2em 0.5em; }}
</style>
<link rel="stylesheet" href="docs_figures.css">
</head>
<body>
<main>
{back}
{body}
{scripts}
<script>{SCROLL_REGIONS}</script>
{back}
</main>
</body>
</html>
""")
