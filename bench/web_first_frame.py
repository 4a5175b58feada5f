"""How long the web page takes to its first drawn frame, beside a trivial page that only clears
a WebGL canvas, in the same headless Chromium: on loopback, and through Chromium's emulation of
a slow link. Each page is loaded afresh with the cache off, the two interleaved, five times
each; the figure is the median of the time from the start of navigation to the WebGL call that
completes the first frame (the viewer's GL_POINTS, the trivial page's clear). Then the same in a
fresh browser for every load, as a reader's first visit meets it: a new Chromium started for
each page, interleaved, five times each, its one load measured. For the viewer it
also prints the medians of the moments on the way there: when each file had arrived (Resource
Timing), when the module began compiling and was ready, and when the WebGL context was asked for
and made.
Usage: web_first_frame.py SITE_DIR   (run by scripts/bench_web.sh)"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "support"))
from browser import start_chromium  # noqa: E402

RUNS = 5
# (name, round trip added in ms, bytes a second down and up); None: loopback as it is.
LINKS = [("loopback", None), ("150 ms, 200 KB/s", (150, 200_000))]

# Notes the moment of the first frame's last WebGL call, and of each step before it, before the
# page's own scripts run; in a function of its own, so that its names are not the page's.
FIRST_FRAME = """(() => {
window.firstFrame = null;
window.milestones = {};
function milestone(name) {
  if (!(name in window.milestones)) window.milestones[name] = performance.now();
}
const getContext = HTMLCanvasElement.prototype.getContext;
HTMLCanvasElement.prototype.getContext = function () {
  milestone('context asked for');
  const context = getContext.apply(this, arguments);
  milestone('context made');
  return context;
};
// The module is compiled as its script runs, or, in a build that compiles it in the background,
// handed back later.
const Module = WebAssembly.Module;
WebAssembly.Module = function () {
  milestone('module compiling');
  const module = new Module(...arguments);
  milestone('module ready');
  return module;
};
const instantiate = WebAssembly.instantiate;
WebAssembly.instantiate = function () {
  milestone('module compiling');
  return instantiate.apply(this, arguments).then(result => {
    milestone('module ready');
    return result;
  });
};
for (const type of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
  if (!type) continue;
  const clear = type.prototype.clear, drawArrays = type.prototype.drawArrays;
  const drawElements = type.prototype.drawElements, colorMask = type.prototype.colorMask;
  // A draw with every colour masked is unseen: not a frame.
  type.prototype.colorMask = function (red, green, blue, alpha) {
    this.unseen = !(red || green || blue || alpha);
    return colorMask.apply(this, arguments);
  };
  function note(drawn) {
    if (window.firstFrame === null && drawn) window.firstFrame = performance.now();
  }
  type.prototype.clear = function () {
    const result = clear.apply(this, arguments);
    note(this.canvas.dataset.trivial !== undefined);
    return result;
  };
  type.prototype.drawArrays = function (mode) {
    const result = drawArrays.apply(this, arguments);
    note(mode === 0 && !this.unseen);
    return result;
  };
  type.prototype.drawElements = function (mode) {
    const result = drawElements.apply(this, arguments);
    note(mode === 0 && !this.unseen);
    return result;
  };
}
})();
"""

TRIVIAL = """<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>trivial</title></head>
<body><canvas data-trivial width="640" height="480"></canvas>
<script>
const gl = document.querySelector('canvas').getContext('webgl');
requestAnimationFrame(() => { gl.clearColor(0, 0, 0, 1); gl.clear(gl.COLOR_BUFFER_BIT); });
</script></body></html>
"""


# Each file's arrival and the steps above, in ms from the start of navigation.
STEPS = """
const steps = {'index.html': performance.getEntriesByType('navigation')[0].responseEnd};
for (const entry of performance.getEntriesByType('resource')) {
  steps[entry.name.split('/').pop()] = entry.responseEnd;
}
return Object.assign(steps, window.milestones);
"""


def first_frame(driver, url):
    """The first frame's moment, and the steps on the way to it."""
    driver.get(url)
    deadline = time.monotonic() + 60
    while (moment := driver.execute_script("return window.firstFrame;")) is None:
        if time.monotonic() > deadline:
            raise SystemExit(f"no frame drawn at {url}")
        time.sleep(0.01)
    return moment, driver.execute_script(STEPS)


def prepared(driver, conditions=None):
    """A new browser noting each first frame, with the cache off; then through the link
    given, if any."""
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": FIRST_FRAME})
    driver.execute_cdp_cmd("Network.enable", {})
    driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
    return through(driver, conditions)


def through(driver, conditions):
    """The browser with its network emulating the link given (None: loopback as it is)."""
    if conditions:
        latency, rate = conditions
        driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": False, "latency": latency, "downloadThroughput": rate,
            "uploadThroughput": rate})
    return driver


def in_a_fresh_browser(conditions, url):
    driver = start_chromium()
    try:
        return first_frame(prepared(driver, conditions), url)
    finally:
        driver.quit()


def measure(address, fresh):
    pages = {"trivial page": address + "trivial.html", "viewer": address}
    figures = {}
    shared = None if fresh else prepared(start_chromium())
    for link, conditions in LINKS:
        if shared:
            through(shared, conditions)
        times = {page: [] for page in pages}
        steps = []
        for _ in range(RUNS):
            for page, url in pages.items():
                moment, page_steps = (in_a_fresh_browser(conditions, url) if fresh
                                      else first_frame(shared, url))
                times[page].append(moment)
                if page == "viewer":
                    steps.append(page_steps)
        figures[link] = {page: statistics.median(t) for page, t in times.items()}
        figures[link]["all"] = times
        figures[link]["steps"] = {name: statistics.median(s[name] for s in steps)
                                  for name in steps[0] if all(name in s for s in steps)}
    if shared:
        shared.quit()
    return figures


def main():
    work = tempfile.mkdtemp()
    server = None
    try:
        shutil.copytree(sys.argv[1], os.path.join(work, "site"))
        with open(os.path.join(work, "site", "trivial.html"), "w") as f:
            f.write(TRIVIAL)
        serve = os.path.join(os.path.dirname(__file__), "..", "web", "serve.py")
        server = subprocess.Popen(["/usr/bin/python3", serve, os.path.join(work, "site"), "0"],
                                  stdout=subprocess.PIPE, text=True)
        address = server.stdout.readline().strip()
        results = {"one browser": measure(address, fresh=False),
                   "a fresh browser for each load": measure(address, fresh=True)}
    finally:
        if server:
            server.terminate()
            server.wait()
        shutil.rmtree(work, ignore_errors=True)
    with open("/proc/loadavg", encoding="ascii") as f:
        load = f.read().split()[0]
    print(f"first drawn frame, median of {RUNS}, interleaved, ms from the start of navigation"
          f" (load average {load} at the end):")
    for browser, figures in results.items():
        print(f" in {browser}:")
        for link, figure in figures.items():
            viewer, trivial = figure["viewer"], figure["trivial page"]
            runs = ", ".join(f"{t:.0f}" for t in figure["all"]["viewer"])
            print(f"  {link}: viewer {viewer:.0f} ({runs}), trivial page {trivial:.0f}:"
                  f" {viewer / trivial:.2f} times")
            steps = sorted(figure["steps"].items(), key=lambda step: step[1])
            print("    the viewer's steps, medians: " +
                  ", ".join(f"{name} {moment:.0f}" for name, moment in steps))


main()
