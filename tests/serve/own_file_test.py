#!/usr/bin/env python3
"""A design served from its own CSV table in millimetres, in a real headless
browser against the real programs: the page opens in millimetres with the
table's values to the thousandth of a millimetre; Save with nothing changed
writes the table back byte for byte; a tip-to-tip length and a position
typed as a builder measures them move the tip tube and the spacing before
the element, one undoable change each, and Save writes exactly those values
into the table's own cells (every other line, comment and cell as it was);
the figures shown are those of `sorvatik analyze` of the saved table; Save
as a data file says its rounding once. Screenshots go to the artifacts
folder.

usage: own_file_test.py SORVATIK EXAMPLES_DIR ARTIFACTS_DIR
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_test import (WAIT_S, expected_rows, fail, figure_rows,  # noqa: E402
                          headless_chromium, start_server)

from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

TABLE = "7el-2m-dk7zb.csv"


def table_rows(text):
    """The element rows of a CSV table as cells, the header line skipped."""
    lines = [l for l in text.splitlines() if l.strip() and not l.startswith("#")]
    return [l.split(",") for l in lines[1:]]


def analyze_rows(sorvatik, folder, name, band):
    rows = []
    for f in ([band[0]], [], [band[1]]):
        args = [sorvatik, "analyze", name, "--format", "json"]
        for x in f:
            args += ["-f", x]
        out = subprocess.run(args, cwd=folder, capture_output=True, timeout=120, check=True).stdout
        rows += json.loads(out)["points"]
    return expected_rows(rows)


class Page:
    def __init__(self, sorvatik, folder, driver):
        self.driver = driver
        self.proc, url = start_server(sorvatik, folder, TABLE)
        self.wait = WebDriverWait(driver, WAIT_S, poll_frequency=0.01)
        driver.get(url)
        self.wait.until(lambda d: d.execute_script("return document.body.dataset.ready") == "yes")
        self.idle()

    def close(self):
        self.proc.terminate()
        try:
            self.proc.wait(timeout=WAIT_S)
        except subprocess.TimeoutExpired:
            self.proc.kill()

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def idle(self):
        self.wait.until(lambda d: self.js("return queue.length === 0 && !sending"))

    def cell(self, field):
        return self.js("return document.querySelector('input[data-field=\"%s\"]').value" % field)

    def derived(self, element, what):
        return self.js("return document.querySelector('#dimensions tr[data-element=\"%d\"] td.%s')"
                       ".textContent" % (element, what))

    def type_builder(self, element, what, text):
        """Types into a position or tip-to-tip cell as a user does: a click,
        everything selected, the new figure."""
        td = self.driver.find_element(By.CSS_SELECTOR,
                                      '#dimensions tr[data-element="%d"] td.%s' % (element, what))
        td.click()
        td.send_keys(Keys.CONTROL, "a")
        td.send_keys(text)
        self.idle()

    def undo_steps(self):
        return int(self.js("return document.body.dataset.undoSteps"))

    def save(self, name=None):
        before = self.js("return document.getElementById('message').textContent")
        if name is None:
            self.driver.find_element(By.ID, "save").click()
        else:
            self.driver.find_element(By.ID, "save-as").click()
            box = self.driver.find_element(By.ID, "save-name")
            box.clear()
            box.send_keys(name)
            self.driver.find_element(By.ID, "save-go").click()
        self.wait.until(lambda d: d.find_element(By.ID, "message").text.startswith("Saved")
                        and d.find_element(By.ID, "message").text != before)
        return self.driver.find_element(By.ID, "message").text


def main():
    if len(sys.argv) != 4:
        fail(__doc__)
    sorvatik, examples, artifacts = sys.argv[1:]
    os.makedirs(artifacts, exist_ok=True)
    folder = tempfile.mkdtemp(prefix="serve-own-file.")
    driver = headless_chromium()
    page = None
    try:
        shutil.copy(os.path.join(examples, TABLE), folder)
        path = os.path.join(folder, TABLE)
        with open(path) as f:
            original = f.read()
        rows = table_rows(original)  # element,pos,length,dia in mm
        page = Page(sorvatik, folder, driver)

        # Opened in the table's unit, each value as the table gives it to
        # its thousandth of a millimetre (the data file would show 8 mm as
        # 8.001, 12 mm as 11.989).
        if page.js("return document.getElementById('units').value") != "mm":
            fail("a table in millimetres opens in %r" % page.js("return unit"))
        for k, r in enumerate(rows):
            want_dia = "%.3f" % float(r[3])
            want_half = "%.3f" % (float(r[2]) / 2)
            got = (page.cell("elements[%d].tubes[0].dia_in" % k),
                   page.cell("elements[%d].tubes[0].len_in" % k))
            if got != (want_dia, want_half):
                fail("element %d shows %s, the table says %s" % (k + 1, got, (want_dia, want_half)))
            if page.derived(k, "position") != "%.3f mm" % float(r[1]):
                fail("element %d at %r, the table says %s mm" % (k + 1, page.derived(k, "position"), r[1]))
            if page.derived(k, "tip") != "%.3f mm" % float(r[2]):
                fail("element %d is %r tip to tip, the table says %s mm"
                     % (k + 1, page.derived(k, "tip"), r[2]))
        driver.save_screenshot(os.path.join(artifacts, "own-file-opened.png"))

        # Nothing changed: the table comes back byte for byte.
        page.save()
        with open(path) as f:
            if f.read() != original:
                fail("Save of an unchanged table changed it")

        # Element 3 tip to tip 950 mm: its one tube is half of that, the
        # positions stay. One change in the undo history.
        steps = page.undo_steps()
        page.type_builder(2, "tip", "950")
        if page.cell("elements[2].tubes[0].len_in") != "475.000":
            fail("950 mm tip to tip gives a half of %r" % page.cell("elements[2].tubes[0].len_in"))
        if page.derived(3, "position") != "1035.000 mm":
            fail("a length typed moved element 4 to %r" % page.derived(3, "position"))
        if page.undo_steps() != steps + 1:
            fail("a tip-to-tip length typed made %d steps" % (page.undo_steps() - steps))

        # Element 4 at 1040 mm: the spacing before it grows by 5 mm, the
        # elements in front move with it, those behind stay.
        page.type_builder(3, "position", "1040 mm")
        if page.cell("elements[2].spacing_in") != "480.000":
            fail("element 4 at 1040 mm leaves the spacing before it %r"
                 % page.cell("elements[2].spacing_in"))
        if page.cell("elements[3].spacing_in") != "630.000":
            fail("the spacing in front of element 4 changed to %r" % page.cell("elements[3].spacing_in"))
        if page.derived(4, "position") != "1670.000 mm" or page.derived(2, "position") != "560.000 mm":
            fail("after element 4 moved: element 3 at %r, element 5 at %r"
                 % (page.derived(2, "position"), page.derived(4, "position")))
        if page.undo_steps() != steps + 2:
            fail("a position typed made %d steps" % (page.undo_steps() - steps - 1))
        driver.save_screenshot(os.path.join(artifacts, "own-file-edited.png"))

        # The table saved: the two edits in their cells, in the table's own
        # unit to its thousandth; every element in front of element 4 moved
        # by the 5 mm; every other line as it was.
        page.save()
        with open(path) as f:
            saved = f.read()
        want = [list(r) for r in rows]
        want[2][2] = "950.000"
        for k in range(3, len(want)):
            want[k][1] = "%.3f" % (float(rows[k][1]) + 5)
        if table_rows(saved) != want:
            fail("saved rows %s, expected %s" % (table_rows(saved), want))
        kept = [l for l in original.splitlines() if l.startswith("#") or l.startswith("element")]
        if [l for l in saved.splitlines() if l.startswith("#") or l.startswith("element")] != kept:
            fail("the table's comments and header changed:\n" + saved)

        # The page's figures are those of the saved table at its own precision.
        band = page.js("return [String(design.band.low_mhz), String(design.band.high_mhz)];")
        if band != ["144", "146"]:
            fail("the band is %s, the table says 144 to 146 MHz" % band)
        if figure_rows(driver) != analyze_rows(sorvatik, folder, TABLE, band):
            fail("the page shows %s, sorvatik analyze of the saved table %s"
                 % (figure_rows(driver), analyze_rows(sorvatik, folder, TABLE, band)))

        # Undo steps back over the position, one change.
        driver.find_element(By.ID, "undo").click()
        page.idle()
        if page.derived(3, "position") != "1035.000 mm":
            fail("undo leaves element 4 at %r" % page.derived(3, "position"))
        page_rows = [list(r) for r in want]
        page_rows[3][1] = rows[3][1]

        # A tune on the page: its change list in the table's thousandths of a
        # millimetre, the old lengths the table's, and accepted and saved, the
        # table's length cells twice the tuned tips to the last digit.
        driver.find_element(By.ID, "tune").click()
        driver.find_element(By.ID, "tune-start").click()
        WebDriverWait(driver, 300, poll_frequency=0.05).until(
            lambda d: d.find_element(By.ID, "tune-result").is_displayed())
        changes = page.js("return [...document.querySelectorAll('#tune-changes li')].map(l => l.textContent);")
        tips = {}
        for line in changes:
            m = re.match(r"^tip of element (\d+): (\d+\.\d{3}) \u2192 (\d+\.\d{3}) mm", line)
            if line.startswith("tip") and not m:
                fail("the change %r is not in the table's thousandths of a millimetre" % line)
            if m:
                k = int(m.group(1))
                half = float(page_rows[k - 1][2]) / 2
                if m.group(2) != "%.3f" % half:
                    fail("the change %r starts from another length than the table's %.3f" % (line, half))
                tips[k] = (m.group(2), m.group(3))
        if not tips:
            fail("the tune lists no tips: %s" % changes)
        driver.find_element(By.ID, "tune-accept").click()
        page.idle()
        page.save()
        with open(path) as f:
            tuned_rows = table_rows(f.read())
        moved = 0
        for k, (old, new) in tips.items():
            # A tip kept is the table's cell as typed; a tuned one twice the tip.
            want_cell = page_rows[k - 1][2] if old == new else "%.3f" % (2 * float(new))
            moved += old != new
            if tuned_rows[k - 1][2] != want_cell:
                fail("element %d: tuned tip %s mm, the table's length %s, not %s"
                     % (k, new, tuned_rows[k - 1][2], want_cell))
        if moved == 0:
            fail("the tune moved no tip: %s" % changes)
        driver.save_screenshot(os.path.join(artifacts, "own-file-tuned.png"))

        # Into the data file: its rounding said once, in the unit of the table.
        said = page.save("metric.yag")
        if "saved metric.yag. rounded to the data file's thousandths of an inch: the largest change" \
                not in said.lower() or " mm (" not in said:
            fail("Save as a data file says %r" % said)
        driver.save_screenshot(os.path.join(artifacts, "own-file-saved-yag.png"))
    finally:
        if page is not None:
            page.close()
        driver.quit()
        shutil.rmtree(folder, ignore_errors=True)
    print("PASS")


if __name__ == "__main__":
    main()
