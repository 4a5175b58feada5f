"""Both pages in WebKitGTK, Safari's engine, on the X display: the viewer's frames at levels 20, 21
and 2 against the desktop viewer's own, also when the page draws them late, the keys from the
main keyboard and the keypad, the buttons, pressed and held (and left while held), the status
line down to the floor, the keyboard path, the page opened as a file, the frames it draws without
WebGL, what it says when the graphics are taken away and given back, when a file does not load
and with JavaScript off; and the docs page's live figures, their numbers against the oracle.

Touch is not tested here, as WebKitWebDriver (WebKitGTK 2.50) sends none. Given W3C actions for
a pointer of type "touch" (selenium's PointerInput with POINTER_TOUCH, or the raw actions with
{"pointerType": "touch"}, one finger or two), it answers success but the page receives mouse
events: pointerdown, pointermove and pointerup with pointerType "mouse", mousedown, mouseup and
click, and no touchstart. The old touch commands (POST /session/ID/touch/click) answer 404
"unknown command". MiniBrowser has no setting for touch, and under Xvfb the page sees no touch
screen ('ontouchstart' in window is false, navigator.maxTouchPoints 0). Touch is tested in
Chromium (web_page_test.py, docs_page_test.py) and Firefox (docs_playground_test.py).

Run by scripts/test_web.sh with pytest; the fixtures are in conftest.py."""
import subprocess

import bspline_oracle as oracle
from bspline_oracle import VERTICES
import pytest
from browser import (check_a_held_button_repeats_until_released,
                     check_a_held_button_stops_once_the_pointer_leaves_it,
                     check_a_page_cut_short_says_so, check_the_frames_at_levels_20_21_and_2,
                     check_the_frames_drawn_without_webgl, check_the_keyboard_path,
                     check_the_messages_of_a_lost_context, wait_until)
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from webkit import WebKitPage

FLOOR = f"Level 2: {VERTICES[2]} vertices, the fewest ('-' goes no lower)"
# Every animation frame a third of a second late, in the order asked for, as on a loaded
# machine: GLUT's first redisplay comes well after the status says the level.
LATE_FRAMES = """{
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => setTimeout(() => request(callback), 300);
}
"""


@pytest.fixture
def page(webkit, viewer_url):
    return WebKitPage(webkit, viewer_url)


@pytest.mark.frames
def test_draws_the_linux_frames_as_the_keys_change_the_level(page, matches_desktop):
    check_the_frames_at_levels_20_21_and_2(page, matches_desktop)


@pytest.mark.frames
def test_frames_drawn_late_are_awaited(webkit, planted_site, matches_desktop):
    start = "// The page around the viewer"  # page.js's first line, in the page
    page = WebKitPage(webkit, planted_site("index.html", start, LATE_FRAMES + start))
    matches_desktop(page.save_frame, 20)
    page.press("+")
    matches_desktop(page.save_frame, 21)


@pytest.mark.keys
@pytest.mark.status
@pytest.mark.floor
def test_keys_from_the_main_keyboard_and_the_keypad_and_the_status(page):
    # (key, curve vertices after it, status after it)
    steps = [(key, VERTICES[level], f"Level {level}: {VERTICES[level]} vertices")
             for key, level in [("+", 21), ("-", 20), (Keys.ADD, 21), (Keys.SUBTRACT, 20),
                                ("=", 20), ("x", 20)]]
    for key, vertices, status in steps:
        page.press(key)
        assert (page.curve_vertices(), page.status()) == (vertices, status), f"after {key!r}"
    page.press(*["-"] * 18)
    assert page.status() == FLOOR
    page.press("-")
    assert page.status() == "Still " + FLOOR[0].lower() + FLOOR[1:]


@pytest.mark.buttons
@pytest.mark.status
def test_buttons_do_what_the_keys_do(page):
    page.click("more")
    assert (page.curve_vertices(), page.status()) == \
        (VERTICES[21], f"Level 21: {VERTICES[21]} vertices")
    page.click("fewer")
    page.click("fewer")
    assert (page.curve_vertices(), page.status()) == \
        (VERTICES[19], f"Level 19: {VERTICES[19]} vertices")


@pytest.mark.buttons
def test_a_held_button_repeats(page):
    check_a_held_button_repeats_until_released(page)


@pytest.mark.buttons
def test_a_held_button_stops_once_the_mouse_leaves_it(page):
    """By the mouse: WebKitWebDriver sends no touch (above)."""
    check_a_held_button_stops_once_the_pointer_leaves_it(page, "mouse")


@pytest.mark.keyboard_path
def test_the_keyboard_path(page):
    check_the_keyboard_path(page, lambda: page.driver.current_url)


@pytest.mark.file
def test_opened_as_a_file_draws_the_linux_frame(webkit, viewer_file_url, matches_desktop):
    page = WebKitPage(webkit, viewer_file_url)
    matches_desktop(page.save_frame, 20)
    page.press("+")
    assert page.status() == f"Level 21: {VERTICES[21]} vertices"


@pytest.mark.no_webgl
def test_without_webgl_draws_the_frames_itself_within_a_pixel(launch_webkit, viewer_url,
                                                              near_desktop):
    page = WebKitPage(launch_webkit(["--enable-webgl=false"]), viewer_url)
    check_the_frames_drawn_without_webgl(page, page.save_frame, near_desktop)


@pytest.mark.lost_context
def test_a_lost_context_says_so_and_its_return_offers_a_reload(page):
    check_the_messages_of_a_lost_context(page)


@pytest.mark.missing_file
def test_a_page_cut_short_says_so(webkit, cut_short_url):
    check_a_page_cut_short_says_so(WebKitPage(webkit, cut_short_url, draws=False))


@pytest.mark.no_javascript
def test_without_javascript_says_that_the_page_needs_it(launch_webkit, viewer_url):
    driver = launch_webkit(["--enable-javascript=false"])
    driver.get(viewer_url)
    assert "needs JavaScript" in driver.find_element(By.TAG_NAME, "main").text
    for element in ("canvas", "more", "fewer", "status"):
        assert not driver.find_element(By.ID, element).is_displayed(), element


@pytest.mark.live_figures
def test_the_docs_page_s_live_figures_show_the_oracle_s_numbers(webkit, docs_url, tmp_path):
    webkit.get(docs_url)
    wait_until(lambda: webkit.find_element(By.ID, "level-text").text != "",
               "the live figures' text")
    webkit.execute_script(
        "for (const [id, value] of [['point-u', '2.4'], ['level-l', '5']]) {"
        " const s = document.getElementById(id); s.value = value;"
        " s.dispatchEvent(new Event('input')); }")
    segment, t, _, _ = oracle.place(2.4)
    assert f"segment {segment} at t = {t:.2f}" in webkit.find_element(By.ID, "point-text").text
    assert f"L = 5: {len(oracle.polyline(5))} vertices" in \
        webkit.find_element(By.ID, "level-text").text
    # Each figure drew: its canvas, cut from the window, holds more than its background.
    for canvas in ("point-canvas", "level-canvas"):
        box = webkit.execute_script(
            "const c = document.getElementById(arguments[0]);"
            "c.scrollIntoView({block: 'center'}); const r = c.getBoundingClientRect();"
            "return [r.left, r.top, r.width, r.height].map(v => Math.round(v * devicePixelRatio));",
            canvas)
        shot = tmp_path / f"{canvas}.png"
        subprocess.run(["convert", "png:-", "-crop", f"{box[2]}x{box[3]}+{box[0]}+{box[1]}",
                        "+repage", str(shot)], input=webkit.get_screenshot_as_png(), check=True,
                       timeout=60)
        colours = subprocess.run(["identify", "-format", "%k", str(shot)], capture_output=True,
                                 text=True, check=True, timeout=60).stdout
        assert int(colours) > 10, f"{canvas} looks blank: {shot}"
