#!/usr/bin/env python3
"""Serves one folder, the web page's site, on 127.0.0.1 only, with the types browsers want and
the text files (HTML, CSS, JavaScript, SVG) compressed for browsers that accept it (brotli, a
sixth smaller than gzip, else gzip), and with the files' times, so that a browser asks again
and is told "not modified" for a file it has. Prints the address once it listens.
Usage: serve.py SITE_DIR [PORT]   (port 0, the default, takes any free one)
       serve.py --check PORT      (status 0 when PORT is free on 127.0.0.1, else 1)
A port that is taken ends it with one line and status 1."""
import email.utils
import functools
import gzip
import http.server
import os
import socket
import sys

import brotli

ADDRESS = "127.0.0.1"
COMPRESSED = (".html", ".css", ".js", ".svg")
# Each encoding the server offers, the one it prefers first, and how it makes it.
ENCODINGS = {
    "br": lambda data: brotli.compress(data, quality=11),
    "gzip": lambda data: gzip.compress(data, compresslevel=9),
}


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".html": "text/html; charset=utf-8",
        ".css": "text/css; charset=utf-8",
        ".js": "text/javascript; charset=utf-8",
        ".wasm": "application/wasm",
        ".png": "image/png",
        ".webp": "image/webp",
        ".svg": "image/svg+xml",
    }

    compressed = {}  # (path, encoding) -> (modification time, the file so encoded), made once

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.split("?")[0].endswith("/"):
            path = os.path.join(path, "index.html")
        self.compressible = path.endswith(COMPRESSED)
        encoding = self.encoding() if self.compressible and os.path.isfile(path) else None
        if not encoding:
            return super().send_head()  # which also sends Last-Modified, and answers 304
        modified = int(os.stat(path).st_mtime)
        if self.has_since(modified):
            self.send_response(304)
            self.end_headers()
            return None
        body = self.encoded(path, encoding)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Last-Modified", self.date_time_string(modified))
        self.end_headers()
        return Body(body)

    def encoding(self):
        """The first of ENCODINGS that Accept-Encoding names (or * covers) without q=0, if any."""
        accepted, refused = set(), set()
        for item in self.headers.get("Accept-Encoding", "").split(","):
            name, _, parameters = item.strip().partition(";")
            quality = parameters.replace(" ", "").lower()
            zero = quality in ("q=0", "q=0.0", "q=0.00", "q=0.000")
            (refused if zero else accepted).add(name.strip().lower())
        for name in ENCODINGS:
            if name not in refused and (name in accepted or "*" in accepted):
                return name
        return None

    def has_since(self, modified):
        """Whether the browser's copy, from If-Modified-Since, is as new as the file."""
        try:
            since = email.utils.parsedate_to_datetime(self.headers["If-Modified-Since"])
        except (TypeError, ValueError):
            return False
        return since.timestamp() >= modified

    def end_headers(self):
        # A browser may keep what it fetched, but asks every time whether it changed: a rebuilt
        # site is seen at once, and an unchanged file costs one short reply.
        self.send_header("Cache-Control", "no-cache")
        if getattr(self, "compressible", False):
            self.send_header("Vary", "Accept-Encoding")
        super().end_headers()

    @classmethod
    def encoded(cls, path, encoding):
        modified = os.stat(path).st_mtime_ns
        if cls.compressed.get((path, encoding), (None,))[0] != modified:
            with open(path, "rb") as f:
                cls.compressed[path, encoding] = (modified, ENCODINGS[encoding](f.read()))
        return cls.compressed[path, encoding][1]

    def log_message(self, format, *args):  # quiet: the address is all a user needs
        pass


class Body:
    """What send_head hands do_GET to copy out: the compressed file, read whole."""

    def __init__(self, data):
        self.data = data

    def read(self, size=-1):
        data, self.data = self.data, b""
        return data

    def close(self):
        pass


class SiteServer(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A browser that leaves or reloads in the middle of a reply is no fault of the server's.
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


def port_free(port):
    with socket.socket() as probe:
        try:
            probe.bind((ADDRESS, port))
        except OSError:
            return False
    return True


def serve(site, port):
    handler = functools.partial(SiteHandler, directory=site)
    try:
        server = SiteServer((ADDRESS, port), handler)
    except OSError as error:
        sys.exit(f"serve.py: cannot listen on {ADDRESS}:{port}: {error.strerror}")
    with server:
        print(f"http://{ADDRESS}:{server.server_address[1]}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if sys.argv[1] == "--check":
    sys.exit(0 if port_free(int(sys.argv[2])) else 1)
serve(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 0)
