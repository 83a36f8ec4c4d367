#!/usr/bin/env python3
"""The page's Tolerances panel and its boom-corrected build sheet in a real
headless browser against the real program: the panel's sensitivities and
percentiles are those of `sorvatik tolerance --format json` with the same
settings (the table shows them to 4 and 2 decimals), the critical cuts are
the command line's, starred in the panel and marked in the dimensions table,
the picture is drawn; the build sheet downloaded with a boom typed in the
Download menu is what `sorvatik build --boom` writes. A screenshot of the
panel goes to the artifacts folder.

usage: tolerance_page_test.py SORVATIK EXAMPLES_DIR ARTIFACTS_DIR
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_test import WAIT_S, fail, headless_chromium, start_server  # noqa: E402

from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support.ui import Select, WebDriverWait  # noqa: E402

NAME = "8el-2m.yag"
# At +-5 mm of length the F/B of the 8-element beam moves by more than 1 dB
# for some cuts (element 4's 0.27 dB/mm): some are critical, not all.
SETTINGS = {"tolerance-length": "5mm", "tolerance-spacing": "1mm", "tolerance-diameter": "0",
            "tolerance-samples": "200", "tolerance-seed": "7", "tolerance-min-fb": "18",
            "tolerance-max-swr": "1.5"}
CLI = ["--length", "5mm", "--spacing", "1mm", "--diameter", "0", "--samples", "200",
       "--seed", "7", "--min-fb", "18", "--max-swr", "1.5", "--format", "json"]
FIGURES = ["gain_dbi", "fb_db", "fr_db", "r_ohm", "x_ohm", "swr"]


def shown(x, decimals):
    text = "%.*f" % (decimals, x)
    return text[1:] if text.startswith("-") and float(text) == 0.0 else text


def cut_words(s):
    return ("element %d length" % s["element"] if s["cut"] == "length"
            else "spacing %d\u2013%d" % (s["spacing"], s["spacing"] + 1))


def main():
    sorvatik, examples, artifacts = sys.argv[1:4]
    os.makedirs(artifacts, exist_ok=True)
    folder = tempfile.mkdtemp(prefix="serve-tolerance.")
    shutil.copy(os.path.join(examples, NAME), folder)
    want = json.loads(subprocess.run([sorvatik, "tolerance", NAME] + CLI, cwd=folder,
                                     capture_output=True, timeout=120, check=True).stdout)
    critical = [cut_words(s) for s in want["sensitivities"] if s["critical"]]
    if not critical or len(critical) == len(want["sensitivities"]):
        fail("the settings should make some cuts critical and not all: %r" % critical)

    proc, url = start_server(sorvatik, folder, NAME)
    driver = headless_chromium()
    try:
        wait = WebDriverWait(driver, WAIT_S, poll_frequency=0.02)
        driver.get(url)
        wait.until(lambda d: d.execute_script("return document.body.dataset.ready") == "yes")
        driver.find_element(By.ID, "tolerance").click()
        for field, value in SETTINGS.items():
            box = driver.find_element(By.ID, field)
            box.clear()
            box.send_keys(value)
        Select(driver.find_element(By.ID, "units")).select_by_value("mm")
        driver.find_element(By.ID, "tolerance-run").click()
        wait.until(lambda d: d.find_element(By.ID, "tolerance-result").is_displayed())
        wait.until(lambda d: d.execute_script(
            "const i = document.getElementById('tolerance-plot');"
            " return i.complete && i.naturalWidth > 0;"))

        rows = driver.execute_script(
            "return [...document.querySelectorAll('#tolerance-sensitivities tbody tr')]"
            ".map(r => [r.className, ...[...r.cells].map(c => c.textContent)]);")
        expected = []
        for s in want["sensitivities"]:
            for i, p in enumerate(s["points"]):
                lead = (("\u2605 " if s["critical"] else "") + cut_words(s)) if i == 0 else ""
                expected.append(["critical" if s["critical"] else "", lead,
                                 shown(p["freq_mhz"], 3)] +
                                [shown(p[k + "_per_mm"], 4) for k in FIGURES])
        if rows != expected:
            diff = [(a, b) for a, b in zip(rows, expected) if a != b][:3]
            fail("the sensitivities differ from the command line's: %r" % diff)

        pct = driver.execute_script(
            "return [...document.querySelectorAll('#tolerance-percentiles tbody tr')]"
            ".map(r => [...r.cells].map(c => c.textContent));")
        expected = []
        for nominal, p in zip(want["nominal"], want["percentiles"]):
            for name, values in (("as designed", nominal), ("5 %", p["p5"]), ("50 %", p["p50"]),
                                 ("95 %", p["p95"])):
                expected.append([shown(p["freq_mhz"], 3) if name == "as designed" else "", name] +
                                [shown(values[k], 2) for k in FIGURES])
        if pct != expected:
            fail("the percentiles differ from the command line's: %r against %r" %
                 (pct[:2], expected[:2]))
        summary = driver.find_element(By.ID, "tolerance-summary").text
        share = "%.1f %% meet" % (100 * want["share_meeting"])
        if share not in summary or ", ".join(critical) not in summary:
            fail("the summary %r does not say %r and the critical cuts %r" %
                 (summary, share, critical))

        marked = driver.execute_script(
            "return [...document.querySelectorAll('#dimensions .critical')]"
            ".map(c => c.dataset.critical).sort();")
        if marked != sorted(critical):
            fail("the dimensions table marks %r, not the critical cuts %r" % (marked, critical))
        driver.find_element(By.ID, "tolerance-panel").screenshot(
            os.path.join(artifacts, "tolerance_panel.png"))

        # The build sheet with a boom, as the Download menu fetches it.
        driver.find_element(By.CSS_SELECTOR, "#downloads summary").click()
        driver.find_element(By.ID, "build-boom").send_keys("25.4mm,insulated")
        status, text = driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "api(DOWNLOADS['build.txt']()).then(r => r.text().then(t => done([r.status, t])));")
        sheet = subprocess.run([sorvatik, "build", NAME, "--units", "mm", "--boom",
                                "25.4mm,insulated"], cwd=folder, capture_output=True,
                               timeout=60, check=True, text=True).stdout
        if status != 200 or text != sheet:
            fail("the page's build sheet with a boom (%d) is not the command line's:\n%s" %
                 (status, text[:400]))
        if "boom correction +3.5 mm" not in text:
            fail("the sheet shows no correction: %s" % text[:400])
        status, text = driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "api('/api/download/build.txt?boom=5in,bonded')"
            ".then(r => r.text().then(t => done([r.status, t])));")
        if status != 422 or "holds below 0.0550 wavelength" not in text:
            fail("a boom too thick for the rule is not refused: %d %s" % (status, text[:300]))
    finally:
        driver.quit()
        proc.terminate()
        proc.wait(timeout=WAIT_S)
        shutil.rmtree(folder, ignore_errors=True)
    print("tolerance panel and boom-corrected build sheet: as the command line gives them")


if __name__ == "__main__":
    main()
