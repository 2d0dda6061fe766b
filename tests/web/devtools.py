#!/usr/bin/env python3
"""Drives headless Chromium over the DevTools protocol for the web tests.

Started once per test program. It runs Chromium on a fresh profile with a
loopback debugging port, attaches to its page, and then answers one JSON
command per line on standard input with one JSON line on standard output:

  {"cmd": "open", "url": U}            load U and wait for its load event
  {"cmd": "eval", "expr": E}           the value of E in the page
  {"cmd": "wait", "expr": E}           poll E until it is true (deadline)
  {"cmd": "key", "key": K}             press and release a key ("ArrowDown", "s")
  {"cmd": "click", "selector": S}      click the centre of the first match of S
  {"cmd": "motion", "reduce": B}       emulate prefers-reduced-motion (on at start)
  {"cmd": "scripts", "enabled": B}     run the pages' scripts or not (on at start)
  {"cmd": "errors"}                    console errors, exceptions, CSP reports
                                       and dialogs since the last call
  {"cmd": "quit"}

Answers are {"ok": true, "value": ...} or {"ok": false, "error": "..."}.
Only the standard library: the WebSocket client is the few lines below.
"""
import base64
import json
import os
import re
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

DEADLINE_SECONDS = 10.0
POLL_SECONDS = 0.02

CHROMIUM_FLAGS = [
    "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--disable-extensions", "--disable-default-apps", "--mute-audio",
    "--remote-debugging-address=127.0.0.1", "--remote-debugging-port=0",
    "--window-size=1024,600",
]

# windowsVirtualKeyCode and code of the named keys the tests press.
NAMED_KEYS = {
    "ArrowUp": (38, "ArrowUp"), "ArrowDown": (40, "ArrowDown"),
    "ArrowLeft": (37, "ArrowLeft"), "ArrowRight": (39, "ArrowRight"),
    "Home": (36, "Home"), "End": (35, "End"), "PageUp": (33, "PageUp"),
    "PageDown": (34, "PageDown"), "Enter": (13, "Enter"), "Escape": (27, "Escape"),
    " ": (32, "Space"), "Delete": (46, "Delete"),
}


class WebSocket:
    """A client WebSocket on a plain TCP connection: text frames only."""

    def __init__(self, url):
        match = re.match(r"ws://([^:/]+):(\d+)(/.*)", url)
        host, port, path = match.group(1), int(match.group(2)), match.group(3)
        self.sock = socket.create_connection((host, port), timeout=DEADLINE_SECONDS)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((f"GET {path} HTTP/1.1\r\nHost: {host}:{port}\r\n"
                           "Upgrade: websocket\r\nConnection: Upgrade\r\n"
                           f"Sec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n").encode())
        response = b""
        while b"\r\n\r\n" not in response:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise RuntimeError("the debugging port closed the connection")
            response += chunk
        if b" 101 " not in response.split(b"\r\n", 1)[0]:
            raise RuntimeError("no WebSocket upgrade: " + response.decode(errors="replace"))
        self.buffer = response.split(b"\r\n\r\n", 1)[1]

    def send(self, text):
        payload = text.encode()
        header = bytearray([0x81])
        if len(payload) < 126:
            header.append(0x80 | len(payload))
        elif len(payload) < 65536:
            header += bytes([0x80 | 126]) + struct.pack(">H", len(payload))
        else:
            header += bytes([0x80 | 127]) + struct.pack(">Q", len(payload))
        mask = os.urandom(4)
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        self.sock.sendall(bytes(header) + mask + masked)

    def _read(self, count):
        while len(self.buffer) < count:
            chunk = self.sock.recv(65536)
            if not chunk:
                raise RuntimeError("the browser closed the connection")
            self.buffer += chunk
        data, self.buffer = self.buffer[:count], self.buffer[count:]
        return data

    def receive(self):
        """The next whole message (fragments joined); None on timeout."""
        message = b""
        while True:
            try:
                first, second = self._read(2)
            except socket.timeout:
                return None
            length = second & 0x7F
            if length == 126:
                length = struct.unpack(">H", self._read(2))[0]
            elif length == 127:
                length = struct.unpack(">Q", self._read(8))[0]
            mask = self._read(4) if second & 0x80 else None
            payload = self._read(length)
            if mask:
                payload = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
            opcode = first & 0x0F
            if opcode == 8:
                raise RuntimeError("the browser closed the WebSocket")
            if opcode in (0, 1, 2):
                message += payload
                if first & 0x80:
                    return message.decode()


class Page:
    def __init__(self, url):
        self.ws = WebSocket(url)
        self.next_id = 0
        self.errors = []
        self.loaded = False
        for method in ("Page.enable", "Runtime.enable", "Log.enable"):
            self.call(method)
        self.reduce_motion(True)

    def reduce_motion(self, reduce):
        self.call("Emulation.setEmulatedMedia",
                  features=[{"name": "prefers-reduced-motion", "value": "reduce" if reduce else "no-preference"}])
        return True

    def _event(self, message):
        method, params = message.get("method"), message.get("params", {})
        if method == "Page.loadEventFired":
            self.loaded = True
        elif method == "Runtime.exceptionThrown":
            details = params.get("exceptionDetails", {})
            self.errors.append("exception: " + details.get("text", "") + " " +
                               str(details.get("exception", {}).get("description", "")))
        elif method == "Runtime.consoleAPICalled" and params.get("type") in ("error", "assert"):
            self.errors.append("console: " + " ".join(str(a.get("value", a.get("description", "")))
                                                      for a in params.get("args", [])))
        elif method == "Log.entryAdded" and params.get("entry", {}).get("level") == "error":
            entry = params["entry"]
            self.errors.append("log: " + entry.get("text", "") + " " + entry.get("url", ""))
        elif method == "Page.javascriptDialogOpening":
            self.errors.append("dialog: " + params.get("message", ""))
            self.call("Page.handleJavaScriptDialog", accept=True)

    def call(self, method, **params):
        self.next_id += 1
        wanted = self.next_id
        self.ws.send(json.dumps({"id": wanted, "method": method, "params": params}))
        deadline = time.monotonic() + DEADLINE_SECONDS
        while time.monotonic() < deadline:
            text = self.ws.receive()
            if text is None:
                continue
            message = json.loads(text)
            if message.get("id") == wanted:
                if "error" in message:
                    raise RuntimeError(method + ": " + message["error"].get("message", ""))
                return message.get("result", {})
            self._event(message)
        raise RuntimeError(method + ": no answer before the deadline")

    def pump(self, seconds):
        """Handles the events that arrive within `seconds`."""
        self.ws.sock.settimeout(seconds)
        try:
            text = self.ws.receive()
            if text is not None:
                self._event(json.loads(text))
        finally:
            self.ws.sock.settimeout(DEADLINE_SECONDS)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True)
        if "exceptionDetails" in result:
            raise RuntimeError("evaluate: " + result["exceptionDetails"].get("text", "") + " " +
                               str(result["exceptionDetails"].get("exception", {}).get("description", "")))
        return result.get("result", {}).get("value")

    def wait_for(self, expression):
        deadline = time.monotonic() + DEADLINE_SECONDS
        while time.monotonic() < deadline:
            try:
                if self.evaluate(expression):
                    return True
            except RuntimeError:
                pass  # a page in the middle of loading
            self.pump(POLL_SECONDS)
        raise RuntimeError("still false at the deadline: " + expression)

    def open(self, url):
        self.loaded = False
        self.call("Page.navigate", url=url)
        deadline = time.monotonic() + DEADLINE_SECONDS
        while not self.loaded and time.monotonic() < deadline:
            self.pump(POLL_SECONDS)
        if not self.loaded:
            raise RuntimeError("no load event before the deadline: " + url)
        return True

    def key(self, key):
        code, name = NAMED_KEYS.get(key, (ord(key.upper()) if len(key) == 1 else 0, ""))
        text = {"Enter": "\r", " ": " "}.get(key, key if len(key) == 1 else "")
        down = {"type": "keyDown" if text else "rawKeyDown", "key": key, "code": name,
                "windowsVirtualKeyCode": code}
        if text:
            down["text"] = text
        self.call("Input.dispatchKeyEvent", **down)
        self.call("Input.dispatchKeyEvent", type="keyUp", key=key, code=name, windowsVirtualKeyCode=code)
        return True

    def click(self, selector):
        box = self.evaluate("(() => { const r = document.querySelector(" + json.dumps(selector) +
                            ").getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })()")
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", type=kind, x=box[0], y=box[1], button="left", clickCount=1)
        return True


def start_chromium(profile):
    browser = shutil.which("chromium") or shutil.which("chromium-browser")
    if not browser:
        raise RuntimeError("chromium is not installed")
    process = subprocess.Popen([browser, *CHROMIUM_FLAGS, "--user-data-dir=" + profile, "about:blank"],
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    deadline = time.monotonic() + DEADLINE_SECONDS * 3
    port = None
    while port is None and time.monotonic() < deadline:
        line = process.stderr.readline().decode(errors="replace")
        if not line and process.poll() is not None:
            raise RuntimeError("chromium ended before it listened")
        match = re.search(r"DevTools listening on ws://127\.0\.0\.1:(\d+)/", line)
        if match:
            port = int(match.group(1))
    if port is None:
        raise RuntimeError("chromium did not open its debugging port")
    # Keep reading its standard error so that it never blocks on a full pipe.
    threading.Thread(target=lambda: [None for _ in process.stderr], daemon=True).start()
    while time.monotonic() < deadline:
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=DEADLINE_SECONDS) as reply:
            targets = [t for t in json.load(reply) if t.get("type") == "page"]
        if targets:
            return process, targets[0]["webSocketDebuggerUrl"]
        time.sleep(POLL_SECONDS)  # bounded by the deadline: the first page is being made
    raise RuntimeError("chromium opened no page")


def answer(value=None, error=None):
    reply = {"ok": error is None}
    if error is None:
        reply["value"] = value
    else:
        reply["error"] = error
    sys.stdout.write(json.dumps(reply) + "\n")
    sys.stdout.flush()


def main():
    profile = tempfile.mkdtemp(prefix="bbsdir-chromium-")
    process = None
    try:
        try:
            process, url = start_chromium(profile)
            page = Page(url)
            answer("ready")
        except Exception as error:  # reported to the test, which fails with it
            answer(error=str(error))
            return
        for line in sys.stdin:
            command = json.loads(line)
            name = command.get("cmd")
            try:
                if name == "quit":
                    answer(True)
                    break
                if name == "open":
                    answer(page.open(command["url"]))
                elif name == "eval":
                    answer(page.evaluate(command["expr"]))
                elif name == "wait":
                    answer(page.wait_for(command["expr"]))
                elif name == "key":
                    answer(page.key(command["key"]))
                elif name == "scripts":
                    page.call("Emulation.setScriptExecutionDisabled", value=not command.get("enabled"))
                    answer(True)
                elif name == "motion":
                    answer(page.reduce_motion(bool(command.get("reduce"))))
                elif name == "click":
                    answer(page.click(command["selector"]))
                elif name == "errors":
                    page.pump(POLL_SECONDS)
                    errors, page.errors = page.errors, []
                    answer(errors)
                else:
                    answer(error="unknown command " + str(name))
            except Exception as error:
                answer(error=str(error))
    finally:
        if process:
            process.terminate()
            try:
                process.wait(timeout=DEADLINE_SECONDS)
            except subprocess.TimeoutExpired:
                process.kill()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    main()
