"""The docs page's live figures in headless Chromium, as learners meet them: the numbers they
show at a table of places and levels against an independent oracle (tests/support/
bspline_oracle.py), the weights adding up to 1, the sliders by keyboard and by touch, the page
on a phone 390 px wide with nothing to scroll sideways, the text a screen reader reads, the page
opened as a file with nothing loaded from elsewhere, and what it says when WebAssembly is missing.

Run by scripts/test_web.sh with pytest; the fixtures (the server, the browser) are in
conftest.py."""
import os
import re
from urllib.parse import urlparse

import bspline_oracle as oracle
import pytest
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.interaction import POINTER_TOUCH
from selenium.webdriver.common.actions.pointer_input import PointerInput
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

from browser import as_phone

pytestmark = pytest.mark.live_figures
NAMES = [f"P{k}" for k in range(len(oracle.POINTS))]
# Said when a test that pins the shipped curve fails.
PINNED = ("(this test pins the shipped control points; after a change to the table in "
          "curve/control_points.h, scripts/figures.sh remakes the page's data and "
          "pytest -m 'not shipped_curve' runs the tests that hold for any table)")


class DocsPage:
    """The docs page in Chromium, and what its live figures show."""

    def __init__(self, driver, url):
        self.driver, self.url = driver, url

    def open(self, url=None):
        self.driver.get_log("browser")  # what earlier tests left
        self.driver.get(url or self.url)
        WebDriverWait(self.driver, 10).until(
            lambda d: d.find_element(By.ID, "level-text").text != "",
            "waited 10 s in vain for the live figures' text")
        return self

    def element(self, element_id):
        return self.driver.find_element(By.ID, element_id)

    def slide(self, element_id, value):
        self.driver.execute_script(
            "const s = document.getElementById(arguments[0]); s.value = arguments[1];"
            "s.dispatchEvent(new Event('input'));", element_id, str(value))

    def shown_place(self):
        """What the point figure shows: its text, and per slot the point's name, the weight
        shown and the weight it was computed as; then the sum shown and computed."""
        rows = []
        for k in range(4):
            row = self.element(f"point-slot-{k}")
            weight = row.find_element(By.CLASS_NAME, "weight")
            rows.append((row.find_element(By.CLASS_NAME, "name").text, weight.text,
                         float(weight.get_attribute("data-value"))))
        total = self.element("point-sum")
        return (self.element("point-text").text, rows, total.text,
                float(total.get_attribute("data-value")))


@pytest.fixture
def docs(chromium, docs_url):
    """The docs page, not loaded yet."""
    return DocsPage(chromium, docs_url)


@pytest.fixture(scope="module")
def opened(chromium, docs_url):
    """The docs page, loaded once for a table of cases that each set the sliders."""
    return DocsPage(chromium, docs_url).open()


@pytest.mark.parametrize("u", [0, 0.37, 1, 2.4, 3.99, 4.5, oracle.SEGMENTS])
def test_the_point_and_its_weights_at_a_table_of_places(opened, u):
    opened.slide("point-u", u)
    text, rows, total_text, total = opened.shown_place()
    segment, t, slots, point = oracle.place(u)
    assert f"segment {segment} at t = {t:.2f}" in text
    assert [name for name, _, _ in rows] == [NAMES[p] for p, _ in slots]
    for (_, shown, computed), (_, weight) in zip(rows, slots):
        assert computed == pytest.approx(weight, abs=1e-6)
        assert shown == f"{computed:.3f}"
    # The weights shown add up to 1, as far as three decimals can.
    assert total == pytest.approx(1, abs=1e-6)
    assert total_text == "1.000"
    assert sum(float(shown) for _, shown, _ in rows) == pytest.approx(1, abs=0.0021)
    at = re.search(r"= \((-?[\d.]+), (-?[\d.]+), (-?[\d.]+)\)", text)
    assert at is not None, text
    for shown, expected in zip(map(float, at.groups()), point):
        assert shown == pytest.approx(expected, abs=0.0051)


@pytest.mark.parametrize("level", [2, 5, 20, 40])
def test_the_vertex_count_and_the_largest_gap_at_a_table_of_levels(opened, level):
    opened.slide("level-l", level)
    text = opened.element("level-text")
    vertices = len(oracle.polyline(level))
    gap = oracle.largest_gap(level)
    assert int(text.get_attribute("data-vertices")) == vertices
    assert f"L = {level}: {vertices} vertices" in text.text
    shown_gap = float(text.get_attribute("data-gap"))
    assert shown_gap == pytest.approx(gap, abs=max(2e-4, 0.002 * gap))
    assert f"{shown_gap:.4f} units" in text.text


def test_sliders_answer_the_keyboard(docs):
    docs.open()
    point = docs.element("point-u")
    point.send_keys(Keys.END)
    assert f"segment {oracle.SEGMENTS} at t = 1.00" in docs.shown_place()[0]
    point.send_keys(Keys.HOME)
    assert "u = 0.00: segment 1 at t = 0.00" in docs.shown_place()[0]
    point.send_keys(Keys.ARROW_RIGHT)
    assert "u = 0.01:" in docs.shown_place()[0]
    level = docs.element("level-l")
    level.send_keys(Keys.ARROW_RIGHT, Keys.ARROW_RIGHT)
    assert f"L = 7: {oracle.vertex_count(7)} vertices" in docs.element("level-text").text
    level.send_keys(Keys.HOME)
    assert f"L = 2: {oracle.vertex_count(2)} vertices" in docs.element("level-text").text
    level.send_keys(Keys.ARROW_LEFT)
    assert f"L = 2: {oracle.vertex_count(2)} vertices" in docs.element("level-text").text


@pytest.mark.touch
@pytest.mark.parametrize("slider_id, value_at_three_quarters",
                         [("point-u", 0.75 * oracle.SEGMENTS), ("level-l", 30.5)])
def test_sliders_answer_a_finger(docs, slider_id, value_at_three_quarters):
    docs.open()
    slider = docs.element(slider_id)
    assert slider.size["height"] >= 44, "a target a finger can hit"
    box = docs.driver.execute_script(
        "arguments[0].scrollIntoView({block: 'center'});"
        "const r = arguments[0].getBoundingClientRect();"
        "return [r.left, r.top, r.width, r.height];", slider)
    touch = ActionBuilder(docs.driver, mouse=PointerInput(POINTER_TOUCH, "finger"))
    touch.pointer_action.move_to_location(int(box[0] + 0.75 * box[2]), int(box[1] + box[3] / 2))
    touch.pointer_action.pointer_down().pointer_up()
    touch.perform()
    value = float(slider.get_attribute("value"))
    scale = float(slider.get_attribute("max")) - float(slider.get_attribute("min"))
    assert value == pytest.approx(value_at_three_quarters, abs=0.05 * scale)
    if slider_id == "level-l":
        assert "L = 31:" in docs.element("level-text").text


@pytest.mark.phones
def test_fits_a_phone_390_px_wide_and_leads_back_at_its_end(docs):
    driver = docs.driver
    as_phone(driver)
    try:
        docs.open()
        # Everything in a live figure, and everything on the page, within the screen's width:
        # nothing that makes a reader scroll sideways.
        overflowing = driver.execute_script(
            "const width = document.documentElement.clientWidth;"
            "return [...document.querySelectorAll('.live, .live *, body *')]"
            ".filter(e => e.getBoundingClientRect().right > width + 0.5)"
            ".map(e => e.tagName + (e.id ? '#' + e.id : ''));")
        assert overflowing == []
        assert driver.execute_script("return document.documentElement.scrollWidth;") <= 390
        frames = driver.execute_script(
            "return [...document.querySelectorAll('img')]"
            ".filter(i => /labelled-level-/.test(i.src)).map(i => {"
            " const r = i.getBoundingClientRect(); return [r.top, r.left, r.right]; });")
        assert len(frames) == 3, "the three level frames"
        assert len({top for top, _, _ in frames}) == 3, "one above the other"
        for top, left, right in frames:
            assert left >= 0
            assert right <= 390, "a level frame within the screen"
        links = driver.find_elements(By.CSS_SELECTOR, "a[href='index.html']")
        assert len(links) == 2, "a link back at the top and at the end"
        assert driver.execute_script(
            "return [...document.body.querySelectorAll('*')].pop().getAttribute('href');"
        ) == "index.html"
    finally:
        driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})


@pytest.mark.names
def test_a_screen_reader_hears_what_the_figures_show(docs):
    docs.open()
    point, level = docs.element("point-u"), docs.element("level-l")
    assert "place along the whole curve" in point.accessible_name
    assert "level of detail" in level.accessible_name
    docs.slide("point-u", 2.4)
    assert point.get_attribute("aria-valuetext") == "u = 2.40: segment 3 at t = 0.40"
    for text_id in ("point-moved", "level-text"):
        assert docs.element(text_id).get_attribute("aria-live") == "polite"
    terms = " + ".join(f"{weight:.3f}·{NAMES[p]}" for p, weight in oracle.place(2.4)[2])
    assert terms in docs.element("point-text").text
    for canvas_id, words in (("point-canvas", "segment 3"), ("level-canvas", "vertices")):
        canvas = docs.element(canvas_id)
        assert canvas.aria_role == "image"
        assert words in canvas.accessible_name
    assert docs.driver.find_element(By.CSS_SELECTOR, ".weights caption").text == \
        "The four points this place averages, and their weights, each rounded to three places"


@pytest.mark.shipped_curve
def test_the_shipped_curve_shows_the_numbers_the_docs_quote(docs):
    """The primer's worked example (the point at u = 2.4) and the vertex counts the README
    quotes, as the live figures show them for the shipped points."""
    docs.open()
    docs.slide("point-u", 2.4)
    assert "0.036·P0 + 0.539·P1 + 0.415·P2 + 0.011·P3 = (0.87, 5.80, 1.06)" in \
        docs.element("point-text").text, PINNED
    for level, vertices in ((2, 11), (20, 101)):
        docs.slide("level-l", level)
        assert f"L = {level}: {vertices} vertices" in docs.element("level-text").text, PINNED


@pytest.mark.parametrize("served", [pytest.param(True, id="served"),
                                    pytest.param(False, id="as a file", marks=pytest.mark.file)])
def test_works_as_a_file_and_loads_from_no_other_host(docs, docs_file_url, served):
    url = docs.url if served else docs_file_url
    docs.open(url)
    assert not docs.element("live-point").get_attribute("hidden")
    statuses = docs.driver.find_elements(By.CLASS_NAME, "live-status")
    assert [s.text for s in statuses] == ["", ""]
    # What the page asks for, and what it fetched (a file: page records no timing).
    loaded = docs.driver.execute_script(
        "return [...document.querySelectorAll('script[src], img[src]')]"
        ".map(e => e.src).concat([...document.querySelectorAll("
        "'link[rel=stylesheet]')].map(e => e.href), performance"
        ".getEntriesByType('resource').map(e => e.name));")
    assert "docs_figures.js" in " ".join(loaded)
    origin = urlparse(url)
    for name in loaded:
        where = urlparse(name)
        assert (where.scheme, where.netloc) == (origin.scheme, origin.netloc), name
    assert [m["message"] for m in docs.driver.get_log("browser")] == []


@pytest.mark.missing_file
def test_says_in_the_page_when_webassembly_is_missing(docs):
    driver = docs.driver
    script = driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                    {"source": "delete window.WebAssembly;"})
    try:
        driver.get(docs.url)
        statuses = driver.find_elements(By.CLASS_NAME, "live-status")
        WebDriverWait(driver, 10).until(
            lambda d: "cannot run here" in statuses[0].text,
            "waited 10 s in vain for the message without WebAssembly")
        for status in statuses:
            assert "runs no WebAssembly" in status.text
            assert status.get_attribute("role") == "status"
        assert docs.element("live-point").get_attribute("hidden")
        # The refinement's recorded frames, offered in its place.
        status = docs.element("refinement-status")
        assert "runs no WebAssembly" in status.text
        link = status.find_element(By.TAG_NAME, "a")
        assert link.get_attribute("href").endswith("figures/refinement.webp")
        assert docs.element("live-refinement").get_attribute("hidden")
    finally:
        driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                               {"identifier": script["identifier"]})


def frame_points():
    """{level: (P0 to P3, the vertices)}, each (x, y) in the viewer's window: where GLU's
    gluProject puts them through the real viewer's own matrices (docs/figures/frame_points,
    run by figures.sh), the oracle for the live refinement figure."""
    path = os.path.join(os.path.dirname(__file__), "..", "docs", "figures", "data",
                        "frame-points.txt")
    frames = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("# level"):
                points, vertices = frames.setdefault(int(line.split()[2]), ([], []))
            else:
                name, x, y = line.split()
                (vertices if name == "vertex" else points).append((float(x), float(y)))
    return frames


def refinement_drawn(docs):
    return docs.driver.execute_script(
        "return document.getElementById('refinement-canvas').drawn || null;")


def test_the_refinement_frames_are_the_viewer_s_from_20_to_2_and_back(docs):
    """Every frame, stepped through by its button: the level and key of each ('-' from the
    viewer's start of 20 to its floor of 2, then '+' back), and every point and vertex where
    GLU puts it in the viewer's window, to a hundredth of a pixel (the oracle's rounding)."""
    docs.open()
    WebDriverWait(docs.driver, 10).until(lambda d: refinement_drawn(docs),
                                         "waited 10 s in vain for the refinement figure")
    if docs.element("refinement-play").get_attribute("aria-pressed") == "true":
        docs.element("refinement-play").click()
    while refinement_drawn(docs)["key"] != "":
        docs.element("refinement-previous").click()
    expected = [(20, "")] + [(level, "-") for level in range(19, 1, -1)] + \
        [(level, "+") for level in range(3, 21)]
    oracle_frames = frame_points()
    seen = []
    for _ in expected:
        drawn = refinement_drawn(docs)
        seen.append((drawn["level"], drawn["key"]))
        points, vertices = oracle_frames[drawn["level"]]
        assert len(drawn["vertices"]) == 2 * len(vertices)
        for name, xy, want in [("P", drawn["points"], points),
                               ("vertex", drawn["vertices"], vertices)]:
            for i, (x, y) in enumerate(want):
                assert (xy[2 * i], xy[2 * i + 1]) == (pytest.approx(x, abs=0.01),
                                                      pytest.approx(y, abs=0.01)), \
                    f"level {drawn['level']}: {name} {i}"
        docs.element("refinement-next").click()
    assert seen == expected
    assert refinement_drawn(docs)["key"] == "", "the last frame is followed by the first"
    assert docs.element("refinement-text").text == f"L = 20: {oracle.VERTICES[20]} vertices"


def level_changes(docs, within):
    """Whether the refinement figure shows another level within `within` seconds."""
    first = refinement_drawn(docs)["level"]
    try:
        WebDriverWait(docs.driver, within, poll_frequency=0.05).until(
            lambda d: refinement_drawn(docs)["level"] != first)
        return True
    except TimeoutException:
        return False


@pytest.mark.parametrize("calm", [pytest.param(False, id="motion"),
                                  pytest.param(True, id="reduced motion")])
def test_the_refinement_plays_unless_asked_for_less_motion_and_its_button_toggles(docs, calm):
    """It plays on its own, or, where the reader's system asks for less motion, waits on its
    first frame; the button pauses and plays it. A frame is shown at most 1.2 s, so a level
    held for 3 s is a paused figure."""
    driver = docs.driver
    driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": [
        {"name": "prefers-reduced-motion", "value": "reduce" if calm else "no-preference"}]})
    try:
        docs.open()
        WebDriverWait(driver, 10).until(lambda d: refinement_drawn(docs))
        play = docs.element("refinement-play")
        for playing in (not calm, calm):
            assert play.get_attribute("aria-pressed") == str(playing).lower()
            assert play.text == ("Pause" if playing else "Play")
            assert level_changes(docs, 10 if playing else 3) == playing
            play.click()
    finally:
        driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})
