#!/usr/bin/env python3
"""Weighs a web page as a browser loads it: the page, then every stylesheet, icon, script and
picture it names, each fetched once with gzip accepted, as the server sends it. A <picture>
counts the one source a screen of the given width takes (the first whose max-width it fits, else
the <img>), so the weight is of what that screen loads; what is inside <noscript> counts not,
since a browser that runs scripts fetches none of it. Prints each response and the total.
Usage: page_weight.py URL [SCREEN_WIDTH]   (default 1280 CSS px)
Run by scripts/test_web.sh for the docs page, and by anyone weighing a page."""
import gzip
import html.parser
import re
import sys
import urllib.parse
import urllib.request


class References(html.parser.HTMLParser):
    """The addresses a browser fetches for a page shown on a screen `width` CSS px wide."""

    def __init__(self, width):
        super().__init__()
        self.width = width
        self.found = []
        self.chosen = None  # inside a <picture>: the source taken so far, if any
        self.noscript = 0  # how deep inside <noscript>

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == "noscript":
            self.noscript += 1
        elif self.noscript:
            return
        elif tag == "picture":
            self.chosen = ""
        elif tag == "source" and self.chosen == "":
            limit = re.fullmatch(r"\(max-width:\s*(\d+)px\)", a.get("media", ""))
            if limit and self.width <= int(limit.group(1)):
                self.chosen = a["srcset"].split()[0]
        elif tag == "img":
            self.found.append(self.chosen or a["src"])
        elif tag == "script" and "src" in a:
            self.found.append(a["src"])
        elif tag == "link" and {"stylesheet", "icon"} & set(a.get("rel", "").split()):
            self.found.append(a["href"])

    def handle_endtag(self, tag):
        if tag == "noscript":
            self.noscript = max(0, self.noscript - 1)
        elif tag == "picture":
            self.chosen = None


def fetch(url):
    request = urllib.request.Request(url, headers={"Accept-Encoding": "gzip"})
    with urllib.request.urlopen(request, timeout=30) as response:
        return response.read()


def weigh(url, width=1280):
    """[(address, bytes as sent)] for the page and everything it loads, each address once."""
    page = fetch(url)
    text = gzip.decompress(page) if page[:2] == b"\x1f\x8b" else page
    parser = References(width)
    parser.feed(text.decode("utf-8"))
    responses = [(url, len(page))]
    for address in dict.fromkeys(parser.found):
        full = urllib.parse.urljoin(url, address)
        responses.append((full, len(fetch(full))))
    return responses


if __name__ == "__main__":
    responses = weigh(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 1280)
    for address, size in responses:
        print(f"{size:9d}  {address}")
    total = sum(size for _, size in responses)
    print(f"{total:9d}  in {len(responses)} responses ({total / 1000:.0f} KB)")
