"""The docs page's point figure as a playground, in headless Chromium and in Firefox: the control
points moved by keyboard, mouse and finger, the curve redrawn over them against an independent
oracle (tests/support/bspline_oracle.py, Cox-de Boor over each clamping's knots), local control
(a moved P2 leaves segment 1 and P3 exactly where they were), the three clampings, the reset;
the hull shaded round the moved points, read from the canvas's pixels; a point pushed past the
figure kept on it; the numbers as shown (rounded weights said to be, no -0.00); each of those
checks against a copy of the script with its fault planted; the figures' buffers fitted to
their CSS size times devicePixelRatio after any series of resizes, in WebKitGTK too; the page's
landmarks; and the module built with Emscripten's checks and AddressSanitizer at its highest
level and past it.
Run by scripts/test_web.sh, with the fixtures of tests/conftest.py."""
import pathlib
import shutil
import time

import pytest

import bspline_oracle as oracle
from browser import (InChromium, as_phone, drag_actions, in_browser, key_actions,
                     wait_for_value)

pytestmark = pytest.mark.live_figures
SOURCE = pathlib.Path(__file__).resolve().parent.parent
FINE = 100  # the level the figure draws its curves at
CLAMPINGS = ["end points repeated", "knots repeated", "nothing repeated"]
ARROW = {"left": "\ue012", "up": "\ue013", "right": "\ue014", "down": "\ue015"}
STEP = 0.5  # world units an arrow moves a point; with Shift, four times as far


# The segments of the program's curve (1 first) that read the point at index k.
def reading(k):
    return [w + 1 for w in range(oracle.SEGMENTS) if k in oracle.SEQUENCE[w:w + 4]]


# The part of the x-y plane the point figure shows, in world units: a box round the shipped
# curve, grown to keep every point of the table 2 units inside it across and 1.5 up and down.
VIEW = {"left": min([-12] + [p[0] - 2 for p in oracle.POINTS]),
        "right": max([12] + [p[0] + 2 for p in oracle.POINTS]),
        "bottom": min([-1.5] + [p[1] - 1.5 for p in oracle.POINTS]),
        "top": max([11.5] + [p[1] + 1.5 for p in oracle.POINTS])}
SHIFT, TAB = "\ue008", "\ue004"


@pytest.fixture(params=["chromium", "firefox"])
def browser(request):
    return in_browser(request.param, request.getfixturevalue(request.param))


@pytest.fixture
def page(browser, docs_url):
    browser.open(docs_url)
    wait_for_value("the point figure drawn", lambda: browser.run(
        "return !!document.getElementById('point-canvas').drawn;"))
    return browser


def drawn(browser):
    return browser.run("return document.getElementById('point-canvas').drawn;")


def vertices(flat):
    return [tuple(flat[i:i + 3]) for i in range(0, len(flat), 3)]


def points_of(drawing):
    flat = drawing["points"]
    return [tuple(flat[3 * k:3 * k + 3]) for k in range(len(flat) // 3)]


def focus_point(browser, k):
    """Focuses P`k`'s handle as a keyboard user does: Tab from the element before it."""
    neighbour, tab = (k - 1, TAB) if k > 0 else (1, SHIFT + TAB)
    browser.run(f"document.getElementById('point-handle-{neighbour}').focus(); return 1;")
    browser.actions(key_actions(tab))
    assert browser.run("return document.activeElement.id;") == f"point-handle-{k}"


def assert_curves_match_oracle(drawing, points):
    for clamping, flat in zip(CLAMPINGS, drawing["curves"]):
        shown = vertices(flat)
        count = len(shown) - 1
        for j, vertex in enumerate(shown):
            expected = oracle.curve_point(points, clamping, j / count)
            assert vertex == pytest.approx(expected, abs=1e-4), (clamping, j)


def test_moved_p2_leaves_segment_1_and_p3_exactly_where_they_were(page):
    before = drawn(page)
    assert before["changed"] == []
    focus_point(page, 2)
    page.actions(key_actions(*[ARROW["right"]] * 3, SHIFT + ARROW["up"]))
    after = drawn(page)
    points = points_of(after)
    x, y, z = oracle.POINTS[2]
    assert points[2] == (x + 3 * STEP, y + 4 * STEP, z)  # z kept
    assert points[:2] + points[3:] == points_of(before)[:2] + points_of(before)[3:]
    curve, fixed = after["curves"][0], before["curves"][0]
    assert curve[:3 * (FINE + 1)] == fixed[:3 * (FINE + 1)], "segment 1 where it was"
    assert curve[-3:] == fixed[-3:] == list(oracle.POINTS[-1]), "the last point where it was"
    assert after["changed"] == reading(2)
    assert_curves_match_oracle(after, points)
    assert page.run("return document.getElementById('point-moved').textContent;") == \
        (f"P2 at ({x + 3 * STEP:.1f}, {y + 4 * STEP:.1f}); segments "
         f"{', '.join(map(str, reading(2)))} moved.")


def test_the_point_and_its_weights_over_moved_points(page):
    focus_point(page, 1)
    page.actions(key_actions(*[ARROW["down"]] * 4))
    page.run("const s = document.getElementById('point-u'); s.value = 2.4;"
             "s.dispatchEvent(new Event('input')); return 1;")
    points = points_of(drawn(page))
    assert points[1] == (oracle.POINTS[1][0], oracle.POINTS[1][1] - 4 * STEP, oracle.POINTS[1][2])
    segment, t, slots, _ = oracle.place(2.4)
    expected = tuple(sum(w * points[p][axis] for p, w in slots) for axis in range(3))
    assert drawn(page)["point"] == pytest.approx(expected, abs=1e-4)
    text = page.run("return document.getElementById('point-text').textContent;")
    assert "0.036·P0 + 0.539·P1 + 0.415·P2 + 0.011·P3" in text
    assert "(" + ", ".join(f"{v:.2f}" for v in expected) + ")" in text
    assert page.run("return document.getElementById('point-sum').textContent;") == "1.000"


@pytest.mark.shipped_curve
def test_numbers_shown_as_a_reader_reads_them(page):
    """A weight rounded to three places says so where the four shown add up to 1.001 (the
    shipped points at u = 2.4); a coordinate a hair below zero shows as 0.00, never -0.00 (P0
    moved 4 left, at u = 2.49, where x is -0.0009)."""
    text = page.run("return document.getElementById('point-text').textContent;")
    assert text.endswith("the weights add up to 1.000 (each rounded to three places, these four"
                         " add up to 1.001)."), (text, oracle.PINNED)
    focus_point(page, 0)
    page.actions(key_actions(SHIFT + ARROW["left"], SHIFT + ARROW["left"]))
    page.run("const s = document.getElementById('point-u'); s.value = 2.49;"
             "s.dispatchEvent(new Event('input')); return 1;")
    assert drawn(page)["point"][0] == pytest.approx(-0.00094, abs=1e-5), oracle.PINNED
    text = page.run("return document.getElementById('point-text').textContent;")
    assert " = (0.00, " in text, text
    shown = page.run("return [...document.querySelectorAll('#live-point [aria-label], #live-point"
                     " p, #live-point td')].map(e => e.textContent + ' ' +"
                     " (e.getAttribute('aria-label') || '')).join(' ');")
    assert "-0.0" not in shown


@pytest.mark.parametrize("kind", ["mouse", pytest.param("touch", marks=pytest.mark.touch)])
def test_a_point_dragged_by_mouse_and_by_finger_then_put_back(page, kind):
    original = points_of(drawn(page))
    start = page.centre("#point-handle-0")
    page.actions(drag_actions(kind, start, (start[0] - 60, start[1] + 40)))
    moved = points_of(drawn(page))
    # 60 CSS px left and 40 down, in world units at the figure's scale.
    scale = page.run("const c = document.getElementById('point-canvas');"
                     f"return Math.min(c.getBoundingClientRect().width / "
                     f"{VIEW['right'] - VIEW['left']}, c.getBoundingClientRect().height / "
                     f"{VIEW['top'] - VIEW['bottom']});")
    assert moved[0][0] == pytest.approx(original[0][0] - 60 / scale, abs=1.5 / scale)
    assert moved[0][1] == pytest.approx(original[0][1] - 40 / scale, abs=1.5 / scale)
    assert moved[1:] == original[1:]
    assert drawn(page)["changed"] == reading(0)
    assert_curves_match_oracle(drawn(page), moved)
    page.run("document.getElementById('point-reset').click(); return 1;")
    assert points_of(drawn(page)) == original
    assert drawn(page)["changed"] == []


def test_the_three_clampings_agree_at_the_ends_only_where_they_should(page):
    focus_point(page, 3)
    page.actions(key_actions(SHIFT + ARROW["down"], ARROW["left"]))
    drawing = drawn(page)
    points = points_of(drawing)
    assert_curves_match_oracle(drawing, points)
    program, textbook, loose = (vertices(c) for c in drawing["curves"])
    plain = len(points) - 3  # the segments of four points in a row, none repeated
    assert len(program) == oracle.SEGMENTS * FINE + 1
    assert len(textbook) == len(loose) == plain * FINE + 1
    # Both clamped curves start at P0 and end on the last point; the unclamped one reaches
    # neither.
    for curve in (program, textbook):
        assert curve[0] == pytest.approx(points[0], abs=1e-5)
        assert curve[-1] == pytest.approx(points[-1], abs=1e-5)
    assert loose[0] != pytest.approx(points[0], abs=0.5)
    # The switch draws the chosen one thick; the figure names it. The slider, its point and the
    # weights are this program's curve's: they wait while another is chosen, and say why.
    names = {1: "The textbook's curve, its end knots repeated, drawn thick over the same points.",
             2: "The curve with nothing repeated at its ends, drawn thick over the same points."}
    state = ("const s = document.getElementById('point-u'); return [s.disabled,"
             " document.querySelector('#live-point .weights').hidden,"
             " document.getElementById('point-text').textContent,"
             " document.getElementById('point-canvas').getAttribute('aria-label')];")
    for value in (1, 2, 0):
        page.run(f"document.querySelector('input[name=point-clamping][value=\"{value}\"]')"
                 ".click(); return 1;")
        disabled, hidden, text, name = page.run(state)
        if value:
            assert (disabled, hidden, name) == (True, True, names[value])
            assert "belong to this program's curve (end points repeated" in text
        else:
            assert (disabled, hidden) == (False, False)
            assert text.startswith("u = 2.40: segment 3 at t = 0.40. The point is ")


# The grey the point figure shades the convex hull in: with VIEW, the oracle of where each of
# its pixels lies.
HULL_GREY = 236

# Each of the canvas's buffer pixels on a grid whose 7 by 7 block is all one of: clear (0), the
# hull's grey (1); blocks with anything else in them, a line or the hull's edge, are left out.
SHADED_PIXELS = """
const c = document.getElementById('point-canvas'), box = c.getBoundingClientRect();
const w = c.width, h = c.height, d = c.getContext('2d').getImageData(0, 0, w, h).data;
const kind = (x, y) => { const i = 4 * (y * w + x);
  return d[i + 3] === 0 ? 0 : d[i] === %d && d[i + 1] === %d && d[i + 2] === %d &&
    d[i + 3] === 255 ? 1 : 2; };
const found = [];
for (let y = 3; y < h - 3; y += 4) for (let x = 3; x < w - 3; x += 4) {
  const k = kind(x, y);
  let same = k !== 2;
  for (let dy = -3; same && dy <= 3; ++dy) for (let dx = -3; same && dx <= 3; ++dx)
    same = kind(x + dx, y + dy) === k;
  if (same) found.push([x, y, k]);
}
return {ratio: w / box.width, width: box.width, height: box.height, found: found};
""" % ((HULL_GREY,) * 3)


def inside_hull(q, points):
    """Whether q lies in the convex hull of the points (x, y): in a triangle of three of them."""
    def side(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])
    for i in range(len(points)):
        for j in range(i + 1, len(points)):
            for k in range(j + 1, len(points)):
                a, b, c = points[i], points[j], points[k]
                sides = side(a, b, q), side(b, c, q), side(c, a, q)
                if all(v >= 0 for v in sides) or all(v <= 0 for v in sides):
                    return True
    return False


def check_hull_round_the_moved_points(page):
    """P2 moved out of the shipped points' hull: the grey fills the moved points' hull, inside
    and outside the shipped one alike, and nothing of the shipped one's is left."""
    focus_point(page, 2)
    page.actions(key_actions(*[SHIFT + ARROW["right"]] * 5, *[ARROW["down"]] * 2))
    moved = [p[:2] for p in points_of(drawn(page))]
    assert moved[2] == (oracle.POINTS[2][0] + 20 * STEP, oracle.POINTS[2][1] - 2 * STEP)
    shipped = [p[:2] for p in oracle.POINTS]
    shaded = page.run(SHADED_PIXELS)
    scale = min(shaded["width"] / (VIEW["right"] - VIEW["left"]),
                shaded["height"] / (VIEW["top"] - VIEW["bottom"]))
    gained = lost = 0
    for x, y, grey in shaded["found"]:
        css = ((x + 0.5) / shaded["ratio"], (y + 0.5) / shaded["ratio"])
        world = (css[0] / scale + VIEW["left"],
                 (shaded["height"] - css[1]) / scale + VIEW["bottom"])
        inside = inside_hull(world, moved)
        assert grey == inside, f"{world}: {'grey' if grey else 'clear'}, but inside is {inside}"
        gained += inside and not inside_hull(world, shipped)
        lost += inside_hull(world, shipped) and not inside
    # Enough pixels seen where the two hulls differ, both ways, for a hull round the wrong
    # points to show.
    assert gained > 50 and lost > 50, (gained, lost, oracle.PINNED)


# The move takes P2 out of the shipped points' hull, and leaves part of it: another table's
# hull may hold both places.
@pytest.mark.shipped_curve
def test_the_hull_is_shaded_round_the_moved_points(page):
    check_hull_round_the_moved_points(page)


def check_point_stops_at_the_edge(page, kind):
    """P0 pushed up and right past the figure's corner by keys, or P3 dragged by mouse or finger
    out over its top left corner, stops on the corner, and its handle stays on the figure."""
    original = points_of(drawn(page))
    if kind == "keys":
        focus_point(page, 0)
        page.actions(key_actions(*[SHIFT + ARROW["right"]] * 2, SHIFT + ARROW["up"]))
        k, corner = 0, (VIEW["right"], VIEW["top"])
    else:
        start = page.centre("#point-handle-3")
        left, top = page.run("const r = document.getElementById('point-canvas')"
                             ".getBoundingClientRect(); return [r.left, r.top];")
        assert left > 40 and top > 30, "room beside the figure to drag into"
        page.actions(drag_actions(kind, start, (left - 40, top - 30)))
        k, corner = 3, (VIEW["left"], VIEW["top"])
    points = points_of(drawn(page))
    assert points[k] == (*corner, original[k][2])
    assert points[:k] + points[k + 1:] == original[:k] + original[k + 1:]
    assert_curves_match_oracle(drawn(page), points)
    inside = page.run(
        f"const h = document.getElementById('point-handle-{k}').getBoundingClientRect(),"
        " c = document.getElementById('point-canvas').getBoundingClientRect(),"
        " x = h.left + h.width / 2, y = h.top + h.height / 2;"
        " return [x - c.left, c.right - x, y - c.top, c.bottom - y];")
    assert min(inside) >= -1, inside


@pytest.mark.parametrize("kind", ["keys", "mouse", pytest.param("touch", marks=pytest.mark.touch)])
def test_a_point_pushed_past_the_figure_stops_at_its_edge(page, kind):
    check_point_stops_at_the_edge(page, kind)


# Each check above, against a copy of the page's script with the one fault it is there to catch:
# (what the script says, what the fault makes it say, the check).
PLANTS = {
    "hull round the shipped points": (
        "shadeHull(canvas, pointIndices().flatMap((k) => [coordinate(k, 0), coordinate(k, 1),"
        " 0]));",
        "shadeHull(canvas, pointIndices().flatMap((k) => [module._controlPointCoordinate(k, 0),"
        " module._controlPointCoordinate(k, 1), 0]));",
        check_hull_round_the_moved_points),
    "dragged point let out of the figure": (
        "x = Math.min(Math.max(x, view.left), view.right);\n"
        "      y = Math.min(Math.max(y, view.bottom), view.top);\n",
        "",
        lambda page: check_point_stops_at_the_edge(page, "mouse")),
}


@pytest.mark.parametrize("plant", PLANTS)
def test_each_check_fails_on_the_fault_it_is_for(chromium, site, tmp_path, plant):
    script, fault, check = PLANTS[plant]
    broken = tmp_path / "site"
    shutil.copytree(site, broken)
    # The site's copy is minified: the fault goes into the source, served as it is.
    text = (SOURCE / "web" / "docs_figures_page.js").read_text()
    assert text.count(script) == 1, "the script no longer says what the fault changes"
    (broken / "docs_figures_page.js").write_text(text.replace(script, fault))
    page = InChromium(chromium)
    page.open((broken / "how-it-works.html").as_uri())
    wait_for_value("the point figure drawn", lambda: page.run(
        "return !!document.getElementById('point-canvas').drawn;"))
    with pytest.raises(AssertionError):
        check(page)


def buffers(browser):
    """Each figure's buffer, and its CSS size times devicePixelRatio, as [w, h, css w, css h]."""
    return browser.run(
        "return ['point-canvas', 'level-canvas', 'refinement-canvas'].map(id => {"
        " const c = document.getElementById(id), r = c.getBoundingClientRect();"
        " return [c.width, c.height, r.width * devicePixelRatio, r.height * devicePixelRatio];"
        " });")


def fitted(browser):
    return all(abs(w - css_w) <= 1 and abs(h - css_h) <= 1
               for w, h, css_w, css_h in buffers(browser))


# Series of resizes: (CSS width, device pixel ratio) per step, each sent without waiting for the
# last, unless SETTLED stands between them: then the page has refitted to the first, and a second
# has passed with nothing to report, before the second is sent (a reader who changes the zoom
# later). In Chromium the page's viewport is emulated at that width and ratio; its emulation
# reports a new ratio at an unchanged width to no listener, and may hand a new width and its
# ratio over in two steps. In Firefox, whose window takes seconds to resize here, the
# page's column is set to that width instead, at the screen's own ratio.
SETTLED = None
SERIES = [
    [(1280, 2)],                                # the ratio alone reaches the canvas: its CSS
                                                # width is the page's column at 1000 and 1280
    [(700, 2)],                                 # the width, and the ratio with it
    [(390, 3), (1000, 1), (700, 1.5)],          # three in a row: only the last counts
    [(1000, 2), (700, 2), (1280, 2), (701, 3)],  # back and forth; the last one pixel off
    [(700, 1), (700, 2)],                       # the ratio alone, a step after
    [(700, 1), SETTLED, (700, 2)],              # the ratio alone, long after: no report
    [(700, 2), SETTLED, (700, 2)],              # the size it already has
    [(700, 2), SETTLED, (1000, 2), (700, 2)],   # away and back to the size fitted
]


def series_id(series):
    return "-".join("settled" if step is SETTLED else f"{step[0]}@{step[1]}" for step in series)


@pytest.mark.parametrize("browser", ["chromium", "firefox", "webkit"], indirect=True)
@pytest.mark.parametrize("series", SERIES, ids=series_id)
def test_buffers_fit_the_css_size_times_the_ratio_after_any_series_of_resizes(page, series):
    emulated = page.name == "chromium"

    def reached(width, ratio):
        # The event the check needs: the step has reached the page (in Chromium, whose
        # emulation takes effect later; Firefox's column at once), and then the refit.
        if emulated:
            wait_for_value(f"the page at {width} px and ratio {ratio}", lambda: page.run(
                "return [innerWidth, devicePixelRatio];") == [width, ratio], seconds=30)
        wait_for_value(f"each figure's buffer refitted at {width} px and ratio {ratio}",
                       lambda: fitted(page), seconds=30)

    # The refinement figure paused, as a reader may leave it: then no frame of its own redraws it.
    wait_for_value("the refinement figure shown", lambda: page.run(
        "return !document.getElementById('live-refinement').hidden;"))
    page.run("const play = document.getElementById('refinement-play');"
             "if (play.getAttribute('aria-pressed') === 'true') play.click(); return 1;")
    try:
        last = None
        for step in series:
            if step is SETTLED:
                reached(*last)
                time.sleep(1)
                continue
            last = step
            width, ratio = step
            if not emulated:
                page.run(f"document.body.style.maxWidth = '{width}px'; return 1;")
            else:
                page.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                    "width": width, "height": 844, "deviceScaleFactor": ratio,
                    "mobile": False})
        reached(*last)
    finally:
        if emulated:
            page.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})


@pytest.mark.phones
def test_labels_of_12_css_px_or_more_on_a_phone(chromium, docs_url):
    """In Chromium, the one engine here that emulates a phone's screen."""
    browser = InChromium(chromium)
    as_phone(browser.driver)
    try:
        browser.open(docs_url)
        wait_for_value("the figure drawn at 390 px", lambda: browser.run(
            "return !!document.getElementById('point-canvas').drawn;"))
        font, transform, width, css = browser.run(
            "const c = document.getElementById('point-canvas'), x = c.getContext('2d');"
            "return [x.font, x.getTransform().a, c.width, c.getBoundingClientRect().width];")
        assert transform == 3 and abs(width - 3 * css) <= 1
        assert int(font.split("px")[0]) >= 12, font
        # Each handle a target a finger can hit, over its point.
        size = browser.run("const r = document.getElementById('point-handle-2')"
                           ".getBoundingClientRect(); return [r.width, r.height];")
        assert min(size) >= 44
    finally:
        browser.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})


@pytest.mark.names
def test_one_main_landmark_and_scroll_regions_only_where_they_scroll(page):
    outside = page.run(
        "return [...document.body.children].filter(e => e.tagName !== 'MAIN' &&"
        " e.tagName !== 'SCRIPT').map(e => e.tagName);")
    assert outside == []
    assert page.run("return document.querySelectorAll('main').length;") == 1
    regions = page.run(
        "return [...document.querySelectorAll('.scroll')].map(b => [b.scrollWidth >"
        " b.clientWidth + 1, b.getAttribute('tabindex'), b.getAttribute('role')]);")
    assert regions, "the page's tables"
    for scrolls, tab_stop, role in regions:
        assert (tab_stop, role) == (("0", "region") if scrolls else (None, None))
    # The slider says what changed, briefly; the long sentence beside it is not read out.
    slider = page.run("const s = document.getElementById('point-u'); s.value = 2.4;"
                      "s.dispatchEvent(new Event('input')); return s.getAttribute("
                      "'aria-valuetext');")
    assert slider == "u = 2.40: segment 3 at t = 0.40"
    assert page.run("return document.getElementById('point-text').getAttribute('aria-live');") \
        is None


def test_the_checked_module_at_its_highest_level_and_past_it(browser, site, tmp_path):
    """The module built with ASSERTIONS and AddressSanitizer, in a copy of the site opened as a
    file: a write past any buffer's end stops it with a report."""
    checked = tmp_path / "site"
    shutil.copytree(site, checked)
    shutil.copy(site.parent / "checked" / "docs_figures.js", checked / "docs_figures.js")
    browser.open((checked / "how-it-works.html").as_uri())
    # The status says the figure needs JavaScript until the module answers: wait for its answer.
    drew = wait_for_value("the checked module's figure, or its message", lambda: browser.run(
        "const said = document.querySelector('.live-status').textContent;"
        "return document.getElementById('point-canvas').drawn ? 'drawn' :"
        " said.startsWith('The live figure cannot run here') ? said : null;"), seconds=30)
    assert drew == "drawn", "the checked module stopped: " + drew
    browser.run("""
      window.checked = null;
      DocsFigures().then(m => {
        const top = m._polylineLargestLevel(), counts = [];
        for (const level of [top, top + 1, 1, 4294967295]) {
          m._samplePolyline(level);
          counts.push([0, 1, 2].map(c => m._sampleFigure(level, c)));
        }
        window.checked = {top: top, counts: counts};
      }, e => { window.checked = {error: String(e)}; });
      return 1;""")
    result = wait_for_value("the checked module's answer",
                            lambda: browser.run("return window.checked;"), seconds=30)
    assert "error" not in result, result
    top = result["top"]
    plain = len(oracle.POINTS) - 3
    assert result["counts"] == [[oracle.SEGMENTS * top + 1, plain * top + 1, plain * top + 1],
                                [0, 0, 0], [0, 0, 0], [0, 0, 0]]
    # And the level slider at its end, through the page.
    browser.run("const s = document.getElementById('level-l'); s.value = s.max;"
                "s.dispatchEvent(new Event('input')); return 1;")
    assert browser.errors() == []
