"""The web page in real browsers, as a user meets it. In headless Chromium: its title, heading
and canvas; the frames at levels 20, 21 and 2 against the desktop viewer's own frames, and at
device scale 2 against the viewer's frame at twice the size; the vertices the curve's draw call
receives; '+' and '-' from the main keyboard and the keypad, the floor of 2, other keys, the
buttons, held buttons, and the status line that says the level; the keyboard path through the
controls and the link; what the page says without WebGL, without JavaScript, when the context is
lost and comes back and when a file does not load; the page opened as a file; phone screens with
touch; focus outlines; links and pictures that load, the server on 127.0.0.1 only, and a console
that shows what the program writes and nothing else. In Firefox, on the X display: the frame,
the keys, the keyboard path and the page opened as a file.

Run by scripts/test_web.sh, which serves the page and captures the desktop frames:
  BSPLINE_WEB_URL=http://127.0.0.1:PORT/ BSPLINE_WEB_SITE=SITE_DIR BSPLINE_LINUX_FRAMES=DIR \
    python3 web_page_test.py
DIR holds level-20.png, level-21.png and level-2.png from the Linux viewer under Xvfb, and
level-20-double.png, its frame at level 20 in a window twice as wide and high."""
import os
import pathlib
import re
import shutil
import sys
import tempfile
import time
import unittest
import urllib.parse
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "support"))
from browser import Page, contrast, differing_pixels, start_chromium  # noqa: E402
from firefox import Firefox  # noqa: E402
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

URL = os.environ["BSPLINE_WEB_URL"]
SITE = os.environ["BSPLINE_WEB_SITE"]
FILE_URL = pathlib.Path(SITE, "index.html").resolve().as_uri()
LINUX_FRAMES = os.environ["BSPLINE_LINUX_FRAMES"]
TITLE = "Clamped B-Spline Curve: +/- to Change Level of Detail"
FRAME_AT_20 = [(3, 4), (3, 101), (0, 4)]  # polygon, curve, points: the whole frame, in order


class BrowserTest(unittest.TestCase):
    """A folder for the frames a test saves, and their comparison with the Linux viewer's."""

    @classmethod
    def setUpClass(cls):
        cls.frames = tempfile.mkdtemp()

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.frames, ignore_errors=True)

    def assertFrameMatchesLinux(self, save, level):
        web = os.path.join(self.frames, f"{type(self).__name__}-{level}.png")
        save(web)
        linux = os.path.join(LINUX_FRAMES, f"level-{level}.png")
        self.assertEqual(differing_pixels(web, linux), 0, f"level {level}: {web} against {linux}")


class InChromium(BrowserTest):
    """One headless Chromium for the class, started with `scale`, `flags` and `prefs`."""
    scale, flags, prefs = 1, (), None

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.driver = start_chromium(cls.scale, cls.flags, cls.prefs)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        super().tearDownClass()

    def script(self, code):
        return self.driver.execute_script(code)


class WebPage(InChromium):
    def setUp(self):
        self.driver.get_log("browser")  # what earlier tests left
        self.page = Page(self.driver, URL)

    def test_has_the_window_title_a_heading_and_a_named_640_by_480_canvas_with_the_focus(self):
        self.assertEqual(self.driver.title, TITLE)
        self.assertEqual(self.driver.find_element(By.CSS_SELECTOR, "main h1").text, TITLE)
        self.assertEqual(self.script("return [canvas.width, canvas.height];"), [640, 480])
        self.assertEqual(self.page.focused(), "canvas")
        self.assertIn("curve", self.page.canvas.accessible_name)
        self.assertIn(self.page.canvas.aria_role, ("img", "image"))  # Chromium says "image"

    def test_draws_the_linux_frames_as_the_keys_change_the_level(self):
        self.assertEqual(self.page.last_frame(), FRAME_AT_20)
        self.assertFrameMatchesLinux(self.page.save_frame, 20)
        self.page.press("+")
        self.assertEqual(self.page.curve_vertices(), 106)
        self.assertFrameMatchesLinux(self.page.save_frame, 21)
        self.page.press(*["-"] * 30)
        self.assertEqual(self.page.curve_vertices(), 11)
        self.assertFrameMatchesLinux(self.page.save_frame, 2)

    def test_keypad_keys_and_the_floor(self):
        self.page.press(Keys.ADD)
        self.assertEqual(self.page.curve_vertices(), 106)
        self.page.press(Keys.SUBTRACT, Keys.SUBTRACT)
        self.assertEqual(self.page.curve_vertices(), 96)
        self.page.press(*[Keys.SUBTRACT] * 17)
        self.assertEqual(self.page.curve_vertices(), 11)
        self.page.press("-", Keys.SUBTRACT)
        self.assertEqual(self.page.curve_vertices(), 11)
        self.page.press("+")
        self.assertEqual(self.page.curve_vertices(), 16)

    def test_keys_count_by_the_character_typed(self):
        # (what, key, physical key, legacy key code, Shift held, curve vertices after it)
        cases = [
            ("'+' with Shift, US layout", "+", "Equal", 187, True, 106),
            ("'+' without Shift, German layout", "+", "BracketRight", 187, False, 111),
            ("'-', as Chromium codes it", "-", "Minus", 189, False, 106),
            ("'-', as Firefox codes it", "-", "Minus", 173, False, 101),
            ("keypad '+'", "+", "NumpadAdd", 107, False, 106),
            ("keypad '-'", "-", "NumpadSubtract", 109, False, 101),
            ("'=' on the '+' key", "=", "Equal", 187, False, 101),
        ]
        for what, key, code, key_code, shift, vertices in cases:
            with self.subTest(what):
                self.page.press_raw(key, code, key_code, shift)
                self.assertEqual(self.page.curve_vertices(), vertices)

    def test_other_keys_redraw_the_same_frame(self):
        before = os.path.join(self.frames, "before-other-keys.png")
        self.page.save_frame(before)
        for key in ("=", "x", Keys.ESCAPE, Keys.ENTER):
            with self.subTest(key=repr(key)):
                self.page.press(key)  # waits for the redraw
                self.assertEqual(self.page.last_frame(), FRAME_AT_20)
                after = os.path.join(self.frames, "after-other-key.png")
                self.page.save_frame(after)
                self.assertEqual(differing_pixels(before, after, fuzz="0%"), 0)

    def test_status_says_the_level_after_keys_and_buttons_down_to_the_floor(self):
        self.assertEqual(self.page.status(), "Level 20: 101 vertices")
        # (what, how, status after it)
        steps = [
            ("'+'", lambda: self.page.press("+"), "Level 21: 106 vertices"),
            ("the '-' button", lambda: self.page.click("fewer"), "Level 20: 101 vertices"),
            ("17 times '-'", lambda: self.page.press(*["-"] * 17), "Level 3: 16 vertices"),
            ("'-' to the floor", lambda: self.page.press("-"),
             "Level 2: 11 vertices, the fewest ('-' goes no lower)"),
            ("the '-' button at the floor", lambda: self.page.click("fewer"),
             "Level 2: 11 vertices, the fewest ('-' goes no lower)"),
            ("the '+' button", lambda: self.page.click("more"), "Level 3: 16 vertices"),
        ]
        for what, step, status in steps:
            with self.subTest(what):
                step()
                self.assertEqual(self.page.status(), status)
        status = self.driver.find_element(By.ID, "status")
        self.assertEqual(status.get_attribute("aria-live"), "polite")
        self.assertEqual(status.aria_role, "status")

    def test_buttons_do_what_the_keys_do_and_keep_the_focus(self):
        self.page.click("more")
        self.assertEqual(self.page.curve_vertices(), 106)
        self.page.click("fewer")
        self.page.click("fewer")
        self.assertEqual(self.page.curve_vertices(), 96)
        self.assertEqual(self.page.focused(), "fewer")
        self.page.press("+")  # the keys work with the focus on a button too
        self.assertEqual(self.page.curve_vertices(), 101)

    def test_a_held_button_repeats(self):
        button = self.driver.find_element(By.ID, "more")
        ActionChains(self.driver).click_and_hold(button).pause(1.5).release().perform()
        level = int(self.page.status().split()[1].rstrip(":"))
        self.assertGreater(level, 25, "about 15 repeats a second after the first 0.4 s")
        time.sleep(0.3)
        self.assertEqual(int(self.page.status().split()[1].rstrip(":")), level,
                         "it stops when released")

    def test_tab_and_shift_tab_move_through_every_control_and_the_link(self):
        self.script("window.blocked = []; window.addEventListener('keydown', e => "
                    "{ if (e.defaultPrevented) window.blocked.push(e.key); });")
        order = ["more", "fewer", "fullscreen", "a"]
        for expected in order:
            self.page.type(Keys.TAB)
            self.assertEqual(self.page.focused(), expected)
        for expected in reversed(["canvas"] + order[:-1]):
            self.page.type(Keys.SHIFT + Keys.TAB)
            self.assertEqual(self.page.focused(), expected)
        self.assertEqual(self.script("return window.blocked;"), [])

    def test_space_and_enter_press_a_focused_button_and_the_level_keys_work_anywhere(self):
        self.page.type(Keys.TAB)
        self.page.press(Keys.SPACE)
        self.assertEqual(self.page.status(), "Level 21: 106 vertices")
        self.page.type(Keys.TAB)
        self.page.press(Keys.ENTER)
        self.assertEqual(self.page.status(), "Level 20: 101 vertices")
        self.page.type(Keys.TAB, Keys.TAB)
        self.assertEqual(self.page.focused(), "a")
        self.page.press("-")
        self.assertEqual(self.page.status(), "Level 19: 96 vertices")

    def test_enter_follows_the_link(self):
        self.page.type(*[Keys.TAB] * 4)
        self.page.type(Keys.ENTER)
        deadline = time.monotonic() + 10
        while not self.driver.current_url.endswith("/how-it-works.html"):
            self.assertLess(time.monotonic(), deadline, self.driver.current_url)
            time.sleep(0.05)

    def test_full_screen_draws_at_the_screen_size_and_back(self):
        self.page.click("fullscreen")
        self.wait_until(lambda: self.script("return document.fullscreenElement === canvas;"),
                        "the canvas in full screen")
        screen = self.script("return [innerWidth, innerHeight];")
        self.wait_until(lambda: self.script("return [canvas.width, canvas.height];") == screen,
                        f"a drawing buffer of {screen}")
        self.assertEqual(self.page.curve_vertices(), 101)
        self.script("document.exitFullscreen();")
        self.wait_until(lambda: self.script("return [canvas.width, canvas.height];") == [640, 480],
                        "the drawing buffer back at 640 by 480")

    def test_focus_outlines_stand_out_at_3_to_1(self):
        background = self.script("return getComputedStyle(document.body).backgroundColor;")
        for element in ("canvas", "more", "a"):
            with self.subTest(element):
                outline = self.script(
                    f"const e = document.querySelector('#{element}, {element}');"
                    "const s = getComputedStyle(e); return [s.outlineStyle, s.outlineColor];")
                if element != "canvas":
                    self.page.type(Keys.TAB)
                    while self.page.focused() != element:
                        self.page.type(Keys.TAB)
                    outline = self.script(
                        "const s = getComputedStyle(document.activeElement);"
                        "return [s.outlineStyle, s.outlineColor];")
                self.assertEqual(outline[0], "solid")
                self.assertGreaterEqual(contrast(outline[1], background), 3.0)

    def test_console_stays_silent(self):
        self.page.press("+", "-", "x")
        self.page.click("more")
        self.assertEqual(self.page.console(), [])

    def test_what_the_program_writes_reaches_the_console(self):
        # The program writes through the two functions the page hands it.
        self.script("Module.print('written to stdout'); Module.printErr('written to stderr');")
        console = "\n".join(self.page.console())
        self.assertIn("written to stdout", console)
        self.assertIn("written to stderr", console)

    def test_a_lost_context_says_so_and_its_return_offers_a_reload_that_draws(self):
        self.script("window.loseContext = Module.ctx.getExtension('WEBGL_lose_context');"
                    "window.loseContext.loseContext();")
        self.wait_until(lambda: "graphics away" in self.page.problem())
        self.assertFalse(self.page.canvas.is_displayed())
        self.script("window.loseContext.restoreContext();")
        self.wait_until(lambda: "graphics are back" in self.page.problem())
        self.driver.find_element(By.ID, "reload").click()
        deadline = time.monotonic() + 10
        while True:
            try:
                if self.script("return window.drawCalls.length > 0 && "
                               "!document.getElementById('canvas').hidden;"):
                    break
            except Exception:  # the page is reloading
                pass
            self.assertLess(time.monotonic(), deadline, "no frame after the reload")
            time.sleep(0.05)

    def test_a_file_that_does_not_load_is_named(self):
        self.driver.execute_cdp_cmd("Network.enable", {})
        self.driver.execute_cdp_cmd("Network.setBlockedURLs", {"urls": ["*bspline_viewer.js"]})
        try:
            page = Page(self.driver, URL, draws=False)
            self.wait_until(lambda: "bspline_viewer.js, did not load" in page.problem())
        finally:
            self.driver.execute_cdp_cmd("Network.setBlockedURLs", {"urls": []})

    def test_links_the_icon_and_the_pictures_load(self):
        for page in ("index.html", "how-it-works.html"):
            self.driver.get(URL + page)
            addresses = self.script(
                "return [...document.querySelectorAll('a[href], img[src], link[href]')]"
                ".map(e => e.href || e.src);")
            local = [a for a in addresses if a.startswith(URL)]
            self.assertTrue(local, page)
            for address in local:
                with self.subTest(page=page, address=address):
                    with urllib.request.urlopen(address) as reply:
                        self.assertEqual(reply.status, 200)
            broken = self.script("return [...document.images].filter(i => !i.complete || "
                                 "i.naturalWidth === 0).map(i => i.src);")
            self.assertEqual(broken, [], page)
        self.assertGreaterEqual(self.script("return document.images.length;"), 5,
                                "the explanation shows its figures")

    def test_the_server_listens_on_127_0_0_1_only(self):
        port = urllib.parse.urlsplit(URL).port
        listening = []
        for table in ("/proc/net/tcp", "/proc/net/tcp6"):
            with open(table) as f:
                for line in list(f)[1:]:
                    local, state = line.split()[1], line.split()[3]
                    address, local_port = local.split(":")
                    if state == "0A" and int(local_port, 16) == port:
                        listening.append(address)
        self.assertEqual(listening, ["0100007F"], "127.0.0.1, as the kernel writes it")

    def test_the_server_sends_text_compressed(self):
        for path in ("", "page.js", "bspline_viewer.js", "how-it-works.html"):
            with self.subTest(path):
                request = urllib.request.Request(URL + path, headers={"Accept-Encoding": "gzip"})
                with urllib.request.urlopen(request) as reply:
                    self.assertEqual(reply.headers["Content-Encoding"], "gzip")
                    self.assertEqual(reply.headers["Vary"], "Accept-Encoding")

    def test_phone_screens_with_touch(self):
        # (screen, width, height) in CSS pixels, at device scale 3 with touch
        screens = [("portrait", 390, 844), ("landscape", 844, 390)]
        try:
            self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                                        {"enabled": True, "maxTouchPoints": 5})
            for screen, width, height in screens:
                with self.subTest(screen):
                    self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                        "width": width, "height": height, "deviceScaleFactor": 3,
                        "mobile": True})
                    self.driver.get_log("browser")
                    self.page = Page(self.driver, URL)
                    self.check_fits(width, height)
                    self.swipe_on_canvas()
                    self.touch_button("more")
                    self.assertEqual(self.page.status(), "Level 21: 106 vertices")
                    self.assertEqual(self.page.console(), [])
        finally:
            self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
            self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})

    def check_fits(self, width, height):
        """Nothing scrolls sideways; the status and the buttons are in view; the buttons are big
        enough for a finger, apart and named by what they show; the drawing buffer has the
        canvas's size in device pixels."""
        self.assertLessEqual(self.script("return document.documentElement.scrollWidth;"), width)
        for element in ("status", "more", "fewer"):
            box = self.script(f"return document.getElementById('{element}')"
                              ".getBoundingClientRect().toJSON();")
            self.assertLessEqual(box["bottom"], height, element)
            self.assertLessEqual(box["right"], width, element)
        more, fewer = (self.script(f"return document.getElementById('{b}')"
                                   ".getBoundingClientRect().toJSON();") for b in ("more", "fewer"))
        for box in (more, fewer):
            self.assertGreaterEqual(min(box["width"], box["height"]), 44)
        self.assertGreaterEqual(fewer["left"] - more["right"], 8)
        for button, shown in (("more", "+"), ("fewer", "-")):
            self.assertTrue(self.driver.find_element(By.ID, button).accessible_name
                            .startswith(shown))
        css = self.script("return canvas.getBoundingClientRect().toJSON();")
        self.assertAlmostEqual(css["width"] / css["height"], 4 / 3, delta=0.01)

        def in_device_pixels():
            size = self.script("return [canvas.width, canvas.height];")
            return all(abs(size[i] - css[side] * 3) < 1.5
                       for i, side in enumerate(("width", "height")))

        self.wait_until(in_device_pixels, f"a drawing buffer of {css['width']} CSS px times 3, "
                        f"not {self.script('return [canvas.width, canvas.height];')}")
        # Some versions of Emscripten's GLUT set the buffer to the CSS size on a resize, before
        # the page hears of the resize or after it has fitted the buffer.
        to_css_size = ("Module._resizeWindow(canvas.clientWidth, canvas.clientHeight);"
                       "window.setToCssSize = true;")
        for order, code in (
                ("before", to_css_size + "window.dispatchEvent(new Event('resize'));"),
                ("after", "window.dispatchEvent(new Event('resize'));"
                 f"requestAnimationFrame(() => setTimeout(() => {{ {to_css_size} }}, 50));")):
            self.script("window.setToCssSize = false;" + code)
            self.wait_until(lambda: self.script("return window.setToCssSize;") and
                            in_device_pixels(), "the drawing buffer in device pixels again, set"
                            f" to the CSS size {order} the page's fit after a resize")

    def swipe_on_canvas(self):
        box = self.script("return canvas.getBoundingClientRect().toJSON();")
        x, y = box["left"] + box["width"] / 2, box["top"] + box["height"] / 2
        for kind, dx in (("touchStart", 0), ("touchMove", 20), ("touchMove", 40), ("touchEnd", 40)):
            points = [] if kind == "touchEnd" else [{"x": x + dx, "y": y}]
            self.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                        {"type": kind, "touchPoints": points})

    def touch_button(self, button):
        box = self.script(f"return document.getElementById('{button}')"
                          ".getBoundingClientRect().toJSON();")
        point = {"x": box["left"] + box["width"] / 2, "y": box["top"] + box["height"] / 2}
        drawn = len(self.page.frames())
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                    {"type": "touchStart", "touchPoints": [point]})
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                    {"type": "touchEnd", "touchPoints": []})
        self.page.wait_for_frames(1, since=drawn)

    def wait_until(self, condition, what="", seconds=10):
        deadline = time.monotonic() + seconds
        while not condition():
            self.assertLess(time.monotonic(), deadline, f"waited in vain for {what}")
            time.sleep(0.05)


class OnASharpScreen(InChromium):
    scale = 2

    def test_draws_the_linux_frame_at_twice_the_size(self):
        page = Page(self.driver, URL)
        self.assertEqual(self.script("return [canvas.width, canvas.height];"), [1280, 960])
        self.assertFrameMatchesLinux(page.save_frame, "20-double")


class WithoutWebGL(BrowserTest):
    def test_says_what_is_wrong_and_what_to_try(self):
        for flag in ("--disable-webgl", "--disable-3d-apis"):
            with self.subTest(flag):
                driver = start_chromium(flags=[flag])
                try:
                    page = Page(driver, URL, draws=False)
                    self.assertIn("WebGL", page.problem())
                    self.assertIn("another browser", page.problem())
                    self.assertFalse(page.canvas.is_displayed())
                    self.assertEqual([m for m in page.console() if "favicon" not in m], [])
                finally:
                    driver.quit()


class WithoutJavaScript(InChromium):
    prefs = {"profile.managed_default_content_settings.javascript": 2}

    def test_says_that_the_page_needs_it(self):
        self.driver.get(URL)
        self.assertIn("needs JavaScript", self.driver.find_element(By.TAG_NAME, "main").text)
        for element in ("canvas", "more", "fewer", "status"):
            self.assertFalse(self.driver.find_element(By.ID, element).is_displayed(), element)


class OpenedAsAFile(InChromium):
    def test_draws_the_linux_frame(self):
        page = Page(self.driver, FILE_URL)
        self.assertEqual(page.last_frame(), FRAME_AT_20)
        self.assertFrameMatchesLinux(page.save_frame, 20)
        page.press("+")
        self.assertEqual(page.status(), "Level 21: 106 vertices")


class InFirefox(BrowserTest):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.firefox = Firefox()

    @classmethod
    def tearDownClass(cls):
        cls.firefox.quit()
        super().tearDownClass()

    def setUp(self):
        self.firefox.open(URL)

    def test_draws_the_linux_frame(self):
        self.assertFrameMatchesLinux(self.firefox.save_canvas, 20)

    def test_keys_from_the_main_keyboard_and_the_keypad(self):
        steps = [("+", 106), ("-", 101), ("-", 96), (Keys.ADD, 101), (Keys.SUBTRACT, 96),
                 ("=", 96), ("x", 96)]
        for key, vertices in steps:
            with self.subTest(key=repr(key)):
                self.assertEqual(self.firefox.press(key), vertices)
        for _ in range(20):
            self.firefox.press("-")
        self.assertEqual(self.firefox.press(Keys.SUBTRACT), 11)
        self.assertEqual(self.firefox.status(),
                         "Level 2: 11 vertices, the fewest ('-' goes no lower)")

    def test_the_keyboard_path(self):
        for expected in ("more", "fewer", "fullscreen", "a"):
            self.firefox.type(Keys.TAB)
            self.assertEqual(self.firefox.focused(), expected)
        self.firefox.type(Keys.SHIFT + Keys.TAB, Keys.SHIFT + Keys.TAB)
        self.assertEqual(self.firefox.focused(), "fewer")
        self.firefox.type(Keys.SPACE)
        self.firefox.wait_for(lambda: self.firefox.status() == "Level 19: 96 vertices")
        self.firefox.type(Keys.TAB, Keys.TAB, Keys.ENTER)
        self.firefox.wait_for(lambda: str(self.firefox.execute(
            "return location.pathname;")).endswith("/how-it-works.html"))

    def test_a_lost_context_says_so_and_its_return_offers_a_reload(self):
        self.firefox.execute("window.loseContext = Module.ctx.getExtension('WEBGL_lose_context');"
                             "window.loseContext.loseContext(); return true;")
        self.firefox.wait_for(lambda: "graphics away" in self.firefox.problem())
        self.assertTrue(self.firefox.execute("return canvas.hidden;"))
        self.firefox.execute("window.loseContext.restoreContext(); return true;")
        self.firefox.wait_for(lambda: "graphics are back" in self.firefox.problem())
        self.assertFalse(self.firefox.execute("return document.getElementById('reload').hidden;"))

    def test_opened_as_a_file_draws_the_linux_frame(self):
        self.firefox.open(FILE_URL)
        self.assertFrameMatchesLinux(self.firefox.save_canvas, 20)
        self.assertEqual(self.firefox.press("+"), 106)


class InFirefoxWithoutWebGL(unittest.TestCase):
    def test_says_what_is_wrong_and_what_to_try(self):
        firefox = Firefox({"webgl.disabled": True})
        try:
            firefox.call("WebDriver:Navigate", {"url": URL})
            firefox.wait_for(lambda: "WebGL" in firefox.problem())
            self.assertIn("another browser", firefox.problem())
            self.assertTrue(firefox.execute("return canvas.hidden;"))
        finally:
            firefox.quit()


def count_methods(methods, result):
    """How many of the test `methods` (their ids) there are and how many failed: a method fails
    once however many of its subtests fail, and every method of a class whose set-up or
    tear-down failed fails; so neither count can go below 0."""
    failed = set()
    for test, _ in result.failures + result.errors:
        owner = getattr(test, "test_case", test)  # a subtest's method
        if owner.id() in methods:
            failed.add(owner.id())
        else:  # "setUpClass (__main__.InFirefox)": the class's methods
            cls = re.search(r"\((.*)\)", owner.id()).group(1)
            failed |= {method for method in methods if method.startswith(cls + ".")}
    return len(methods), len(failed)


def iterate(suite):
    for item in suite:
        if isinstance(item, unittest.TestSuite):
            yield from iterate(item)
        else:
            yield item


if __name__ == "__main__":
    # Counted before the run, which lets go of each test as it ends.
    loader = unittest.defaultTestLoader
    suite = (loader.loadTestsFromNames(sys.argv[1:], sys.modules[__name__]) if sys.argv[1:]
             else loader.loadTestsFromModule(sys.modules[__name__]))
    methods = {test.id() for test in iterate(suite)}
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    total, failed = count_methods(methods, result)
    # The plain count CI adds up over all its runs.
    print(f"web: {total - failed} passed, {failed} failed")
    sys.exit(1 if failed else 0)
