#!/usr/bin/env python3
"""Splits the framebuffer of a private Xvnc into screens side by side.

Xvfb has a single RandR output, so Qt sees one screen however the server is set up. TigerVNC's
Xvnc makes one RandR output per screen of the layout a client asks for with the RFB message
SetDesktopSize, and keeps them after the client leaves. This is that client, over the server's
private Unix socket (no network port).

usage: screen-layout.py <socket> <width>x<height>+<x>+<y> ...
"""
import re
import socket
import struct
import sys


def read(sock, n):
    data = b""
    while len(data) < n:
        chunk = sock.recv(n - len(data))
        if not chunk:
            raise EOFError("the server closed the connection")
        data += chunk
    return data


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__.strip().splitlines()[-1])
    screens = []
    for arg in sys.argv[2:]:
        match = re.fullmatch(r"(\d+)x(\d+)\+(\d+)\+(\d+)", arg)
        if not match:
            sys.exit(f"not a screen: {arg}")
        screens.append(tuple(int(v) for v in match.groups()))
    width = max(x + w for w, h, x, y in screens)
    height = max(y + h for w, h, x, y in screens)

    sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    sock.settimeout(10)
    sock.connect(sys.argv[1])
    read(sock, 12)  # the server's protocol version
    sock.sendall(b"RFB 003.008\n")
    if 1 not in read(sock, read(sock, 1)[0]):
        sys.exit("the server asks for authentication; start it with -SecurityTypes None")
    sock.sendall(b"\x01")
    if struct.unpack(">I", read(sock, 4))[0] != 0:
        sys.exit("the server refused the connection")
    sock.sendall(b"\x01")  # share the desktop
    read(sock, 20)
    read(sock, struct.unpack(">I", read(sock, 4))[0])  # desktop name

    # SetEncodings: raw and ExtendedDesktopSize, so that the server answers the layout.
    sock.sendall(struct.pack(">BxHii", 2, 2, 0, -308))
    message = struct.pack(">BxHHBx", 251, width, height, len(screens))
    for number, (w, h, x, y) in enumerate(screens, start=1):
        message += struct.pack(">IHHHHI", number, x, y, w, h, 0)
    sock.sendall(message)
    sock.sendall(struct.pack(">BBHHHH", 3, 1, 0, 0, 1, 1))  # an update, which carries the answer

    while True:
        if read(sock, 1)[0] != 0:
            sys.exit("unexpected message from the server")
        read(sock, 1)
        for _ in range(struct.unpack(">H", read(sock, 2))[0]):
            reason, status, w, h, encoding = struct.unpack(">HHHHi", read(sock, 12))
            if encoding == -308:
                count = read(sock, 4)[0]
                read(sock, 16 * count)
                if reason == 1:  # the answer to this client's request
                    if status != 0:
                        sys.exit(f"the server refused the layout (status {status})")
                    return
            elif encoding == 0:
                read(sock, w * h * 4)
            else:
                sys.exit(f"unexpected encoding {encoding}")


if __name__ == "__main__":
    main()
