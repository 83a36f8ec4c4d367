#!/usr/bin/env python3
"""The page's matching network in a real headless browser against the real
program: the Smith chart drawn beside the sweep chart; a network typed in
the match field gives, under the chart, the parts the command line's text
table gives for the same network on the same design, and the Smith chart
the page shows is the command line's --view smith picture's size; a
network the feed admits none of is refused there in the command line's
words, the field marked, and the pictures drawn bare. Through the
network, the figures table's column of the SWR through it holds the
command line's figures, the Download menu's Smith charts, Touchstone file
and sweep table are the command line's files, and Tune tunes through it
as `zandril tune --match` does, its report giving the network's parts.
Screenshots go to the artifacts folder.

usage: match_page_test.py SORVATIK ZANDRIL EXAMPLES_DIR ARTIFACTS_DIR
"""
import json
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_test import WAIT_S, fail, headless_chromium, shown, start_server  # noqa: E402

from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support.ui import Select, WebDriverWait  # noqa: E402


def cli(sorvatik, folder, args):
    return subprocess.run([sorvatik] + args, cwd=folder, capture_output=True, text=True, timeout=120)


def f32(x):
    """x rounded to the nearest 32-bit float, as the programs hold a frequency."""
    return struct.unpack("f", struct.pack("f", x))[0]


def band_centre_text(low, high):
    """The band centre the programs compute, sqrt(low * high) in floats, to
    the 9 digits that read back as the same float. The product of two
    floats is exact in a double and a double's square root rounded to a
    float is the float's own, so these roundings are the programs'."""
    lo, hi = f32(float(low)), f32(float(high))
    return "%.9g" % f32(math.sqrt(f32(lo * hi)))


def matched_column(driver):
    """The figures table's SWR-through-the-match cells of the design's rows."""
    return driver.execute_script(
        "return [...document.querySelectorAll('#figures tbody tr.design td.matched')]"
        ".map(td => td.textContent);")


def fetch_downloads(driver, dl, names):
    """Each of the Download menu's entries clicked, the files it gave."""
    fetched = {}
    for what in names:
        driver.find_element(By.CSS_SELECTOR, "#downloads summary").click()
        before = set(os.listdir(dl))
        driver.find_element(By.CSS_SELECTOR, '[data-download="%s"]' % what).click()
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
    return fetched


def without_surface_serials(svg):
    """Cairo numbers its surfaces per process: the one difference between
    two runs' drawings of the same chart."""
    return re.sub(rb"surface[0-9]+", b"surface", svg)


def main():
    if len(sys.argv) != 5:
        fail(__doc__)
    sorvatik, zandril, examples, artifacts = sys.argv[1:]
    os.makedirs(artifacts, exist_ok=True)
    folder = tempfile.mkdtemp(prefix="serve-match.")
    name = "3el-20m.yag"
    shutil.copy(os.path.join(examples, name), folder)
    proc, url = start_server(sorvatik, folder, name)
    driver = None
    try:
        driver = headless_chromium()
        wait = WebDriverWait(driver, WAIT_S, poll_frequency=0.02)
        driver.get(url)
        wait.until(lambda d: d.execute_script("return document.body.dataset.ready === 'yes'"))
        Select(driver.find_element(By.ID, "model")).select_by_value("classic")

        def drawn(img_id):
            return driver.execute_script(
                "const i = document.getElementById(arguments[0]);"
                " return i.complete && i.naturalWidth > 0 ? [i.naturalWidth, i.naturalHeight] : null;",
                img_id)

        def note():
            return driver.find_element(By.ID, "match-note").text

        wait.until(lambda d: drawn("smith-plot") and drawn("sweep-plot"))
        if drawn("smith-plot") != [800, 860]:
            fail("the Smith chart is %r, not 800 x 860" % drawn("smith-plot"))
        smith = driver.find_element(By.ID, "smith-plot").rect
        sweep = driver.find_element(By.ID, "sweep-plot").rect
        if abs(smith["y"] - sweep["y"]) > 2 or smith["x"] <= sweep["x"]:
            fail("the Smith chart is not beside the sweep chart: %r, %r" % (smith, sweep))
        if "bare feed" not in note():
            fail("no network, yet the note says %r" % note())

        field = driver.find_element(By.ID, "match")
        field.send_keys("hairpin")
        wait.until(lambda d: "hairpin match designed at" in note())
        out = cli(sorvatik, folder, ["analyze", name, "--model", "classic", "--match", "hairpin"])
        head = [line for line in out.stdout.splitlines() if line.startswith("SWR on a")][0]
        parts = head.split(" MHz: ", 1)[1]
        if not note().endswith(parts):
            fail("the page's parts %r are not the command line's %r" % (note(), parts))
        wait.until(lambda d: drawn("smith-plot"))
        driver.save_screenshot(os.path.join(artifacts, "match-hairpin.png"))

        # The figures table: SWR through the hairpin at the band's points,
        # the command line's with the network designed at the centre (its
        # first frequency) and the edges after it.
        wait.until(lambda d: len(matched_column(d)) == 3 and all(matched_column(d)))
        head = driver.find_element(By.ID, "swr-match-head")
        if not head.is_displayed() or head.text != "SWR hairpin":
            fail("the matched SWR column is headed %r (shown: %s)" % (head.text, head.is_displayed()))
        low, high = driver.execute_script(
            "return [String(design.band.low_mhz), String(design.band.high_mhz)];")
        centre = band_centre_text(low, high)
        out = cli(sorvatik, folder, ["analyze", name, "--model", "classic", "--match", "hairpin",
                                     "--format", "json", "-f", centre, "-f", low, "-f", high])
        points = json.loads(out.stdout)["points"]
        want = [shown(points[i]["swr_hairpin"], 2) for i in (1, 0, 2)]
        if matched_column(driver) != want:
            fail("the page's SWR through the hairpin %r, the command line's %r"
                 % (matched_column(driver), want))
        if want[1] != "1.00":
            fail("the hairpin leaves SWR %s at the band centre it was designed at" % want[1])

        # The Download menu through the hairpin: the command line's files.
        dl = tempfile.mkdtemp(prefix="serve-match-downloads.")
        driver.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": dl})
        fetched = fetch_downloads(driver, dl, ("smith.png", "smith.svg", "sweep.s1p", "sweep.csv",
                                               "sweep.png", "sweep.svg"))
        through = ["--model", "classic", "--match", "hairpin"]
        for what, args in (("sweep.s1p", ["--format", "s1p"]), ("sweep.csv", ["--format", "csv"])):
            want = cli(sorvatik, folder, ["sweep", name] + through + args).stdout.encode()
            if fetched[what][1] != want:
                fail("the page's %s is not sorvatik sweep %s's" % (what, " ".join(args)))
        if fetched["sweep.s1p"][0] != "3el-20m-sweep.s1p":
            fail("the Touchstone file downloads as %r" % fetched["sweep.s1p"][0])
        for chart, view in (("smith", ["--view", "smith"]), ("sweep", [])):
            for ext in ("png", "svg"):
                plot = os.path.join(folder, "cli-%s.%s" % (chart, ext))
                cli(sorvatik, folder, ["sweep", name] + through + view + ["--plot", plot])
                with open(plot, "rb") as f:
                    want = f.read()
                got = fetched["%s.%s" % (chart, ext)][1]
                if ext == "svg":
                    got, want = without_surface_serials(got), without_surface_serials(want)
                if got != want:
                    fail("the page's %s.%s is not sorvatik sweep %s--plot's"
                         % (chart, ext, " ".join(view + [""])))
        shutil.rmtree(dl, ignore_errors=True)

        # Tune through the hairpin: zandril tune --match hairpin's run, its
        # report's parts of the network before and after.
        driver.find_element(By.ID, "tune").click()
        driver.find_element(By.ID, "tune-start").click()
        wait.until(lambda d: d.find_element(By.ID, "tune-result").is_displayed())
        tuned_out = os.path.join(folder, "tuned.yag")
        run = subprocess.run([zandril, "tune", name, "--model", "classic", "--match", "hairpin",
                              "-o", tuned_out, "--force"], cwd=folder, capture_output=True,
                             text=True, timeout=300)
        lines = {t: [line for line in run.stdout.splitlines() if line.startswith(t + ", SWR on a")]
                 for t in ("Before", "After")}
        if not lines["Before"] or not lines["After"]:
            fail("zandril tune --match hairpin gave no parts lines:\n" + run.stdout + run.stderr)
        parts = {t: lines[t][0].split(" MHz: ", 1)[1] for t in lines}
        shown_match = driver.find_element(By.ID, "tune-match").text
        if "hairpin match designed at" not in shown_match or \
                not shown_match.endswith("before: %s; after: %s" % (parts["Before"], parts["After"])):
            fail("the page's tune report says %r, zandril tune's parts are %r" % (shown_match, parts))
        after_rows = driver.execute_script(
            "return [...document.querySelectorAll('#tune-figures tr.after')]"
            ".map(r => r.cells[r.cells.length - 1].textContent);")
        tuned = json.loads(subprocess.run(
            [zandril, "tune", name, "--model", "classic", "--match", "hairpin", "-o", tuned_out,
             "--force", "--format", "json"], cwd=folder, capture_output=True, text=True,
            timeout=300).stdout)
        want = [shown(p["swr"], 2) for p in tuned["after"]["points"]]
        if after_rows != want:
            fail("the page's tuned SWR %r, zandril tune --match hairpin's %r" % (after_rows, want))
        driver.execute_script("document.getElementById('tune-panel').scrollIntoView({block: 'start'});")
        driver.save_screenshot(os.path.join(artifacts, "match-tune.png"))
        driver.find_element(By.ID, "tune-discard").click()

        # A line below the feed's resistance: no hairpin, in the command
        # line's words; the pictures bare.
        z0 = driver.find_element(By.ID, "z0")
        z0.clear()
        z0.send_keys("30")
        wait.until(lambda d: "not below the line" in note())
        refused = cli(sorvatik, folder, ["analyze", name, "--model", "classic", "--z0", "30",
                                         "--match", "hairpin"])
        words = refused.stderr.strip().split(": ", 1)[1]
        if note() != words:
            fail("the refusal %r is not the command line's %r" % (note(), words))
        if "bad" not in field.get_attribute("class").split():
            fail("the refused network's field is not marked")
        wait.until(lambda d: not d.find_element(By.ID, "swr-match-head").is_displayed())
        if driver.find_element(By.ID, "message").get_attribute("class") == "bad":
            fail("the refusal stopped the pictures: %r" % driver.find_element(By.ID, "message").text)
        driver.save_screenshot(os.path.join(artifacts, "match-refused.png"))
        print("ok: the Smith chart beside the sweep chart, the hairpin's parts and its refusal")
    finally:
        if driver is not None:
            driver.quit()
        proc.terminate()
        proc.wait(timeout=WAIT_S)
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
