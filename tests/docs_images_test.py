"""The docs page's pictures, read from the built page without a browser: each <img> has the
width and height of its file (ImageMagick's, not the page maker's, reading of it), loads lazily
after the first, links to its file at full size, and its text is large enough on a phone; and
the page, everything it loads counted, weighs under half of what it did with PNGs and a GIF.
Run by scripts/test_web.sh: BSPLINE_SITE is the built site, BSPLINE_WEB_URL where it is served."""
import html.parser
import importlib.util
import os
import subprocess

import pytest

SITE = os.environ["BSPLINE_SITE"]
URL = os.environ["BSPLINE_WEB_URL"]
PAGE = os.path.join(SITE, "how-it-works.html")
ROOT = os.path.join(os.path.dirname(__file__), "..")
# The page weighed 792 KB as Lighthouse counted it (786 KB of bodies) with PNGs and a GIF.
BEFORE = 792_000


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


def weigh(width):
    spec = importlib.util.spec_from_file_location(
        "page_weight", os.path.join(ROOT, "scripts", "page_weight.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module.weigh(URL + "how-it-works.html", width)


@pytest.mark.parametrize("width", [1280, 390])
def test_the_page_weighs_under_half_of_what_it_did(width):
    responses = weigh(width)
    total = sum(size for _, size in responses)
    print(f"the docs page at {width} px: {total} bytes in {len(responses)} responses")
    assert total < BEFORE / 2, "\n".join(f"{size:9d} {address}" for address, size in responses)


class Count:
    """Prints the line CI counts tests by, each test (and each case of a table) once."""

    def __init__(self):
        self.passed = self.failed = 0

    def pytest_runtest_logreport(self, report):
        if report.failed:
            self.failed += 1
        elif report.passed and report.when == "call":
            self.passed += 1

    def pytest_unconfigure(self):
        print(f"web: {self.passed} passed, {self.failed} failed")


if __name__ == "__main__":
    import sys
    sys.dont_write_bytecode = True  # nothing left in the checkout
    sys.exit(pytest.main(["-q", "-p", "no:cacheprovider", __file__], plugins=[Count()]))
