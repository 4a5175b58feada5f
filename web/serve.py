#!/usr/bin/env python3
"""Serves one folder, the web page's site, on 127.0.0.1 only, with the types browsers want
(application/wasm above all). Prints the address once it listens.
Usage: serve.py SITE_DIR [PORT]   (port 0, the default, takes any free one)"""
import functools
import http.server
import sys

site = sys.argv[1]
port = int(sys.argv[2]) if len(sys.argv) > 2 else 0


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".html": "text/html; charset=utf-8",
        ".js": "text/javascript; charset=utf-8",
        ".wasm": "application/wasm",
        ".png": "image/png",
    }

    def log_message(self, format, *args):  # quiet: the address is all a user needs
        pass


handler = functools.partial(SiteHandler, directory=site)
with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
