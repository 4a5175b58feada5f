"""The docs page's live figures in headless Chromium, as learners meet them: the numbers they
show at a table of places and levels against an independent oracle (tests/support/
bspline_oracle.py), the weights adding up to 1, the sliders by keyboard and by touch, the page
on a phone 390 px wide with nothing to scroll sideways, the text a screen reader reads, the page
opened as a file with nothing loaded from elsewhere, and what it says when WebAssembly is missing.

Run by scripts/test_web.sh, which builds the site and serves it:
  BSPLINE_WEB_URL=http://127.0.0.1:PORT/ BSPLINE_SITE=DIR python3 docs_page_test.py"""
import os
import re
import sys
import unittest
from urllib.parse import urlparse

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "support"))
import bspline_oracle as oracle  # noqa: E402
from browser import start_chromium  # noqa: E402
from selenium.webdriver.common.actions.action_builder import ActionBuilder  # noqa: E402
from selenium.webdriver.common.actions.interaction import POINTER_TOUCH  # noqa: E402
from selenium.webdriver.common.actions.pointer_input import PointerInput  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

PAGE = os.environ["BSPLINE_WEB_URL"].rstrip("/") + "/how-it-works.html"
FILE_PAGE = "file://" + os.path.abspath(os.path.join(os.environ["BSPLINE_SITE"],
                                                     "how-it-works.html"))
NAMES = ["P0", "P1", "P2", "P3"]


class LiveFigures(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.driver = start_chromium()

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()

    def open(self, url=PAGE):
        self.driver.get_log("browser")  # what earlier tests left
        self.driver.get(url)
        WebDriverWait(self.driver, 10).until(
            lambda d: d.find_element(By.ID, "level-text").text != "")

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

    def test_the_point_and_its_weights_at_a_table_of_places(self):
        self.open()
        for u in (0, 0.37, 1, 2.4, 3.99, 4.5, 5):
            with self.subTest(u=u):
                self.slide("point-u", u)
                text, rows, total_text, total = self.shown_place()
                segment, t, slots, point = oracle.place(u)
                self.assertIn(f"segment {segment} at t = {t:.2f}", text)
                self.assertEqual([name for name, _, _ in rows], [NAMES[p] for p, _ in slots])
                for (_, shown, computed), (_, weight) in zip(rows, slots):
                    self.assertAlmostEqual(computed, weight, delta=1e-6)
                    self.assertEqual(shown, f"{computed:.3f}")
                # The weights shown add up to 1, as far as three decimals can.
                self.assertAlmostEqual(total, 1, delta=1e-6)
                self.assertEqual(total_text, "1.000")
                self.assertAlmostEqual(sum(float(shown) for _, shown, _ in rows), 1,
                                       delta=0.0021)
                at = re.search(r"= \((-?[\d.]+), (-?[\d.]+), (-?[\d.]+)\)", text)
                self.assertIsNotNone(at, text)
                for shown, expected in zip(map(float, at.groups()), point):
                    self.assertAlmostEqual(shown, expected, delta=0.0051)

    def test_the_vertex_count_and_the_largest_gap_at_a_table_of_levels(self):
        self.open()
        for level in (2, 5, 20, 40):
            with self.subTest(level=level):
                self.slide("level-l", level)
                text = self.element("level-text")
                vertices = len(oracle.polyline(level))
                gap = oracle.largest_gap(level)
                self.assertEqual(int(text.get_attribute("data-vertices")), vertices)
                self.assertIn(f"L = {level}: {vertices} vertices", text.text)
                shown_gap = float(text.get_attribute("data-gap"))
                self.assertAlmostEqual(shown_gap, gap, delta=max(2e-4, 0.002 * gap))
                self.assertIn(f"{shown_gap:.4f} units", text.text)

    def test_sliders_answer_the_keyboard(self):
        self.open()
        point = self.element("point-u")
        point.send_keys(Keys.END)
        self.assertIn("segment 5 at t = 1.00", self.shown_place()[0])
        point.send_keys(Keys.HOME)
        self.assertIn("u = 0.00: segment 1 at t = 0.00", self.shown_place()[0])
        point.send_keys(Keys.ARROW_RIGHT)
        self.assertIn("u = 0.01:", self.shown_place()[0])
        level = self.element("level-l")
        level.send_keys(Keys.ARROW_RIGHT, Keys.ARROW_RIGHT)
        self.assertIn("L = 7: 36 vertices", self.element("level-text").text)
        level.send_keys(Keys.HOME)
        self.assertIn("L = 2: 11 vertices", self.element("level-text").text)
        level.send_keys(Keys.ARROW_LEFT)
        self.assertIn("L = 2: 11 vertices", self.element("level-text").text)

    def test_sliders_answer_a_finger(self):
        self.open()
        for slider_id, value_at_three_quarters in (("point-u", 3.75), ("level-l", 30.5)):
            with self.subTest(slider_id):
                slider = self.element(slider_id)
                self.assertGreaterEqual(slider.size["height"], 44, "a target a finger can hit")
                box = self.driver.execute_script(
                    "arguments[0].scrollIntoView({block: 'center'});"
                    "const r = arguments[0].getBoundingClientRect();"
                    "return [r.left, r.top, r.width, r.height];", slider)
                touch = ActionBuilder(self.driver,
                                      mouse=PointerInput(POINTER_TOUCH, "finger"))
                touch.pointer_action.move_to_location(int(box[0] + 0.75 * box[2]),
                                                      int(box[1] + box[3] / 2))
                touch.pointer_action.pointer_down().pointer_up()
                touch.perform()
                value = float(slider.get_attribute("value"))
                scale = float(slider.get_attribute("max")) - float(slider.get_attribute("min"))
                self.assertAlmostEqual(value, value_at_three_quarters, delta=0.05 * scale)
        self.assertIn("L = 31:", self.element("level-text").text)

    def test_fits_a_phone_390_px_wide_and_leads_back_at_its_end(self):
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True})
        try:
            self.open()
            # Everything in a live figure, and everything on the page, within the screen's
            # width: nothing that makes a reader scroll sideways.
            overflowing = self.driver.execute_script(
                "const width = document.documentElement.clientWidth;"
                "return [...document.querySelectorAll('.live, .live *, body *')]"
                ".filter(e => e.getBoundingClientRect().right > width + 0.5)"
                ".map(e => e.tagName + (e.id ? '#' + e.id : ''));")
            self.assertEqual(overflowing, [])
            self.assertLessEqual(
                self.driver.execute_script("return document.documentElement.scrollWidth;"), 390)
            frames = self.driver.execute_script(
                "return [...document.querySelectorAll('img')]"
                ".filter(i => /labelled-level-/.test(i.src)).map(i => {"
                " const r = i.getBoundingClientRect(); return [r.top, r.left, r.right]; });")
            self.assertEqual(len(frames), 3, "the three level frames")
            self.assertEqual(len({top for top, _, _ in frames}), 3, "one above the other")
            for top, left, right in frames:
                self.assertGreaterEqual(left, 0)
                self.assertLessEqual(right, 390, "a level frame within the screen")
            links = self.driver.find_elements(By.CSS_SELECTOR, "a[href='index.html']")
            self.assertEqual(len(links), 2, "a link back at the top and at the end")
            self.assertEqual(self.driver.execute_script(
                "return [...document.body.querySelectorAll('*')].pop().getAttribute('href');"),
                "index.html")
        finally:
            self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def test_a_screen_reader_hears_what_the_figures_show(self):
        self.open()
        point, level = self.element("point-u"), self.element("level-l")
        self.assertIn("place along the whole curve", point.accessible_name)
        self.assertIn("level of detail", level.accessible_name)
        self.slide("point-u", 2.4)
        self.assertEqual(point.get_attribute("aria-valuetext"), "u = 2.40: segment 3 at t = 0.40")
        for text_id in ("point-text", "level-text"):
            self.assertEqual(self.element(text_id).get_attribute("aria-live"), "polite")
        self.assertIn("0.036·P0 + 0.539·P1 + 0.415·P2 + 0.011·P3",
                      self.element("point-text").text)
        for canvas_id, words in (("point-canvas", "segment 3"), ("level-canvas", "vertices")):
            canvas = self.element(canvas_id)
            self.assertEqual(canvas.aria_role, "image")
            self.assertIn(words, canvas.accessible_name)
        self.assertEqual(self.driver.find_element(By.CSS_SELECTOR, ".weights caption").text,
                         "The four points this place averages, and their weights")

    def test_works_as_a_file_and_loads_from_no_other_host(self):
        for url in (PAGE, FILE_PAGE):
            with self.subTest(url=url):
                self.open(url)
                self.assertFalse(self.element("live-point").get_attribute("hidden"))
                statuses = self.driver.find_elements(By.CLASS_NAME, "live-status")
                self.assertEqual([s.text for s in statuses], ["", ""])
                # What the page asks for, and what it fetched (a file: page records no timing).
                loaded = self.driver.execute_script(
                    "return [...document.querySelectorAll('script[src], img[src]')]"
                    ".map(e => e.src).concat([...document.querySelectorAll("
                    "'link[rel=stylesheet]')].map(e => e.href), performance"
                    ".getEntriesByType('resource').map(e => e.name));")
                self.assertIn("docs_figures.js", " ".join(loaded))
                origin = urlparse(url)
                for name in loaded:
                    where = urlparse(name)
                    self.assertEqual((where.scheme, where.netloc),
                                     (origin.scheme, origin.netloc), name)
                self.assertEqual([m["message"] for m in self.driver.get_log("browser")], [])

    def test_says_in_the_page_when_webassembly_is_missing(self):
        script = self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                             {"source": "delete window.WebAssembly;"})
        try:
            self.driver.get(PAGE)
            statuses = self.driver.find_elements(By.CLASS_NAME, "live-status")
            WebDriverWait(self.driver, 10).until(
                lambda d: "cannot run here" in statuses[0].text)
            for status in statuses:
                self.assertIn("runs no WebAssembly", status.text)
                self.assertEqual(status.get_attribute("role"), "status")
            self.assertTrue(self.element("live-point").get_attribute("hidden"))
        finally:
            self.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                        {"identifier": script["identifier"]})


if __name__ == "__main__":
    result = unittest.main(exit=False, verbosity=2).result
    # The plain count CI adds up over all its runs: methods, not subtests (a failing subtest
    # reports itself, with the method it belongs to as test_case).
    failed = len({getattr(test, "test_case", test).id()
                  for test, _ in result.failures + result.errors})
    print(f"web: {result.testsRun - failed} passed, {failed} failed")
    sys.exit(1 if failed else 0)
