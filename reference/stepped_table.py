#!/usr/bin/env python3
"""The table of the README's "Stepped tubes" section, from the programs.

For the second method's cases (tests/fixtures/reference: single elements
of uniform and stepped tubes, their FDTD resonance and its stated
uncertainty), a steep taper of the full-wave convergence test, and the
stepped example beams: NEC-2 (nec2c, through `sorvatik nec --compare`) at
41, 81, 161 and 321 segments per wavelength, and the full-wave model at one,
two, four and eight times its default segments per half wavelength
(`sorvatik analyze --segments`).
A single element's figure is its resonance (the frequency of X = 0, by the
secant method); a beam's is its feed reactance X at the band centre.

    reference/stepped_table.py [BUILD]    (BUILD: the build folder, default build)

Prints the table in Markdown. Minutes: nec2c at 321 per wavelength on the
5-element beam is the longest run.
"""
import csv
import io
import math
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
BUILD = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build")
SORVATIK = os.path.join(BUILD, "src", "programs", "sorvatik")

NEC_SEGMENTS = [41, 81, 161, 321]
AUTO_PER_HALF_WAVE = 6  # kAutoSegmentsPerHalfWave
MULTIPLES = [1, 2, 4, 8]

REFERENCE = os.path.join(ROOT, "tests", "fixtures", "reference")
CASES = [
    "uniform-20m", "uniform-20m-1.25", "uniform-20m-2.0", "uniform-2m", "gentle-20m", "taper-20m",
    "steep-20m", "step-2m", "thin-70cm", "mid-70cm", "thick-70cm",
]
# Elements of the convergence test with no second-method figure: name,
# centre frequency (MHz), tubes (diameter, length from the centre out,
# inches); as tests/fullwave/fullwave_designs.h.
ELEMENTS = [
    ("steep 10 m, 2 to 0.5 in", 28.5, [(2.0, 30.0), (1.0, 30.0), (0.5, 38.0)]),
]
BEAMS = ["3el-20m", "5el-10m", "two-element-test"]


def write_element(path, label, freq, tubes):
    """A one-element design file in the fixed columns, fed at its centre."""
    lines = [label.upper().ljust(50)[:50], " Numel =  1", " Driven =  1",
             " FreqLow = %7.3f" % (0.99 * freq), " FreqHigh = %7.3f" % (1.01 * freq),
             " Element( 1) MaxSeg( 1) = %d" % len(tubes)]
    for dia, length in tubes:
        lines += ["%7.3f" % dia, "%8.3f" % length]
    with open(path, "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")


def run(args):
    out = subprocess.run([SORVATIK] + args, capture_output=True, text=True, check=True)
    return list(csv.DictReader(io.StringIO(out.stdout)))


def model_x(path, freq, per_half_wave):
    return float(run(["analyze", path, "-f", "%.6f" % freq, "--segments", str(per_half_wave),
                      "--format", "csv"])[0]["x_ohm"])


def nec_x(path, freq, per_wavelength):
    return float(run(["nec", path, "--compare", "-f", "%.6f" % freq,
                      "--segments-per-wavelength", str(per_wavelength),
                      "--format", "csv"])[0]["nec_x_ohm"])


def resonance(x_of, start):
    """X = 0 by the secant method from start and 1 % above it (MHz)."""
    f0, f1 = start, 1.01 * start
    x0 = x_of(f0)
    for _ in range(30):
        x1 = x_of(f1)
        if abs(f1 - f0) < 1e-6 * f1:
            break
        f0, f1, x0 = f1, f1 - x1 * (f1 - f0) / (x1 - x0), x1
    return f1


def reference_head(case):
    """The "# key: value" lines of a case's table."""
    head = {}
    with open(os.path.join(REFERENCE, case + ".csv")) as f:
        for line in f:
            if line.startswith("# ") and ": " in line:
                key, value = line[2:].rstrip("\n").split(": ", 1)
                head[key] = value
    return head


def element_row(name, path, freq, second):
    nec = [resonance(lambda f, s=s: nec_x(path, f, s), freq) for s in NEC_SEGMENTS]
    model = [resonance(lambda f, m=m: model_x(path, f, m * AUTO_PER_HALF_WAVE), freq)
             for m in MULTIPLES]
    print("| %s | resonance, MHz | %s | %s | %s |" % (
        name, second, " / ".join("%.3f" % v for v in nec),
        " / ".join("%.3f" % v for v in model)))


def main():
    scratch = tempfile.mkdtemp(prefix="stepped-table.")
    head = ("| Case | Figure | Second method | NEC-2 41 / 81 / 161 / 321 per wavelength "
            "| Model 1x / 2x / 4x / 8x |")
    print(head)
    print("|---|---|---|---|---|")
    for case in CASES:
        h = reference_head(case)
        res = float(h["resonance_mhz"])
        second = "%.3f +- %.3f" % (res, float(h["resonance_uncertainty_mhz"]))
        element_row("`%s` (%s)" % (case, h["element"].split(";")[0]),
                    os.path.join(REFERENCE, case + ".yag"), res, second)
    for i, (name, freq, tubes) in enumerate(ELEMENTS):
        path = os.path.join(scratch, "element%d.yag" % i)
        write_element(path, name, freq, tubes)
        # No second-method figure for this one.
        element_row(name, path, freq, "-")
    for beam in BEAMS:
        path = os.path.join(ROOT, "examples", beam + ".yag")
        with open(path) as f:
            text = f.read()
        low = float(text.split("FreqLow =")[1].split()[0])
        high = float(text.split("FreqHigh =")[1].split()[0])
        centre = math.sqrt(low * high)
        nec = [nec_x(path, centre, s) for s in NEC_SEGMENTS]
        model = [model_x(path, centre, m * AUTO_PER_HALF_WAVE) for m in MULTIPLES]
        print("| %s | X at %.3f MHz, ohm | - | %s | %s |" % (
            beam, centre, " / ".join("%.2f" % v for v in nec),
            " / ".join("%.2f" % v for v in model)))


if __name__ == "__main__":
    main()
