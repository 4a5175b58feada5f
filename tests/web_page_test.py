"""The web page in real browsers, as a user meets it. In headless Chromium: its title, heading
and canvas; the frames at levels 20, 21 and 2 against the desktop viewer's own frames, and at
device scales 2 and 3 against the viewer's frame with each pixel a square of 2 or 3; the
vertices the curve's draw call receives; '+' and '-' from the main keyboard and the keypad, the
floor of 2, other keys, '+' and '-' with Ctrl, Alt or Meta left to the browser, the buttons,
held buttons that stop when the pointer leaves, and the status line that says the level, and
says it again at the floor; the keyboard path through the controls and the link; the frames
it draws without WebGL, within a pixel of the desktop's; what the page says with no way to draw,
without JavaScript, when the context is lost and comes back, when its load aborts, on an error
nothing catches and when a file does not load, each offering only what helps, and each of these
checks failing on its own fault planted in a broken copy of the page; the page opened as a
file; phone screens with touch; focus outlines; links and pictures that load, and a console that
shows what the program writes and nothing else. In Firefox, on the X display: the frame, the
keys, the keyboard path, the page opened as a file, a lost context, a file that does not load,
JavaScript off and the frames without WebGL. WebKitGTK's are in webkit_test.py.
Each test names what it checks by its markers (pytest.ini).

Run by scripts/test_web.sh with pytest; the fixtures (the server, the browsers, the desktop
frames) are in conftest.py."""
import re
import subprocess
import time
import urllib.request

import pytest
from bspline_oracle import POINTS, VERTICES
from browser import (CANVAS_FRAME, Page, as_phone, check_a_held_button_repeats_until_released,
                     check_a_held_button_stops_once_the_pointer_leaves_it,
                     check_a_page_cut_short_says_so, check_the_frames_at_levels_20_21_and_2,
                     check_the_frames_drawn_without_webgl, check_the_keyboard_path,
                     check_the_messages_of_a_lost_context, contrast, differing_pixels,
                     pixels_astray, shown_controls, wait_until)
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

TITLE = "Clamped B-Spline Curve: +/- to Change Level of Detail"
# Polygon, curve, points: the whole frame, in order (3 a line strip, 0 points).
FRAME_AT_20 = [(3, len(POINTS)), (3, VERTICES[20]), (0, len(POINTS))]


@pytest.fixture
def page(chromium, viewer_url):
    """The viewer's page, loaded afresh in Chromium, with its first frame drawn."""
    chromium.get_log("browser")  # what earlier tests left
    return Page(chromium, viewer_url)


@pytest.mark.names
def test_has_the_window_title_a_heading_and_a_named_640_by_480_canvas_with_the_focus(page):
    assert page.driver.title == TITLE
    assert page.driver.find_element(By.CSS_SELECTOR, "main h1").text == TITLE
    assert page.script("return [canvas.width, canvas.height];") == [640, 480]
    assert page.focused() == "canvas"
    assert "curve" in page.canvas.accessible_name
    assert page.canvas.aria_role in ("img", "image")  # Chromium says "image"


@pytest.mark.frames
def test_the_first_paint_shows_the_page_with_its_first_frame(page):
    """Painted whole at once, rather than as text that the frame joins later and moves."""
    first_paint, first_frame = page.script(
        "return [performance.getEntriesByType('paint').map((p) => p.startTime)[0],"
        " window.firstFrameAt];")
    assert first_frame <= first_paint


@pytest.mark.search
@pytest.mark.parametrize("path, title, heading", [
    ("index.html", TITLE, TITLE),
    ("how-it-works.html", "How a B-spline curve is built, and how this program draws one · "
     "bspline_viewer", "How a B-spline curve is built, and how this program draws one")])
def test_each_page_has_a_title_one_heading_and_a_description_for_a_search_result(
        chromium, server, path, title, heading):
    chromium.get(server + path)
    assert chromium.title == title
    assert [h.text for h in chromium.find_elements(By.TAG_NAME, "h1")] == [heading]
    described = chromium.find_elements(By.CSS_SELECTOR, "head meta[name=description]")
    assert len(described) == 1
    description = " ".join(described[0].get_attribute("content").split())
    # Search results show about 155 characters; it names what the page is about.
    assert 80 <= len(description) <= 160, description
    assert "B-spline" in description


@pytest.mark.frames
def test_draws_the_linux_frames_as_the_keys_change_the_level(page, matches_desktop):
    assert page.last_frame() == FRAME_AT_20
    check_the_frames_at_levels_20_21_and_2(page, matches_desktop)


@pytest.mark.keys
@pytest.mark.floor
def test_keypad_keys_and_the_floor(page):
    page.press(Keys.ADD)
    assert page.curve_vertices() == VERTICES[21]
    page.press(Keys.SUBTRACT, Keys.SUBTRACT)
    assert page.curve_vertices() == VERTICES[19]
    page.press(*[Keys.SUBTRACT] * 17)
    assert page.curve_vertices() == VERTICES[2]
    page.press("-", Keys.SUBTRACT)
    assert page.curve_vertices() == VERTICES[2]
    page.press("+")
    assert page.curve_vertices() == VERTICES[3]


@pytest.mark.layouts
@pytest.mark.parametrize("key, code, key_code, shift, vertices", [
    pytest.param("+", "Equal", 187, True, VERTICES[21], id="'+' with Shift, US layout"),
    pytest.param("+", "BracketRight", 187, False, VERTICES[21],
                 id="'+' without Shift, German layout"),
    pytest.param("-", "Minus", 189, False, VERTICES[19], id="'-', as Chromium codes it"),
    pytest.param("-", "Minus", 173, False, VERTICES[19], id="'-', as Firefox codes it"),
    pytest.param("+", "NumpadAdd", 107, False, VERTICES[21], id="keypad '+'"),
    pytest.param("-", "NumpadSubtract", 109, False, VERTICES[19], id="keypad '-'"),
    pytest.param("=", "Equal", 187, False, VERTICES[20], id="'=' on the '+' key"),
])
def test_keys_count_by_the_character_typed(page, key, code, key_code, shift, vertices):
    page.press_raw(key, code, key_code, shift)
    assert page.curve_vertices() == vertices


@pytest.mark.keys
@pytest.mark.parametrize("key", ["=", "x", Keys.ESCAPE, Keys.ENTER],
                         ids=["=", "x", "Escape", "Enter"])
def test_other_keys_redraw_the_same_frame(page, key, tmp_path):
    before, after = str(tmp_path / "before.png"), str(tmp_path / "after.png")
    page.save_frame(before)
    page.press(key)  # waits for the redraw
    assert page.last_frame() == FRAME_AT_20
    page.save_frame(after)
    assert differing_pixels(before, after, fuzz="0%") == 0


@pytest.mark.status
@pytest.mark.floor
def test_status_says_the_level_after_keys_and_buttons_down_to_the_floor(page):
    assert page.status() == f"Level 20: {VERTICES[20]} vertices"
    # (what, how, status after it)
    steps = [
        ("'+'", lambda: page.press("+"), f"Level 21: {VERTICES[21]} vertices"),
        ("the '-' button", lambda: page.click("fewer"), f"Level 20: {VERTICES[20]} vertices"),
        ("17 times '-'", lambda: page.press(*["-"] * 17), f"Level 3: {VERTICES[3]} vertices"),
        ("'-' to the floor", lambda: page.press("-"),
         f"Level 2: {VERTICES[2]} vertices, the fewest ('-' goes no lower)"),
        ("the '-' button at the floor", lambda: page.click("fewer"),
         f"Still level 2: {VERTICES[2]} vertices, the fewest ('-' goes no lower)"),
        ("the '+' button", lambda: page.click("more"), f"Level 3: {VERTICES[3]} vertices"),
    ]
    for what, step, status in steps:
        step()
        assert page.status() == status, f"after {what}"
    status = page.driver.find_element(By.ID, "status")
    assert status.get_attribute("aria-live") == "polite"
    assert status.aria_role == "status"


@pytest.mark.status
@pytest.mark.floor
def test_each_minus_at_the_floor_changes_the_status_so_that_it_is_read_out(page):
    page.press(*["-"] * 18)
    said = [page.script("return document.getElementById('status').textContent;")]
    assert said[0] == f"Level 2: {VERTICES[2]} vertices, the fewest ('-' goes no lower)"
    for _ in range(3):
        page.press("-")
        said.append(page.script("return document.getElementById('status').textContent;"))
        assert said[-1].startswith(f"Still level 2: {VERTICES[2]} vertices, the fewest"), said
        assert said[-1] != said[-2], "the same text is not read out again"


@pytest.mark.layouts
@pytest.mark.parametrize("held", ["Control", "Alt", "Meta"])
@pytest.mark.parametrize("key, code, key_code", [("+", "Equal", 187), ("-", "Minus", 189)],
                         ids=["+", "-"])
def test_plus_and_minus_with_ctrl_alt_or_meta_are_left_to_the_browser(page, held, key, code,
                                                                      key_code):
    page.script("window.blocked = []; window.addEventListener('keydown', e => "
                "{ if (e.defaultPrevented && e.key !== 'x') window.blocked.push(e.key); });")
    modifiers = {"Alt": 1, "Control": 2, "Meta": 4}[held]
    for event in ("keyDown", "keyUp"):
        page.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {
            "type": event, "key": key, "code": code, "windowsVirtualKeyCode": key_code,
            "modifiers": modifiers})
    page.press("x")  # a key the program redraws for: the one before it has been handled
    assert page.status() == f"Level 20: {VERTICES[20]} vertices"
    assert page.curve_vertices() == VERTICES[20]
    assert page.script("return window.blocked;") == []


@pytest.mark.buttons
def test_buttons_do_what_the_keys_do_and_keep_the_focus(page):
    page.click("more")
    assert page.curve_vertices() == VERTICES[21]
    page.click("fewer")
    page.click("fewer")
    assert page.curve_vertices() == VERTICES[19]
    assert page.focused() == "fewer"
    page.press("+")  # the keys work with the focus on a button too
    assert page.curve_vertices() == VERTICES[20]


@pytest.mark.buttons
def test_a_held_button_repeats(page):
    check_a_held_button_repeats_until_released(page)


@pytest.mark.buttons
@pytest.mark.parametrize("pointer", ["mouse", pytest.param("touch", marks=pytest.mark.touch)])
def test_a_held_button_stops_once_the_pointer_leaves_it(page, pointer):
    check_a_held_button_stops_once_the_pointer_leaves_it(page, pointer)


@pytest.mark.keyboard_path
def test_tab_and_shift_tab_move_through_every_control_and_the_link(page):
    page.script("window.blocked = []; window.addEventListener('keydown', e => "
                "{ if (e.defaultPrevented) window.blocked.push(e.key); });")
    order = ["more", "fewer", "fullscreen", "a"]
    for expected in order:
        page.type(Keys.TAB)
        assert page.focused() == expected
    for expected in reversed(["canvas"] + order[:-1]):
        page.type(Keys.SHIFT + Keys.TAB)
        assert page.focused() == expected
    assert page.script("return window.blocked;") == []


@pytest.mark.keyboard_path
def test_space_and_enter_press_a_focused_button_and_the_level_keys_work_anywhere(page):
    page.type(Keys.TAB)
    page.press(Keys.SPACE)
    assert page.status() == f"Level 21: {VERTICES[21]} vertices"
    page.type(Keys.TAB)
    page.press(Keys.ENTER)
    assert page.status() == f"Level 20: {VERTICES[20]} vertices"
    page.type(Keys.TAB, Keys.TAB)
    assert page.focused() == "a"
    page.press("-")
    assert page.status() == f"Level 19: {VERTICES[19]} vertices"


@pytest.mark.keyboard_path
def test_enter_follows_the_link(page):
    page.type(*[Keys.TAB] * 4)
    page.type(Keys.ENTER)
    wait_until(lambda: page.driver.current_url.endswith("/how-it-works.html"),
               "the docs page after Enter on the link")


@pytest.mark.full_screen
def test_full_screen_draws_at_the_screen_size_and_back(page):
    page.click("fullscreen")
    wait_until(lambda: page.script("return document.fullscreenElement === canvas;"),
               "the canvas in full screen")
    screen = page.script("return [innerWidth, innerHeight];")
    wait_until(lambda: page.script("return [canvas.width, canvas.height];") == screen,
               f"a drawing buffer of {screen}")
    assert page.curve_vertices() == VERTICES[20]
    page.script("document.exitFullscreen();")
    wait_until(lambda: page.script("return [canvas.width, canvas.height];") == [640, 480],
               "the drawing buffer back at 640 by 480")


def tab_to(page, element, most=10):
    """Presses Tab until `element` has the focus, at most `most` times."""
    for _ in range(most):
        page.type(Keys.TAB)
        if page.focused() == element:
            return
    raise AssertionError(f"{most} presses of Tab never reached {element}; "
                         f"the focus is on {page.focused()}")


@pytest.mark.keyboard_path
@pytest.mark.parametrize("element", ["canvas", "more", "a"])
def test_focus_outlines_stand_out_at_3_to_1(page, element):
    background = page.script("return getComputedStyle(document.body).backgroundColor;")
    tab_to(page, "more" if element == "canvas" else element)
    if element == "canvas":
        page.type(Keys.SHIFT + Keys.TAB)  # back to the canvas, by the keyboard
    assert page.focused() == element
    outline = page.script("const s = getComputedStyle(document.activeElement);"
                          "return [s.outlineStyle, s.outlineColor];")
    assert outline[0] == "solid"
    assert contrast(outline[1], background) >= 3.0


@pytest.mark.keyboard_path
def test_no_focus_ring_shows_as_the_page_starts_nor_after_a_click(page):
    def ring():
        return page.script("return getComputedStyle(document.activeElement).outlineStyle;")
    assert (page.focused(), ring()) == ("canvas", "none"), "the canvas has the keys, unringed"
    page.click("more")
    assert (page.focused(), ring()) == ("more", "none")


@pytest.mark.console
def test_console_stays_silent(page):
    page.press("+", "-", "x")
    page.click("more")
    assert page.console() == []


@pytest.mark.console
def test_what_the_program_writes_reaches_the_console(page):
    # The program writes through the two functions the page hands it.
    page.script("Module.print('written to stdout'); Module.printErr('written to stderr');")
    console = "\n".join(page.console())
    assert "written to stdout" in console
    assert "written to stderr" in console


def check_only_reload_is_offered(page):
    """Of the page's controls, only Reload shows, which may help, and it has the focus, with a
    ring that stands out against the message's box."""
    assert shown_controls(page) == ["reload"], "only Reload, which may help"
    assert page.focused() == "reload"
    style, ring, box = page.script(
        "const s = getComputedStyle(document.activeElement);"
        "return [s.outlineStyle, s.outlineColor, "
        "getComputedStyle(document.getElementById('problem')).backgroundColor];")
    assert style == "solid"
    assert contrast(ring, box) >= 3.0


# The checks of what the page does when the program fails, each run on the page as built and,
# with the fault it exists to catch planted, on a broken copy (test_each_failure_check_...).

def check_a_lost_context_and_its_return(driver, url):
    """The graphics taken away: the page says that a reload draws again; given back: it says
    that a reload is needed still, and the Reload it offers draws."""
    page = Page(driver, url)
    check_the_messages_of_a_lost_context(page)
    check_only_reload_is_offered(page)
    page.driver.find_element(By.ID, "reload").click()

    def drawn_again():
        try:
            return page.script("return window.drawCalls.length > 0 && "
                               "!document.getElementById('canvas').hidden;")
        except Exception:  # the page is reloading
            return False
    wait_until(drawn_again, "a frame after the reload")


def check_an_aborted_load_offers_a_reload(driver, url):
    """The program's module fails to start (the browser refuses to make it, as its script runs
    or later), and its load aborts: the page says that the viewer stopped, and why, and offers
    Reload alone."""
    refuse = driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {
        "source": "WebAssembly.Module = function () { throw new Error('out of memory'); };"
                  "WebAssembly.instantiate = () => Promise.reject(new Error('out of memory'));"})
    try:
        page = Page(driver, url, draws=False)
        wait_until(lambda: re.search(r"stopped with an error \((Uncaught )?Error: out of memory\)",
                                     page.problem()),
                   "the message that the viewer stopped, and why")
        check_only_reload_is_offered(page)
    finally:
        driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                               {"identifier": refuse["identifier"]})


def check_a_failing_script_says_so(driver, url):
    """An error that nothing catches, once the viewer runs (the program's level no longer to be
    had, and a key pressed): the page says that the viewer stopped, and why, and offers Reload."""
    page = Page(driver, url)
    page.script("Module._currentLevelOfDetail = undefined;")
    page.type("+")
    wait_until(lambda: "stopped with an error" in page.problem(),
               "the message that the viewer stopped")
    assert "is not a function" in page.problem(), "it says what went wrong"
    check_only_reload_is_offered(page)


@pytest.mark.lost_context
def test_a_lost_context_says_so_and_its_return_offers_a_reload_that_draws(chromium, viewer_url):
    check_a_lost_context_and_its_return(chromium, viewer_url)


@pytest.mark.stopped
def test_an_aborted_load_says_so_and_offers_a_reload(chromium, viewer_url):
    check_an_aborted_load_offers_a_reload(chromium, viewer_url)


@pytest.mark.stopped
def test_a_failing_script_says_so_and_offers_a_reload(chromium, viewer_url):
    check_a_failing_script_says_so(chromium, viewer_url)


# (the check, the text of the page's script (page.js) it plants its fault in, the fault, what the
# check says then)
@pytest.mark.parametrize("check, original, planted, why", [
    pytest.param(check_an_aborted_load_offers_a_reload,
                 "stop(problems.stopped(event.message), true);",
                 "stop(problems.stopped(event.message), false);", "only Reload",
                 marks=pytest.mark.stopped, id="an aborted load offering no Reload"),
    pytest.param(check_a_failing_script_says_so,
                 "window.addEventListener('error', function (event) {",
                 "window.removeEventListener('error', function (event) {",
                 "the message that the viewer stopped",
                 marks=pytest.mark.stopped, id="no listener for the window's errors"),
    pytest.param(check_a_lost_context_and_its_return,
                 "restored: 'The graphics are back, but the viewer has to start again to draw: "
                 "reload the page.',",
                 "restored: 'The graphics are back, but the viewer has to start again to draw.',",
                 "still needs a reload",
                 marks=pytest.mark.lost_context, id="graphics back, no word of a reload"),
])
def test_each_failure_check_fails_on_its_planted_fault(chromium, planted_site, check, original,
                                                       planted, why):
    broken = planted_site("index.html", original, planted)
    with pytest.raises(AssertionError, match=why):
        check(chromium, broken)


@pytest.mark.missing_file
def test_a_page_cut_short_says_so_and_shows_no_dead_control(chromium, cut_short_url):
    chromium.get_log("browser")
    page = Page(chromium, cut_short_url, draws=False)
    check_a_page_cut_short_says_so(page)
    check_only_reload_is_offered(page)
    time.sleep(0.5)  # for an error a half-run script would throw
    # Chromium's own notice that the page ended before the end it waits for to paint.
    assert [m for m in page.console() if "Did not find element expected" not in m] == []


@pytest.mark.links
@pytest.mark.parametrize("path", ["index.html", "how-it-works.html"])
def test_links_the_icon_and_the_pictures_load(chromium, server, path):
    chromium.get(server + path)
    addresses = chromium.execute_script(
        "return [...document.querySelectorAll('a[href], img[src], link[href]')]"
        ".map(e => e.href || e.src);")
    local = [a for a in addresses if a.startswith(server)]
    assert local
    for address in local:
        with urllib.request.urlopen(address) as reply:
            assert reply.status == 200, address
    # A lazy picture is fetched only near the screen: bring each one into view, then let it
    # finish loading, before asking whether it drew.
    count = chromium.execute_script("return document.images.length;")
    for index in range(count):
        chromium.execute_script("document.images[arguments[0]].scrollIntoView();", index)
        wait_until(lambda: chromium.execute_script(
            "return document.images[arguments[0]].complete;", index),
            f"picture {index} to finish loading")
    broken = chromium.execute_script("return [...document.images].filter(i => !i.complete || "
                                     "i.naturalWidth === 0).map(i => i.currentSrc || i.src);")
    assert broken == []
    if path == "how-it-works.html":
        assert chromium.execute_script("return document.images.length;") >= 5, \
            "the explanation shows its figures"


@pytest.mark.phones
@pytest.mark.touch
@pytest.mark.parametrize("width, height", [(390, 844), (844, 390)],
                         ids=["portrait", "landscape"])
def test_phone_screens_with_touch(chromium, viewer_url, width, height):
    """At device scale 3 with touch."""
    try:
        chromium.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                                 {"enabled": True, "maxTouchPoints": 5})
        as_phone(chromium, width, height)
        chromium.get_log("browser")
        page = Page(chromium, viewer_url)
        check_fits(page, width, height)
        swipe_on_canvas(page)
        touch_button(page, "more")
        assert page.status() == f"Level 21: {VERTICES[21]} vertices"
        assert page.console() == []
    finally:
        chromium.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
        chromium.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})


def box_of(page, element):
    return page.script(f"return document.getElementById('{element}')"
                       ".getBoundingClientRect().toJSON();")


def check_fits(page, width, height):
    """Nothing scrolls sideways; the status and the buttons are in view; the buttons are big
    enough for a finger, apart and named by what they show; the drawing buffer has the canvas's
    size in device pixels."""
    assert page.script("return document.documentElement.scrollWidth;") <= width
    for element in ("status", "more", "fewer"):
        box = box_of(page, element)
        assert box["bottom"] <= height, element
        assert box["right"] <= width, element
    more, fewer = box_of(page, "more"), box_of(page, "fewer")
    for box in (more, fewer):
        assert min(box["width"], box["height"]) >= 44
    assert fewer["left"] - more["right"] >= 8
    for button, shown in (("more", "+"), ("fewer", "-")):
        assert page.driver.find_element(By.ID, button).accessible_name.startswith(shown)
    css = page.script("return canvas.getBoundingClientRect().toJSON();")
    assert css["width"] / css["height"] == pytest.approx(4 / 3, abs=0.01)

    def in_device_pixels():
        """One pixel of the drawing for each 3 by 3 block of device pixels."""
        size = page.script("return [canvas.width, canvas.height];")
        return all(abs(size[i] - css[side] * 3 / 3) < 1.5
                   for i, side in enumerate(("width", "height")))

    wait_until(in_device_pixels, f"a drawing buffer of {css['width']} CSS px times 3 over 3, "
               f"not {page.script('return [canvas.width, canvas.height];')}")
    # Some versions of Emscripten's GLUT set the buffer to the CSS size on a resize, before
    # the page hears of the resize or after it has fitted the buffer.
    to_css_size = ("Module._resizeWindow(canvas.clientWidth, canvas.clientHeight);"
                   "window.setToCssSize = true;")
    for order, code in (
            ("before", to_css_size + "window.dispatchEvent(new Event('resize'));"),
            ("after", "window.dispatchEvent(new Event('resize'));"
             f"requestAnimationFrame(() => setTimeout(() => {{ {to_css_size} }}, 50));")):
        page.script("window.setToCssSize = false;" + code)
        wait_until(lambda: page.script("return window.setToCssSize;") and in_device_pixels(),
                   "the drawing buffer in device pixels again, set to the CSS size "
                   f"{order} the page's fit after a resize")


def swipe_on_canvas(page):
    box = page.script("return canvas.getBoundingClientRect().toJSON();")
    x, y = box["left"] + box["width"] / 2, box["top"] + box["height"] / 2
    for kind, dx in (("touchStart", 0), ("touchMove", 20), ("touchMove", 40), ("touchEnd", 40)):
        points = [] if kind == "touchEnd" else [{"x": x + dx, "y": y}]
        page.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                    {"type": kind, "touchPoints": points})


def touch_button(page, button):
    box = box_of(page, button)
    point = {"x": box["left"] + box["width"] / 2, "y": box["top"] + box["height"] / 2}
    drawn = len(page.frames())
    page.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                {"type": "touchStart", "touchPoints": [point]})
    page.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                {"type": "touchEnd", "touchPoints": []})
    page.wait_for_frames(1, since=drawn)


@pytest.mark.device_scales
@pytest.mark.parametrize("scale", [2, 3])
def test_on_a_sharp_screen_draws_the_linux_frame_with_each_pixel_a_square(
        launch_chromium, viewer_url, matches_desktop, scale):
    """One pixel of the drawing for each scale by scale block: lines 1 CSS px wide, points 3."""
    page = Page(launch_chromium(scale=scale), viewer_url)
    assert page.script("return [canvas.width, canvas.height];") == [640, 480]
    matches_desktop(page.save_frame, 20, scale)
    page.press("+")
    matches_desktop(page.save_frame, 21, scale)


@pytest.mark.no_webgl
@pytest.mark.parametrize("flag", ["--disable-webgl", "--disable-3d-apis"])
def test_without_webgl_draws_the_frames_itself_within_a_pixel(launch_chromium, viewer_url,
                                                              near_desktop, flag):
    page = Page(launch_chromium(flags=[flag]), viewer_url)
    assert page.draw_calls() == [[CANVAS_FRAME, 0]], "one frame, on a 2D canvas"
    check_the_frames_drawn_without_webgl(page, page.save_frame, near_desktop)
    page.click("more")  # the buttons too
    assert page.status() == f"Level 3: {VERTICES[3]} vertices"
    assert page.focused() == "more"
    assert [m for m in page.console() if "favicon" not in m] == []


@pytest.mark.no_webgl
@pytest.mark.device_scales
def test_without_webgl_on_a_sharp_screen_each_pixel_is_a_square(launch_chromium, viewer_url,
                                                                near_desktop):
    page = Page(launch_chromium(scale=2, flags=["--disable-webgl"]), viewer_url)
    assert page.script("return [canvas.width, canvas.height];") == [640, 480]
    near_desktop(page.save_frame, 20, scale=2)


@pytest.mark.no_webgl
@pytest.mark.phones
def test_without_webgl_on_a_phone_draws_within_a_pixel_of_the_webgl_frame(launch_chromium,
                                                                          viewer_url, tmp_path):
    """At 390 by 844 CSS px, device scale 3: a drawing of the canvas's own size and shape, not
    the desktop's, against the WebGL frame at that size; each compared at one pixel of the
    drawing for each 3 by 3 square."""
    frames = {}
    for flags in ([], ["--disable-webgl"]):
        driver = launch_chromium(flags=flags)
        as_phone(driver)
        page = Page(driver, viewer_url)
        size = page.script("return [canvas.width, canvas.height];")
        wait_until(lambda: page.script("return canvas.clientWidth;") == size[0],
                   "a drawing buffer of the canvas's size in CSS px")
        page.press("+")
        frames[bool(flags)] = str(tmp_path / f"phone-webgl-{not flags}.png")
        page.save_frame(frames[bool(flags)])
        subprocess.run(["convert", frames[bool(flags)], "-sample", "33.3334%",
                        frames[bool(flags)]], check=True, timeout=60)
    assert size != [640, 480]
    assert pixels_astray(frames[True], frames[False]) == []


@pytest.mark.no_webgl
def test_with_neither_webgl_nor_a_2d_canvas_says_what_to_try(launch_chromium, viewer_url):
    driver = launch_chromium()
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {
        "source": "HTMLCanvasElement.prototype.getContext = function () { return null; };"})
    page = Page(driver, viewer_url, draws=False)
    wait_until(lambda: "cannot draw" in page.problem(), "the message that it cannot draw")
    assert "another browser" in page.problem()
    assert not page.canvas.is_displayed()
    # A reload cannot bring a way to draw: the page offers none.
    assert "reload" not in page.problem().lower()
    assert not page.driver.find_element(By.ID, "reload").is_displayed()


@pytest.mark.no_javascript
def test_without_javascript_says_that_the_page_needs_it(launch_chromium, viewer_url):
    driver = launch_chromium(prefs={"profile.managed_default_content_settings.javascript": 2})
    driver.get(viewer_url)
    assert "needs JavaScript" in driver.find_element(By.TAG_NAME, "main").text
    for element in ("canvas", "more", "fewer", "status"):
        assert not driver.find_element(By.ID, element).is_displayed(), element


@pytest.mark.file
def test_opened_as_a_file_draws_the_linux_frame(chromium, viewer_file_url, matches_desktop):
    page = Page(chromium, viewer_file_url)
    assert page.last_frame() == FRAME_AT_20
    matches_desktop(page.save_frame, 20)
    page.press("+")
    assert page.status() == f"Level 21: {VERTICES[21]} vertices"


@pytest.fixture
def in_firefox(firefox, viewer_url):
    firefox.open(viewer_url)
    return firefox


@pytest.mark.frames
def test_in_firefox_draws_the_linux_frame(in_firefox, matches_desktop):
    matches_desktop(in_firefox.save_canvas, 20)


@pytest.mark.keys
@pytest.mark.floor
def test_in_firefox_keys_from_the_main_keyboard_and_the_keypad(in_firefox):
    steps = [("+", VERTICES[21]), ("-", VERTICES[20]), ("-", VERTICES[19]),
             (Keys.ADD, VERTICES[20]), (Keys.SUBTRACT, VERTICES[19]), ("=", VERTICES[19]),
             ("x", VERTICES[19])]
    for key, vertices in steps:
        assert in_firefox.press(key) == vertices, f"after {key!r}"
    for _ in range(20):
        in_firefox.press("-")
    assert in_firefox.press(Keys.SUBTRACT) == VERTICES[2]
    assert in_firefox.status() == \
        f"Still level 2: {VERTICES[2]} vertices, the fewest ('-' goes no lower)"


@pytest.mark.keyboard_path
def test_in_firefox_the_keyboard_path(in_firefox):
    check_the_keyboard_path(in_firefox,
                            lambda: str(in_firefox.execute("return location.pathname;")))


@pytest.mark.lost_context
def test_in_firefox_a_lost_context_says_so_and_its_return_offers_a_reload(in_firefox):
    check_the_messages_of_a_lost_context(in_firefox)


@pytest.mark.missing_file
def test_in_firefox_a_page_cut_short_says_so(firefox, cut_short_url):
    firefox.call("WebDriver:Navigate", {"url": cut_short_url})
    check_a_page_cut_short_says_so(firefox)


@pytest.mark.no_javascript
def test_in_firefox_without_javascript_says_that_the_page_needs_it(launch_firefox, viewer_url):
    firefox = launch_firefox({"javascript.enabled": False})
    firefox.call("WebDriver:Navigate", {"url": viewer_url})
    assert "needs JavaScript" in firefox.text_of("main")
    for element in ("#canvas", "#more", "#fewer", "#status"):
        assert not firefox.displayed(element), element


@pytest.mark.file
def test_in_firefox_opened_as_a_file_draws_the_linux_frame(firefox, viewer_file_url,
                                                           matches_desktop):
    firefox.open(viewer_file_url)
    matches_desktop(firefox.save_canvas, 20)
    assert firefox.press("+") == VERTICES[21]


@pytest.mark.no_webgl
def test_in_firefox_without_webgl_draws_the_frames_itself_within_a_pixel(launch_firefox,
                                                                         viewer_url,
                                                                         near_desktop):
    firefox = launch_firefox({"webgl.disabled": True})
    firefox.open(viewer_url)
    check_the_frames_drawn_without_webgl(firefox, firefox.save_canvas, near_desktop)
