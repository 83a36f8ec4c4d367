#!/usr/bin/env python3
"""The settings row's tubes in a real headless browser: with perfect
conductors the figures table has no efficiency column; with a metal chosen
every row's gain, feed resistance and efficiency are those of `sorvatik
analyze --conductivity METAL --format json` at the row's frequency, the
efficiency column shows, and the gain has fallen from the lossless row's;
back to perfect conductors the column goes and the lossless gains return.
The classic model is asked without the loss. A screenshot goes to the
artifacts folder.

usage: tubes_page_test.py SORVATIK EXAMPLES_DIR ARTIFACTS_DIR
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_test import WAIT_S, fail, headless_chromium, shown, start_server  # noqa: E402

from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support.ui import Select, WebDriverWait  # noqa: E402

NAME = "8el-2m.yag"
# The design rows of the figures table, each cell's text (the column of the
# SWR through a match left out: this test gives none), and whether the
# efficiency column is shown.
ROWS = """
const rows = [...document.querySelectorAll('#figures tbody tr.design')]
  .map(r => [...r.cells].filter(c => !c.classList.contains('matched')).map(c => c.textContent));
const head = [...document.querySelectorAll('#figures thead th')].pop();
return [rows, getComputedStyle(head).display !== 'none'];
"""


def analyze(sorvatik, folder, *extra):
    """The command line's figures at the page's three rows: the band's low
    edge and high edge by -f, its centre as analyze takes it by default
    (the centre the page's row shows rounded)."""
    def run(*args):
        out = subprocess.run([sorvatik, "analyze", NAME, "--format", "json", *extra, *args],
                             cwd=folder, capture_output=True, text=True, timeout=120, check=True)
        return json.loads(out.stdout)["points"]
    edges = run("-f", "144", "-f", "146")
    return [edges[0], run()[0], edges[1]]


def wait_rows(driver, want_shown, check):
    """The rows once the efficiency column is (or is not) shown and `check`
    holds of them, or a failure naming what the page shows."""
    deadline = time.time() + WAIT_S
    while time.time() < deadline:
        rows, eff_shown = driver.execute_script(ROWS)
        if rows and eff_shown == want_shown and check(rows):
            return rows
        time.sleep(0.1)
    rows, eff_shown = driver.execute_script(ROWS)
    fail("the figures table %s (efficiency column shown: %s) is not as expected"
         % (rows, eff_shown))


def main():
    sorvatik, examples, artifacts = sys.argv[1:4]
    os.makedirs(artifacts, exist_ok=True)
    folder = tempfile.mkdtemp(prefix="tubes_page.")
    shutil.copy(os.path.join(examples, NAME), folder)
    proc, url = start_server(sorvatik, folder, NAME)
    driver = headless_chromium()
    try:
        wait = WebDriverWait(driver, WAIT_S)
        driver.get(url)
        wait.until(lambda d: d.execute_script("return document.body.dataset.ready") == "yes")
        lossless_rows = wait_rows(driver, False, lambda rows: all(r[2] for r in rows))
        if [r[1] for r in lossless_rows] != ["144.000", "144.997", "146.000"]:
            fail("the rows %s are not the 2 m band's edges and centre" % lossless_rows)
        lossless = analyze(sorvatik, folder)
        # Cells: name, MHz, gain dBi, dBd, F/B, F/R, R, X, SWR, F/Sh, F/Sv,
        # take-off, efficiency.
        for row, p in zip(lossless_rows, lossless):
            if row[2] != shown(p["gain_dbi"], 2) or row[12] != "":
                fail("the lossless row %s is not the command line's gain %s without efficiency"
                     % (row, p["gain_dbi"]))

        Select(driver.find_element(By.ID, "conductivity")).select_by_value("steel")
        steel = analyze(sorvatik, folder, "--conductivity", "steel")
        want = [[shown(p["gain_dbi"], 2), shown(p["r_ohm"], 2), shown(p["efficiency"], 4)]
                for p in steel]
        rows = wait_rows(driver, True, lambda rows: [[r[2], r[6], r[12]] for r in rows] == want)
        for row, p, q in zip(rows, steel, lossless):
            if not (p["efficiency"] < 1.0 and p["gain_dbi"] < q["gain_dbi"]):
                fail("steel tubes did not take power: %s against %s" % (p, q))
        table = driver.find_element(By.ID, "figures")
        driver.execute_script("arguments[0].scrollIntoView()", table)
        driver.save_screenshot(os.path.join(artifacts, "tubes_steel.png"))

        # The classic model has no tubes' loss: it is asked without it.
        Select(driver.find_element(By.ID, "model")).select_by_value("classic")
        wait_rows(driver, False, lambda rows: all(r[12] == "" and r[2] for r in rows))
        Select(driver.find_element(By.ID, "model")).select_by_value("full")
        wait_rows(driver, True, lambda rows: [[r[2], r[6], r[12]] for r in rows] == want)

        Select(driver.find_element(By.ID, "conductivity")).select_by_value("none")
        back = wait_rows(driver, False, lambda rows: [r[2] for r in rows]
                         == [shown(p["gain_dbi"], 2) for p in lossless])
        if back != lossless_rows:
            fail("back to perfect conductors the table %s is not the first %s"
                 % (back, lossless_rows))
    finally:
        driver.quit()
        proc.kill()
        shutil.rmtree(folder, ignore_errors=True)
    print("tubes on the page: the efficiency shown with a metal, the figures the command line's")


if __name__ == "__main__":
    main()
