#!/usr/bin/env python3
"""The page's whole sphere and temperature in a real headless browser: the
3D pattern is drawn and turns when dragged (its pixels change), its average
and highest gain are those of `sorvatik pattern --sphere --format json`,
the azimuth and elevation cuts peak at the sphere's highest gain forward,
and the temperature table equals `sorvatik temperature --format json` at
the band points, in free space and with aluminium tubes. Screenshots go to
the artifacts folder.

usage: sphere_page_test.py SORVATIK EXAMPLES_DIR ARTIFACTS_DIR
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

from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support.ui import Select, WebDriverWait  # noqa: E402

NAME = "8el-2m.yag"
# A digest of the 3D canvas's pixels, and how many are not blank.
PIXELS = """
const c = document.getElementById('sphere-3d');
const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
let sum = 0, inked = 0;
for (let i = 0; i < d.length; i += 4) {
  if (d[i + 3] > 0) { inked++; sum = (sum * 31 + d[i] + 7 * d[i + 1] + 13 * d[i + 2]) % 1000000007; }
}
return [sum, inked];
"""


def cli(sorvatik, folder, *args):
    out = subprocess.run([sorvatik, *args], cwd=folder, capture_output=True, text=True,
                         timeout=120, check=True)
    return json.loads(out.stdout)


def main():
    sorvatik, examples, artifacts = sys.argv[1:4]
    os.makedirs(artifacts, exist_ok=True)
    folder = tempfile.mkdtemp(prefix="sphere_page.")
    shutil.copy(os.path.join(examples, NAME), folder)
    proc, url = start_server(sorvatik, folder, NAME)
    driver = headless_chromium()
    try:
        wait = WebDriverWait(driver, WAIT_S)
        driver.get(url)
        wait.until(lambda d: d.execute_script("return document.body.dataset.ready") == "yes")
        driver.find_element(By.ID, "sphere").click()
        wait.until(lambda d: "average" in d.find_element(By.ID, "sphere-state").text)
        state = driver.find_element(By.ID, "sphere-state").text
        centre = driver.find_element(By.ID, "pattern-freq").text
        want = cli(sorvatik, folder, "pattern", NAME, "--sphere", "--format", "json", "-f", centre)
        if "average gain over the sphere %.4f" % want["average_gain"] not in state:
            fail("the page's sphere %r is not the command line's average %.4f"
                 % (state, want["average_gain"]))
        if "highest %s dBi" % shown(want["max_dbi"], 2) not in state:
            fail("the page's sphere %r is not the command line's highest %s"
                 % (state, want["max_dbi"]))
        digest, inked = driver.execute_script(PIXELS)
        if inked < 20000:
            fail("the 3D pattern is hardly drawn (%d pixels)" % inked)
        canvas = driver.find_element(By.ID, "sphere-3d")
        driver.execute_script("arguments[0].scrollIntoView()", canvas)
        driver.save_screenshot(os.path.join(artifacts, "sphere_3d.png"))
        ActionChains(driver).move_to_element(canvas).click_and_hold().move_by_offset(90, 30) \
            .release().perform()
        turned, _ = driver.execute_script(PIXELS)
        if turned == digest:
            fail("dragging did not turn the 3D pattern")
        # Both cuts through forward peak at the sphere's highest gain there.
        for cut in ("azimuth", "elevation"):
            Select(driver.find_element(By.ID, "sphere-cut")).select_by_value(cut)
            note = driver.find_element(By.ID, "sphere-cut-note").text
            if "highest %s dBi at 0.0" % shown(want["max_dbi"], 2) not in note:
                fail("the %s cut says %r, not the highest %s dBi forward" % (cut, note, want["max_dbi"]))
        driver.save_screenshot(os.path.join(artifacts, "sphere_cut.png"))

        for tubes, extra in (("none", []), ("aluminium", ["--conductivity", "aluminium"])):
            Select(driver.find_element(By.ID, "sphere-tubes")).select_by_value(tubes)
            elevation = driver.find_element(By.ID, "temperature-elevation").get_attribute("value")
            if tubes == "none":
                driver.find_element(By.ID, "temperature-run").click()
            t = cli(sorvatik, folder, "temperature", NAME, "--format", "json", "--elevation",
                    elevation, *extra)
            rows = [[shown(p["freq_mhz"], 3), shown(p["gain_dbi"], 2), shown(p["gain_dbd"], 2),
                     shown(p["sky_k"], 1), shown(p["pattern_k"], 1), shown(p["loss_k"], 1),
                     shown(p["efficiency"], 4), shown(p["ta_k"], 1), shown(p["g_over_t_db_k"], 2)]
                    for p in t["points"]]
            table = "return [...document.querySelectorAll('#temperature-table tbody tr')]" \
                    ".map(r => [...r.cells].map(c => c.textContent));"
            deadline = time.time() + WAIT_S
            while driver.execute_script(table) != rows and time.time() < deadline:
                time.sleep(0.1)
            if driver.execute_script(table) != rows:
                fail("the page's temperature (%s) %s is not the command line's %s"
                     % (tubes, driver.execute_script(table), rows))
        # Two asked at once (a change of tubes and a Compute, say): the table
        # holds one answer, not both appended.
        driver.execute_script("showTemperature(); showTemperature();")
        deadline = time.time() + WAIT_S
        while (driver.find_element(By.ID, "temperature-state").text.startswith("computing")
               and time.time() < deadline):
            time.sleep(0.1)
        time.sleep(0.5)
        if driver.execute_script(table) != rows:
            fail("two temperatures asked at once leave %s, not the command line's %s"
                 % (driver.execute_script(table), rows))
        driver.save_screenshot(os.path.join(artifacts, "sphere_temperature.png"))
    finally:
        driver.quit()
        proc.kill()
        shutil.rmtree(folder, ignore_errors=True)
    print("sphere page: 3D drawn and turned, cuts, average and temperature as the command line's")


if __name__ == "__main__":
    main()
