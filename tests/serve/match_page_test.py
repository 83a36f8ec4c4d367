#!/usr/bin/env python3
"""The page's matching network in a real headless browser against the real
program: the Smith chart drawn beside the sweep chart; a network typed in
the match field gives, under the chart, the parts the command line's text
table gives for the same network on the same design, and the Smith chart
the page shows is the command line's --view smith picture's size; a
network the feed admits none of is refused there in the command line's
words, the field marked, and the pictures drawn bare. Screenshots go to
the artifacts folder.

usage: match_page_test.py SORVATIK EXAMPLES_DIR ARTIFACTS_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_test import WAIT_S, fail, headless_chromium, start_server  # noqa: E402

from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support.ui import Select, WebDriverWait  # noqa: E402


def cli(sorvatik, folder, args):
    return subprocess.run([sorvatik] + args, cwd=folder, capture_output=True, text=True, timeout=120)


def main():
    if len(sys.argv) != 4:
        fail(__doc__)
    sorvatik, examples, artifacts = sys.argv[1:]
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
