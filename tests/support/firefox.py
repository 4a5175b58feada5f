"""Harness for the web page's tests in Firefox: Debian's firefox-esr on the test's X display
(headless Firefox has no WebGL on Mesa), driven through its own Marionette protocol with real
key events, since Debian packages no geckodriver. Its profile keeps it off the network: every
connection but to 127.0.0.1 goes to a proxy that is not there."""
import base64
import contextlib
import json
import os
import shutil
import socket
import subprocess
import tempfile
import time

from browser import GL_LINE_STRIP, RECORD_DRAW_CALLS, key_actions, wait_for_value

PREFERENCES = {
    "webgl.force-enabled": True,
    "webgl.disable-fail-if-major-performance-caveat": True,
    "network.proxy.type": 1,
    "network.proxy.socks": "127.0.0.1",
    "network.proxy.socks_port": 9,
    "network.proxy.socks_remote_dns": True,
    "network.proxy.http": "127.0.0.1",
    "network.proxy.http_port": 9,
    "network.proxy.ssl": "127.0.0.1",
    "network.proxy.ssl_port": 9,
    "network.proxy.no_proxies_on": "",
    "network.proxy.allow_hijacking_localhost": False,
    "network.trr.mode": 5,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "services.settings.server": "http://127.0.0.1:9/",
    "app.update.enabled": False,
    "app.normandy.enabled": False,
    "messaging-system.rsexperimentloader.enabled": False,
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "browser.safebrowsing.downloads.enabled": False,
    "datareporting.healthreport.uploadEnabled": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.enabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "extensions.update.enabled": False,
    "browser.shell.checkDefaultBrowser": False,
    "toolkit.shutdown.fastShutdownStage": 3,
}

ELEMENT = "element-6066-11e4-a52e-4f735466cecf"  # how WebDriver names an element reference


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Firefox:
    def __init__(self, preferences=None):
        """Starts Firefox with PREFERENCES and `preferences` (WebGL turned off, say)."""
        self.profile = tempfile.mkdtemp()
        port = free_port()
        with open(os.path.join(self.profile, "user.js"), "w") as f:
            for name, value in {**PREFERENCES, **(preferences or {}),
                                "marionette.port": port}.items():
                f.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
        self.process = subprocess.Popen(
            ["firefox-esr", "--marionette", "--no-remote", "--profile", self.profile],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def connected():
            with contextlib.suppress(OSError):  # refused until Marionette listens
                return socket.create_connection(("127.0.0.1", port))
        self.socket = wait_for_value(f"Firefox's Marionette on port {port}", connected, seconds=60)
        self.socket.settimeout(60)
        self.buffer, self.message = b"", 0
        self.receive()  # Marionette's greeting
        self.call("WebDriver:NewSession", {"capabilities": {}})

    def read_more(self):
        """What Marionette sends next; fails when it closes or stays silent for 60 s."""
        try:
            data = self.socket.recv(65536)
        except socket.timeout as error:
            raise AssertionError("Marionette sent no answer in 60 s") from error
        if not data:
            raise AssertionError("Marionette closed the connection")
        return data

    def receive(self):
        while b":" not in self.buffer:
            self.buffer += self.read_more()
        length, rest = self.buffer.split(b":", 1)
        while len(rest) < int(length):
            rest += self.read_more()
        self.buffer = rest[int(length):]
        return json.loads(rest[:int(length)])

    def call(self, command, parameters=None):
        self.message += 1
        data = json.dumps([0, self.message, command, parameters or {}]).encode()
        self.socket.sendall(str(len(data)).encode() + b":" + data)
        _, _, error, result = self.receive()
        if error:
            raise AssertionError(f"{command}: {error}")
        return result

    def open(self, url):
        """Loads the page and starts counting WebGL's draw calls (Firefox offers no hook
        before the page's own scripts; frames drawn from then on are counted)."""
        self.call("WebDriver:Navigate", {"url": url})
        self.execute("return document.getElementById('canvas') !== null;")
        time.sleep(0.5)  # the first frame
        self.execute(RECORD_DRAW_CALLS + "return true;")

    def execute(self, script):
        return self.call("WebDriver:ExecuteScript", {"script": script, "args": []})["value"]

    script = execute  # Page's name for it, for the checks that take either engine's page

    def curve_vertices(self):
        """Vertices in the last frame's curve, once a frame has been drawn since `press`."""
        def strips():
            found = [count for mode, count in self.execute("return window.drawCalls;")
                     if mode == GL_LINE_STRIP]
            return found if len(found) >= 2 else None
        return wait_for_value("a frame with the curve", strips)[-1]

    def press(self, key):
        """Types one key as a user would, and waits for the frame it asks for."""
        self.execute("window.drawCalls = []; return true;")
        self.type(key)
        return self.curve_vertices()

    def element(self, selector):
        """The WebDriver id of the first element that CSS `selector` finds."""
        found = self.call("WebDriver:FindElement", {"using": "css selector", "value": selector})
        return found["value"][ELEMENT]

    def save_canvas(self, path):
        picture = self.call("WebDriver:TakeScreenshot", {"id": self.element("#canvas")})
        with open(path, "wb") as f:
            f.write(base64.b64decode(picture["value"]))

    def perform(self, actions):
        """Performs WebDriver's `actions`, then releases every key and button they hold."""
        self.call("WebDriver:PerformActions", {"actions": actions})
        self.call("WebDriver:ReleaseActions")

    def type(self, *keys):
        """Types keys as a user would, waiting for no frame: keys that only move the focus."""
        if keys:
            self.perform(key_actions(*keys))

    def text_of(self, selector):
        """The text shown of the first element that CSS `selector` finds."""
        return self.call("WebDriver:GetElementText", {"id": self.element(selector)})["value"]

    def displayed(self, selector):
        """Whether the first element that CSS `selector` finds shows."""
        return self.call("WebDriver:IsElementDisplayed", {"id": self.element(selector)})["value"]

    def focused(self):
        """The id of the element that has the focus, or its tag name when it has no id."""
        return self.execute(
            "const e = document.activeElement; return e.id || e.tagName.toLowerCase();")

    def status(self):
        """The status line's words, without the space that only makes a repeat read out."""
        return self.execute("return document.getElementById('status').textContent;").strip()

    def problem(self):
        """The message the page shows when it cannot draw; "" when it shows none."""
        return self.execute("const p = document.getElementById('problem');"
                            "return p.hidden ? '' : p.textContent;")

    def quit(self):
        """Quits Firefox with the session still open: once the session is deleted, Firefox ESR
        answers Marionette:Quit with "invalid session id" and stays. A Firefox that has not
        quit within 5 s fails the run, after it is killed."""
        with contextlib.suppress(AssertionError, OSError):  # the wait below tells if it quit
            self.call("Marionette:Quit")
        try:
            self.process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise AssertionError("Firefox did not quit on Marionette:Quit")
        finally:
            self.socket.close()
            shutil.rmtree(self.profile, ignore_errors=True)
