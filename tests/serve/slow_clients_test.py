#!/usr/bin/env python3
"""Slow clients cannot hold `sorvatik serve`: the real program on a loopback
port, 50 connections that send their headers a byte at a time, and while they
hold on:

- a real request is answered within ANSWER_S;
- a request without the token whose body never comes is refused at once;
- a connection beyond the cap of one address is closed unanswered;
- a connection that never finishes its request is cut off after the read
  deadline (5 s);
- SIGINT, SIGTERM and SIGHUP each end the program within STOP_S, status 0.

Every connection is to 127.0.0.1 and closed by the end; the whole test takes
about 15 s.

usage: slow_clients_test.py SORVATIK EXAMPLES_DIR
"""
import os
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

WAIT_S = 20
SLOW_CLIENTS = 50
PER_ADDRESS_CAP = 64    # kServeConnectionsPerAddress
READ_LIMIT_S = 5        # kServeReadLimit
# Both bounds stand below READ_LIMIT_S, the time a server held up by its
# slow clients would take, with room for a sanitizer build on a machine busy
# with other builds (a quiet plain build answers in milliseconds).
ANSWER_S = 2.0          # a real request among the slow ones
STOP_S = 3.0            # a signal to the program's end
TRICKLE_S = 0.5         # the slow clients' pace: one byte each so often


def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def start(sorvatik, folder):
    proc = subprocess.Popen([sorvatik, "serve", "3el-20m.yag", "--no-browser"], cwd=folder,
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    if not select.select([proc.stdout], [], [], WAIT_S)[0]:
        proc.kill()
        fail("no address printed within %d s" % WAIT_S)
    line = proc.stdout.readline().strip()
    url = line.split(" at ", 1)[1]
    base, _, token = url.replace("?token=", "#token=").partition("#token=")
    port = int(base.rsplit(":", 1)[1].strip("/"))
    return proc, port, token


def real_request(port, token):
    """The seconds a request for the design takes, and its status."""
    req = urllib.request.Request("http://127.0.0.1:%d/api/design" % port,
                                 headers={"X-Token": token})
    began = time.monotonic()
    try:
        with urllib.request.urlopen(req, timeout=WAIT_S) as r:
            status = r.status
            r.read()
    except OSError as e:
        return time.monotonic() - began, "no answer (%s)" % e
    return time.monotonic() - began, status


class SlowClients:
    """Connections that send a request's head one byte at a time."""

    def __init__(self, port, count):
        self.head = ("GET /api/design HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nX-Slow: " % port).encode()
        self.socks = []
        for _ in range(count):
            s = socket.create_connection(("127.0.0.1", port), timeout=WAIT_S)
            s.sendall(self.head[:1])
            self.socks.append(s)
        self.stop = threading.Event()
        self.thread = threading.Thread(target=self.trickle, daemon=True)
        self.thread.start()

    def trickle(self):
        sent = 1
        while not self.stop.wait(TRICKLE_S):
            byte = self.head[sent:sent + 1] or b"x"
            sent += 1
            for s in self.socks:
                try:
                    s.send(byte)
                except OSError:
                    pass

    def close(self):
        self.stop.set()
        self.thread.join(WAIT_S)
        for s in self.socks:
            s.close()


def closed_within(sock, seconds):
    """Whether the server closes `sock` (or answers and closes) within `seconds`."""
    sock.settimeout(seconds)
    try:
        while sock.recv(4096):
            pass
        return True
    except (socket.timeout, TimeoutError):
        return False
    except OSError:
        return True


def stop(proc, sig):
    began = time.monotonic()
    proc.send_signal(sig)
    try:
        status = proc.wait(timeout=WAIT_S)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
        return None, None
    return time.monotonic() - began, status


def main():
    sorvatik, examples = sys.argv[1:3]
    folder = tempfile.mkdtemp(prefix="serve-slow.")
    failures = []
    try:
        shutil.copy(os.path.join(examples, "3el-20m.yag"), folder)
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            name = signal.Signals(sig).name
            proc, port, token = start(sorvatik, folder)
            took, status = real_request(port, token)  # ready
            slow = SlowClients(port, SLOW_CLIENTS)
            time.sleep(2 * TRICKLE_S)
            took, status = real_request(port, token)
            print("%s run: a request among %d slow clients took %.3f s (status %s)"
                  % (name, SLOW_CLIENTS, took, status), flush=True)
            if status != 200 or took > ANSWER_S:
                failures.append("among %d slow clients a request took %.3f s, status %s"
                                % (SLOW_CLIENTS, took, status))
            if sig == signal.SIGTERM:
                # The token is asked once the headers are in, before a body.
                s = socket.create_connection(("127.0.0.1", port), timeout=WAIT_S)
                s.sendall(("PUT /api/design HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n"
                           "Content-Type: application/json\r\nContent-Length: 1000\r\n\r\n"
                           % port).encode())
                s.settimeout(ANSWER_S)
                try:
                    head = s.recv(4096)
                except (socket.timeout, TimeoutError):
                    head = b""
                s.close()
                if not head.startswith(b"HTTP/1.1 403"):
                    failures.append("a PUT without the token, body to come, got %r within %.1f s"
                                    % (head[:40], ANSWER_S))
                # Up to the cap of one address, then one more: that one is closed.
                extra = [socket.create_connection(("127.0.0.1", port), timeout=WAIT_S)
                         for _ in range(PER_ADDRESS_CAP - SLOW_CLIENTS)]
                # Counted once the server has taken each (threads start slower
                # under the sanitizers).
                time.sleep(1.0)
                beyond = socket.create_connection(("127.0.0.1", port), timeout=WAIT_S)
                if not closed_within(beyond, READ_LIMIT_S):
                    failures.append("connection %d from one address was kept open"
                                    % (PER_ADDRESS_CAP + 1))
                beyond.close()
                for s in extra:
                    s.close()
                # A request that never ends is cut off at the read deadline.
                began = time.monotonic()
                if not closed_within(slow.socks[0], READ_LIMIT_S + 1.0):
                    failures.append("a request never finished was kept past %d s" % READ_LIMIT_S)
                print("a slow request was cut off after %.1f s of this wait"
                      % (time.monotonic() - began), flush=True)
                slow.close()
                slow = SlowClients(port, SLOW_CLIENTS)
                time.sleep(2 * TRICKLE_S)
            took, status = stop(proc, sig)
            slow.close()
            if took is None:
                failures.append("%s did not end the program within %d s" % (name, WAIT_S))
                continue
            print("%s among %d slow clients: ended in %.3f s, status %d"
                  % (name, SLOW_CLIENTS, took, status), flush=True)
            if took > STOP_S or status != 0:
                failures.append("%s took %.3f s, status %d" % (name, took, status))
        # An idle server ends at once too.
        proc, port, token = start(sorvatik, folder)
        real_request(port, token)
        took, status = stop(proc, signal.SIGTERM)
        print("SIGTERM idle (after a kept-alive request): ended in %s s" % took, flush=True)
        if took is None or took > STOP_S or status != 0:
            failures.append("idle, SIGTERM took %s s, status %s" % (took, status))
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    if failures:
        fail("; ".join(failures))
    print("ok: requests answered among slow clients, the signals end the program within %.1f s"
          % STOP_S)


if __name__ == "__main__":
    main()
