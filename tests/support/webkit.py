"""Harness for the web page's tests in WebKitGTK, Safari's engine as Debian ships it: its
MiniBrowser on the test's X display, driven through WebKitWebDriver (webkit2gtk-driver) with
real key events. WebKit offers no hook before the page's own scripts, so WebGL's draw calls are
counted from once the page has started; and its snapshot of a WebGL canvas comes back black, so
a frame is cut from the window's own screenshot."""
import glob
import inspect
import subprocess
import warnings

from browser import RECORD_DRAW_CALLS, Page, wait_until, wait_until_painted
from selenium import webdriver
from selenium.webdriver.webkitgtk.options import Options
from selenium.webdriver.webkitgtk.service import Service

DRIVER = "/usr/bin/WebKitWebDriver"


def mini_browser():
    """MiniBrowser, in WebKitGTK's own library folder, which is named for the architecture."""
    found = glob.glob("/usr/lib/*/webkit2gtk-4.1/MiniBrowser")
    assert found, "no MiniBrowser: scripts/deps.sh web-test installs webkit2gtk-driver"
    return found[0]


def new_driver(options):
    """WebKitWebDriver with `options`: selenium 4.31 (trixie) takes the driver's path only inside
    a Service, and finds none by name; 4.8 (bookworm) takes no Service, only the path."""
    if "service" in inspect.signature(webdriver.WebKitGTK).parameters:
        return webdriver.WebKitGTK(options=options, service=Service(executable_path=DRIVER))
    return webdriver.WebKitGTK(executable_path=DRIVER, options=options)


def start_webkit(arguments=()):
    """MiniBrowser with a viewport of about 1000 by 760 CSS px, with extra command-line
    `arguments` (its settings, such as --enable-webgl=false)."""
    options = Options()
    options.binary_location = mini_browser()
    for argument in ("--automation", *arguments):
        options.add_argument(argument)
    with warnings.catch_warnings():  # Debian's selenium warns of its own WebKitGTK driver
        warnings.simplefilter("ignore", DeprecationWarning)
        driver = new_driver(options)
    driver.set_window_size(1000, 800)
    return driver


class WebKitPage(Page):
    """The viewer's page in WebKit: Page's keys and checks, with draw calls counted from once
    the status says the first level, and frames cut from the window's screenshot."""

    def wait_for_first_frame(self):
        # The status is said as the program starts, before GLUT's first redisplay, which waits
        # for an animation frame: the first frame shows only after it.
        wait_until(lambda: self.status().startswith("Level"), "the first level's status")
        self.script(RECORD_DRAW_CALLS)
        wait_until_painted(self)

    def save_frame(self, path):
        box = self.script("const r = canvas.getBoundingClientRect();"
                          "return [r.left, r.top, r.width, r.height].map("
                          "v => Math.round(v * devicePixelRatio));")
        window = self.driver.get_screenshot_as_png()
        width, height, left, top = box[2], box[3], box[0], box[1]
        subprocess.run(["convert", "png:-", "-crop", f"{width}x{height}+{left}+{top}", "+repage",
                        path], input=window, check=True, timeout=60)

    def console(self):
        raise NotImplementedError("WebKitWebDriver keeps no console log")
