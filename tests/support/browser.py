"""Harness for the web page's tests: headless Chromium on Mesa (llvmpipe, as the desktop
viewer's frames under Xvfb), driven through chromedriver with real key events; what WebGL was
asked to draw, and the frames a page drew on a 2D canvas; and frames compared with ImageMagick,
pixel for pixel or within a pixel."""
import subprocess
import time

from bspline_oracle import VERTICES

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.interaction import POINTER_MOUSE, POINTER_TOUCH
from selenium.webdriver.common.actions.pointer_input import PointerInput
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.remote.command import Command

# Counts every draw call WebGL receives, as (mode, vertex count), and every picture put on a 2D
# canvas, as (CANVAS_FRAME, 0); Chromium runs it before the page's own scripts. A draw with every
# colour masked shows nothing (the page's unseen frame before the first): it is not counted.
# window.firstFrameAt: when the first frame's points were drawn (performance.now()).
RECORD_DRAW_CALLS = """
window.drawCalls = [];
{
  const putImageData = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function () {
    window.drawCalls.push([-1, 0]);
    return putImageData.apply(this, arguments);
  };
}
for (const type of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
  if (!type) continue;
  const drawArrays = type.prototype.drawArrays, drawElements = type.prototype.drawElements;
  const colorMask = type.prototype.colorMask;
  type.prototype.colorMask = function (red, green, blue, alpha) {
    this.unseen = !(red || green || blue || alpha);
    return colorMask.apply(this, arguments);
  };
  function record(context, mode, count) {
    if (context.unseen) return;
    window.drawCalls.push([mode, count]);
    if (mode === 0 && window.firstFrameAt === undefined) window.firstFrameAt = performance.now();
  }
  type.prototype.drawArrays = function (mode, first, count) {
    record(this, mode, count);
    return drawArrays.apply(this, arguments);
  };
  type.prototype.drawElements = function (mode, count) {
    record(this, mode, count);
    return drawElements.apply(this, arguments);
  };
}
"""

GL_POINTS = 0
GL_LINE_STRIP = 3
CANVAS_FRAME = -1  # a whole frame put on a 2D canvas


def key_actions(*keys):
    """WebDriver's actions that type `keys` as real key events, for any engine's driver. A key of
    several characters is a chord: Keys.SHIFT + Keys.TAB holds Shift around Tab."""
    actions = []
    for key in keys:
        actions += [{"type": "keyDown", "value": k} for k in key]
        actions += [{"type": "keyUp", "value": k} for k in reversed(key)]
    return [{"type": "key", "id": "keyboard", "actions": actions}]


# Collects what the page throws, for Firefox and WebKitGTK, whose drivers here keep no console log.
RECORD_ERRORS = ("window.pageErrors = window.pageErrors || [];"
                 "window.addEventListener('error', e => window.pageErrors.push(e.message));")


class InBrowser:
    """Any engine's browser by the few calls the docs page's tests make of each: a page opened,
    a script run, WebDriver's actions performed, what the page threw. This class drives one
    through selenium; each engine has its own below, named for its fixture by `name`."""

    def __init__(self, driver):
        self.driver = driver

    def navigate(self, url):
        self.driver.get(url)

    def open(self, url):
        """Loads `url`, and collects what its page throws from then on (errors())."""
        self.navigate(url)
        self.run(RECORD_ERRORS + "return 1;")

    def run(self, script):
        return self.driver.execute_script(script)

    def actions(self, actions):
        """Performs WebDriver's `actions`, then releases every key and button they hold."""
        self.driver.execute(Command.W3C_ACTIONS, {"actions": actions})
        self.driver.execute(Command.W3C_CLEAR_ACTIONS)

    def centre(self, selector):
        """Where a pointer aims at the first element CSS `selector` finds, scrolled to the middle
        of the view: its centre, in CSS px in the viewport."""
        return self.run(
            f"const e = document.querySelector('{selector}'); e.scrollIntoView({{block: "
            "'center'}); const r = e.getBoundingClientRect();"
            "return [r.left + r.width / 2, r.top + r.height / 2];")

    def errors(self):
        return self.run("return window.pageErrors;")


class InChromium(InBrowser):
    """Chromium, whose errors are read from its console log."""
    name = "chromium"

    def open(self, url):
        self.driver.get_log("browser")  # what earlier tests left
        super().open(url)

    def errors(self):
        return [m["message"] for m in self.driver.get_log("browser") if m["level"] == "SEVERE"]


class InWebKit(InBrowser):
    """WebKitGTK through its WebDriver, which keeps no console log."""
    name = "webkit"


class InFirefox(InBrowser):
    """Firefox through firefox.py's own Marionette client."""
    name = "firefox"

    def navigate(self, url):
        self.driver.call("WebDriver:Navigate", {"url": url})

    def run(self, script):
        return self.driver.execute(script)

    def actions(self, actions):
        self.driver.perform(actions)


def in_browser(engine, driver):
    """The browser `driver`, started by the fixture named `engine`, by InBrowser's calls."""
    return {"chromium": InChromium, "firefox": InFirefox, "webkit": InWebKit}[engine](driver)


def pointer_actions(kind, *places):
    """WebDriver's actions that put a pointer of `kind` ("mouse" or "touch") down at the first of
    `places` (CSS px in the viewport), move it through the others in turn and lift it: given one
    place, a click."""
    def move(place):
        return {"type": "pointerMove", "duration": 0, "x": int(place[0]), "y": int(place[1])}
    return [{"type": "pointer", "id": kind, "parameters": {"pointerType": kind},
             "actions": [move(places[0]), {"type": "pointerDown", "button": 0},
                         *map(move, places[1:]), {"type": "pointerUp", "button": 0}]}]


def drag_actions(kind, start, end, steps=8):
    """A drag by a pointer of `kind` from `start` to `end`, in `steps` equal moves."""
    return pointer_actions(kind, start, *[
        [start[axis] + (end[axis] - start[axis]) * i / steps for axis in (0, 1)]
        for i in range(1, steps + 1)])


def as_phone(driver, width=390, height=844):
    """Makes headless Chromium's screen a phone's: `width` by `height` CSS px at device scale 3,
    with a mobile viewport, until Emulation.clearDeviceMetricsOverride."""
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": height, "deviceScaleFactor": 3, "mobile": True})


def start_chromium(scale=1, flags=(), prefs=None):
    """Headless Chromium at device scale `scale`, with extra command-line `flags` and profile
    `prefs` (JavaScript turned off, say)."""
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ("--headless=new", "--no-sandbox", "--use-angle=gl-egl",
                 "--ignore-gpu-blocklist", "--window-size=1000,800",
                 f"--force-device-scale-factor={scale}", *flags):
        options.add_argument(flag)
    if prefs:
        options.add_experimental_option("prefs", prefs)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                           {"source": RECORD_DRAW_CALLS})
    return driver


class Page:
    """The viewer's page, loaded afresh, with what it drew."""

    def __init__(self, driver, url, draws=True):
        self.driver = driver
        driver.get(url)
        self.canvas = driver.find_element(By.ID, "canvas")
        if draws:
            self.wait_for_first_frame()

    def wait_for_first_frame(self):
        self.wait_for_frames(1, since=0)

    def draw_calls(self):
        return self.driver.execute_script("return window.drawCalls;")

    def frames(self):
        """The frames drawn, each as its draw calls: every frame ends with the points, or is one
        picture put on a 2D canvas."""
        frames, frame = [], []
        for call in self.draw_calls():
            frame.append(tuple(call))
            if call[0] in (GL_POINTS, CANVAS_FRAME):
                frames.append(frame)
                frame = []
        return frames

    def wait_for_frames(self, count, since):
        """Waits until `count` frames have been drawn after the first `since`."""
        deadline = time.monotonic() + 10
        while len(self.frames()) < since + count:
            if time.monotonic() > deadline:
                raise AssertionError(f"waited 10 s in vain for {count} frame(s) after {since};"
                                     f" draw calls: {self.draw_calls()}")
            time.sleep(0.02)
        wait_until_painted(self)

    def script(self, code, *arguments):
        return self.driver.execute_script(code, *arguments)

    def last_frame(self):
        return self.frames()[-1]

    def curve_vertices(self):
        """Vertices in the last frame's curve: its second line strip."""
        strips = [count for mode, count in self.last_frame() if mode == GL_LINE_STRIP]
        return strips[1]

    def press(self, *keys):
        """Types each key as a user would, one frame after another."""
        for key in keys:
            drawn = len(self.frames())
            self.type(key)
            self.wait_for_frames(1, since=drawn)

    def type(self, *keys):
        """Types keys as a user would, waiting for no frame: keys that only move the focus."""
        if keys:
            self.driver.execute(Command.W3C_ACTIONS, {"actions": key_actions(*keys)})

    def press_raw(self, key, code, key_code, shift=False):
        """Types `key` as a keyboard would send it from physical key `code`, with the legacy
        `key_code` that browser or keyboard layout gives it (CDP Input.dispatchKeyEvent)."""
        drawn = len(self.frames())
        for event in ("keyDown", "keyUp"):
            self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {
                "type": event, "key": key, "code": code, "text": key if event == "keyDown" else "",
                "windowsVirtualKeyCode": key_code, "modifiers": 8 if shift else 0})
        self.wait_for_frames(1, since=drawn)

    def click(self, element_id):
        drawn = len(self.frames())
        self.driver.find_element(By.ID, element_id).click()
        self.wait_for_frames(1, since=drawn)

    def save_frame(self, path):
        self.canvas.screenshot(path)

    def console(self):
        return [entry["message"] for entry in self.driver.get_log("browser")]

    def status(self):
        """The status line's words, without the space that only makes a repeat read out."""
        return self.driver.find_element(By.ID, "status").text.strip()

    def problem(self):
        """The message the page shows when it cannot draw; "" when it shows none."""
        problem = self.driver.find_element(By.ID, "problem")
        return problem.text if problem.is_displayed() else ""

    def focused(self):
        """The id of the element that has the focus, or its tag name when it has no id."""
        return self.driver.execute_script(
            "const e = document.activeElement; return e.id || e.tagName.toLowerCase();")


def check_the_frames_at_levels_20_21_and_2(page, matches_desktop):
    """The page's frames as it starts, after '+' and at the floor (pressed once past it): each
    the desktop viewer's own, by matches_desktop (conftest.py); for any engine's Page."""
    matches_desktop(page.save_frame, 20)
    page.press("+")
    assert page.curve_vertices() == VERTICES[21]
    matches_desktop(page.save_frame, 21)
    page.press(*["-"] * 20)
    assert page.curve_vertices() == VERTICES[2]
    matches_desktop(page.save_frame, 2)


def check_the_frames_drawn_without_webgl(page, save, near_desktop):
    """Where the browser offers no WebGL: the note that says so, no message of a problem, and the
    frames the page draws itself as it starts, after '+' and at the floor (pressed once past it),
    each within a pixel of the desktop viewer's by near_desktop (conftest.py), with the status
    after each; for any engine's page (Page, or firefox.py's Firefox) with its save(path)."""
    note = " ".join(page.script("const n = document.getElementById('without-webgl');"
                                "return n.hidden ? '' : n.textContent;").split())
    assert "no WebGL" in note and "within a pixel" in note, note
    assert page.problem() == ""
    # (keys typed, the status after them, the level of the desktop frame to compare with)
    steps = [((), f"Level 20: {VERTICES[20]} vertices", 20),
             (("+",), f"Level 21: {VERTICES[21]} vertices", 21),
             (("-",) * 20,
              f"Still level 2: {VERTICES[2]} vertices, the fewest ('-' goes no lower)", 2)]
    for keys, status, level in steps:
        page.type(*keys)
        wait_until(lambda: page.status() == status,
                   f"{status!r} after {''.join(keys)!r}, not {page.status()!r}")
        wait_until_painted(page)
        near_desktop(save, level)


def problem_words(page):
    """The words of the message the page shows when it cannot draw, without the Reload button's;
    "" when it shows none. For any engine's page."""
    return " ".join(page.script(
        "return document.getElementById('problem').hidden ? '' : "
        "document.getElementById('problem-text').textContent;").split())


def shown_controls(page):
    """The ids of the buttons, the canvas and the status line that show; for any engine's page."""
    return page.script("return [...document.querySelectorAll('button, canvas, #status')]"
                       ".filter(e => e.checkVisibility ? e.checkVisibility() : "
                       "e.offsetParent !== null).map(e => e.id);")


def check_the_messages_of_a_lost_context(page):
    """The graphics taken away, then given back: each time the page says, in the message's own
    words, that only a reload draws again, and shows Reload alone, which may help; for any
    engine's page, once it has drawn."""
    page.script("window.loseContext = Module.ctx.getExtension('WEBGL_lose_context');"
                "window.loseContext.loseContext(); return true;")
    wait_until(lambda: "graphics away" in problem_words(page), "the lost context's message")
    assert "Reload the page to draw the curve again" in problem_words(page)
    assert "by itself" not in problem_words(page)
    assert shown_controls(page) == ["reload"], "only Reload, which may help"
    page.script("window.loseContext.restoreContext(); return true;")
    wait_until(lambda: "graphics are back" in problem_words(page),
               "the restored context's message")
    assert "reload the page" in problem_words(page).lower(), \
        "back, the viewer still needs a reload"
    assert shown_controls(page) == ["reload"], "only Reload, which may help"


def check_a_page_cut_short_says_so(page):
    """The page arrived cut short, within one of its scripts: it says so, and shows Reload
    alone; for any engine's page."""
    wait_until(lambda: "did not arrive whole" in problem_words(page),
               "the message that the page did not arrive whole")
    assert "Reload the page" in problem_words(page)
    assert shown_controls(page) == ["reload"], "only Reload, which may help"


def check_the_keyboard_path(page, location):
    """Tab through the controls to the link, Shift+Tab back to '-', Space presses it, Enter
    follows the link; for any engine's page (Page, or firefox.py's Firefox), `location()` its
    URL or path."""
    for expected in ("more", "fewer", "fullscreen", "a"):
        page.type(Keys.TAB)
        assert page.focused() == expected
    page.type(Keys.SHIFT + Keys.TAB, Keys.SHIFT + Keys.TAB)
    assert page.focused() == "fewer"
    page.type(Keys.SPACE)
    wait_until(lambda: page.status() == f"Level 19: {VERTICES[19]} vertices",
               "level 19 after Space on '-'")
    page.type(Keys.TAB, Keys.TAB, Keys.ENTER)
    wait_until(lambda: location().endswith("/how-it-works.html"),
               "the docs page after Enter on the link")


def level_of(status):
    """The level a status line gives: 20 for "Level 20: 101 vertices"."""
    return int(status.split()[1].rstrip(":"))


def check_a_held_button_repeats_until_released(page):
    """'+' held 1.5 s by the mouse repeats; released, it stops."""
    button = page.driver.find_element(By.ID, "more")
    ActionChains(page.driver).click_and_hold(button).pause(1.5).release().perform()
    level = level_of(page.status())
    assert level > 25, "about 15 repeats a second after the first 0.4 s"
    time.sleep(0.3)
    assert level_of(page.status()) == level, "it stops when released"


def check_a_held_button_stops_once_the_pointer_leaves_it(page, pointer):
    """'+' held by a `pointer` ("mouse" or "touch") repeats, and stops once the pointer slides
    off it, still down."""
    def held_by():
        return ActionBuilder(page.driver, mouse=PointerInput(
            POINTER_TOUCH if pointer == "touch" else POINTER_MOUSE, pointer))
    box = page.script("return document.getElementById('more').getBoundingClientRect().toJSON();")
    inside = (int(box["left"] + box["width"] / 2), int(box["top"] + box["height"] / 2))
    outside = (inside[0], int(box["bottom"] + 150))
    actions = held_by()
    actions.pointer_action.move_to_location(*inside).pointer_down().pause(0.8)
    actions.pointer_action.move_to_location(*outside).pause(0.2)
    actions.perform()
    try:
        level = level_of(page.status())
        assert level > 21, "it repeated while held"
        time.sleep(0.5)
        assert level_of(page.status()) == level, f"the {pointer} left, and it went on"
    finally:
        release = held_by()
        release.pointer_action.pointer_up()
        release.perform()


def wait_until_painted(page):
    """Waits for the second animation frame from now, for any engine's page: the first runs in
    the next rendering update, after every callback asked for before it (GLUT's pending
    redisplay among them), and the second once that update has been painted. A frame drawn
    before the call is then on screen, whatever the machine's load; a time would not be."""
    page.script("window.painted = false; requestAnimationFrame(() =>"
                " requestAnimationFrame(() => { window.painted = true; })); return true;")
    wait_until(lambda: page.script("return window.painted;"), "the page's next paint")


def wait_for_value(what, value, seconds=10):
    """Waits until value() is true and returns it; fails, saying what it waited for, after
    `seconds`."""
    deadline = time.monotonic() + seconds
    while True:
        got = value()
        if got:
            return got
        if time.monotonic() > deadline:
            raise AssertionError(f"waited {seconds} s in vain for {what}")
        time.sleep(0.05)


def wait_until(condition, what, seconds=10):
    """Waits until condition() is true; fails, saying what it waited for, after `seconds`."""
    wait_for_value(what, condition, seconds)


def contrast(first, second):
    """WCAG's contrast ratio between two CSS colours given as "rgb(r, g, b)" or "rgba(...)"."""
    def luminance(colour):
        channels = [int(c) / 255 for c in colour[colour.index("(") + 1:-1].split(",")[:3]]
        linear = [c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4 for c in channels]
        return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]
    lighter, darker = sorted((luminance(first), luminance(second)), reverse=True)
    return (lighter + 0.05) / (darker + 0.05)


def differing_pixels(a, b, fuzz="1%"):
    """How many pixels differ between two pictures by more than `fuzz` of the colour range."""
    result = subprocess.run(["compare", "-metric", "AE", "-fuzz", fuzz, a, b, "null:"],
                            capture_output=True, text=True)
    if result.returncode > 1:
        raise AssertionError(f"compare failed: {result.stderr}")
    return int(float(result.stderr.split()[0]))


def colours_of(path):
    """The picture at `path` as (width, height, pixels), each pixel one of the frame's colours:
    "black", "green" (the curve and the points), "purple" (the polygon) or "other"."""
    size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True,
                          check=True, timeout=60).stdout.split()
    width, height = int(size[0]), int(size[1])
    raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True,
                         check=True, timeout=60).stdout
    named = {(0, 0, 0): "black", (0, 255, 0): "green", (77, 0, 128): "purple"}

    def name(r, g, b):
        near = [shown for (R, G, B), shown in named.items()
                if abs(r - R) <= 8 and abs(g - G) <= 8 and abs(b - B) <= 8]
        return near[0] if near else "other"
    pixels = [name(*raw[i:i + 3]) for i in range(0, len(raw), 3)]
    return width, height, pixels


def pixels_astray(a, b):
    """The pixels of picture `a` that are of a frame colour (green, purple) with no pixel of that
    colour within one pixel of the same place in `b`, and those of neither frame colour nor
    black, as (x, y, colour); both ways round, `a`'s first. An empty list: the two frames lie
    within a pixel of each other."""
    pictures = [colours_of(a), colours_of(b)]
    assert pictures[0][:2] == pictures[1][:2], f"{a} and {b} differ in size"
    width, height = pictures[0][:2]
    astray = []
    for (_, _, mine), (_, _, theirs) in (pictures, pictures[::-1]):
        for index, colour in enumerate(mine):
            if colour == "black":
                continue
            x, y = index % width, index // width
            if colour == "other" or not any(
                    theirs[row * width + column] == colour
                    for row in range(max(0, y - 1), min(height, y + 2))
                    for column in range(max(0, x - 1), min(width, x + 2))):
                astray.append((x, y, colour))
    return astray
