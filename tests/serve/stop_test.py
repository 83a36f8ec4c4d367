#!/usr/bin/env python3
"""A stop ends the work of `sorvatik serve`, and so does a client that leaves:
the real program on a loopback port.

- under a long sweep (100,000 points of the 50-element example), SIGINT,
  SIGTERM and SIGHUP each end the program within STOP_S, status 0;
- under a long tuning run (a 35-element design of 7 thin tubes an element at
  50 band points: seconds an evaluation), SIGTERM ends it within STOP_S;
- DELETE /api/tune on such a run answers "cancelled" within STOP_S;
- a sweep whose client closes its connection stops: the program's processor
  time, which grows by seconds a second while the sweep runs, stops growing
  (it is counted, not timed: at most IDLE_CPU_S over a second after);
- /api/analyze with more frequencies than its bound is 400 naming f;
- under a NEC-2 check whose nec2c never returns (a stub on the PATH that
  starts a child of its own), SIGTERM ends the program within STOP_S and
  leaves neither the stub nor its child running.

Every connection is to 127.0.0.1 and closed by the end; about 20 s in all.

usage: stop_test.py SORVATIK EXAMPLES_DIR FIXTURES_DIR
"""
import json
import os
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

WAIT_S = 20
# A signal, or a cancel, to its end: prompt against the sweep's or the
# tune's minutes, with room for a sanitizer build on a machine busy with
# other builds (1.2 to 2.0 s seen there; 0.1 s on a quiet plain build).
STOP_S = 4.0
BUSY_S = 1.5        # the work runs this long before it is stopped
IDLE_CPU_S = 0.3    # processor time over a second once the work has stopped
MAX_F = 100         # kMaxAnalyzeFrequencies


def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def start(sorvatik, folder, design, env=None):
    # What the program says on its error stream goes to the test's, for a
    # failure to show. The sanitizer build's leak check runs as it exits,
    # a fraction of a second after its work was stopped.
    proc = subprocess.Popen([sorvatik, "serve", design, "--no-browser"], cwd=folder,
                            stdout=subprocess.PIPE, text=True, env=env)
    if not select.select([proc.stdout], [], [], WAIT_S)[0]:
        proc.kill()
        fail("no address printed within %d s" % WAIT_S)
    url = proc.stdout.readline().strip().split(" at ", 1)[1]
    base, _, token = url.partition("#token=")
    return proc, int(base.rsplit(":", 1)[1].strip("/")), token


def request(port, token, method, path, timeout=WAIT_S):
    """The status and the JSON body of a request, and the seconds it took."""
    req = urllib.request.Request("http://127.0.0.1:%d%s" % (port, path), method=method,
                                 headers={"X-Token": token})
    began = time.monotonic()
    try:
        with urllib.request.urlopen(req, timeout=timeout) as r:
            status, body = r.status, r.read()
    except urllib.error.HTTPError as e:
        status, body = e.code, e.read()
    took = time.monotonic() - began
    try:
        return status, json.loads(body), took
    except ValueError:
        return status, None, took


def send_only(port, token, path):
    """A GET whose answer is not read: the socket, open."""
    s = socket.create_connection(("127.0.0.1", port), timeout=WAIT_S)
    s.sendall(("GET %s HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nX-Token: %s\r\n\r\n"
               % (path, port, token)).encode())
    return s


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


def running_with(text):
    """The processes whose command line holds `text` (as pgrep -f, from /proc)."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        try:
            with open("/proc/%s/cmdline" % entry, "rb") as f:
                if text.encode() in f.read():
                    found.append(int(entry))
        except OSError:
            pass
    return found


def cpu_seconds(pid):
    """The process's user and system time so far."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def cpu_over(pid, seconds):
    before = cpu_seconds(pid)
    time.sleep(seconds)
    return cpu_seconds(pid) - before


def main():
    sorvatik, examples, fixtures = sys.argv[1:4]
    folder = tempfile.mkdtemp(prefix="serve-stop.")
    failures = []
    procs = []
    try:
        shutil.copy(os.path.join(examples, "50el-70cm.yag"), folder)
        shutil.copy(os.path.join(fixtures, "thin35x7.yag"), folder)
        long_sweep = "/api/sweep?points=100000"

        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            name = signal.Signals(sig).name
            proc, port, token = start(sorvatik, folder, "50el-70cm.yag")
            procs.append(proc)
            s = send_only(port, token, long_sweep)
            time.sleep(BUSY_S)
            took, status = stop(proc, sig)
            s.close()
            print("%s under a long sweep: ended in %s s, status %s" % (name, took, status),
                  flush=True)
            if took is None or took > STOP_S or status != 0:
                failures.append("%s under a sweep took %s s, status %s" % (name, took, status))

        proc, port, token = start(sorvatik, folder, "thin35x7.yag")
        procs.append(proc)
        status, body, _ = request(port, token, "POST", "/api/tune?points=50")
        if status != 202:
            failures.append("POST /api/tune: %s %s" % (status, body))
        time.sleep(BUSY_S)
        status, body, _ = request(port, token, "GET", "/api/tune")
        if body is None or body.get("state") != "running":
            failures.append("the tuning run is not running after %.1f s: %s" % (BUSY_S, body))
        took, status = stop(proc, signal.SIGTERM)
        print("SIGTERM under a long tuning run: ended in %s s, status %s" % (took, status),
              flush=True)
        if took is None or took > STOP_S or status != 0:
            failures.append("SIGTERM under a tuning run took %s s, status %s" % (took, status))

        proc, port, token = start(sorvatik, folder, "thin35x7.yag")
        procs.append(proc)
        request(port, token, "POST", "/api/tune?points=50")
        time.sleep(BUSY_S)
        status, body, took = request(port, token, "DELETE", "/api/tune")
        print("DELETE /api/tune under a long run: %s %s in %.3f s" % (status, body, took),
              flush=True)
        if status != 200 or body.get("state") != "cancelled" or took > STOP_S:
            failures.append("DELETE /api/tune: %s %s in %.3f s" % (status, body, took))
        status, body, _ = request(port, token, "GET", "/api/tune")
        if body is None or body.get("state") != "cancelled":
            failures.append("after the cancel the run is %s" % body)
        stop(proc, signal.SIGTERM)

        proc, port, token = start(sorvatik, folder, "50el-70cm.yag")
        procs.append(proc)
        s = send_only(port, token, long_sweep)
        time.sleep(BUSY_S / 2)
        busy = cpu_over(proc.pid, 1.0)
        s.close()
        time.sleep(0.5)
        after = cpu_over(proc.pid, 1.0)
        print("a sweep whose client left: %.2f s of processor a second before, %.2f s after"
              % (busy, after), flush=True)
        if busy < 3 * IDLE_CPU_S:
            failures.append("the sweep did not run (%.2f s of processor a second)" % busy)
        if after > IDLE_CPU_S:
            failures.append("the sweep went on after its client left (%.2f s of processor "
                            "a second)" % after)
        status, body, _ = request(port, token, "GET", "/api/design")
        if status != 200:
            failures.append("after a client left, /api/design: %s" % status)

        # Distinct values: the HTTP library takes a repeated name=value once.
        def freqs(count):
            return "&".join("f=%.2f" % (430 + 0.01 * i) for i in range(count))
        many = freqs(MAX_F + 1)
        status, body, _ = request(port, token, "GET", "/api/analyze?" + many)
        print("/api/analyze with %d frequencies: %s %s" % (MAX_F + 1, status, body), flush=True)
        if status != 400 or body is None or body.get("field") != "f":
            failures.append("%d frequencies: %s %s" % (MAX_F + 1, status, body))
        status, body, _ = request(port, token, "GET",
                                  "/api/analyze?" + freqs(MAX_F))
        if status != 200:
            failures.append("%d frequencies: %s %s" % (MAX_F, status, body))
        stop(proc, signal.SIGTERM)

        stub = os.path.join(folder, "stub")
        os.mkdir(stub)
        marker = "serve-stop-hung-%d" % os.getpid()
        with open(os.path.join(stub, "nec2c"), "w") as f:
            f.write("#!/bin/sh\nsh -c 'sleep 600; : %s' &\nexec sleep 600\n" % marker)
        os.chmod(os.path.join(stub, "nec2c"), 0o755)
        env = dict(os.environ)
        env["PATH"] = stub + os.pathsep + env.get("PATH", "")
        proc, port, token = start(sorvatik, folder, "50el-70cm.yag", env)
        procs.append(proc)
        s = send_only(port, token, "/api/nec")
        for _ in range(int(WAIT_S / 0.05)):
            if running_with(marker):
                break
            time.sleep(0.05)
        else:
            failures.append("the stub nec2c was not started")
        took, status = stop(proc, signal.SIGTERM)
        s.close()
        time.sleep(0.2)
        left = running_with(marker)
        print("SIGTERM under a hung nec2c: ended in %s s, status %s, left running: %r"
              % (took, status, left), flush=True)
        if took is None or took > STOP_S or status != 0:
            failures.append("SIGTERM under a hung nec2c took %s s, status %s" % (took, status))
        if left:
            for pid in left:
                os.kill(pid, signal.SIGKILL)
            failures.append("the hung nec2c's child runs on after the stop")
    finally:
        for p in procs:
            if p.poll() is None:
                p.kill()
                p.wait()
        shutil.rmtree(folder, ignore_errors=True)
    for f in failures:
        print("FAIL: " + f, flush=True)
    if failures:
        sys.exit(1)
    print("PASS", flush=True)


if __name__ == "__main__":
    main()
