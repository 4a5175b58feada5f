"""Fixtures of the browser tests (pytest): the site, served on 127.0.0.1 by web/serve.py as a
user's web.sh serves it; the desktop viewer's frames to compare with, taken once per run by
scripts/screenshot.sh; and each test browser, started once per test file and quit after it. A
fixture that fails to start fails every test that needs it.

Set by scripts/test_web.sh:
  BSPLINE_WEB_SITE     the built site (build-web/site)"""
import contextlib
import json
import os
import pathlib
import selectors
import shutil
import subprocess
import sys

import pytest

sys.path.insert(0, str(pathlib.Path(__file__).parent / "support"))
from browser import differing_pixels, pixels_astray, start_chromium  # noqa: E402
from firefox import Firefox  # noqa: E402
from webkit import start_webkit  # noqa: E402

REPOSITORY = pathlib.Path(__file__).resolve().parent.parent
# Each engine by its fixture's name, with the name the README gives it.
ENGINES = {"chromium": "Chromium", "firefox": "Firefox", "webkit": "WebKitGTK"}


def engines_of(item):
    """The engines a test runs in: those whose fixture (chromium, launch_chromium, ...) it uses,
    itself or through another fixture, or that it is given as its `browser` parameter."""
    used = set(item.fixturenames)
    chosen = item.callspec.params.get("browser") if hasattr(item, "callspec") else None
    return [shown for engine, shown in ENGINES.items()
            if {engine, "launch_" + engine} & used or chosen == engine]


def pytest_addoption(parser):
    parser.addoption("--what-is-tested", metavar="FILE",
                     help="write each collected test's engines and markers to FILE, as JSON")


def pytest_collection_finish(session):
    path = session.config.getoption("--what-is-tested")
    if path:
        pathlib.Path(path).write_text(json.dumps([
            {"test": item.nodeid, "engines": engines_of(item),
             "markers": sorted({marker.name for marker in item.iter_markers()})}
            for item in session.items]))


@pytest.fixture(scope="session")
def site():
    site = pathlib.Path(os.environ["BSPLINE_WEB_SITE"]).resolve()
    if not (site / "index.html").is_file():
        pytest.fail(f"no site at {site}: scripts/test_web.sh builds it")
    return site


@contextlib.contextmanager
def served(folder):
    """web/serve.py serving `folder` on a free port, as "http://127.0.0.1:PORT/", until the block
    ends."""
    process = subprocess.Popen([sys.executable, str(REPOSITORY / "web" / "serve.py"),
                                str(folder), "0"], stdout=subprocess.PIPE, text=True)
    with selectors.DefaultSelector() as waiting:
        waiting.register(process.stdout, selectors.EVENT_READ)
        ready = waiting.select(timeout=10)
    address = process.stdout.readline().strip() if ready else ""
    if not address.startswith("http://"):
        process.kill()
        process.wait()
        pytest.fail(f"serve.py printed no address within 10 s (it said {address!r})")
    try:
        yield address
    finally:
        process.terminate()
        process.wait(timeout=10)


@pytest.fixture(scope="session")
def server(site):
    """The site's address, "http://127.0.0.1:PORT/", on a free port."""
    with served(site) as address:
        yield address


@pytest.fixture
def site_copy(site, tmp_path):
    """site_copy(change) serves a copy of the site after change(folder) has changed it, and
    returns its address; each copy is served until the test ends."""
    with contextlib.ExitStack() as servers:
        def serve_copy(change):
            copy = tmp_path / f"site-{len(list(tmp_path.glob('site-*')))}"
            shutil.copytree(site, copy)
            change(copy)
            return servers.enter_context(served(copy))
        yield serve_copy


@pytest.fixture
def planted_site(site_copy):
    """planted_site(file, original, planted) serves a copy of the site in which the text
    `original`, found in `file` exactly once, is replaced by `planted`: the page with one fault
    planted, to prove that a check catches it. Returns the copy's address."""
    def plant(file, original, planted):
        def change(folder):
            text = (folder / file).read_text()
            assert text.count(original) == 1, f"{original!r} is not in {file} exactly once"
            (folder / file).write_text(text.replace(original, planted))
        return site_copy(change)
    return plant


@pytest.fixture(params=[0, 1], ids=["in the page's script", "in the program"])
def cut_short_url(request, site_copy):
    """The address of a copy of the site whose viewer's page ends halfway through one of the
    scripts after the page's text (the page's own, then the program's), as a connection dropped
    on the way leaves it; a test that takes it runs once for each."""
    def change(folder):
        page = (folder / "index.html").read_text()
        start = page.index("<script>", page.index("</main>"))
        for _ in range(request.param):
            start = page.index("<script>", start + 1)
        end = page.index("</script>", start)
        (folder / "index.html").write_text(page[:(start + end) // 2])
    return site_copy(change)


@pytest.fixture(scope="session")
def viewer_url(server):
    return server


@pytest.fixture(scope="session")
def docs_url(server):
    return server + "how-it-works.html"


@pytest.fixture(scope="session")
def viewer_file_url(site):
    return (site / "index.html").as_uri()


@pytest.fixture(scope="session")
def docs_file_url(site):
    return (site / "how-it-works.html").as_uri()


@contextlib.contextmanager
def started(start):
    """launch(...) starts a browser with start(...) and returns it; every browser so started is
    quit when the block ends."""
    browsers = []

    def launch(*arguments, **options):
        browsers.append(start(*arguments, **options))
        return browsers[-1]
    try:
        yield launch
    finally:
        for browser in browsers:
            browser.quit()


def browser_fixtures(engine, start):
    """An engine's two fixtures, `engine` and `launch_engine`, each starting browsers by start()."""
    @pytest.fixture(scope="module", name=engine)
    def shared():
        """The engine's browser, for the tests of one file."""
        with started(start) as launch:
            yield launch()

    @pytest.fixture(name="launch_" + engine)
    def of_the_test():
        """Starts browsers of the test's own (with start's extra flags, preferences or settings),
        each quit after the test."""
        with started(start) as launch:
            yield launch
    return shared, of_the_test


chromium, launch_chromium = browser_fixtures("chromium", start_chromium)
firefox, launch_firefox = browser_fixtures("firefox", Firefox)
webkit, launch_webkit = browser_fixtures("webkit", start_webkit)


@pytest.fixture(scope="session")
def desktop_frames(tmp_path_factory):
    """A folder with the desktop viewer's frames at the levels the tests compare, level-L.png,
    taken under Xvfb as a user reaches them, in one run of the viewer."""
    frames = tmp_path_factory.mktemp("desktop-frames")
    levels = (20, 21, 2)
    taken = subprocess.run([str(REPOSITORY / "scripts/screenshot.sh"), "--steps", str(frames),
                            *map(str, levels)], capture_output=True, text=True, timeout=600)
    if taken.returncode != 0:
        pytest.fail(f"the desktop frames at levels {levels}:\n{taken.stdout}{taken.stderr}")
    for step, level in enumerate(levels, 1):
        (frames / f"step-{step:03d}.png").rename(frames / f"level-{level}.png")
    return frames


@pytest.fixture
def matches_desktop(tmp_path, desktop_frames):
    """matches_desktop(save, level, scale) saves the page's frame with save(path) and asserts that
    it is the desktop viewer's frame at `level`, pixel for pixel; at a whole `scale`, with each of
    the desktop's pixels a square of scale by scale (ImageMagick's -scale)."""

    def check(save, level, scale=1):
        web = tmp_path / f"web-{level}-at-{scale}.png"
        save(str(web))
        desktop = desktop_frames / f"level-{level}.png"
        if scale != 1:
            scaled = tmp_path / f"desktop-{level}-at-{scale}.png"
            subprocess.run(["convert", str(desktop), "-scale", f"{100 * scale}%", str(scaled)],
                           check=True, timeout=60)
            desktop = scaled
        assert differing_pixels(str(web), str(desktop)) == 0, \
            f"level {level} at scale {scale}: {web} vs {desktop}"
    return check


@pytest.fixture
def near_desktop(tmp_path, desktop_frames):
    """near_desktop(save, level, scale) saves the page's frame with save(path) and asserts that it
    lies within a pixel of the desktop viewer's frame at `level`: each pixel of the curve's green
    or the polygon's purple has one of its colour at most a pixel away in the other frame, both
    ways round, and no other colour shows. At a whole `scale`, the frame is first taken back to
    the desktop's size, one pixel from each scale by scale square."""

    def check(save, level, scale=1):
        web = tmp_path / f"web-{level}-at-{scale}.png"
        save(str(web))
        if scale != 1:
            subprocess.run(["convert", str(web), "-sample", f"{100 / scale}%", str(web)],
                           check=True, timeout=60)
        desktop = desktop_frames / f"level-{level}.png"
        astray = pixels_astray(str(web), str(desktop))
        assert astray == [], f"level {level} at scale {scale}: {len(astray)} pixels astray, " \
            f"first {astray[:5]}: {web} vs {desktop}"
    return check
