#!/usr/bin/env python3
"""Turns a Markdown page of the docs into a web page of its own, for the web build's site.
Usage: docs_page.py INPUT.md OUTPUT.html"""
import html
import re
import sys

import markdown

source, target = sys.argv[1:3]
with open(source, encoding="utf-8") as f:
    text = f.read()
title = next((line.lstrip("# ").strip() for line in text.splitlines() if line.startswith("#")),
             "")
body = markdown.markdown(text, extensions=["tables"])


def cells(tag, row_html):
    return re.findall(rf"<{tag}[^>]*>(.*?)</{tag}>", row_html, re.S)


def fit_table(match):
    """A table of pictures becomes a row of captioned figures that stack on a narrow screen;
    any other table scrolls sideways inside itself instead of the page."""
    table = match.group(0)
    if "<img" not in table:
        return (f'<div class="scroll" tabindex="0" role="region" aria-label="table, scrolls '
                f'sideways on a narrow screen">{table}</div>')
    header, *rows = re.findall(r"<tr>(.*?)</tr>", table, re.S)
    figures = "".join(f"<figure>{picture}<figcaption>{caption}</figcaption></figure>"
                      for row in rows
                      for caption, picture in zip(cells("th", header), cells("td", row)))
    return f'<div class="figures">{figures}</div>'


body = re.sub(r"<table>.*?</table>", fit_table, body, flags=re.S)
back = '<p><a href="index.html">Back to the viewer</a></p>'  # at the top, and at the end
with open(target, "w", encoding="utf-8") as f:
    f.write(f"""<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{html.escape(title)}</title>
<link rel="icon" href="favicon.svg" type="image/svg+xml">
<style>
  body {{ max-width: 50em; margin: 1em auto; padding: 0 1em; font: 16px/1.5 sans-serif; }}
  img {{ max-width: 100%; height: auto; }}
  table {{ border-collapse: collapse; }}
  .scroll {{ overflow-x: auto; }}
  .figures {{ display: flex; flex-wrap: wrap; gap: 1em; }}
  .figures figure {{ flex: 1 1 14em; margin: 0; }}
  a:focus-visible, .scroll:focus-visible {{ outline: 3px solid #1a5fb4; outline-offset: 2px; }}
  td, th {{ border: 1px solid #ccc; padding: 0.2em 0.5em; }}
</style>
</head>
<body>
{back}
{body}
{back}
</body>
</html>
""")
