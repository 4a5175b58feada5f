"""How long the docs page's lab takes to redraw at 12 points, degree 5, with every round of de
Boor's construction drawn, in headless Chromium: the median and the 95th percentile over 300
redraws of what one move of the u slider runs (the curve, de Boor's rounds, the weights' plot,
the knot line and the texts, each from the WebAssembly module), beside one frame at 60 Hz.
Usage: web_lab_redraw.py SITE_DIR   (run by scripts/bench_web.sh)"""
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "support"))
from browser import start_chromium  # noqa: E402

RUNS = 300
FRAME_MS = 1000 / 60
# Twelve points in a zigzag across the drawing, degree 5, the program's ends, every round shown.
POINTS = ";".join(f"{-11 + 2 * k},{1 + 9 * (k % 2)},0" for k in range(12))
ADDRESS = f"#lab&p={POINTS}&d=5&e=0&u=4.5&L=20&r=5"

TIMED = """const done = arguments[arguments.length - 1];
const lab = document.getElementById('live-lab').lab, slider = document.getElementById('lab-u');
const times = [];
for (let i = 0; i < %d; ++i) {
  const low = Number(slider.min), high = Number(slider.max);
  slider.value = String(low + (high - low) * (i %% 100) / 100);
  const start = performance.now();
  lab.update();
  times.push(performance.now() - start);
}
done(times);"""


def main(site):
    server = subprocess.Popen([sys.executable, os.path.join(os.path.dirname(__file__), "..",
                               "web", "serve.py"), site, "0"], stdout=subprocess.PIPE, text=True)
    try:
        address = server.stdout.readline().strip()
        driver = start_chromium()
        try:
            driver.get(address + "how-it-works.html" + ADDRESS)
            deadline = time.monotonic() + 30
            while not driver.execute_script(
                    "const c = document.getElementById('lab-canvas'); return !!(c && c.drawn);"):
                assert time.monotonic() < deadline, "the lab was not drawn"
                time.sleep(0.05)
            said = driver.execute_script(
                "return document.getElementById('lab-counts').textContent;")
            assert said.startswith("12 points"), said
            driver.set_script_timeout(120)
            times = driver.execute_async_script(TIMED % RUNS)
        finally:
            driver.quit()
    finally:
        server.terminate()
        server.wait()
    times.sort()
    print(f"the lab's redraw at 12 points, degree 5, all 5 rounds of de Boor drawn ({RUNS} runs):"
          f" median {statistics.median(times):.2f} ms, 95th percentile"
          f" {times[int(0.95 * len(times))]:.2f} ms; one frame at 60 Hz is {FRAME_MS:.1f} ms")


if __name__ == "__main__":
    main(sys.argv[1])
