#!/usr/bin/env python3
"""The page of `sorvatik serve` with a long beam (the 50-element example), in
a real headless browser at 800 and 1920 pixels: the top view's element
numbers never print over each other and its tubes never merge, every picture
shows at its own shape (free space and over ground), the figures stay in
view while a cell of the table's last row has the focus, and the range of
the cell with the focus hides no cell; over ground a pinned reference is
drawn dashed as in free space. Screenshots go to the artifacts
folder.

usage: long_beam_test.py SORVATIK EXAMPLES_DIR ARTIFACTS_DIR
"""
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_test import fail, headless_chromium  # noqa: E402
from workbench_test import Page, dashed  # noqa: E402

from selenium.webdriver.common.by import By  # noqa: E402

NAME = "50el-70cm.yag"

# The boxes of the labels and of each element's tubes, left to right.
TOP_VIEW = """
const box = (r) => ({left: r.left, right: r.right, top: r.top, bottom: r.bottom});
const labels = [...document.querySelectorAll('#topview text')]
    .filter(t => t.closest('g.element')).map(t => box(t.getBoundingClientRect()));
const fed = document.querySelector('#topview g.fed text');
const elements = [...document.querySelectorAll('#topview g.element')].map(g => {
  const rs = [...g.querySelectorAll('rect.tube')].map(r => r.getBoundingClientRect());
  return {left: Math.min(...rs.map(r => r.left)), right: Math.max(...rs.map(r => r.right)),
          titled: (g.querySelector('title') || {}).textContent || ''};
});
return {labels, fed: fed ? fed.textContent : null, elements,
        note: document.getElementById('scale-note').textContent};
"""

# Each picture's box inside its border against the picture's own pixels.
ASPECTS = """
return [...document.querySelectorAll('.plots img')].map(i => [i.id, i.clientWidth, i.clientHeight,
        i.naturalWidth, i.naturalHeight]);
"""

IN_VIEW = """
const r = document.querySelector(arguments[0]).getBoundingClientRect();
return [r.top, r.bottom, window.innerHeight];
"""

# The table's inputs that something covers: among those shown in the table's
# box (below its sticky head) and in the window, each that the hint line's
# box meets or that is not the topmost thing at its own centre.
HIDDEN_BY_HINT = """
const hint = document.getElementById('cell-hint');
const h = hint.getBoundingClientRect();
const box = document.querySelector('.table-box').getBoundingClientRect();
const head = document.querySelector('#dimensions thead th').getBoundingClientRect();  // sticky
const top = Math.max(box.top, head.bottom, 0), bottom = Math.min(box.bottom, window.innerHeight);
const left = Math.max(box.left, 0), right = Math.min(box.right, window.innerWidth);
const out = [];
for (const i of document.querySelectorAll('#dimensions tbody input')) {
  const r = i.getBoundingClientRect();
  const x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
  if (x < left || x > right || y < top || y > bottom) continue;
  const meets = r.left < h.right && h.left < r.right && r.top < h.bottom && h.top < r.bottom;
  const at = document.elementFromPoint(x, y);
  if (meets || (at !== i && !i.contains(at))) out.push(i.dataset.field + (meets ? " under the hint" : " under " + (at ? at.tagName + "." + at.className : "nothing")) + " at " + Math.round(y) + " in " + Math.round(top) + ".." + Math.round(bottom));
}
return [hint.textContent, out];
"""


def overlaps(boxes):
    """Pairs of boxes that share any area (labels sit on one line, but
    compare all pairs so that a label moved off the line is caught too)."""
    out = []
    for a in range(len(boxes)):
        for b in range(a + 1, len(boxes)):
            p, q = boxes[a], boxes[b]
            if p["left"] < q["right"] and q["left"] < p["right"] and p["top"] < q["bottom"] and q["top"] < p["bottom"]:
                out.append((a, b))
    return out


def top_view(page, width):
    v = page.js(TOP_VIEW)
    if len(v["elements"]) != 50:
        fail("at %d px the top view has %d elements, not 50" % (width, len(v["elements"])))
    bad = overlaps(v["labels"])
    if bad:
        fail("at %d px labels overlap: %s" % (width, bad[:5]))
    if v["fed"] != "2 fed":
        fail("at %d px the fed element's label is %r" % (width, v["fed"]))
    if len(v["labels"]) < 5:
        fail("at %d px only %d labels: thinned too far" % (width, len(v["labels"])))
    if len(v["labels"]) < 50 and "each on hover" not in v["note"]:
        fail("at %d px labels thinned without saying so: %r" % (width, v["note"]))
    # Tubes never merge: each element's widest tube ends before the next
    # element's begins, with a pixel between.
    e = v["elements"]
    merged = [k + 1 for k in range(49) if e[k]["right"] + 1 > e[k + 1]["left"]]
    if merged:
        fail("at %d px the tubes of elements %s touch the next: %s" % (width, merged[:5], v["note"]))
    untitled = [k + 1 for k in range(50) if not e[k]["titled"].startswith("element %d" % (k + 1))]
    if untitled:
        fail("at %d px elements without their number on hover: %s" % (width, untitled[:5]))
    if "tube diameters \u00d7" not in v["note"]:
        fail("at %d px the diameters' scale is not stated: %r" % (width, v["note"]))
    return v


def aspects(page, width, where):
    for name, w, h, nw, nh in page.js(ASPECTS):
        if not (w and h and nw and nh):
            fail("at %d px %s: %s not shown (%s x %s of %s x %s)" % (width, where, name, w, h, nw, nh))
        # Within 1 %: the box is rounded to whole pixels, a few hundred wide.
        if abs((w / h) / (nw / nh) - 1) > 0.01:
            fail("at %d px %s: %s shown %d x %d, its own shape %d x %d"
                 % (width, where, name, w, h, nw, nh))


def typing_at_the_end(page, width, artifacts):
    """Focus in the last row: the figures in view, the hint hiding nothing."""
    rows = page.driver.find_elements(By.CSS_SELECTOR, "#dimensions tbody tr")
    last = rows[-1].find_elements(By.CSS_SELECTOR, "input[type=text]")[-1]
    last.click()
    time.sleep(0.3)
    if page.js("return document.activeElement") != last:
        fail("at %d px the last row's cell did not take the focus" % width)
    top, bottom, high = page.js(IN_VIEW, "section.figures")
    if top < 0 or bottom > high:
        fail("at %d px, typing in the last row, the figures are at %.0f..%.0f of a %d-pixel view"
             % (width, top, bottom, high))
    top, bottom, high = page.js("const r = document.activeElement.getBoundingClientRect();"
                                " return [r.top, r.bottom, window.innerHeight];")
    if top < 0 or bottom > high:
        fail("at %d px the cell with the focus is out of view (%.0f..%.0f of %d)" % (width, top, bottom, high))
    if width >= 1920:
        top, bottom, high = page.js(IN_VIEW, "section.plots")
        if top >= high:
            fail("at %d px, typing in the last row, the pictures are below the view (%.0f)" % (width, top))
    text, hidden = page.js(HIDDEN_BY_HINT)
    if "from" not in text or "element 50" not in text:
        fail("at %d px the hint of the last row's cell reads %r" % (width, text))
    if hidden:
        fail("at %d px the hint covers the cells %s" % (width, hidden))
    page.driver.save_screenshot(os.path.join(artifacts, "long_beam_%d.png" % width))
    # A cell in the middle, whose row has rows below it that a note
    # floating under the cell would cover.
    middle = rows[25].find_elements(By.CSS_SELECTOR, "input[type=text]")[0]
    page.js("arguments[0].scrollIntoView({block: 'center'})", middle)  # scrolled to, then clicked
    middle.click()
    time.sleep(0.2)
    text, hidden = page.js(HIDDEN_BY_HINT)
    if "element 26" not in text or hidden:
        fail("at %d px the hint of element 26 reads %r and covers %s" % (width, text, hidden))
    middle.send_keys("\t")  # the hint follows the focus to the next cell
    time.sleep(0.1)
    text, _ = page.js(HIDDEN_BY_HINT)
    if not text.startswith("element 26, tube 1 diameter: "):
        fail("at %d px after Tab the hint reads %r" % (width, text))
    page.js("document.activeElement.blur()")
    text, _ = page.js(HIDDEN_BY_HINT)
    if text:
        fail("at %d px the hint stays after the focus leaves the table: %r" % (width, text))


def main():
    if len(sys.argv) != 4:
        fail(__doc__)
    sorvatik, examples, artifacts = sys.argv[1:]
    os.makedirs(artifacts, exist_ok=True)
    folder = tempfile.mkdtemp(prefix="serve-long-beam.")
    shutil.copy(os.path.join(examples, NAME), folder)
    driver = headless_chromium()
    page = None
    seen = []
    try:
        page = Page(sorvatik, folder, NAME, driver)
        for width in (800, 1920):
            driver.set_window_size(width, 1000)
            time.sleep(0.8)
            page.idle()
            v = top_view(page, width)
            aspects(page, width, "in free space")
            typing_at_the_end(page, width, artifacts)
            seen.append("%d px: %d of 50 labels, %s" % (width, len(v["labels"]), v["note"]))
        # Over ground the pattern is the elevation and azimuth side by side,
        # far wider than tall: shown at that shape at both widths.
        driver.find_element(By.ID, "height").send_keys("12m")
        page.wait.until(lambda d: page.shown_width("pattern-plot") == 1200)
        page.idle()
        # A pinned reference is drawn over ground as in free space: each cut
        # dashed, two more dashed strokes than without it.
        plain = dashed(page.svg_of("pattern"))
        page.click("pin")
        page.wait.until(lambda d: len(d.find_elements(By.CSS_SELECTOR, "#figures tr.reference")) == 3)
        page.idle()
        pinned = dashed(page.svg_of("pattern"))
        if pinned < plain + 2:
            fail("over ground the pinned reference is not drawn dashed (%d dashes, %d without)"
                 % (pinned, plain))
        for width in (800, 1920):
            driver.set_window_size(width, 1000)
            time.sleep(0.8)
            aspects(page, width, "over ground")
            driver.execute_script("document.getElementById('pattern-plot').scrollIntoView()")
            time.sleep(0.2)
            driver.save_screenshot(os.path.join(artifacts, "long_beam_ground_%d.png" % width))
        errors = [e for e in driver.get_log("browser") if e["level"] == "SEVERE"]
        if errors:
            fail("the browser's console: %s" % errors)
    finally:
        if page is not None:
            page.close()
        driver.quit()
        shutil.rmtree(folder, ignore_errors=True)
    for line in seen:
        print(line)
    print("ok: screenshots in " + artifacts)


if __name__ == "__main__":
    main()
