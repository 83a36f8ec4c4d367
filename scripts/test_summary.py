#!/usr/bin/env python3
"""Runs CTest and prints one line per test group instead of one per test.

    test_summary.py BUILD_DIR [CTEST ARGUMENT ...]

A group is a test executable (the first part of a name ending in _tests or
_test), else the first two parts of a name of three or more
(transcript.sorvatik, full_disk.cli), else the first part (cli.install). A failed test is named under its group with its output.
CTest's own closing lines follow, and its exit status is returned. CTest's
whole output is kept in BUILD_DIR/Testing/ctest-output.log, each test's
status and output in BUILD_DIR/Testing/ctest-junit.xml (read here: CTest's
result lines are hard to take apart, the names of parameterised tests hold
blanks and dots).

CTest starts the tests it knows to be long first, from the times of the
build's earlier runs (BUILD_DIR/Testing/Temporary/CTestCostData.txt). A
fresh build has none, so it is given tests/ctest_costs.txt, the seconds of
the long tests in a sanitizer build; without it the longest tests could
start last and hold up the end of the run.

    test_summary.py --record-costs BUILD_DIR

writes tests/ctest_costs.txt again from that build's last run: every test
of 2 s or more.
"""
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET


def group_of(name):
    parts = name.split(" ")[0].split(".")
    if re.search(r"_tests?$", parts[0]) or len(parts) < 3:
        return parts[0]
    return ".".join(parts[:2])


COSTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "ctest_costs.txt")
LONG_SECONDS = 2.0


def cost_data(build):
    return os.path.join(os.path.abspath(build), "Testing", "Temporary", "CTestCostData.txt")


def seed_costs(build):
    """Gives a build without cost data of its own the stored costs."""
    target = cost_data(build)
    if os.path.exists(target) or not os.path.exists(COSTS):
        return
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(COSTS) as stored, open(target, "w") as out:
        for line in stored:
            if line.startswith("#") or not line.strip():
                continue
            seconds, name = line.rstrip("\n").split(" ", 1)
            out.write(f"{name} 1 {seconds}\n")
        out.write("---\n")


def record_costs(build):
    """tests/ctest_costs.txt from the build's own cost data: its long tests."""
    rows = []
    with open(cost_data(build)) as data:
        for line in data:
            if line.startswith("---"):
                break
            name, _runs, seconds = line.rstrip("\n").rsplit(" ", 2)
            # CTest reads a name only up to its first blank (a parameterised
            # test's "  # GetParam() = ...").
            if float(seconds) >= LONG_SECONDS and " " not in name:
                rows.append((float(seconds), name))
    with open(COSTS, "w") as out:
        out.write("# Seconds of the long tests in a sanitizer build (make test), longest first:\n"
                  "# CTest starts them first in a fresh build. Written by\n"
                  "# scripts/test_summary.py --record-costs BUILD_DIR.\n")
        for seconds, name in sorted(rows, reverse=True):
            out.write(f"{seconds:.1f} {name}\n")
    return 0


def main():
    if sys.argv[1] == "--record-costs":
        return record_costs(sys.argv[2])
    build, args = sys.argv[1], sys.argv[2:]
    testing = os.path.join(os.path.abspath(build), "Testing")
    os.makedirs(testing, exist_ok=True)
    seed_costs(build)
    log_path = os.path.join(testing, "ctest-output.log")
    junit = os.path.join(testing, "ctest-junit.xml")
    if os.path.exists(junit):
        os.remove(junit)
    command = ["ctest", "--test-dir", build, "--output-on-failure", "--output-junit", junit, *args]
    closing = []
    with open(log_path, "w") as log:
        proc = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                errors="replace")
        for line in proc.stdout:
            log.write(line)
            if closing or re.match(r"^\d+% tests passed", line):
                closing.append(line)
        status = proc.wait()

    groups = {}  # group -> {"passed": n, "skipped": n, "failed": [(name, why, output)]}
    cases = ET.parse(junit).getroot().iter("testcase") if os.path.exists(junit) else []
    for case in cases:
        name = case.get("name")
        g = groups.setdefault(group_of(name), {"passed": 0, "skipped": 0, "failed": []})
        result = case.get("status")
        if result == "run":
            g["passed"] += 1
        elif result in ("notrun", "disabled") and case.find("skipped") is not None:
            g["skipped"] += 1
        else:
            failure = case.find("failure")
            why = failure.get("message") if failure is not None else result
            g["failed"].append((name, why, case.findtext("system-out") or ""))
    for group, g in groups.items():
        counts = [f"{g['passed']} passed"]
        if g["skipped"]:
            counts.append(f"{g['skipped']} skipped")
        if g["failed"]:
            counts.append(f"{len(g['failed'])} failed")
        print(f"{group}: {', '.join(counts)}")
        for name, why, output in g["failed"]:
            print(f"  FAILED{f' ({why})' if why else ''}: {name}")
            for line in output.rstrip("\n").splitlines():
                print("    " + line)
    print(f"(CTest's whole output: {log_path})")
    sys.stdout.writelines(closing)
    return status


if __name__ == "__main__":
    sys.exit(main())
