"""The docs page's pictures, read from the built page without a browser: each <img> has the
width and height of its file (ImageMagick's, not the page maker's, reading of it), loads lazily
after the first, links to its file at full size, and its text is large enough on a phone; and
the page, everything it loads counted, weighs at most 150 KB, under a fifth of what it did with
PNGs and a GIF, as CONTRIBUTING.md says, at 1280 px and at 390; the refinement's recorded frames
count not, since only a browser that runs no scripts loads them (<noscript>), where a live figure
draws them.
On a phone 390 CSS px wide the page's pictures are at most 358 px wide (its 16 px padding on
each side); a picture's smallest text, in its own px (docs/figures/data/text-sizes.txt, from
figures.sh), times the scale it is shown at there, must come to 9 CSS px or more.
Run by scripts/test_web.sh with pytest: BSPLINE_WEB_SITE is the built site, served by
conftest.py's server."""
import html.parser
import importlib.util
import os
import re
import subprocess

import pytest

SITE = os.environ["BSPLINE_WEB_SITE"]
PAGE = os.path.join(SITE, "how-it-works.html")
ROOT = os.path.join(os.path.dirname(__file__), "..")
# The page weighed 785 634 B with PNGs and a GIF (page_weight.py's count; 792 KB as Lighthouse
# counted it). Now at most this, at either width: about 19 % of that.
BEFORE = 785_634
LIMIT = 150_000
PHONE = 390
SHOWN = PHONE - 2 * 16  # the widest a picture is shown on that phone
LEAST_TEXT = 9  # CSS px
FIGURES = os.path.join(ROOT, "docs", "figures")


class Pictures(html.parser.HTMLParser):
    """Each <img> with its attributes, the link around it and the <source>s before it."""

    def __init__(self):
        super().__init__()
        self.images, self.links, self.sources = [], [], []

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == "a":
            self.links.append(a.get("href"))
        elif tag == "source":
            self.sources.append(a)
        elif tag == "img":
            self.images.append({**a, "link": self.links[-1] if self.links else None,
                                "sources": self.sources})
            self.sources = []

    def handle_endtag(self, tag):
        if tag == "a" and self.links:
            self.links.pop()


def read_images():
    parser = Pictures()
    with open(PAGE, encoding="utf-8") as f:
        parser.feed(f.read())
    return parser.images


IMAGES = read_images()


def file_size(src):
    """(width, height) of the picture's file, its first frame's canvas for an animation."""
    out = subprocess.run(["identify", "-format", "%W %H\n", os.path.join(SITE, src)],
                         capture_output=True, text=True, check=True).stdout
    width, height = out.split("\n")[0].split()
    return int(width), int(height)


def test_the_page_has_its_pictures():
    assert len(IMAGES) >= 10, f"only {len(IMAGES)} pictures in {PAGE}"


@pytest.mark.parametrize("image", IMAGES, ids=lambda image: image["src"])
def test_each_picture_has_its_files_size_and_links_to_it(image):
    assert (int(image.get("width", 0)), int(image.get("height", 0))) == file_size(image["src"])
    for source in image["sources"]:
        assert ((int(source.get("width", 0)), int(source.get("height", 0)))
                == file_size(source["srcset"])), source
    assert image["link"] == image["src"], "the picture opens at full size from its link"


def test_only_the_first_picture_loads_at_once():
    assert [image.get("loading") for image in IMAGES] == [None] + ["lazy"] * (len(IMAGES) - 1)


def on_the_phone(image):
    """The file a phone PHONE px wide shows for this <img>: the first <source> whose
    max-width it fits, else the <img>'s own."""
    for source in image["sources"]:
        limit = re.fullmatch(r"\(max-width:\s*(\d+)px\)", source.get("media", ""))
        if limit and PHONE <= int(limit.group(1)):
            return source["srcset"]
    return image["src"]


def text_sizes():
    with open(os.path.join(FIGURES, "data", "text-sizes.txt"), encoding="utf-8") as f:
        return dict(line.split() for line in f if line.strip())


@pytest.mark.parametrize("image", IMAGES, ids=lambda image: image["src"])
def test_the_text_a_phone_shows_is_large_enough(image):
    shown = on_the_phone(image)
    size = text_sizes().get(os.path.basename(shown))
    assert size is not None, f"{shown}: no text size in text-sizes.txt"
    if size == "none":
        return
    width = file_size(shown)[0]
    css_px = float(size) * min(SHOWN, width) / width
    assert css_px >= LEAST_TEXT, f"{shown}: {size} px text, {css_px:.1f} CSS px at {PHONE} px"


def test_no_plot_sets_text_smaller_than_its_terminal():
    """text-sizes.txt gives each plot its terminal's font size: no label may be smaller."""
    with open(os.path.join(FIGURES, "terminal.gp"), encoding="utf-8") as f:
        least = int(re.search(r"^points = (\d+)", f.read(), re.M).group(1))
    for name in os.listdir(FIGURES):
        if name.endswith(".gp"):
            with open(os.path.join(FIGURES, name), encoding="utf-8") as f:
                for size in re.findall(r'font "[^"]*,(\d+)"', f.read()):
                    assert int(size) >= least, f"{name}: a font of {size} points"


def weigh(docs_url, width):
    script = importlib.util.spec_from_file_location(
        "page_weight", os.path.join(ROOT, "scripts", "page_weight.py"))
    module = importlib.util.module_from_spec(script)
    script.loader.exec_module(module)
    return module.weigh(docs_url, width)


@pytest.mark.parametrize("width", [1280, 390])
def test_the_page_weighs_at_most_its_limit(docs_url, width):
    responses = weigh(docs_url, width)
    # The live figure draws the refinement: its recorded frames wait inside <noscript>.
    with open(PAGE, encoding="utf-8") as f:
        page = f.read()
    assert re.search(r"<noscript>(?:(?!</noscript>).)*refinement\.webp", page, re.S)
    assert not [address for address, _ in responses if "figures/refinement" in address]
    total = sum(size for _, size in responses)
    print(f"the docs page at {width} px: {total} bytes in {len(responses)} responses,"
          f" {total / BEFORE:.0%} of what it weighed")
    assert total <= LIMIT, "\n".join(f"{size:9d} {address}" for address, size in responses)


def test_contributing_gives_the_limit_and_the_weight_before():
    with open(os.path.join(ROOT, "CONTRIBUTING.md"), encoding="utf-8") as f:
        text = " ".join(f.read().split())
    found = re.search(
        r"the page's weight, .*?, at most (\d+) KB, .*? of the (\d+) KB it weighed", text)
    assert found, "CONTRIBUTING.md no longer gives the docs page's limit"
    assert (int(found.group(1)), int(found.group(2))) == (LIMIT // 1000, round(BEFORE / 1000))
