"""The web page in real browsers, as a user meets it: its title and canvas, the frames at
levels 20, 21 and 2 against the desktop viewer's own frames, the vertices the curve's draw call
receives, '+' and '-' from the main keyboard and the keypad, the floor of 2, other keys, the two
buttons, and a console the program leaves silent, in headless Chromium; the keys and the frame
again in Firefox, on the X display.

Run by scripts/test_web.sh, which serves the page and captures the desktop frames:
  BSPLINE_WEB_URL=http://127.0.0.1:PORT/ BSPLINE_LINUX_FRAMES=DIR python3 web_page_test.py
DIR holds level-20.png, level-21.png and level-2.png from the Linux viewer under Xvfb."""
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "support"))
from browser import Page, differing_pixels, start_chromium  # noqa: E402
from firefox import Firefox  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

URL = os.environ["BSPLINE_WEB_URL"]
LINUX_FRAMES = os.environ["BSPLINE_LINUX_FRAMES"]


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


class WebPage(BrowserTest):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.driver = start_chromium()

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        super().tearDownClass()

    def setUp(self):
        self.driver.get_log("browser")  # what earlier tests left
        self.page = Page(self.driver, URL)

    def test_has_the_window_title_and_a_focused_640_by_480_canvas(self):
        self.assertEqual(self.driver.title,
                         "Clamped B-Spline Curve: +/- to Change Level of Detail")
        size = self.driver.execute_script(
            "const c = document.getElementById('canvas'); return [c.width, c.height];")
        self.assertEqual(size, [640, 480])
        self.assertTrue(self.driver.execute_script(
            "return document.activeElement === document.getElementById('canvas');"))

    def test_draws_the_linux_frames_as_the_keys_change_the_level(self):
        # Polygon, curve, points: the whole frame, in that order.
        self.assertEqual(self.page.last_frame(), [(3, 4), (3, 101), (0, 4)])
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
                self.assertEqual(self.page.last_frame(), [(3, 4), (3, 101), (0, 4)])
                after = os.path.join(self.frames, "after-other-key.png")
                self.page.save_frame(after)
                self.assertEqual(differing_pixels(before, after, fuzz="0%"), 0)

    def test_buttons_do_what_the_keys_do(self):
        self.page.click("more")
        self.assertEqual(self.page.curve_vertices(), 106)
        self.page.click("fewer")
        self.page.click("fewer")
        self.assertEqual(self.page.curve_vertices(), 96)
        self.assertTrue(self.driver.execute_script(
            "return document.activeElement === document.getElementById('canvas');"),
            "after a click, the keys still go to the canvas")

    def test_console_stays_silent(self):
        self.page.press("+", "-", "x")
        self.page.click("more")
        self.assertEqual(self.page.console(), [])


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


if __name__ == "__main__":
    result = unittest.main(exit=False, verbosity=2).result
    failed = len({test.id() for test, _ in result.failures + result.errors})
    # The plain count CI adds up over all its runs.
    print(f"web: {result.testsRun - failed} passed, {failed} failed")
    sys.exit(1 if failed else 0)
