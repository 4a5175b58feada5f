"""Both pages audited by axe-core, the accessibility engine, in headless Chromium: no violation
of any rule, with the page as it starts, showing the curve at the floor, and showing a failure's
message; and the docs page. axe-core comes from npm at the version that tests/axe/
package-lock.json pins.

Run by scripts/test_web.sh with pytest, which installs axe-core and sets BSPLINE_AXE to its
axe.min.js; the fixtures are in conftest.py."""
import json
import os

import pytest
from browser import Page, as_phone, wait_until

pytestmark = pytest.mark.axe


@pytest.fixture(scope="session")
def axe_source():
    with open(os.environ["BSPLINE_AXE"]) as f:
        return f.read()


def violations(driver, axe_source):
    """axe's violations on the page as it is now: each as its rule, impact and the nodes."""
    driver.set_script_timeout(60)
    driver.execute_script(axe_source)
    result = driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "axe.run(document).then(r => done(r.violations.map(v => ({rule: v.id, impact: v.impact,"
        " nodes: v.nodes.map(n => n.target.join(' '))}))), e => done(String(e)));")
    assert isinstance(result, list), f"axe failed to run: {result}"
    return result


def lose_the_context(page):
    page.script("Module.ctx.getExtension('WEBGL_lose_context').loseContext();")
    wait_until(lambda: "graphics away" in page.problem(), "the lost context's message")


@pytest.mark.parametrize("state", [
    pytest.param(lambda page: None, id="as it starts"),
    pytest.param(lambda page: as_phone(page.driver), id="on a phone 390 px wide"),
    pytest.param(lambda page: page.press(*["-"] * 19), id="at the floor"),
    pytest.param(lose_the_context, id="with the graphics taken away"),
])
def test_the_viewer_page_has_no_violation(chromium, viewer_url, axe_source, state):
    try:
        page = Page(chromium, viewer_url)
        state(page)
        found = violations(chromium, axe_source)
    finally:
        chromium.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
    assert found == [], json.dumps(found, indent=1)


@pytest.mark.parametrize("phone", [False, True], ids=["on a desktop", "on a phone 390 px wide"])
def test_the_docs_page_has_no_violation(chromium, docs_url, axe_source, phone):
    try:
        if phone:
            as_phone(chromium)
        chromium.get(docs_url)
        wait_until(lambda: chromium.execute_script(
            "return document.getElementById('level-text').textContent !== '';"),
            "the live figures' text")
        found = violations(chromium, axe_source)
    finally:
        chromium.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
    assert found == [], json.dumps(found, indent=1)
