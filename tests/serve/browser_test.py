#!/usr/bin/env python3
"""The page of `sorvatik serve` in a real headless browser against the real
program: the figures equal those of `sorvatik analyze`, an edit changes them,
a value the data file cannot hold is marked and changes nothing, Save writes
a file that `sorvatik analyze` reads with the same figures, Tune shows what
`zandril tune` gives and its Accept brings the tuned design into the page;
a label that is not UTF-8 is saved as its bytes came.
Screenshots of the page with its plots are kept in the artifacts folder.

usage: browser_test.py SORVATIK ZANDRIL EXAMPLES_DIR ARTIFACTS_DIR
"""
import json
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from decimal import ROUND_HALF_UP, Decimal

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
WAIT_S = 30


def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.support.ui import Select, WebDriverWait
except ImportError as e:
    fail("python3-selenium is missing (scripts/setup.sh installs it): %s" % e)
for tool in (CHROMIUM, CHROMEDRIVER):
    if not os.access(tool, os.X_OK):
        fail(tool + " is missing (scripts/setup.sh installs chromium and chromium-driver)")


def shown(value, decimals):
    """A figure as the page writes it: JavaScript's toFixed of the JSON
    number, which rounds the exact binary value half away from zero."""
    text = str(Decimal(value).quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_UP))
    return text[1:] if text.startswith("-") and Decimal(text) == 0 else text


def analyze(sorvatik, folder, name, freqs, model="full"):
    args = [sorvatik, "analyze", name, "--format", "json", "--model", model]
    for f in freqs:
        args += ["-f", f]
    out = subprocess.run(args, cwd=folder, capture_output=True, text=True, timeout=60, check=True)
    return json.loads(out.stdout)["points"]


def expected_rows(points):
    keys = ["gain_dbi", "gain_dbd", "fb_db", "fr_db", "r_ohm", "x_ohm", "swr"]
    return [[shown(p["freq_mhz"], 3)] + [shown(p[k], 2) for k in keys] for p in points]


def start_server(sorvatik, folder, name):
    proc = subprocess.Popen([sorvatik, "serve", name, "--no-browser"], cwd=folder,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    ready, _, _ = select.select([proc.stdout], [], [], WAIT_S)
    if not ready:
        proc.kill()
        fail("the server printed no address within %d s" % WAIT_S)
    line = proc.stdout.readline().strip()
    prefix = "Serving %s at http://127.0.0.1:" % name
    if not line.startswith(prefix) or "/#token=" not in line:
        proc.kill()
        fail("unexpected first line: %r" % line)
    return proc, line.split(" at ", 1)[1]


def headless_chromium():
    """Debian's chromium, headless, through chromedriver, 1500 x 1400."""
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for a in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
              "--window-size=1500,1400", "--no-first-run", "--disable-extensions"):
        options.add_argument(a)
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
    driver.set_page_load_timeout(WAIT_S)
    driver.set_script_timeout(WAIT_S)
    return driver


def figure_rows(driver):
    """The figures of the design edited (not of a reference), as shown:
    MHz, gain in dBi and dBd, F/B, F/R, R, X, SWR."""
    return driver.execute_script(
        "return [...document.querySelectorAll('#figures tbody tr.design')]"
        ".map(r => [...r.querySelectorAll('td')].slice(0, 8).map(td => td.textContent));")


def coded_label(sorvatik, examples, driver, wait, figures, retype):
    """A design whose label is 50 bytes of CP437, not UTF-8: the page shows
    it, can be edited (the figures follow the edit) and Save writes the
    label's bytes unchanged."""
    folder = tempfile.mkdtemp(prefix="serve-coded.")
    name = "coded.yag"
    label = bytes([0xC9, 0xCD, 0xCD, 0xBB]) + b" 3 EL " + bytes([0xB0, 0xB1, 0xB2]) + b" " + \
        bytes([0xCD] * 35) + bytes([0xBC])
    if len(label) != 50:
        fail("the coded label is %d bytes, not 50" % len(label))
    with open(os.path.join(examples, "3el-20m.yag"), "rb") as f:
        example = f.read()
    with open(os.path.join(folder, name), "wb") as f:
        f.write(label + example[example.index(b"\r\n"):])
    proc, url = start_server(sorvatik, folder, name)
    try:
        driver.get(url)
        wait.until(lambda d: len(figures()) == 3 and figures()[1][1] != "")
        shown = driver.find_element(By.ID, "label").get_attribute("value")
        if "3 EL" not in shown:
            fail("the coded label shows as %r" % shown)
        before = figures()
        retype("elements[2].tubes[3].len_in", "40")
        wait.until(lambda d: figures() != before)
        edited = figures()
        driver.find_element(By.ID, "save").click()
        wait.until(lambda d: d.find_element(By.ID, "message").text.startswith("Saved"))
        with open(os.path.join(folder, name), "rb") as f:
            saved = f.read()
        if not saved.startswith(label + b"\r\n"):
            fail("the saved label is %r, not %r" % (saved[:52], label))
        if b" 40.000\r\n" not in saved:
            fail("the saved coded design lacks the edited length")
        after = expected_rows(analyze(sorvatik, folder, name, ["14.0"]) +
                              analyze(sorvatik, folder, name, []) +
                              analyze(sorvatik, folder, name, ["14.35"]))
        if after != edited:
            fail("the saved coded design gives %s, the page showed %s" % (after, edited))
    finally:
        proc.send_signal(signal.SIGINT)
        try:
            proc.wait(timeout=WAIT_S)
        except subprocess.TimeoutExpired:
            proc.kill()
        shutil.rmtree(folder, ignore_errors=True)


def main():
    if len(sys.argv) != 5:
        fail(__doc__)
    sorvatik, zandril, examples, artifacts = sys.argv[1:]
    os.makedirs(artifacts, exist_ok=True)
    folder = tempfile.mkdtemp(prefix="serve-browser.")
    name = "3el-20m.yag"
    shutil.copy(os.path.join(examples, name), folder)
    proc, url = start_server(sorvatik, folder, name)
    driver = None
    try:
        driver = headless_chromium()
        wait = WebDriverWait(driver, WAIT_S, poll_frequency=0.01)

        def figures():
            return figure_rows(driver)

        def plots_drawn():
            return driver.execute_script(
                "return ['sweep-plot', 'pattern-plot'].every(id => {"
                " const i = document.getElementById(id);"
                " return i.complete && i.naturalWidth > 0; });")

        def cell(field):
            return driver.find_element(By.CSS_SELECTOR, 'input[data-field="%s"]' % field)

        def retype(field, text):
            """The cell's text replaced in one input, as a paste does: typed
            key by key, each valid value on the way would be a change of its
            own, and the figures read after the first of them would not be
            those of the text (the workbench test types key by key)."""
            driver.execute_script(
                "arguments[0].value = arguments[1];"
                "arguments[0].dispatchEvent(new Event('input', {bubbles: true}));",
                cell(field), text)

        driver.get(url)
        wait.until(lambda d: len(figures()) == 3 and figures()[1][1] != "" and plots_drawn())
        # The page has the token in its memory only: out of the address (and
        # so of the history), in no cookie; the figures and plots came with
        # it in the X-Token header, the only way the server takes it.
        token = url.split("#token=", 1)[1]
        if token in driver.current_url or driver.current_url != url.split("#", 1)[0]:
            fail("the address after loading still holds the token: " + driver.current_url)
        if driver.get_cookies():
            fail("the page has cookies: %r" % driver.get_cookies())
        band = ["14.0", "14.35"]
        want = expected_rows(analyze(sorvatik, folder, name, [band[0]]) +
                             analyze(sorvatik, folder, name, []) +
                             analyze(sorvatik, folder, name, [band[1]]))
        if figures() != want:
            fail("figures on load %s, the command line's %s" % (figures(), want))

        # The model switch: the classic model's figures, then the full-wave's again.
        Select(driver.find_element(By.ID, "model")).select_by_value("classic")
        classic = expected_rows(analyze(sorvatik, folder, name, [band[0]], "classic") +
                                analyze(sorvatik, folder, name, [], "classic") +
                                analyze(sorvatik, folder, name, [band[1]], "classic"))
        if classic == want:
            fail("the two models give the same figures: the switch cannot be seen")
        wait.until(lambda d: figures() == classic)
        # The figures panel names the model its answer came from.
        note = lambda: driver.find_element(By.ID, "figures-note").text
        if not note().startswith("classic model, "):
            fail("the classic model's figures are noted as: " + note())
        Select(driver.find_element(By.ID, "model")).select_by_value("full")
        wait.until(lambda d: figures() == want)
        wait.until(lambda d: note().startswith("full-wave model, "))
        if driver.find_element(By.ID, "label").get_attribute("value") != \
                "3 EL 20 M BEAM, TELESCOPING ALUMINIUM TUBING":
            fail("label: " + driver.find_element(By.ID, "label").get_attribute("value"))
        if not driver.find_element(By.ID, "unsaved").get_attribute("hidden"):
            fail("a design just loaded shows unsaved changes")

        # A tube length edited: the gain changes.
        before = figures()
        started = time.monotonic()
        retype("elements[2].tubes[3].len_in", "40")
        wait.until(lambda d: figures() != before)
        wait.until(lambda d: plots_drawn() and d.find_element(By.TAG_NAME, "body").get_attribute(
            "data-plots-ms") is not None)
        body = driver.find_element(By.TAG_NAME, "body")
        figures_ms = int(body.get_attribute("data-figures-ms"))
        plots_ms = int(body.get_attribute("data-plots-ms"))
        print("after the last keystroke: figures in %d ms, plots in %d ms (%.0f ms seen from here)"
              % (figures_ms, plots_ms, 1000 * (time.monotonic() - started)))
        # Far above the aim of 100 ms, so that a sanitizer build on a busy
        # machine passes (2.7 s and 4.0 s seen there, with four other builds
        # running); a page that waits for something else, a poll or a whole
        # sweep, fails.
        if figures_ms > 6000 or plots_ms > 8000:
            fail("redrawn too slowly: figures %d ms, plots %d ms" % (figures_ms, plots_ms))
        edited = figures()
        if edited[1][1] == before[1][1]:
            fail("the centre gain did not change: %s" % edited)
        if driver.find_element(By.ID, "unsaved").get_attribute("hidden"):
            fail("an edit does not show unsaved changes")

        # A value the data file cannot hold: marked, nothing applied.
        retype("elements[0].tubes[0].dia_in", "100")
        wait.until(lambda d: "bad" in cell("elements[0].tubes[0].dia_in").get_attribute("class"))
        reason = cell("elements[0].tubes[0].dia_in").find_element(By.XPATH, "..").find_element(
            By.CLASS_NAME, "reason").text
        if "99.999" not in reason:
            fail("the cell's reason does not give the file's range: %r" % reason)
        time.sleep(0.5)
        if figures() != edited:
            fail("an out-of-range value changed the figures: %s, were %s" % (figures(), edited))
        retype("elements[0].tubes[0].dia_in", "1.25")
        wait.until(lambda d: "bad" not in cell("elements[0].tubes[0].dia_in").get_attribute("class"))
        wait.until(lambda d: plots_drawn())
        time.sleep(0.3)
        if figures() != edited:
            fail("the old value back should give the edited figures: %s" % figures())

        driver.save_screenshot(os.path.join(artifacts, "serve_page.png"))

        # Save, and the file read by the command line gives the page's figures.
        driver.find_element(By.ID, "save").click()
        wait.until(lambda d: d.find_element(By.ID, "message").text.startswith("Saved"))
        if not driver.find_element(By.ID, "unsaved").get_attribute("hidden"):
            fail("saved, but the page still shows unsaved changes")
        with open(os.path.join(folder, name), "rb") as f:
            saved = f.read().decode("latin-1")
        if " 40.000\r\n" not in saved:
            fail("the saved file lacks the edited length")
        after = expected_rows(analyze(sorvatik, folder, name, [band[0]]) +
                              analyze(sorvatik, folder, name, []) +
                              analyze(sorvatik, folder, name, [band[1]]))
        if after != edited:
            fail("the saved file gives %s, the page showed %s" % (after, edited))
        leftovers = sorted(os.listdir(folder))
        if leftovers != [name]:
            fail("files in the folder after saving: %s" % leftovers)

        # Closing the tab asks first only while there are unsaved changes.
        asks = ("const e = new Event('beforeunload', {cancelable: true});"
                " window.dispatchEvent(e); return e.defaultPrevented;")
        if driver.execute_script(asks):
            fail("closing the tab asks although everything is saved")
        retype("elements[1].spacing_in", "121")
        wait.until(lambda d: not d.find_element(By.ID, "unsaved").get_attribute("hidden"))
        if not driver.execute_script(asks):
            fail("closing the tab with unsaved changes does not ask")

        # Save as, a dialog of the page: onto the design's own name it asks
        # before replacing; declined, nothing is written. A new name is
        # saved and becomes the file.
        on_disk = open(os.path.join(folder, name), "rb").read()

        def save_as(file_name):
            driver.find_element(By.ID, "save-as").click()
            wait.until(lambda d: d.find_element(By.ID, "save-dialog").is_displayed())
            box = driver.find_element(By.ID, "save-name")
            box.clear()
            box.send_keys(file_name)
            driver.find_element(By.ID, "save-go").click()

        save_as(name)
        wait.until(lambda d: d.find_element(By.ID, "save-replace").is_displayed())
        if "exists" not in driver.find_element(By.ID, "save-question").text:
            fail("Save as onto an existing name says %r" % driver.find_element(By.ID, "save-question").text)
        driver.save_screenshot(os.path.join(artifacts, "serve_save_as.png"))
        driver.find_element(By.ID, "save-cancel").click()
        wait.until(lambda d: not d.find_element(By.ID, "save-dialog").is_displayed())
        time.sleep(0.3)
        if open(os.path.join(folder, name), "rb").read() != on_disk:
            fail("a declined replacement changed the file")
        save_as("copy.yag")
        wait.until(lambda d: d.find_element(By.ID, "message").text.startswith("Saved copy.yag"))
        if not driver.find_element(By.ID, "file").text.endswith("copy.yag"):
            fail("after Save as the page names %r" % driver.find_element(By.ID, "file").text)
        if sorted(os.listdir(folder)) != sorted([name, "copy.yag"]):
            fail("files after Save as: %s" % sorted(os.listdir(folder)))
        if " 121.000\r\n" not in open(os.path.join(folder, "copy.yag"), "rb").read().decode("latin-1"):
            fail("copy.yag lacks the edited spacing")
        # Tune: the command line's tuning of the design as it now is, shown
        # before and after; accepted, it is the page's design, unsaved.
        elsewhere = tempfile.mkdtemp(prefix="serve-tune.")
        try:
            shutil.copy(os.path.join(folder, "copy.yag"), elsewhere)
            run = subprocess.run([zandril, "tune", "copy.yag", "-o", "tuned.yag", "--format", "json"],
                                 cwd=elsewhere, capture_output=True, text=True, timeout=120)
            if run.returncode not in (0, 1):
                fail("zandril tune: %s" % run.stderr)
            report = json.loads(run.stdout)
            tuned_rows = expected_rows(analyze(sorvatik, elsewhere, "tuned.yag", [band[0]]) +
                                       analyze(sorvatik, elsewhere, "tuned.yag", []) +
                                       analyze(sorvatik, elsewhere, "tuned.yag", [band[1]]))
        finally:
            shutil.rmtree(elsewhere, ignore_errors=True)
        driver.find_element(By.ID, "tune").click()
        driver.find_element(By.ID, "tune-start").click()
        # The tune runs to its end: minutes under the sanitizers on a loaded
        # machine, so this wait bounds the work, not its speed.
        WebDriverWait(driver, 300, poll_frequency=0.05).until(
            lambda d: d.find_element(By.ID, "tune-result").is_displayed())
        after = [[td.text for td in r.find_elements(By.TAG_NAME, "td")]
                 for r in driver.find_elements(By.CSS_SELECTOR, "#tune-figures tr.after")]
        want_after = [["after " + r[0]] + r[1:] for r in expected_rows(report["after"]["points"])]
        if after != want_after:
            fail("the tuning shown %s, zandril tune's %s" % (after, want_after))
        driver.save_screenshot(os.path.join(artifacts, "serve_tune.png"))
        shown_before = figures()
        driver.find_element(By.ID, "tune-accept").click()
        wait.until(lambda d: figures() != shown_before)
        wait.until(lambda d: figures() == tuned_rows)
        if driver.find_element(By.ID, "unsaved").get_attribute("hidden"):
            fail("an accepted tuning does not show unsaved changes")

        # The table in millimetres: a cell shows the file's inches converted
        # (48 in is 1219.20 mm), a value typed in mm goes to the server in
        # inches, the figures follow, and the saved file holds the inch value
        # to its 3 decimals (1200 mm / 25.4 = 47.2440945 in, held as 47.244).
        tube = "elements[0].tubes[0].len_in"
        inches_before = cell(tube).get_attribute("value")
        if inches_before != "48":
            fail("tube 1 of element 1 shows %r in inches, not 48" % inches_before)
        shown_before = figures()
        Select(driver.find_element(By.ID, "units")).select_by_value("mm")
        if cell(tube).get_attribute("value") != "1219.20":
            fail("48 in shows as %r in mm, not 1219.20" % cell(tube).get_attribute("value"))
        if "millimetres" not in driver.find_element(By.CSS_SELECTOR, ".dimensions h2").text:
            fail("the table's heading does not name millimetres")
        time.sleep(0.3)
        if figures() != shown_before:
            fail("switching the unit changed the figures: %s, were %s" % (figures(), shown_before))
        retype(tube, "1200")
        wait.until(lambda d: figures() != shown_before)
        driver.save_screenshot(os.path.join(artifacts, "serve_mm.png"))
        driver.find_element(By.ID, "save").click()
        wait.until(lambda d: d.find_element(By.ID, "message").text.startswith("Saved copy.yag"))
        held = open(os.path.join(folder, "copy.yag"), "rb").read().decode("latin-1").split("\r\n")
        # The file's records: the label, Numel, Driven, the band, then element
        # 1's header and its first tube's diameter and length.
        if held[6].strip() != "1.250" or held[7].strip() != "47.244":
            fail("copy.yag holds %r for element 1's first tube, not 1.250 and 47.244" % held[6:8])
        mm_figures = figures()
        if expected_rows(analyze(sorvatik, folder, "copy.yag", [band[0]]) +
                         analyze(sorvatik, folder, "copy.yag", []) +
                         analyze(sorvatik, folder, "copy.yag", [band[1]])) != mm_figures:
            fail("copy.yag saved from millimetres gives other figures than the page's")
        Select(driver.find_element(By.ID, "units")).select_by_value("in")
        if cell(tube).get_attribute("value") != "47.244":
            fail("1200 mm shows as %r in inches, not 47.244" % cell(tube).get_attribute("value"))

        coded_label(sorvatik, examples, driver, wait, figures, retype)

        # The refused change and the save onto an existing name show in the
        # console as failed requests; nothing else may.
        expected = (("/api/design", "status of 422"), ("/api/save", "status of 409"))
        errors = [e for e in driver.get_log("browser") if e["level"] == "SEVERE" and
                  not any(a in e["message"] and b in e["message"] for a, b in expected)]
        if errors:
            fail("the browser's console: %s" % errors)
    finally:
        if driver is not None:
            driver.quit()
        proc.send_signal(signal.SIGINT)
        try:
            status = proc.wait(timeout=WAIT_S)
        except subprocess.TimeoutExpired:
            proc.kill()
            fail("the server did not end on Ctrl-C")
        shutil.rmtree(folder, ignore_errors=True)
    if status != 0:
        fail("the server ended with status %d: %s" % (status, proc.stderr.read()))
    print("ok: figures, edit, out-of-range mark, save and reload, unsaved question, save as, "
          "millimetres, a label of CP437 bytes; "
          "screenshot in " + artifacts)


if __name__ == "__main__":
    main()
