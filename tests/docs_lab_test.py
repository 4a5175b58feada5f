"""The docs page's lab in Chromium, Firefox and WebKitGTK, as a reader uses it: a point added
after the last and removed, degree 2, a knot moved by keyboard, de Boor's construction stepped
through, the address reloaded into the same lab, the points as rows of the program's table; the
curve's point, de Boor's rounds and the weights against SciPy's BSpline; hostile addresses
refused; a point of the table far out drawn and kept in the address; and a phone at scale 3 with
finger-sized targets, touch, and the names a screen reader reads.
The lab opens on the program's own points: the counts and knots expected of it follow the table
in curve/control_points.h, through the independent oracle (tests/support/bspline_oracle.py);
only the test marked shipped_curve holds the shipped four points' numbers, written out.
Run by scripts/test_web.sh, with the fixtures of tests/conftest.py."""
import json
import os
import math
import pathlib
import re
import shutil

import numpy
import pytest
from scipy.interpolate import BSpline

import bspline_oracle as oracle
from browser import (RECORD_ERRORS, InChromium, as_phone, drag_actions, in_browser,
                     key_actions, pointer_actions, wait_for_value)

pytestmark = pytest.mark.lab
ROOT = pathlib.Path(__file__).resolve().parent.parent
ARROW_RIGHT, ARROW_UP, INSERT, DELETE = "\ue014", "\ue013", "\ue016", "\ue017"
# The table's points, which the lab opens on: cubic, end points repeated, over the oracle's knots.
N = len(oracle.POINTS)
PROGRAM_KNOTS = oracle.KNOTS
STATE = """const c = document.getElementById('lab-canvas');
const w = document.getElementById('lab-weights');
return c && c.drawn ? {counts: document.getElementById('lab-counts').textContent,
  said: document.getElementById('lab-said').textContent,
  deBoor: document.getElementById('lab-de-boor').textContent,
  knots: w.drawn.knots, weights: w.drawn.weights, sum: w.drawn.sum, drawn: c.drawn,
  u: Number(document.getElementById('lab-u').value),
  degree: document.getElementById('lab-degree').value,
  preset: document.getElementById('lab-preset').value,
  points: [...document.querySelectorAll('.lab-handle')].map((h) => h.getAttribute('aria-label')),
  hash: location.hash, errors: window.pageErrors || []} : null;"""


class Lab:
    """The lab on the docs page, reached as a reader reaches it: by scrolling to it."""

    def __init__(self, browser, url):
        self.browser = browser
        self.open(url)

    def open(self, url):
        self.browser.navigate("about:blank")  # else an address that differs in its hash only
        self.browser.navigate(url)            # would not load the page again
        self.browser.run(RECORD_ERRORS + "return 1;")
        # Scrolled to until it is drawn: the pictures above it may still be moving it down.
        wait_for_value("the lab drawn", lambda: self.browser.run(
            "document.getElementById('lab-place').scrollIntoView(); return 1;") and self.state(),
            seconds=20)

    def state(self):
        return self.browser.run(STATE)

    def keys(self, element_id, *keys):
        """Focuses the element, then types the keys as real key events."""
        self.browser.run(f"document.getElementById('{element_id}').focus(); return 1;")
        self.browser.actions(key_actions(*keys))

    def click(self, element_id, kind="mouse"):
        self.browser.actions(pointer_actions(kind, self.browser.centre("#" + element_id)))


@pytest.fixture(params=["chromium", "firefox", "webkit"])
def browser(request):
    return in_browser(request.param, request.getfixturevalue(request.param))


@pytest.fixture
def lab(browser, docs_url):
    return Lab(browser, docs_url)


def control_points(state):
    """The points as the handles name them, x and y: 'P2 at (-5.00, 0.00)...' (the lab draws
    the x-y plane; SciPy is given the same two coordinates)."""
    return [tuple(float(v) for v in re.search(r"at \((\S+), (\S+)\)", name).groups())
            for name in state["points"]]


def scipy_point(points, degree, knots, sequence, u):
    coefficients = numpy.array([points[i] for i in sequence], dtype=float)
    return BSpline(numpy.array(knots, dtype=float), coefficients, degree)(u)


def end_points_repeated(n, degree):
    """The sequence of points the program's way reads: each end `degree` times in all."""
    return [0] * (degree - 1) + list(range(n)) + [n - 1] * (degree - 1)


def uniform_knots(sequence, degree):
    """The lab's whole-number knots under a sequence it reads: from -degree, one for each entry
    and degree + 1 more (the program's own, for the table: the oracle's KNOTS)."""
    return list(range(-degree, len(sequence) + 1))


def segments(sequence, degree):
    """The spans of uniform knots a curve is drawn over: each entry past the first `degree`."""
    return len(sequence) - degree


def program_vertices(n, level):
    """What the program, a cubic with end points repeated, draws over n points at `level`:
    `level` vertices in each segment and the last point (for the table: oracle.vertex_count)."""
    return level * segments(end_points_repeated(n, 3), 3) + 1


def counted(n, degree):
    """The start of the lab's counts for n points at `degree`, end points repeated (at degree 2
    or more, two points or more make 2 segments or more)."""
    return f"{n} points, {segments(end_points_repeated(n, degree), degree)} segments;"


def check_against_scipy(state, degree, knots, sequence):
    points = control_points(state)
    expected = scipy_point(points, degree, knots, sequence, state["u"])
    assert math.dist(state["drawn"]["point"], expected) < 1e-3, (state["drawn"]["point"],
                                                                 expected)
    # Each point's weight, summed over the places it is read, as SciPy's basis functions.
    for k in range(len(points)):
        unit = numpy.array([1.0 if i == k else 0.0 for i in sequence])
        weight = BSpline(numpy.array(knots, dtype=float), unit, degree)(state["u"])
        assert abs(state["weights"][k] - weight) < 1e-6, f"P{k}"
    assert abs(state["sum"] - 1) < 1e-9


def test_a_reader_adds_a_point_sets_degree_2_moves_a_knot_and_reloads(lab):
    state = lab.state()
    assert state["counts"].startswith(f"{N} points, {oracle.SEGMENTS} segments;"), \
        state["counts"]
    assert state["counts"].endswith(f"at L = 20 as {oracle.vertex_count(20)} vertices."), \
        state["counts"]
    assert state["knots"] == PROGRAM_KNOTS
    check_against_scipy(state, 3, PROGRAM_KNOTS, oracle.SEQUENCE)

    lab.click("lab-add-end")
    state = lab.state()
    more = end_points_repeated(N + 1, 3)
    assert state["counts"].startswith(counted(N + 1, 3)), state["counts"]
    assert state["counts"].endswith(f"at L = 20 as {program_vertices(N + 1, 20)} vertices."), \
        state["counts"]
    assert f"Added P{N} at (" in state["said"]
    assert state["knots"] == uniform_knots(more, 3)
    check_against_scipy(state, 3, uniform_knots(more, 3), more)
    lab.click("lab-remove")  # the new point is the selected one
    assert lab.state()["counts"].startswith(f"{N} points, {oracle.SEGMENTS} segments;")
    lab.click("lab-add-end")

    # Degree 2 by keyboard: the select, one step up; the curve and the weights change with it.
    before = lab.state()
    lab.keys("lab-degree", ARROW_UP)
    state = wait_for_value("degree 2", lambda: (s := lab.state())["degree"] == "2" and s,
                           seconds=20)
    assert state["counts"].startswith(counted(N + 1, 2)), state["counts"]
    # The program's cubic, still.
    assert state["counts"].endswith(f"as {program_vertices(N + 1, 20)} vertices.")
    assert state["drawn"]["curve"] != before["drawn"]["curve"]
    quadratic = end_points_repeated(N + 1, 2)
    assert state["knots"] == uniform_knots(quadratic, 2)
    check_against_scipy(state, 2, uniform_knots(quadratic, 2), quadratic)

    # A knot by keyboard: knot 5 (at 2, whatever the count) one step to the right.
    lab.browser.run("document.querySelectorAll('.lab-knot')[4].id = 'knot-5'; return 1;")
    lab.keys("knot-5", ARROW_RIGHT)
    state = lab.state()
    knots = [k + (0.1 if i == 4 else 0) for i, k in enumerate(uniform_knots(quadratic, 2))]
    assert state["knots"] == pytest.approx(knots)
    assert state["preset"] == "moved"
    assert state["said"].startswith(f"Knot 5 of {len(knots)} at 2.10.")
    check_against_scipy(state, 2, knots, quadratic)

    # De Boor's construction, round by round, to the curve's point.
    for r in (1, 2):
        lab.click("lab-step")
        assert lab.state()["drawn"]["rounds"] == r
    assert "The last round's one point is the curve's point" in lab.state()["deBoor"]

    # The address holds it all: opened again, the same lab.
    state = lab.state()
    lab.open(lab.browser.run("return location.href;"))
    again = lab.state()
    for field in ("counts", "knots", "degree", "preset", "u", "points", "drawn", "weights"):
        assert again[field] == state[field], field
    assert "as the address gave it" in again["said"]
    assert not again["errors"]


def test_show_as_cpp_gives_the_rows_of_the_points_table(lab):
    source = (ROOT / "curve" / "control_points.h").read_text()
    row = r" +Point3\{-?\d+\.\d+f, -?\d+\.\d+f, -?\d+\.\d+f\},"
    table = re.findall("^" + row + "$", source, re.M)
    assert table, "curve/control_points.h's rows are no longer Point3{x, y, z},"
    shown = "return [document.getElementById('lab-cpp-rows').textContent," \
        " document.getElementById('lab-cpp-next').textContent];"
    lab.click("lab-cpp")
    rows, next_step = lab.browser.run(shown)
    assert rows.split("\n") == table  # the program's own points, row for row as the table has them
    assert f"Paste the {len(table)} rows" in next_step and "./scripts/figures.sh" in next_step
    lab.click("lab-add-end")
    rows, next_step = lab.browser.run(shown)
    assert rows.split("\n")[:-1] == table
    assert re.fullmatch(r" +Point3\{-?\d+\.\d+f, -?\d+\.\d+f, 0\.0f\},", rows.split("\n")[-1])
    # The table takes any number of points: the longer list is offered as ready to paste too.
    assert f"Paste the {len(table) + 1} rows" in next_step


# Addresses a reader might be sent: each refused with a message and the default curve.
HOSTILE = {
    "not numbers": "#lab&p=a,b,c;1,2,3&d=3&e=0&u=4&L=20",
    "NaN": "#lab&p=NaN,0,0;1,1,0&d=3&e=0&u=4&L=20",
    # As many as a browser takes in an address (Chromium: 2 MB).
    "100 000 points": "#lab&p=" + ";".join(["1,1,0"] * 100_000) + "&d=3&e=0&u=4&L=20",
    "17 points": "#lab&p=" + ";".join(["1,1,0"] * 17) + "&d=3&e=0&u=4&L=20",
    "knots out of order": "#lab&p=0,0,0;1,1,0;2,0,0;3,1,0&d=3&e=0&k=0,1,2,3,5,4,6,7,8,9,10,11"
                          "&u=4&L=20",
    "too few knots": "#lab&p=0,0,0;1,1,0;2,0,0;3,1,0&d=3&e=0&k=0,1,2&u=4&L=20",
    "a huge degree": "#lab&p=0,0,0;1,1,0;2,0,0;3,1,0&d=99&e=0&u=4&L=20",
    "degree above the points": "#lab&p=0,0,0;1,1,0&d=3&e=1&u=0.5&L=20",
    "u outside": "#lab&p=0,0,0;1,1,0;2,0,0;3,1,0&d=3&e=0&u=99&L=20",
    "a huge level": "#lab&p=0,0,0;1,1,0;2,0,0;3,1,0&d=3&e=0&u=4&L=1e308",
    "a point far away": "#lab&p=1e30,0,0;1,1,0&d=1&e=0&u=0.5&L=20",
    "no points": "#lab&d=3",
}


def test_hostile_addresses_are_refused_with_the_default_curve(chromium, docs_url):
    lab = Lab(InChromium(chromium), docs_url)
    for name, hash in HOSTILE.items():
        lab.open(docs_url + hash)
        state = lab.state()
        assert "was refused" in state["said"], name
        assert state["counts"].startswith(f"{N} points, {oracle.SEGMENTS} segments;"), name
        assert state["knots"] == PROGRAM_KNOTS, name
        assert not state["errors"], name


# A table with one more point, right of the box the lab draws by default and of the table's
# own points (for the shipped table at x = 15, which the viewer's window still shows): stood in
# for by the lab's module made to open (and reset) on the table's points and that one, before
# any script of the page runs (an address of the lab's loads the module at once).
FAR = (max([12.0] + [p[0] for p in oracle.POINTS]) + 3, 2.0)
FAR_TABLE = """Object.defineProperty(window, 'DocsLab', {configurable: true, set(make) {
  Object.defineProperty(window, 'DocsLab', {configurable: true, writable: true, value: () =>
    make().then((m) => {
      m._labReset();  // the export, a stub, puts the module's own function in its place
      const reset = m._labReset;
      m._labReset = () => { reset(); m._labInsertPoint(m._labPointCount(), %r, %r, 0); };
      m._labReset();
      return m;
    })});
}});""" % FAR


def test_a_point_of_the_table_outside_the_default_box_is_drawn_and_kept(launch_chromium,
                                                                        docs_url):
    """The lab's drawing widens to the program's points, as the point figure's does: a point of
    the table past the box it draws otherwise is on the canvas, and the address that names it
    opens the same lab again, not refused as a point outside the drawing."""
    driver = launch_chromium()
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": FAR_TABLE})
    lab = Lab(InChromium(driver), docs_url)
    state = lab.state()
    expected = [p[:2] for p in oracle.POINTS] + [FAR]
    assert numpy.allclose(control_points(state), expected, atol=0.005), state["points"]
    astray = lab.browser.run(
        "const c = document.getElementById('lab-canvas').getBoundingClientRect();"
        "return [...document.querySelectorAll('.lab-handle')].filter((h) => {"
        " const r = h.getBoundingClientRect(), x = (r.left + r.right) / 2,"
        " y = (r.top + r.bottom) / 2;"
        " return !(x > c.left && x < c.right && y > c.top && y < c.bottom); })"
        ".map((h) => h.textContent);")
    assert astray == [], "off the canvas"
    lab.click("lab-step")  # the reader's own lab now: the address holds it
    lab.open(lab.browser.run("return location.href;"))
    again = lab.state()
    assert "as the address gave it" in again["said"], again["said"]
    assert again["points"] == state["points"]
    assert not again["errors"]


@pytest.mark.phones
@pytest.mark.touch
@pytest.mark.names
def test_on_a_phone_every_target_takes_a_finger_and_has_a_name(launch_chromium, docs_url):
    driver = launch_chromium(scale=3)
    as_phone(driver)
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True})
    lab = Lab(InChromium(driver), docs_url)
    targets = lab.browser.run(
        "return [...document.querySelectorAll('#live-lab button, #live-lab select, "
        "#live-lab input')].filter((e) => !e.closest('[hidden]')).map((e) => {"
        "const r = e.getBoundingClientRect(); return [e.id || e.className, r.width, r.height,"
        "e.getAttribute('aria-label') || (e.labels && e.labels[0] && e.labels[0].textContent)"
        "|| e.textContent];});")
    for name, width, height, spoken in targets:
        assert width >= 44 and height >= 44, f"{name}: {width} x {height} CSS px"
        assert spoken.strip(), f"{name} has no name"
    assert lab.browser.run("return document.documentElement.scrollWidth;") <= 390
    # The knots (twelve for the shipped table) on a 358 px line: no two targets overlap, so each
    # takes a finger of its own.
    overlapping = lab.browser.run(
        "const r = [...document.querySelectorAll('#live-lab button')].filter((e) =>"
        " !e.closest('[hidden]')).map((e) => [e.getAttribute('aria-label') || e.textContent,"
        " e.getBoundingClientRect()]);"
        "const pairs = [];"
        "r.forEach(([a, p], i) => r.slice(i + 1).forEach(([b, q]) => {"
        " if (p.left < q.right - 0.5 && q.left < p.right - 0.5 && p.top < q.bottom - 0.5 &&"
        " q.top < p.bottom - 0.5) pairs.push([a, b]); }));"
        "return pairs;")
    assert overlapping == [], overlapping
    # A finger drags the leftmost point (the shipped table's P3) to the right: the curve
    # follows, and the address with it.
    k = min(range(N), key=lambda i: oracle.POINTS[i][0])
    start = lab.browser.centre(f".lab-handle:nth-child({k + 1})")
    before = lab.state()
    lab.browser.actions(drag_actions("touch", start, (start[0] + 32, start[1])))
    after = lab.state()
    assert control_points(after)[k][0] > control_points(before)[k][0]
    assert after["drawn"]["curve"] != before["drawn"]["curve"]
    assert after["said"].startswith(f"P{k} at (")
    # Insert on a focused point adds one after it, Delete takes it away, and each is said.
    lab.browser.run("document.querySelectorAll('.lab-handle')[1].id = 'handle-1'; return 1;")
    lab.keys("handle-1", INSERT)
    state = lab.state()
    assert state["said"].startswith("Added P2 at (")
    assert "between P1 and the old P2" in state["said"]
    assert state["counts"].startswith(counted(N + 1, 3))
    lab.browser.actions(key_actions(DELETE))
    assert lab.state()["counts"].startswith(f"{N} points, {oracle.SEGMENTS} segments;")
    assert json.dumps(lab.state()["errors"]) == "[]"


# The presets over the table's points at degree 3: (option, knots, sequence read). The
# textbook's knots are the oracle's; the uniform ones start at -3, as the program's do.
EACH_ONCE = list(range(N))
CLOSED = EACH_ONCE + [0, 1, 2]  # the first three points again
PRESETS = [("1", oracle.CLAMPINGS["knots repeated"][1], oracle.CLAMPINGS["knots repeated"][0]),
           ("2", uniform_knots(EACH_ONCE, 3), EACH_ONCE),
           ("3", uniform_knots(CLOSED, 3), CLOSED),
           ("0", PROGRAM_KNOTS, oracle.SEQUENCE)]
# The same for the shipped four points, written out as the docs give the first and last.
SHIPPED_PRESETS = [("1", [0, 0, 0, 0, 1, 1, 1, 1], [0, 1, 2, 3]),
                   ("2", list(range(-3, 5)), [0, 1, 2, 3]),
                   ("3", list(range(-3, 8)), [0, 1, 2, 3, 0, 1, 2]),
                   ("0", list(range(-3, 9)), [0, 0, 0, 1, 2, 3, 3, 3])]


def choose_preset(lab, option):
    lab.browser.run(f"const s = document.getElementById('lab-preset'); s.value = '{option}';"
                    "s.dispatchEvent(new Event('change')); return 1;")
    return lab.state()


def test_knot_presets_and_knots_that_meet(lab):
    for option, knots, sequence in PRESETS:
        state = choose_preset(lab, option)
        assert state["knots"] == knots, option
        check_against_scipy(state, 3, knots, sequence)
    before = lab.state()
    # Knot 7 (at 3) pressed left until it meets knot 6 (at 2), and once more: it stays there.
    lab.browser.run("document.querySelectorAll('.lab-knot')[6].id = 'knot-7'; return 1;")
    lab.keys("knot-7", *["\ue012"] * 11)
    state = lab.state()
    knots = PROGRAM_KNOTS[:6] + [2] + PROGRAM_KNOTS[7:]
    assert state["knots"] == knots
    assert state["said"] == ("Knot 7 stays at 2.00: the knots keep their order, and the curve "
                             "needs a span to be drawn over.")
    assert "u = 2.00 is met 2 times, so there the curve keeps its value and slope, not its bend" \
        in lab.browser.run("return document.getElementById('lab-knot-text').textContent;")
    check_against_scipy(state, 3, knots, oracle.SEQUENCE)
    assert state["drawn"]["curve"] != before["drawn"]["curve"]
    # The same knot dragged by the mouse to the right, past 3: the curve follows SciPy still.
    x, y = lab.browser.centre("#knot-7")
    lab.browser.actions(drag_actions("mouse", (x, y), (x + 80, y)))
    state = lab.state()
    assert 2 < state["knots"][6] <= 4, state["knots"]
    assert state["said"].startswith(f"Knot 7 of {len(PROGRAM_KNOTS)} at ")
    check_against_scipy(state, 3, state["knots"], oracle.SEQUENCE)


@pytest.mark.shipped_curve
def test_the_lab_opens_on_the_shipped_curve_with_the_numbers_the_docs_quote(chromium, docs_url):
    """The shipped four points' counts and knot vectors, written out as the primer quotes them
    (12 knots from -3 to 8; the textbook's 0 0 0 0 1 1 1 1; 101 vertices at L = 20): the
    oracle that the derived expectations above cannot be, should they share a slip with it."""
    lab = Lab(InChromium(chromium), docs_url)
    state = lab.state()
    assert state["counts"] == ("4 points, 5 segments; the program itself (a cubic, end points "
                               "repeated) draws them at L = 20 as 101 vertices."), oracle.PINNED
    for option, knots, sequence in SHIPPED_PRESETS:
        state = choose_preset(lab, option)
        assert state["knots"] == knots, f"{option} {oracle.PINNED}"
        check_against_scipy(state, 3, knots, sequence)
    lab.click("lab-add-end")
    state = lab.state()
    assert state["counts"] == ("5 points, 6 segments; the program itself (a cubic, end points "
                               "repeated) draws them at L = 20 as 121 vertices."), oracle.PINNED
    assert state["knots"] == list(range(-3, 10)), oracle.PINNED


@pytest.fixture(scope="module")
def axe_source():
    with open(os.environ["BSPLINE_AXE"]) as f:
        return f.read()


@pytest.mark.axe
@pytest.mark.parametrize("phone", [False, True], ids=["on a desktop", "on a phone 390 px wide"])
def test_axe_finds_no_violation_in_the_lab(chromium, docs_url, axe_source, phone):
    """With every part of the lab showing: de Boor's rounds, a repeated knot, the C++ rows."""
    try:
        if phone:
            as_phone(chromium)
        lab = Lab(InChromium(chromium), docs_url)
        lab.click("lab-all")
        lab.click("lab-cpp")
        lab.browser.run("const k = document.querySelectorAll('.lab-knot')[5];"
                        "k.id = 'knot-6'; return 1;")
        lab.keys("knot-6", *["\ue014"] * 10)
        chromium.set_script_timeout(60)
        chromium.execute_script(axe_source)
        found = chromium.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "axe.run(document.getElementById('lab-place')).then(r => done(r.violations.map("
            "v => ({rule: v.id, nodes: v.nodes.map(n => n.target.join(' '))}))),"
            " e => done(String(e)));")
    finally:
        chromium.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
    assert found == [], json.dumps(found, indent=1)


# Each of the module's functions given what no control of the page sends: indices past either
# end, huge counts, NaN. The module built with AddressSanitizer stops at any read or write
# outside its buffers.
ABUSE = """return DocsLab().then(fresh => {
// A module of its own, asked before it made any construction.
const results = [fresh._labRoundPoint(0, 0, 0), fresh._labSpan(), fresh._labWeight(0)];
const m = document.getElementById('live-lab').lab.module;
for (let i = 0; i < 40; ++i) results.push(m._labInsertPoint(m._labPointCount(), i % 20 - 10, 5, 0));
results.push(m._labSetDegree(5), m._labSetDegree(6), m._labSetDegree(-1), m._labSetPreset(3));
for (const k of [-1, 99, 1e9]) {
  results.push(m._labPointCoordinate(k, 0), m._labKnot(k), m._labMoveKnot(k, 1),
               m._labRemovePoint(k), m._labInsertPoint(k, 0, 0, 0), m._labSequencePoint(k),
               m._labRoundPoint(k, 0, 0), m._labRoundPoint(0, k, 0), m._labWeight(k));
}
m._labMovePoint(0, NaN, 1);
results.push(m._labMoveKnot(3, NaN), m._labMoveKnot(3, -1e300), m._labMoveKnot(3, 1e300));
results.push(m._labLoadKnots(-1), m._labLoadKnots(1e6), m._labLoadKnots(m._labKnotBufferSize()));
results.push(m._labAt(NaN), m._labAt(1e300), m._labSample(1e6), m._labSample(0),
             m._labSampleWeights(1e6), m._labProgramVertexCount(0));
for (let i = 0; i < 40; ++i) results.push(m._labRemovePoint(0));
m._labClearPoints();
results.push(m._labCheck(), m._labAt(0), m._labSample(20), m._labSampleWeights(10),
             m._labSetDegree(1), m._labRemovePoint(0));
return [m._labPointCount(), m._labCheck(), results.every(Number.isFinite)];
});"""


def test_the_checked_module_under_calls_no_control_makes(chromium, site, tmp_path):
    checked = tmp_path / "site"
    shutil.copytree(site, checked)
    shutil.copy(site.parent / "checked" / "docs_lab.js", checked / "docs_lab.js")
    lab = Lab(InChromium(chromium), (checked / "how-it-works.html").as_uri())
    count, check, finite = lab.browser.run(ABUSE)
    assert (count, finite) == (0, True)
    assert check != 0  # no points: refused, not drawn
    assert not [m for m in chromium.get_log("browser") if m["level"] == "SEVERE"]
