#!/usr/bin/env python3
"""The page of `sorvatik serve` as a designer's workbench, in a real headless
browser against the real programs: elements and tubes added and removed
(the figures those of `sorvatik analyze` of the saved file), undo and redo
through a tune, a pinned reference overlaid on the charts and shown in the
table, height and ground, the NEC-2 check, Tune's Cancel and its Accept
with edits made while it ran, downloads equal to what the command line
writes, import by choosing and by dropping a file, the layout at 800 and
1920 pixels, and the time from the last keystroke to the figures and plots
of the 12- and 50-element beams. Screenshots go to the artifacts folder.

usage: workbench_test.py SORVATIK ZANDRIL EXAMPLES_DIR FIXTURES_DIR ARTIFACTS_DIR
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_test import (WAIT_S, expected_rows, fail, figure_rows,  # noqa: E402
                          headless_chromium, shown, start_server)
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.common.exceptions import TimeoutException  # noqa: E402
from selenium.webdriver.support.ui import Select, WebDriverWait  # noqa: E402

# How long a tune on the page may take to end (see Page.work_wait).
TUNE_WAIT_S = 300


def run(args, folder):
    return subprocess.run(args, cwd=folder, capture_output=True, timeout=120, check=True).stdout


def band_rows(sorvatik, folder, name, band, extra=()):
    rows = []
    for f in ([band[0]], [], [band[1]]):
        args = [sorvatik, "analyze", name, "--format", "json"] + list(extra)
        for x in f:
            args += ["-f", x]
        rows += json.loads(run(args, folder))["points"]
    return rows


class Page:
    """One server and the browser on its page."""

    def __init__(self, sorvatik, folder, name, driver):
        self.sorvatik, self.folder, self.name, self.driver = sorvatik, folder, name, driver
        self.proc, self.url = start_server(sorvatik, folder, name)
        self.wait = WebDriverWait(driver, WAIT_S, poll_frequency=0.01)
        # A tune runs to its end: under the sanitizers on a loaded machine
        # that can take minutes, so its wait bounds the work, not its speed.
        self.work_wait = WebDriverWait(driver, TUNE_WAIT_S, poll_frequency=0.05)
        driver.get(self.url)
        self.wait.until(lambda d: d.execute_script("return document.body.dataset.ready") == "yes")
        self.wait.until(lambda d: self.plots_drawn())

    def close(self):
        self.proc.terminate()
        try:
            self.proc.wait(timeout=WAIT_S)
        except subprocess.TimeoutExpired:
            self.proc.kill()

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def figures(self):
        return figure_rows(self.driver)

    def plots_drawn(self):
        return self.js("return ['sweep-plot', 'pattern-plot'].every(id => {"
                       " const i = document.getElementById(id);"
                       " return i.complete && i.naturalWidth > 0; });")

    def cell(self, field):
        return self.driver.find_element(By.CSS_SELECTOR, 'input[data-field="%s"]' % field)

    def retype(self, field, text):
        c = self.cell(field)
        c.send_keys(Keys.CONTROL, "a")
        c.send_keys(text)

    def click(self, element_id):
        self.driver.find_element(By.ID, element_id).click()

    def row_action(self, element, action):
        self.driver.find_element(By.CSS_SELECTOR, '#dimensions tr[data-element="%d"] button[data-action="%s"]'
                                 % (element, action)).click()

    def rows(self):
        return len(self.driver.find_elements(By.CSS_SELECTOR, "#dimensions tbody tr"))

    def tubes(self, element):
        return len(self.driver.find_elements(
            By.CSS_SELECTOR, '#dimensions tr[data-element="%d"] input[data-field$=".len_in"]' % element))

    def idle(self):
        """Every change sent and answered, the plots drawn."""
        self.wait.until(lambda d: self.js("return queue.length === 0 && !sending") and self.plots_drawn())
        time.sleep(0.2)
        self.wait.until(lambda d: self.js("return queue.length === 0 && !sending") and self.plots_drawn())

    def changed_from(self, before):
        try:
            self.wait.until(lambda d: self.figures() != before)
        except TimeoutException:
            fail("the figures did not change from %s; the page says %r"
                 % (before, self.driver.find_element(By.ID, "message").text))
        self.idle()
        return self.figures()

    def save(self):
        self.click("save")
        self.wait.until(lambda d: d.find_element(By.ID, "message").text.startswith("Saved"))

    def the_command_lines(self, name=None, extra=()):
        band = self.js("return [String(design.band.low_mhz), String(design.band.high_mhz)];")
        return expected_rows(band_rows(self.sorvatik, self.folder, name or self.name, band, extra))

    def server(self, path, method="GET"):
        """An answer of the server's, fetched by the page with its token."""
        return self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "api(arguments[0], {method: arguments[1]}).then(r => r.text().then(t => done([r.status, t])));",
            path, method)

    def svg_of(self, what, extra=""):
        """The SVG of the picture the page shows (it shows them as PNGs):
        what = "sweep" or "pattern", at the page's settings."""
        query = self.js("return studyQuery(%s)" % (
            "sweepExtra()" if what == "sweep" else "{f: String(patternMhz), floor: floorText()}"))
        status, text = self.server("/api/plot/%s.svg?%s%s" % (what, query, extra))
        if status != 200:
            fail("the %s picture: %d %s" % (what, status, text[:200]))
        return text

    def shown_width(self, element_id):
        return self.js("return document.getElementById(arguments[0]).naturalWidth", element_id)


def dashed(svg):
    return svg.count("stroke-dasharray")


def elements_and_tubes(page, artifacts):
    """Add and remove an element and a tube; the saved file gives the figures."""
    start = page.figures()
    page.row_action(0, "add-after")
    after_add = page.changed_from(start)
    if page.rows() != 4:
        fail("after adding an element the table has %d rows" % page.rows())
    fed = page.driver.find_element(By.CSS_SELECTOR, "#dimensions tr.fed th.element").text
    if fed != "3 (fed)":
        fail("an element added before the fed one leaves %r fed, not element 3" % fed)
    positions = page.js("return [...document.querySelectorAll('#dimensions td.position')].map(c => c.textContent)")
    if positions != ["0.000 in", "75.000 in", "150.000 in", "270.000 in"]:
        fail("the new element is not halfway, the others stay: positions %s" % positions)
    page.save()
    if page.the_command_lines() != after_add:
        fail("4 elements: the saved file gives %s, the page %s" % (page.the_command_lines(), after_add))
    page.row_action(0, "add-tube")
    after_tube = page.changed_from(after_add)
    if page.tubes(0) != 5:
        fail("after adding a tube element 1 has %d tubes" % page.tubes(0))
    tip = page.js("return document.querySelector('#dimensions tr[data-element=\"0\"] td.tip').textContent")
    if tip != "428.000 in":
        fail("a tube added at the tip changes the element's length: %s" % tip)
    page.row_action(1, "remove")
    after_remove = page.changed_from(after_tube)
    page.row_action(0, "remove-tube")
    page.changed_from(after_remove)
    if page.rows() != 3 or page.tubes(0) != 4:
        fail("after removing: %d rows, element 1 with %d tubes" % (page.rows(), page.tubes(0)))
    # Back to the file's shape, and the figures with it (the tube split and
    # joined again keeps every length to the file's thousandth).
    if page.figures() != start:
        fail("added and removed again: %s, at the start %s" % (page.figures(), start))
    # The fed element itself cannot be removed; the page says why.
    page.row_action(1, "remove")
    page.wait.until(lambda d: "fed" in d.find_element(By.ID, "message").text)
    # The fed element chosen by its radio button.
    page.driver.find_element(By.CSS_SELECTOR, '#dimensions tr[data-element="2"] input[type=radio]').click()
    fed3 = page.changed_from(start)
    page.save()
    if page.the_command_lines() != fed3:
        fail("fed at element 3: the saved file gives other figures than the page")
    with open(os.path.join(page.folder, page.name), "rb") as f:
        records = f.read().decode("latin-1").split("\r\n")
    if records[2].split()[-1] != "3":
        fail("the saved file feeds element %r" % records[2])
    page.driver.find_element(By.CSS_SELECTOR, '#dimensions tr[data-element="1"] input[type=radio]').click()
    page.changed_from(fed3)
    # The label and the band edited in place.
    page.retype("label", "EDITED LABEL")
    page.retype("band.high_mhz", "14.5")
    page.changed_from(start)
    page.save()
    with open(os.path.join(page.folder, page.name), "rb") as f:
        records = f.read().decode("latin-1").split("\r\n")
    if not records[0].startswith("EDITED LABEL") or records[4].split()[-1] != "14.500":
        fail("the saved label and band: %r, %r" % (records[0], records[4]))
    page.driver.save_screenshot(os.path.join(artifacts, "workbench_edit.png"))
    edited = page.figures()
    page.retype("band.high_mhz", "14.35")
    page.changed_from(edited)


def undo_redo(page):
    """Undo and redo step through typed and button changes and a tune."""
    f0 = page.figures()
    page.retype("elements[1].spacing_in", "125")
    f1 = page.changed_from(f0)
    page.row_action(2, "add-after")
    f2 = page.changed_from(f1)
    ActionChains(page.driver).key_down(Keys.CONTROL).send_keys("z").key_up(Keys.CONTROL).perform()
    if page.changed_from(f2) != f1 or page.rows() != 3:
        fail("Ctrl-Z after adding an element: %s, %d rows" % (page.figures(), page.rows()))
    ActionChains(page.driver).key_down(Keys.CONTROL).send_keys("z").key_up(Keys.CONTROL).perform()
    if page.changed_from(f1) != f0 or page.cell("elements[1].spacing_in").get_attribute("value") != "120":
        fail("a second Ctrl-Z does not bring the spacing of 120 back")
    ActionChains(page.driver).key_down(Keys.CONTROL).key_down(Keys.SHIFT).send_keys("z") \
        .key_up(Keys.SHIFT).key_up(Keys.CONTROL).perform()
    if page.changed_from(f0) != f1:
        fail("Ctrl-Shift-Z does not redo the spacing")
    page.click("redo")
    if page.changed_from(f1) != f2 or page.rows() != 4:
        fail("Redo does not bring the added element back")
    page.click("undo")
    page.changed_from(f2)
    # Through a tune: accepted, undone, redone.
    page.click("tune")
    page.click("tune-start")
    page.work_wait.until(lambda d: d.find_element(By.ID, "tune-result").is_displayed())
    page.click("tune-accept")
    tuned = page.changed_from(f1)
    page.click("undo")
    if page.changed_from(tuned) != f1:
        fail("Undo after an accepted tune does not give the design before it")
    page.click("redo")
    if page.changed_from(f1) != tuned:
        fail("Redo does not give the tuned design again")
    page.click("undo")
    page.changed_from(tuned)


def tune_ended(page, artifacts):
    """A run that ended: its bar full, whatever share of its most evaluations
    it made; each length of its change list with the unit's decimals."""
    bar = page.js("const b = document.getElementById('tune-bar');"
                  "return [b.hidden, b.value, b.max];")
    if bar != [False, 1, 1]:
        fail("the bar of a finished tune (hidden, value, max) is %s, not shown full" % bar)
    changes = page.js("return [...document.querySelectorAll('#tune-changes li')].map(l => l.textContent);")
    if not changes:
        fail("the tune lists no changes")
    decimals = page.js("return UNITS[unit].decimals;")
    for line in changes:
        lengths = re.findall(r"(-?[0-9]+(?:\.([0-9]*))?) (?:\u2192|[a-z]+\b)", line.split(" (")[0])
        if len(lengths) != 2 or any(len(d) != decimals for _, d in lengths):
            fail("the change %r does not give both lengths with %d decimals" % (line, decimals))
    page.driver.save_screenshot(os.path.join(artifacts, "workbench_tune_done.png"))


def tune_cancel_and_edits(page, artifacts):
    """Cancel changes nothing; Accept keeps edits made while the tune ran."""
    before = page.figures()
    steps = page.js("return undo.steps.length")
    page.click("tune")
    page.click("tune-start")
    page.wait.until(lambda d: "running" in d.find_element(By.ID, "tune-progress").text)
    page.click("tune-cancel")
    page.wait.until(lambda d: "cancelled" in d.find_element(By.ID, "tune-progress").text)
    status, state = page.server("/api/tune")
    if status != 200 or json.loads(state)["state"] != "cancelled":
        fail("after Cancel the server says %s %s" % (status, state))
    if json.loads(state)["evaluations"] >= json.loads(state).get("max_evaluations", 1e9):
        fail("the cancelled run went to its end: %s" % state)
    time.sleep(0.3)
    if page.figures() != before or page.js("return undo.steps.length") != steps:
        fail("Cancel changed the design")
    # An edit of a spacing while a tune of the tips runs: both are kept.
    page.click("tune-start")
    page.wait.until(lambda d: "running" in d.find_element(By.ID, "tune-progress").text)
    page.retype("elements[0].spacing_in", "151")
    edited = page.changed_from(before)
    page.work_wait.until(lambda d: d.find_element(By.ID, "tune-result").is_displayed())
    status, state = page.server("/api/tune")
    tuned = json.loads(state)["design"]
    page.click("tune-accept")
    page.changed_from(edited)
    if page.cell("elements[0].spacing_in").get_attribute("value") != "151":
        fail("Accept lost the spacing edited while the tune ran")
    for k, e in enumerate(tuned["elements"]):
        last = len(e["tubes"]) - 1
        got = page.cell("elements[%d].tubes[%d].len_in" % (k, last)).get_attribute("value")
        if float(got) != e["tubes"][last]["len_in"]:
            fail("element %d's tip is %s, the tune gave %s" % (k + 1, got, e["tubes"][last]["len_in"]))
    # A tube added while the tune runs changes the design's shape, which the
    # tuned lengths cannot be laid over: the page asks, and Keep my edits
    # keeps the edit.
    kept = page.figures()
    page.click("tune")
    page.click("tune-start")
    page.wait.until(lambda d: "running" in d.find_element(By.ID, "tune-progress").text)
    page.row_action(2, "add-tube")
    mine = page.changed_from(kept)
    page.work_wait.until(lambda d: d.find_element(By.ID, "tune-result").is_displayed())
    tune_ended(page, artifacts)
    page.click("tune-accept")
    page.wait.until(lambda d: d.find_element(By.ID, "tune-question").is_displayed())
    page.click("tune-keep")
    time.sleep(0.3)
    if page.tubes(2) != 5 or page.figures() != mine:
        fail("Keep my edits did not keep the tube added while the tune ran")
    page.row_action(2, "remove-tube")
    page.changed_from(mine)


def compare(page, artifacts):
    """A pinned reference: its rows and the difference in the table, its
    curves dashed over the charts, until unpinned."""
    start = page.figures()
    plain_sweep = dashed(page.svg_of("sweep"))
    plain_pattern = dashed(page.svg_of("pattern"))
    page.click("pin")
    page.wait.until(lambda d: len(d.find_elements(By.CSS_SELECTOR, "#figures tr.reference")) == 3)
    page.retype("elements[2].tubes[3].len_in", "41")
    page.changed_from(start)
    ref = page.js("return [...document.querySelectorAll('#figures tr.reference')]"
                  ".map(r => [...r.querySelectorAll('td')].slice(0, 8).map(td => td.textContent));")
    if ref != start:
        fail("the reference rows %s are not the pinned design's %s" % (ref, start))
    diff = page.js("return [...document.querySelectorAll('#figures tr.difference')]"
                   ".map(r => r.querySelectorAll('td')[1].textContent);")
    now = page.figures()
    for i in range(3):
        want = float(now[i][1]) - float(start[i][1])
        if abs(float(diff[i]) - want) > 0.011:  # each side rounded to 0.01
            fail("the gain difference %s is not %.2f" % (diff[i], want))
    sweep, pattern = page.svg_of("sweep"), page.svg_of("pattern")
    if dashed(sweep) < plain_sweep + 3:
        fail("the sweep chart shows no dashed reference curves (%d, %d without)" % (dashed(sweep), plain_sweep))
    if dashed(pattern) < plain_pattern + 2:
        fail("the polar plot shows no dashed reference planes (%d, %d without)"
             % (dashed(pattern), plain_pattern))
    page.driver.save_screenshot(os.path.join(artifacts, "workbench_compare.png"))
    page.click("unpin")
    page.wait.until(lambda d: not d.find_elements(By.CSS_SELECTOR, "#figures tr.reference"))
    page.idle()
    if dashed(page.svg_of("sweep")) != plain_sweep:
        fail("after Unpin the sweep chart still shows the reference")
    pinned_edit = page.figures()
    page.retype("elements[2].tubes[3].len_in", "45")
    page.changed_from(pinned_edit)


# The NEC-2 check's model and NEC-2 rows, their figures' cells.
NEC_ROWS = ("return [...document.querySelectorAll('#nec-table tr')].filter(r => "
            "r.classList.contains('nec') || r.classList.contains('model'))"
            ".map(r => [...r.querySelectorAll('td')].slice(2).map(td => td.textContent));")


def ground_and_nec(page, artifacts):
    """Height and ground give the command line's figures over ground and
    the elevation plot; the NEC-2 check gives the command line's comparison."""
    page.save()  # the command line reads the design from its file
    free = page.figures()
    h = page.driver.find_element(By.ID, "height")
    h.send_keys("12m")
    over = page.changed_from(free)
    want = page.the_command_lines(extra=["--height", "12m"])
    if over != want:
        fail("at 12 m over average ground: %s, the command line's %s" % (over, want))
    # The pattern shown is the picture of `pattern --height --plot`: the
    # elevation and azimuth side by side, wider than the polar plot.
    page.wait.until(lambda d: page.shown_width("pattern-plot") == 1200)
    take_off = page.js("return document.querySelector('#figures tr.design td.over-ground').textContent")
    if take_off == "":
        fail("no take-off angle over ground")
    Select(page.driver.find_element(By.ID, "ground")).select_by_value("perfect")
    perfect = page.changed_from(over)
    if perfect != page.the_command_lines(extra=["--height", "12m", "--ground", "perfect"]):
        fail("over perfect ground the page and the command line differ")
    page.driver.save_screenshot(os.path.join(artifacts, "workbench_ground.png"))
    h.send_keys(Keys.CONTROL, "a")
    h.send_keys(Keys.DELETE)
    if page.changed_from(perfect) != free:
        fail("the height cleared does not give the free-space figures again")
    page.wait.until(lambda d: page.shown_width("pattern-plot") == 900)  # the polar plot again
    Select(page.driver.find_element(By.ID, "ground")).select_by_value("average")
    page.idle()
    # NEC-2: the high edge as `sorvatik nec --compare -f HIGH` gives it (a
    # deck is cut into segments at its highest frequency, so the two decks
    # are the same there).
    page.save()
    page.click("nec")
    page.wait.until(lambda d: d.find_elements(By.CSS_SELECTOR, "#nec-table tr.nec"))
    high = page.js("return String(design.band.high_mhz);")
    cli = json.loads(run([page.sorvatik, "nec", page.name, "--compare", "--format", "json",
                          "-f", high], page.folder))["points"][0]
    nec_rows = page.js(NEC_ROWS)
    if len(nec_rows) != 6:
        fail("the NEC-2 check shows %d rows, not the model and NEC-2 at three points" % len(nec_rows))
    for shown_row, keys in ((nec_rows[4], ("gain_dbi", "fb_db", "r_ohm", "x_ohm")),
                            (nec_rows[5], ("nec_gain_dbi", "nec_fb_db", "nec_r_ohm", "nec_x_ohm"))):
        want = [shown(cli[k], 2) for k in keys]
        if shown_row != want:
            fail("the NEC-2 check on the page %s, the command line's %s" % (shown_row, want))
    # Another segmentation is another run, the command line's at it; over
    # ground the take-off angles stand side by side.
    Select(page.driver.find_element(By.ID, "nec-segments")).select_by_value("41")
    page.wait.until(lambda d: "(41 per wavelength)" in d.find_element(By.ID, "nec-state").text)
    cli = json.loads(run([page.sorvatik, "nec", page.name, "--compare", "--format", "json",
                          "--segments-per-wavelength", "41", "-f", high], page.folder))["points"][0]
    nec_rows = page.js(NEC_ROWS)
    for shown_row, keys in ((nec_rows[4], ("gain_dbi", "fb_db", "r_ohm", "x_ohm")),
                            (nec_rows[5], ("nec_gain_dbi", "nec_fb_db", "nec_r_ohm", "nec_x_ohm"))):
        want = [shown(cli[k], 2) for k in keys]
        if shown_row != want:
            fail("the NEC-2 check at 41 per wavelength %s, the command line's %s" % (shown_row, want))
    h.send_keys("12m")
    page.changed_from(free)
    page.save()
    page.click("nec")
    page.wait.until(lambda d: "Take-off" in d.find_element(By.ID, "nec-table").text and
                    d.find_element(By.ID, "nec-state").text.startswith("nec2c"))
    cli = json.loads(run([page.sorvatik, "nec", page.name, "--compare", "--format", "json",
                          "--height", "12m", "--segments-per-wavelength", "41", "-f", high],
                         page.folder))["points"][0]
    nec_rows = page.js(NEC_ROWS)
    pair = [nec_rows[4][4], nec_rows[5][4]]
    want = [shown(cli["take_off_deg"], 1), shown(cli["nec_take_off_deg"], 1)]
    if pair != want or "" in pair:
        fail("the take-off angles of the NEC-2 check over ground %s, the command line's %s"
             % (pair, want))
    page.driver.save_screenshot(os.path.join(artifacts, "workbench_nec.png"))
    h.send_keys(Keys.CONTROL, "a")
    h.send_keys(Keys.DELETE)
    page.idle()
    Select(page.driver.find_element(By.ID, "nec-segments")).select_by_value("21")
    page.wait.until(lambda d: "(21 per wavelength)" in d.find_element(By.ID, "nec-state").text)
    page.click("nec-close")


def downloads(page, folder):
    """Each download is what the command line writes for the saved design."""
    page.save()
    dl = tempfile.mkdtemp(prefix="serve-downloads.")
    page.driver.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": dl})
    fetched = {}
    for what in ("design.yag", "sweep.csv", "build.svg", "build.txt", "design.nec", "sweep.png",
                 "pattern.svg", "pattern.png", "pattern.csv", "build.csv", "sweep.svg"):
        page.driver.find_element(By.CSS_SELECTOR, "#downloads summary").click()
        before = set(os.listdir(dl))
        page.driver.find_element(By.CSS_SELECTOR, '[data-download="%s"]' % what).click()
        deadline = time.monotonic() + WAIT_S
        new = []
        while time.monotonic() < deadline:
            new = [n for n in set(os.listdir(dl)) - before if not n.endswith(".crdownload")]
            if new:
                break
            time.sleep(0.05)
        if not new:
            fail("the download of %s did not arrive" % what)
        time.sleep(0.2)
        with open(os.path.join(dl, new[0]), "rb") as f:
            fetched[what] = (new[0], f.read())
    with open(os.path.join(folder, page.name), "rb") as f:
        if fetched["design.yag"][1] != f.read():
            fail("the downloaded design is not the saved file")
    if fetched["design.yag"][0] != page.name:
        fail("the design downloads as %r" % fetched["design.yag"][0])
    if fetched["sweep.csv"][1] != run([page.sorvatik, "sweep", page.name, "--format", "csv"], folder):
        fail("the sweep table is not sorvatik sweep's CSV")
    if fetched["build.svg"][1] != run([page.sorvatik, "build", page.name, "--format", "svg"], folder):
        fail("the build sheet is not sorvatik build's drawing")
    if fetched["build.txt"][1] != run([page.sorvatik, "build", page.name], folder):
        fail("the build sheet's text is not sorvatik build's")
    if fetched["build.csv"][1] != run([page.sorvatik, "build", page.name, "--format", "csv"], folder):
        fail("the build sheet's CSV is not sorvatik build's")
    run([page.sorvatik, "nec", page.name, "-o", "cli.nec"], folder)
    with open(os.path.join(folder, "cli.nec"), "rb") as f:
        if fetched["design.nec"][1] != f.read():
            fail("the NEC-2 deck is not sorvatik nec's")
    os.remove(os.path.join(folder, "cli.nec"))
    for what in ("sweep.png", "pattern.png"):
        if not fetched[what][1].startswith(b"\x89PNG\r\n\x1a\n"):
            fail(what + " is not a PNG")
    for what in ("sweep.svg", "pattern.svg"):
        if b"<svg" not in fetched[what][1][:400]:
            fail(what + " is not an SVG")
    if not fetched["pattern.csv"][1].startswith(b"freq_mhz") and b"," not in fetched["pattern.csv"][1]:
        fail("the pattern table is not CSV")
    shutil.rmtree(dl, ignore_errors=True)
    return sorted(n for n, _ in fetched.values())


def import_files(page, folder, artifacts):
    """A NEC-2 deck chosen, then a design file dropped: each replaces the
    design, as one change that Undo takes back."""
    start = page.figures()
    run([page.sorvatik, "nec", "5el-10m.yag", "-o", "five.nec"], folder)
    run([page.sorvatik, "import", "five.nec", "-o", "five-cli.yag"], folder)
    chooser = page.driver.find_element(By.ID, "import-file")
    page.js("arguments[0].hidden = false;", chooser)
    chooser.send_keys(os.path.join(folder, "five.nec"))
    page.js("arguments[0].hidden = true;", chooser)
    five = page.changed_from(start)
    if page.rows() != 5:
        fail("the imported deck shows %d elements" % page.rows())
    band = page.js("return [String(design.band.low_mhz), String(design.band.high_mhz)];")
    want = expected_rows(band_rows(page.sorvatik, folder, "five-cli.yag", band))
    if five != want:
        fail("the imported deck gives %s, sorvatik import's design %s" % (five, want))
    page.driver.save_screenshot(os.path.join(artifacts, "workbench_import.png"))
    page.click("undo")
    if page.changed_from(five) != start:
        fail("Undo after an import does not give the design before it")
    with open(os.path.join(folder, "8el-2m.yag"), "rb") as f:
        data = list(f.read())
    page.js("const dt = new DataTransfer();"
            "dt.items.add(new File([new Uint8Array(arguments[0])], '8el-2m.yag'));"
            "document.dispatchEvent(new DragEvent('drop', {dataTransfer: dt, bubbles: true, cancelable: true}));",
            data)
    eight = page.changed_from(start)
    if page.rows() != 8:
        fail("the dropped design shows %d elements" % page.rows())
    band = page.js("return [String(design.band.low_mhz), String(design.band.high_mhz)];")
    if eight != expected_rows(band_rows(page.sorvatik, folder, "8el-2m.yag", band)):
        fail("the dropped design's figures are not sorvatik analyze's")
    page.click("undo")
    page.changed_from(eight)
    # What the importer took otherwise than the file says is told, and is
    # no part of the design: the design is edited and saved after it.
    maa = subprocess.run([page.sorvatik, "export", "5el-10m.yag", "--format", "maa"], cwd=folder,
                         check=True, capture_output=True).stdout
    maa, swapped = re.subn(rb"Band: ([0-9.]+) - ([0-9.]+)", rb"Band: \2 - \1", maa)
    if swapped != 1:
        fail("the exported file has no band line to reverse")
    page.js("const dt = new DataTransfer();"
            "dt.items.add(new File([new Uint8Array(arguments[0])], 'reversed.maa'));"
            "document.dispatchEvent(new DragEvent('drop', {dataTransfer: dt, bubbles: true, cancelable: true}));",
            list(maa))
    reversed_five = page.changed_from(start)
    said = page.js("return document.getElementById('message').textContent;")
    if "reversed.maa" not in said or "high edge first; taken as 28 to 28.5 MHz" not in said:
        fail("the import's note is not shown: %r" % said)
    if page.js("return 'notes' in design;"):
        fail("the import's notes were taken into the design")
    if "reversed.maa: line " not in said:
        fail("the import's note does not name its file: %r" % said)
    # A design of another band: the pattern at its centre, not at the
    # frequency of the band before (14.174 MHz).
    try:
        page.wait.until(lambda d: page.js(
            "return document.getElementById('pattern-freq').textContent;") == "28.249")
    except TimeoutException:
        fail("the pattern of the 28-28.5 MHz beam is drawn at %s MHz" % page.js(
            "return document.getElementById('pattern-freq').textContent;"))
    page.driver.save_screenshot(os.path.join(artifacts, "workbench_import_note.png"))
    page.click("undo")
    page.changed_from(reversed_five)


def import_keeps_band(sorvatik, folder, driver, artifacts):
    """A table that names its band keeps it on a page of another band: the
    2 m beam imported on a 70 cm page is analysed, and saved, at 144-146 MHz."""
    run([sorvatik, "import", "7el-2m-dk7zb.csv", "--band", "430", "440", "-o", "seventy.yag"],
        folder)
    page = Page(sorvatik, folder, "seventy.yag", driver)
    try:
        band = page.js("return [design.band.low_mhz, design.band.high_mhz];")
        if band != [430, 440]:
            fail("the 70 cm page opens at %s MHz" % band)
        with open(os.path.join(folder, "7el-2m-dk7zb.csv"), "rb") as f:
            data = list(f.read())
        page.js("const dt = new DataTransfer();"
                "dt.items.add(new File([new Uint8Array(arguments[0])], '7el-2m-dk7zb.csv'));"
                "document.dispatchEvent(new DragEvent('drop', {dataTransfer: dt, bubbles: true, cancelable: true}));",
                data)
        page.wait.until(lambda d: d.find_element(By.ID, "message").text.startswith("Imported"))
        page.idle()
        band = page.js("return [design.band.low_mhz, design.band.high_mhz];")
        if band != [144, 146]:
            fail("the 2 m table imported on a 70 cm page is taken at %s MHz" % band)
        # The figures are the import command's design (no --band) analysed.
        run([sorvatik, "import", "7el-2m-dk7zb.csv", "-o", "two-cli.yag"], folder)
        if page.figures() != page.the_command_lines("two-cli.yag"):
            fail("the imported table's figures are not those of sorvatik import's design")
        page.driver.save_screenshot(os.path.join(artifacts, "workbench_import_band.png"))
        page.save()
        with open(os.path.join(folder, "seventy.yag")) as f:
            text = f.read()
        for key, want in (("FreqLow", "144.000"), ("FreqHigh", "146.000")):
            m = re.search(r"^\s*%s\s*=\s*(\S+)" % key, text, re.M)
            if not m or m.group(1) != want:
                fail("Save wrote %s = %s, not %s" % (key, m.group(1) if m else "nothing", want))
    finally:
        page.close()


LAYOUT_CHECK = """
const w = document.documentElement.clientWidth;
const out = [];
for (const el of document.body.querySelectorAll('*')) {
  const r = el.getBoundingClientRect();
  if (r.width === 0 || r.height === 0 || r.right <= w + 1 && r.left >= -1) continue;
  // Inside a box that scrolls sideways, and that box itself in view: fine.
  let box = el.parentElement, held = false;
  while (box && box !== document.body) {
    const s = getComputedStyle(box);
    if ((s.overflowX === 'auto' || s.overflowX === 'scroll') &&
        box.getBoundingClientRect().right <= w + 1) { held = true; break; }
    box = box.parentElement;
  }
  if (!held) out.push(el.tagName + (el.id ? '#' + el.id : '') + ' ' + Math.round(r.left) + '..' + Math.round(r.right));
}
return [w, document.documentElement.scrollWidth, out.slice(0, 10)];
"""

TOP_VIEW = """
const g = [...document.querySelectorAll('#topview g.element')];
const xs = g.map(e => e.getBoundingClientRect().left);
const tube = document.querySelector('#topview rect.tube').getBoundingClientRect();
const arrow = document.getElementById('forward-arrow').getBoundingClientRect();
const tubes = [...document.querySelectorAll('#topview rect.tube')].map(t => t.getBoundingClientRect().right);
return {increasing: xs.every((x, i) => i === 0 || x > xs[i - 1]),
        upright: tube.height > tube.width,
        arrowRight: arrow.left > Math.max(...tubes)};
"""


def layout(page, artifacts):
    for width in (800, 1920):
        page.driver.set_window_size(width, 1200)
        time.sleep(0.8)
        inner, scroll, out = page.js(LAYOUT_CHECK)
        if scroll > inner or out:
            fail("at %d px the page is %d wide in a %d view; outside: %s" % (width, scroll, inner, out))
        view = page.js(TOP_VIEW)
        if not all(view.values()):
            fail("at %d px the top view: %s" % (width, view))
        height = page.js("return document.documentElement.scrollHeight")
        page.driver.set_window_size(width, height + 140)
        time.sleep(0.5)
        page.driver.save_screenshot(os.path.join(artifacts, "workbench_%d.png" % width))
    page.driver.set_window_size(1500, 1400)
    time.sleep(0.3)


def timings(sorvatik, fixtures, examples, driver, artifacts):
    """From a keystroke to the figures and the plots, on the full-wave
    model, as the page measures it: one digit of a tube length typed over."""
    lines = []
    for source, name, field in ((fixtures, "nbs12-70cm.yag", "elements[5].tubes[0].len_in"),
                                (examples, "50el-70cm.yag", "elements[20].tubes[0].len_in")):
        folder = tempfile.mkdtemp(prefix="serve-timing.")
        shutil.copy(os.path.join(source, name), folder)
        page = Page(sorvatik, folder, name, driver)
        try:
            seen = []
            for attempt in range(5):
                before = page.figures()
                page.js("delete document.body.dataset.plotsMs;")
                # One keystroke, as a designer nudges a length: the last
                # digit selected and typed over by the next one.
                c = page.cell(field)
                last = c.get_attribute("value")[-1]
                if not last.isdigit():
                    fail("%s ends in %r, not a digit" % (field, last))
                c.click()
                c.send_keys(Keys.END, Keys.SHIFT + Keys.ARROW_LEFT)
                c.send_keys(str((int(last) + 1) % 10))
                page.wait.until(lambda d: page.figures() != before)
                page.wait.until(lambda d: d.execute_script("return document.body.dataset.plotsMs") is not None)
                page.idle()
                seen.append((int(page.js("return document.body.dataset.figuresMs")),
                             int(page.js("return document.body.dataset.plotsMs"))))
            figures = sorted(s[0] for s in seen)
            plots = sorted(s[1] for s in seen)
            lines.append("%s: figures %d ms (median of 5, %d to %d), plots %d ms (%d to %d)"
                         % (name, figures[2], figures[0], figures[-1], plots[2], plots[0], plots[-1]))
            # Far above the aims, so that a sanitizer build on a busy machine
            # passes; a page that waits for something else fails.
            if figures[2] > 3000 or plots[2] > 6000:
                fail("%s redrawn too slowly: %s" % (name, seen))
        finally:
            page.close()
            shutil.rmtree(folder, ignore_errors=True)
    with open(os.path.join(artifacts, "workbench_timings.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")
    for line in lines:
        print(line)


def main():
    if len(sys.argv) != 6:
        fail(__doc__)
    sorvatik, zandril, examples, fixtures, artifacts = sys.argv[1:]
    os.makedirs(artifacts, exist_ok=True)
    folder = tempfile.mkdtemp(prefix="serve-workbench.")
    for n in ("3el-20m.yag", "5el-10m.yag", "8el-2m.yag", "7el-2m-dk7zb.csv"):
        shutil.copy(os.path.join(examples, n), folder)
    driver = headless_chromium()
    page = None
    try:
        page = Page(sorvatik, folder, "3el-20m.yag", driver)
        steps = []
        for name, case in (("elements and tubes", lambda: elements_and_tubes(page, artifacts)),
                           ("undo and redo", lambda: undo_redo(page)),
                           ("tune cancel and accept", lambda: tune_cancel_and_edits(page, artifacts)),
                           ("compare", lambda: compare(page, artifacts)),
                           ("ground and NEC-2", lambda: ground_and_nec(page, artifacts)),
                           ("downloads", lambda: downloads(page, folder)),
                           ("import", lambda: import_files(page, folder, artifacts)),
                           ("layout", lambda: layout(page, artifacts)),
                           ("import keeps its band",
                            lambda: import_keeps_band(sorvatik, folder, driver, artifacts))):
            # WORKBENCH_CASES="compare,layout" runs only those, for work on one.
            only = os.environ.get("WORKBENCH_CASES")
            if only and not any(w.strip() and w.strip() in name for w in only.split(",")):
                continue
            started = time.monotonic()
            case()
            steps.append("%s (%.1f s)" % (name, time.monotonic() - started))
            print("ok: " + steps[-1], flush=True)
        page.close()
        page = None
        if not os.environ.get("WORKBENCH_CASES") or "timings" in os.environ["WORKBENCH_CASES"]:
            timings(sorvatik, fixtures, examples, driver, artifacts)
        errors = [e for e in driver.get_log("browser") if e["level"] == "SEVERE" and
                  "status of 422" not in e["message"]]
        if errors:
            fail("the browser's console: %s" % errors)
    finally:
        if page is not None:
            page.close()
        driver.quit()
        shutil.rmtree(folder, ignore_errors=True)
    print("ok: " + ", ".join(steps) + "; screenshots in " + artifacts)


if __name__ == "__main__":
    main()
