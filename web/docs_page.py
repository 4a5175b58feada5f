#!/usr/bin/env python3
"""Turns a Markdown page of the docs into a web page of its own, for the web build's site.
Usage: docs_page.py INPUT.md OUTPUT.html"""
import html
import sys

import markdown

source, target = sys.argv[1:3]
with open(source, encoding="utf-8") as f:
    text = f.read()
title = next((line.lstrip("# ").strip() for line in text.splitlines() if line.startswith("#")),
             "")
body = markdown.markdown(text, extensions=["tables"])
with open(target, "w", encoding="utf-8") as f:
    f.write(f"""<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{html.escape(title)}</title>
<style>
  body {{ max-width: 50em; margin: 1em auto; padding: 0 1em; font: 16px/1.5 sans-serif; }}
  img {{ max-width: 100%; }}
  table {{ border-collapse: collapse; }}
  td, th {{ border: 1px solid #ccc; padding: 0.2em 0.5em; }}
</style>
</head>
<body>
<p><a href="index.html">Back to the viewer</a></p>
{body}
</body>
</html>
""")
