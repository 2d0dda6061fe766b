#!/usr/bin/env python3
"""Boards on the loopback, for the tests and the benchmark of `probe`.

    loopback_boards.py [--bbsdir PROGRAM --data FOLDER] [--many N] -- COMMAND...

Brings `lo` up, starts every board below on 127.0.0.1 and ::1, runs COMMAND
(bbsdir-data probe ...) and exits with its status. It runs only inside a
network namespace of its own (`unshare --net`): where any interface but `lo`
exists it refuses, so nothing it starts can ever be reached from outside nor
make probe call out.

Boards (port: behaviour), the same in every run:
  2301 telnet ANSI login screen: negotiates, asks the terminal type, shows it
  2302 the real `bbsdir --telnet` (with --bbsdir and --data)
  2303 silent: takes the call and never sends
  2304 closed: nothing listens
  2305 closes at once
  2306 trickles a byte every 0.2 s for ever
  2307 floods 10 MB
  2308 loops on telnet options: answers every byte with more options
  2309 SSH identification line after a line of text
  2310 ANSI screen on ::1 only
  2311 ANSI screen on 127.0.0.1 only (reached as localhost)
  2312 silent, for a service that is only connected to
With --many N, ports 3000..3000+N-1 are boards too: by port modulo 3 an
ANSI screen, silent, or closed.
"""
import argparse
import selectors
import socket
import subprocess
import sys
import threading
import time

IAC, DONT, DO, WONT, WILL, SB, SE = 255, 254, 253, 252, 251, 250, 240
BINARY, ECHO, SGA, TTYPE, NAWS = 0, 1, 3, 24, 31

SCREEN = (b"\x1b[2J\x1b[1;37mWelcome to \x1b[1;33mLoopback Lights\x1b[0m\r\n"
          b"Synchronet BBS for Linux  Version 3.19\r\n")


def only_loopback():
    # Asked of the kernel for this process's own namespace (/sys may show
    # another's).
    return [name for _, name in socket.if_nameindex()] == ["lo"]


def listen(port, family=socket.AF_INET, host="127.0.0.1"):
    server = socket.socket(family, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    if family == socket.AF_INET6:
        server.setsockopt(socket.IPPROTO_IPV6, socket.IPV6_V6ONLY, 1)
    server.bind((host, port))
    server.listen(128)
    return server


def serve(server, handler):
    def accept_loop():
        while True:
            connection, _ = server.accept()
            threading.Thread(target=guarded, args=(handler, connection), daemon=True).start()
    threading.Thread(target=accept_loop, daemon=True).start()


def guarded(handler, connection):
    try:
        handler(connection)
    except OSError:
        pass
    finally:
        connection.close()


def read_until(connection, marker, seconds, got=b""):
    """`got` and what the caller sends after it, until `marker` is in all of
    it or `seconds` pass."""
    connection.settimeout(seconds)
    deadline = time.monotonic() + seconds
    while marker not in got and time.monotonic() < deadline:
        try:
            chunk = connection.recv(4096)
        except socket.timeout:
            break
        if not chunk:
            break
        got += chunk
    return got


def ansi_board(connection):
    connection.sendall(bytes([IAC, DO, TTYPE, IAC, WILL, ECHO, IAC, WILL, SGA, IAC, DO, NAWS]))
    got = read_until(connection, bytes([IAC, WILL, TTYPE]), 1)
    connection.sendall(bytes([IAC, SB, TTYPE, 1, IAC, SE]))
    got = read_until(connection, b"ANSI" + bytes([IAC, SE]), 1, got)
    terminal = b"ANSI" if bytes([IAC, SB, TTYPE, 0]) + b"ANSI" in got else b"unknown"
    window = b"80x25" if bytes([IAC, SB, NAWS, 0, 80, 0, 25, IAC, SE]) in got else b"unknown"
    connection.sendall(SCREEN + b"Terminal " + terminal + b", window " + window + b"\r\n")
    read_until(connection, b"\x00never", 30)  # stays on the line


def real_board(program, data):
    def handler(connection):
        subprocess.run([program, "--telnet", "--charset=cp437"], cwd=data, stdin=connection,
                       stdout=connection, stderr=subprocess.DEVNULL, timeout=30)
    return handler


def silent(connection):
    read_until(connection, b"\x00never", 30)


def close_at_once(connection):
    pass


def trickler(connection):
    for byte in SCREEN * 100:
        connection.sendall(bytes([byte]))
        time.sleep(0.2)


def flood(connection):
    block = (b"\x1b[31mflood " * 1000)[:65536]
    for _ in range(10 * 1024 * 1024 // len(block)):
        connection.sendall(block)


def option_loop(connection):
    connection.sendall(bytes([IAC, DO, BINARY, IAC, WILL, ECHO]))
    connection.settimeout(30)
    while True:
        chunk = connection.recv(4096)
        if not chunk:
            return
        connection.sendall(bytes([IAC, DONT, BINARY, IAC, DO, BINARY, IAC, DO, TTYPE,
                                  IAC, DONT, TTYPE, IAC, WILL, ECHO, IAC, WONT, ECHO]))


def ssh_banner(connection):
    connection.sendall(b"Welcome, SSH caller\r\nSSH-2.0-Mystic_1.12\r\n")
    read_until(connection, b"\x00never", 30)


def serve_many(first, count):
    """Boards first..first+count-1, from one thread: by port modulo 3 an ANSI
    screen (then holding the line), silent, or closed (nothing listens)."""
    selector = selectors.DefaultSelector()
    for port in range(first, first + count):
        if port % 3 != 2:
            server = listen(port)
            server.setblocking(False)
            selector.register(server, selectors.EVENT_READ, port % 3 == 0)
    held = []

    def loop():
        while True:
            for key, _ in selector.select():
                try:
                    connection, _ = key.fileobj.accept()
                    if key.data:
                        connection.sendall(SCREEN)
                    held.append(connection)
                except OSError:
                    pass
    threading.Thread(target=loop, daemon=True).start()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bbsdir")
    parser.add_argument("--data")
    parser.add_argument("--many", type=int, default=0)
    parser.add_argument("command", nargs="+")
    options = parser.parse_args()
    if not only_loopback():
        sys.exit("loopback_boards.py: not in a network namespace of its own (unshare --net)")
    subprocess.run(["ip", "link", "set", "lo", "up"], check=True)
    boards = {2301: ansi_board, 2303: silent, 2305: close_at_once, 2306: trickler,
              2307: flood, 2308: option_loop, 2309: ssh_banner, 2312: silent}
    if options.bbsdir:
        boards[2302] = real_board(options.bbsdir, options.data)
    for port, handler in boards.items():
        serve(listen(port), handler)
        serve(listen(port, socket.AF_INET6, "::1"), handler)
    serve(listen(2310, socket.AF_INET6, "::1"), ansi_board)
    serve(listen(2311), ansi_board)
    if options.many:
        serve_many(3000, options.many)
    sys.exit(subprocess.run(options.command).returncode)


if __name__ == "__main__":
    main()
