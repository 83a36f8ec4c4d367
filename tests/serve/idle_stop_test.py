#!/usr/bin/env python3
"""An idle `sorvatik serve` ends within STOP_S of SIGINT, SIGTERM or SIGHUP,
status 0: the real program on a loopback port, for each signal

- just started, nothing asked yet;
- after requests on a connection the client keeps open (a page's kept-alive
  connection; pictures among them, whose libraries leave per-thread state),
  with one more connection open that has sent nothing (a browser's
  connection opened ahead).

The program's status must be 0: under the sanitizers, a thread still ending
when the program ends makes the leak check fail (status 1).

The time is from the signal to the program's end as its parent sees it; a
case over the bound is run again (ATTEMPTS in all), so that the test may run
beside others.
Every connection is to 127.0.0.1 and closed by the end; the whole test takes
a few seconds.

usage: idle_stop_test.py SORVATIK EXAMPLES_DIR
"""
import http.client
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

WAIT_S = 20
STOP_S = 0.2
SETTLE_S = 0.3  # the server idle before the signal
# The bound is the program's own time to end; other tests running beside this
# one may hold the processor for a moment, so a case over it is run again on
# a fresh program, and the fastest of these counts. A program that waits for
# anything (a connection's slice, its keep-alive, a thread) is over it every
# time.
ATTEMPTS = 3


def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def start(sorvatik, folder):
    proc = subprocess.Popen([sorvatik, "serve", "3el-20m.yag", "--no-browser"], cwd=folder,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if not select.select([proc.stdout], [], [], WAIT_S)[0]:
        proc.kill()
        proc.wait()
        fail("no address printed within %d s" % WAIT_S)
    url = proc.stdout.readline().strip().split(" at ", 1)[1]
    base, _, token = url.partition("#token=")
    port = int(base.rsplit(":", 1)[1].strip("/"))
    return proc, port, token


def stop(proc, sig):
    """Seconds from `sig` to the program's end (None past WAIT_S), and its status."""
    ended = threading.Event()
    when = []

    def wait():
        proc.wait()
        when.append(time.monotonic())
        ended.set()

    waiter = threading.Thread(target=wait, daemon=True)
    waiter.start()
    began = time.monotonic()
    proc.send_signal(sig)
    if not ended.wait(WAIT_S):
        proc.kill()
        waiter.join()
        return None, None
    return when[0] - began, proc.returncode


def one_run(sorvatik, folder, sig, state, failures):
    """A fresh program in `state` ended by `sig`: the seconds it took (None
    past WAIT_S), its status and the first line it wrote to stderr."""
    proc, port, token = start(sorvatik, folder)
    held = []
    if state != "just started":
        page = http.client.HTTPConnection("127.0.0.1", port, timeout=WAIT_S)
        for path in ("/", "/api/design", "/api/analyze", "/api/sweep",
                     "/api/plot/sweep.svg", "/api/plot/pattern.png"):
            page.request("GET", path, headers={"X-Token": token})
            answer = page.getresponse()
            answer.read()
            if answer.status != 200:
                failures.append("%s: %d" % (path, answer.status))
        held = [page, socket.create_connection(("127.0.0.1", port), timeout=WAIT_S)]
    time.sleep(SETTLE_S)
    took, status = stop(proc, sig)
    for c in held:
        c.close()
    said = proc.stderr.read().strip().splitlines() if took is not None else []
    return took, status, said[0][:200] if said else ""


def main():
    sorvatik, examples = (os.path.abspath(a) for a in sys.argv[1:3])
    folder = tempfile.mkdtemp(prefix="serve-idle.")
    failures = []
    try:
        shutil.copy(os.path.join(examples, "3el-20m.yag"), folder)
        for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            for state in ("just started", "after kept-alive requests"):
                name = signal.Signals(sig).name
                times = []
                for _ in range(ATTEMPTS):
                    took, status, said = one_run(sorvatik, folder, sig, state, failures)
                    if took is None:
                        failures.append("%s, %s: still running after %d s" % (name, state, WAIT_S))
                        break
                    times.append(took)
                    print("%s, idle %s: ended in %.3f s, status %d" % (name, state, took, status),
                          flush=True)
                    if status != 0:
                        failures.append("%s, %s: status %d%s" % (
                            name, state, status, (" (%s)" % said) if said else ""))
                        break
                    if took <= STOP_S:
                        break
                else:
                    failures.append("%s, %s: %s s, never within %.1f s" % (
                        name, state, ", ".join("%.3f" % t for t in times), STOP_S))
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    if failures:
        fail("; ".join(failures))
    print("ok: an idle server ends within %.1f s of each signal" % STOP_S)


if __name__ == "__main__":
    main()
