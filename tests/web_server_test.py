"""web/serve.py as a browser and a user meet it: the type and the encoding of each kind of file,
with brotli, gzip or neither accepted; the files' times, and "not modified" for a copy that is
as new; the address it listens on; and scripts/web.sh at a port that is taken.

Run by scripts/test_web.sh with pytest; the server is conftest.py's."""
import gzip
import http.client
import pathlib
import subprocess
import urllib.parse

import brotli
import pytest

REPOSITORY = pathlib.Path(__file__).resolve().parent.parent

# (path, its file in the site, the type sent, whether it is compressed for a browser that asks)
FILES = [
    ("", "index.html", "text/html; charset=utf-8", True),
    ("how-it-works.html", "how-it-works.html", "text/html; charset=utf-8", True),
    ("lab.js", "lab.js", "text/javascript; charset=utf-8", True),
    ("docs_figures.css", "docs_figures.css", "text/css; charset=utf-8", True),
    ("favicon.svg", "favicon.svg", "image/svg+xml", True),
]


def fetch(url, headers):
    """GET with exactly these headers (no Accept-Encoding unless given)."""
    parts = urllib.parse.urlsplit(url)
    connection = http.client.HTTPConnection(parts.hostname, parts.port, timeout=10)
    try:
        connection.putrequest("GET", parts.path or "/", skip_accept_encoding=True)
        for name, value in headers.items():
            connection.putheader(name, value)
        connection.endheaders()
        reply = connection.getresponse()
        return reply.status, reply.headers, reply.read()
    finally:
        connection.close()


def a_figure(site):
    return next(site.rglob("*.webp")).relative_to(site).as_posix()


DECODE = {"br": brotli.decompress, "gzip": gzip.decompress, None: lambda body: body}


# (Accept-Encoding, the encoding a compressible file is sent in)
@pytest.mark.parametrize("accept, encoding", [
    ("gzip, deflate, br, zstd", "br"), ("gzip, deflate", "gzip"), ("br;q=0, *", "gzip"),
    (None, None), ("identity", None), ("gzip;q=0, deflate", None)],
    ids=["a browser's", "gzip, not brotli", "brotli refused", "no Accept-Encoding", "identity",
         "gzip at q=0"])
@pytest.mark.parametrize("path, name, kind, compressible", FILES + [
    pytest.param("WEBP", "WEBP", "image/webp", False, id="a WebP figure")])
def test_each_file_has_its_type_and_is_compressed_only_for_who_accepts_it(
        server, site, path, name, kind, compressible, accept, encoding):
    if path == "WEBP":
        path = name = a_figure(site)
    status, reply, body = fetch(server + path, {"Accept-Encoding": accept} if accept else {})
    on_disk = (site / name).read_bytes()
    assert status == 200
    assert reply["Content-Type"] == kind
    sent = encoding if compressible else None
    assert reply["Content-Encoding"] == sent
    assert DECODE[sent](body) == on_disk
    assert int(reply["Content-Length"]) == len(body)
    assert reply["Vary"] == ("Accept-Encoding" if compressible else None)
    assert reply["Cache-Control"] == "no-cache"
    assert reply["Last-Modified"], "a time to ask again with"


@pytest.mark.parametrize("accept", ["br", "gzip", "identity"])
def test_a_copy_as_new_as_the_file_is_not_sent_again(server, accept):
    _, reply, _ = fetch(server + "lab.js", {"Accept-Encoding": accept})
    status, _, body = fetch(server + "lab.js", {"Accept-Encoding": accept,
                                                "If-Modified-Since": reply["Last-Modified"]})
    assert (status, body) == (304, b"")
    status, _, _ = fetch(server + "lab.js", {"Accept-Encoding": accept,
                                             "If-Modified-Since": "Thu, 01 Jan 1970 00:00:00 GMT"})
    assert status == 200


def test_the_server_listens_on_127_0_0_1_only(server):
    port = urllib.parse.urlsplit(server).port
    listening = []
    for table in ("/proc/net/tcp", "/proc/net/tcp6"):
        with open(table) as f:
            for line in list(f)[1:]:
                local, state = line.split()[1], line.split()[3]
                address, local_port = local.split(":")
                if state == "0A" and int(local_port, 16) == port:
                    listening.append(address)
    assert listening == ["0100007F"], "127.0.0.1, as the kernel writes it"


def test_web_sh_at_a_busy_port_says_what_to_do_before_it_installs_or_builds(server):
    """One line that says what to do, and status 1."""
    port = str(urllib.parse.urlsplit(server).port)
    busy = subprocess.run([str(REPOSITORY / "scripts" / "web.sh"), port], capture_output=True,
                          text=True, timeout=60)
    said = (busy.stdout + busy.stderr).strip()
    assert busy.returncode == 1, said
    assert len(said.splitlines()) == 1, said
    assert "./scripts/web.sh PORT" in said
