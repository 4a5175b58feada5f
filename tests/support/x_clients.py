#!/usr/bin/env python3
"""X clients that come and go around one that is still setting up its connection, speaking the
X11 connection set-up over the display's Unix socket (no library in between, so that what is
in flight is exactly what is sent).

Usage: x_clients.py COUNT
Opens one connection on $DISPLAY and sends nothing on it yet; meanwhile COUNT other clients
connect, are accepted and leave, one after another. Then the first sends its set-up request.
Prints how many of the others were refused and whether the first was accepted; exits 0 only
when every client was accepted."""

import os
import socket
import struct
import sys

# The connection set-up request: little-endian ("l"), protocol 11.0, no authorisation
# (Xvfb lets local clients in without one).
SETUP_REQUEST = struct.pack("<cxHHHHxx", b"l", 11, 0, 0, 0)


def display_socket():
    """The path of the Unix socket of the display $DISPLAY names (":N" or ":N.S")."""
    number = os.environ["DISPLAY"].split(":")[1].split(".")[0]
    return f"/tmp/.X11-unix/X{number}"


def connect():
    connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    connection.settimeout(10)
    connection.connect(display_socket())
    return connection


def accepted(connection):
    """Sends the set-up request on an open connection; true when the server accepts it (its
    reply's first byte is 1; 0 refuses, and a closed connection gives nothing)."""
    try:
        connection.sendall(SETUP_REQUEST)
        reply = connection.recv(8)
    except OSError:
        return False
    return reply[:1] == b"\x01"


def main():
    count = int(sys.argv[1])
    waiting = connect()
    refused = 0
    for _ in range(count):
        try:
            other = connect()
        except OSError:
            refused += 1
            continue
        with other:
            refused += 0 if accepted(other) else 1
    first = accepted(waiting)
    waiting.close()
    print(f"{count - refused} of {count} clients that came and went were accepted;"
          f" the one setting up meanwhile was {'accepted' if first else 'dropped'}")
    return 0 if first and refused == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
