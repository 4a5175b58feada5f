"""The sizes the README gives for the web build, against the build: each "about N KB" within 5%
of what the files weigh, and "under N KB" as a bound (a KB of 1000 bytes). docs_figures.js gets a
bound because Debian's Emscripten releases make it in sizes too far apart for one "about":
19 KB from bookworm's 3.1.6, 15 KB from trixie's 3.1.69.

Run by scripts/test_web.sh with pytest, after it has packed the ZIP; the site is conftest.py's."""
import gzip
import pathlib
import re

import brotli
import pytest

README = pathlib.Path(__file__).resolve().parent.parent / "README.md"
VIEWER_PAGE = ["index.html", "favicon.svg"]


def stated(pattern):
    """The number of KB the README gives where `pattern` (with its one group) matches."""
    text = " ".join(README.read_text().split())
    found = re.search(pattern, text)
    assert found, f"the README no longer says {pattern!r}"
    return float(found.group(1))


def weighed(site, figure):
    if figure == "docs_figures.js":
        return (site / "docs_figures.js").stat().st_size
    if figure == "the viewer's page":
        return sum((site / name).stat().st_size for name in VIEWER_PAGE)
    if figure == "the viewer's page compressed":
        return sum(len(gzip.compress((site / name).read_bytes(), compresslevel=9))
                   for name in VIEWER_PAGE)
    if figure == "the viewer's page with brotli":
        return sum(len(brotli.compress((site / name).read_bytes(), quality=11))
                   for name in VIEWER_PAGE)
    zips = list(site.parent.glob("bspline-viewer-*-web.zip"))
    assert len(zips) == 1, f"one web ZIP beside the site, not {zips}"
    return zips[0].stat().st_size


def test_the_readme_bounds_docs_figures_js(site):
    kilobytes = weighed(site, "docs_figures.js") / 1000
    bound = stated(r"`docs_figures\.js`, under (\d+) KB")
    assert kilobytes < bound, \
        f"docs_figures.js weighs {kilobytes:.0f} KB; the README says under {bound:.0f}"


@pytest.mark.parametrize("figure, pattern", [
    ("the viewer's page", r"the viewer's page is (\d+) KB as it is"),
    ("the viewer's page compressed",
     r"the viewer's page is \d+ KB as it is, (\d+) KB compressed with gzip"),
    ("the viewer's page with brotli", r"KB compressed with gzip and (\d+) KB with brotli"),
    ("the site's ZIP", r"-web\.zip`, about (\d+) KB"),
])
def test_the_readme_gives_the_build_s_sizes(site, figure, pattern):
    kilobytes = weighed(site, figure) / 1000
    assert kilobytes == pytest.approx(stated(pattern), rel=0.05), \
        f"{figure} weighs {kilobytes:.0f} KB; the README says {stated(pattern):.0f}"
