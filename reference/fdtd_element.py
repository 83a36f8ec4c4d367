#!/usr/bin/python3
"""Feed impedance of one centre-fed element of stepped round tubes by FDTD.

openEMS in cylindrical coordinates (r, alpha, z). The element stands on the z
axis; its fields are rotationally symmetric (E_r, E_z, H_alpha only), so any
wedge of the full turn carries them exactly. openEMS wants at least three mesh
lines in every direction, so no run has a single cell in alpha; the wedge
used has four cells (PMC walls, which leave E_r and E_z free) and its angle
and cells are shown not to matter (--wedge-check). The plane z = 0
is a PEC mirror: the half element over it is a monopole whose impedance is
half the dipole's. The axis beyond the tip is a PMC rod of a quarter of the
thinnest tube's radius (H_alpha vanishes on the axis; a magnetic wall keeps
the axis out of the timestep's smallest cell). Every radius, step and tip is
a mesh line; the mesh is graded from the tubes outwards; the absorbing
boundary (PML) stands 1.0 wavelength from the element (1.5 in a check run). The feed is
a gap at the centre driven by a soft E_z source; the voltage is the line
integral of E_z across the gap, the current 2 pi r H_alpha on the first dual
line outside the centre tube just beyond the gap.

Runs only with Debian's python3-openems (/usr/bin/python3).
"""
import argparse
import math
import os
import shutil
import tempfile
import time

import numpy as np

C0 = 299792458.0
INCH = 0.0254


def graded_lines(fixed, hfine, hmax, q, lo, hi):
    """Mesh lines from lo to hi, each fixed point on a line.

    The spacing grows linearly away from every fixed point (h = hfine +
    (q - 1) d, i.e. neighbouring cells in ratio q) up to hmax; between two
    fixed points the cells are spread evenly in the integral of 1/h.
    """
    pts = sorted(set([lo, hi] + [p for p in fixed if lo < p < hi]))

    def h(x):
        d = np.min(np.abs(np.asarray(fixed)[:, None] - x[None, :]), axis=0)
        return np.minimum(hmax, hfine + (q - 1.0) * d)

    lines = [pts[0]]
    for a, b in zip(pts[:-1], pts[1:]):
        xs = np.linspace(a, b, 4001)
        hs = h(xs)
        s = np.concatenate([[0.0], np.cumsum(np.diff(xs) / (0.5 * (hs[1:] + hs[:-1])))])
        n = max(1, int(math.ceil(s[-1] - 1e-9)))
        lines.extend(np.interp(np.linspace(0.0, s[-1], n + 1)[1:], s, xs))
    return np.array(lines)


class Case:
    """One element: sections (outer end from the centre, diameter), metres."""

    def __init__(self, name, title, sections_in, f_lo, f_hi, f_report, calibration, mesh_dia,
                 gap_in=None):
        self.name = name
        # the feed gap's length (in); None: one centre radius. A case fixes it
        # when its calibrating element is of another radius, so that the two
        # share the gap and the mesh lines around it
        self.gap_in = gap_in
        # the thinnest tube of the case's group (in): it sets the finest cell,
        # so that a case and the uniform element calibrating it share a mesh
        self.mesh_radius = 0.5 * mesh_dia * INCH
        self.title = title
        self.sections_in = sections_in  # [(length of the section, diameter)] inches, centre out
        self.f_lo, self.f_hi = f_lo, f_hi  # the sweep, Hz
        self.f_report = f_report  # frequencies written, Hz
        self.calibration = calibration  # name of the uniform case that calibrates it
        z = 0.0
        self.sections = []
        for length, dia in sections_in:
            z += length * INCH
            self.sections.append((z, 0.5 * dia * INCH))

    @property
    def half_length(self):
        return self.sections[-1][0]

    @property
    def centre_radius(self):
        return self.sections[0][1]

    @property
    def gap(self):
        return self.gap_in * INCH if self.gap_in else self.centre_radius


def mhz(*v):
    return [x * 1e6 for x in v]


HF_REPORT = mhz(13.25, 13.5, 13.75, 14.0, 14.25, 14.5, 14.75)


CASES = {
    # Uniform 1 in tube: NEC-2 converges on it; calibrates the 1 in feed.
    'uniform-20m': Case('uniform-20m', 'uniform 1.0 in tube, 200 in from the centre out',
                        [(200.0, 1.0)], 13.0e6, 15.0e6, HF_REPORT,
                        'uniform-20m', 0.75),
    # Gentle taper: steps of 1/8 in.
    'gentle-20m': Case('gentle-20m', 'gentle taper 1.0/0.875/0.75 in, 72/60/68.667 in',
                       [(72.0, 1.0), (60.0, 0.875), (68.667, 0.75)], 13.0e6, 15.0e6,
                       HF_REPORT, 'uniform-20m', 0.75),
    # Steeper taper of telescoping tubes, its centre 1.25 in.
    'taper-20m': Case('taper-20m', 'taper 1.25/1.0/0.875/0.75 in, 36/48/48/68.667 in',
                      [(36.0, 1.25), (48.0, 1.0), (48.0, 0.875), (68.667, 0.75)], 13.0e6, 15.0e6,
                      HF_REPORT, 'uniform-20m-1.25', 0.75),
    'uniform-20m-1.25': Case('uniform-20m-1.25', 'uniform 1.25 in tube, 195 in from the centre out',
                             [(195.0, 1.25)], 13.0e6, 15.0e6, HF_REPORT,
                             'uniform-20m-1.25', 0.75),
    # Steep taper: the diameter halves twice over the element.
    'steep-20m': Case('steep-20m', 'steep taper 2.0/1.5/1.0/0.5 in, 48/48/48/75 in',
                      [(48.0, 2.0), (48.0, 1.5), (48.0, 1.0), (75.0, 0.5)], 13.0e6, 15.0e6,
                      HF_REPORT, 'uniform-20m-2.0', 0.5),
    'uniform-20m-2.0': Case('uniform-20m-2.0', 'uniform 2.0 in tube, 190 in from the centre out',
                            [(190.0, 2.0)], 13.0e6, 15.0e6, HF_REPORT, 'uniform-20m-2.0', 0.5),
    # VHF proportions, one step of half the diameter; rods thin enough
    # (0.0016 wavelength) for NEC-2 to converge on the uniform one.
    'step-2m': Case('step-2m', 'one step 0.25/0.125 in, 8/12.3 in',
                    [(8.0, 0.25), (12.3, 0.125)], 138e6, 152e6, mhz(*range(140, 151, 2)),
                    'uniform-2m', 0.125),
    'uniform-2m': Case('uniform-2m', 'uniform 0.25 in tube, 18.8 in from the centre out',
                       [(18.8, 0.25)], 138e6, 152e6, mhz(*range(140, 151, 2)), 'uniform-2m', 0.125),
    # A thick rod: 0.0085 wavelength at 432 MHz (0.232 in), the driven
    # element of the 70 cm beams of rods of that proportion. nec2c is what is
    # in doubt on it, so it is calibrated by a thin rod (0.084 in, 0.003
    # wavelength, the proportion of uniform-2m, on which nec2c converges) of
    # the same gap (0.116 in, the thick rod's radius) and the same mesh: the
    # feed's error is the gap's and the mesh's, the same for both but for
    # the gap's parallel-plate capacitance, which grows with the rod's face
    # and is corrected in closed form (write_case).
    'thick-70cm': Case('thick-70cm', 'thick rod 0.232 in (0.0085 wavelength at 432 MHz), 6.421 in',
                       [(6.421, 0.232)], 410e6, 454e6, mhz(*range(416, 449, 4)), 'thin-70cm',
                       0.084, gap_in=0.116),
    # Between the two (0.0055 wavelength), where nec2c's thin-wire kernel
    # still has segments of 4 radii at 81 per wavelength: how far the thin
    # rod's correction, with the gap's, carries to a thicker rod
    # (thick_transfer_check).
    'mid-70cm': Case('mid-70cm', 'rod 0.15 in (0.0055 wavelength at 432 MHz), 6.43 in',
                     [(6.43, 0.15)], 410e6, 454e6, mhz(*range(416, 449, 4)), 'thin-70cm',
                     0.084, gap_in=0.116),
    'thin-70cm': Case('thin-70cm', 'thin rod 0.084 in (0.003 wavelength at 432 MHz), 6.43 in',
                      [(6.43, 0.084)], 410e6, 454e6, mhz(*range(416, 449, 4)), 'thin-70cm',
                      0.084, gap_in=0.116),
}


class Mesh:
    def __init__(self, name, cells_per_radius, growth, gap_cells):
        self.name = name
        self.cells_per_radius = cells_per_radius  # radial cells in the thinnest radius
        self.growth = growth  # ratio of neighbouring cells
        self.gap_cells = gap_cells  # cells across the half gap


MESHES = {'coarse': Mesh('coarse', 3.0, 1.25, 2), 'fine': Mesh('fine', 6.0, 1.125, 4)}


def simulate(case, mesh, boundary_wl, workdir, threads, wedge_cells=4, wedge_angle=3.0, verbose=0):
    """Runs openEMS; returns (frequencies, Z of the full dipole, run seconds, cells)."""
    from CSXCAD import ContinuousStructure
    from openEMS import openEMS
    from openEMS.utilities import DFT_time2freq

    f0 = 0.5 * (case.f_lo + case.f_hi)
    # the largest cells a twentieth of the wavelength a quarter above f0; the
    # sweep ends 5-7 % above it, the pulse is 20 dB down at half above it
    lam_hi = C0 / (1.25 * f0)
    lam_lo = C0 / case.f_lo
    radii = sorted(set(r for _, r in case.sections))
    a0 = case.centre_radius
    half_gap = 0.5 * case.gap  # one centre radius long unless the case says
    hr = case.mesh_radius / mesh.cells_per_radius
    hz = min(2.0 * hr, half_gap / mesh.gap_cells)
    hmax = lam_hi / 20.0
    r0 = 0.25 * case.mesh_radius
    rmax = radii[-1] + boundary_wl * lam_lo
    zmax = case.half_length + boundary_wl * lam_lo
    rlines = graded_lines(radii, hr, hmax, mesh.growth, r0, rmax)
    zfix = [0.0, half_gap] + [z for z, _ in case.sections]
    zlines = graded_lines(zfix, hz, hmax, mesh.growth, 0.0, zmax)
    # the PML's eight cells beyond the distance asked for
    rlines = np.concatenate([rlines, rlines[-1] + hmax * np.arange(1, 9)])
    zlines = np.concatenate([zlines, zlines[-1] + hmax * np.arange(1, 9)])
    alines = np.linspace(-0.5 * wedge_angle, 0.5 * wedge_angle, wedge_cells + 1)

    fdtd = openEMS(NrTS=20000000, EndCriteria=1e-5)
    fdtd.SetCylinderCoords()
    fdtd.SetGaussExcite(f0, 0.5 * f0)
    fdtd.SetOverSampling(20)
    fdtd.SetBoundaryCond(['PMC', 'PML_8', 'PMC', 'PMC', 'PEC', 'PML_8'])
    csx = ContinuousStructure(CoordSystem=1)
    fdtd.SetCSX(csx)
    grid = csx.GetGrid()
    grid.SetDeltaUnit(1.0)
    grid.SetLines('r', rlines)
    grid.SetLines('a', alines)
    grid.SetLines('z', zlines)
    metal = csx.AddMetal('tube')
    zlo = half_gap
    for z_end, r in case.sections:
        metal.AddBox([0.0, -math.pi, zlo], [r, math.pi, z_end], priority=10)
        zlo = z_end
    exc = csx.AddExcitation('feed', exc_type=0, exc_val=[0, 0, 1])
    exc.AddBox([0.0, -math.pi, 0.0], [a0, math.pi, half_gap], priority=5)
    amid = alines[wedge_cells // 2]
    ia = int(np.searchsorted(rlines, a0 - 1e-12))
    iz = int(np.searchsorted(zlines, half_gap - 1e-12))
    ut = csx.AddProbe('ut', p_type=0)
    ut.AddBox([rlines[ia - 1], amid, 0.0], [rlines[ia - 1], amid, half_gap])
    # openEMS files the H probe at primal line i under the dual line below
    # it: H_alpha at (r_{i-1/2}, z_{k+1/2}) for lines (i, k).
    hp = csx.AddProbe('ht', p_type=3)
    hp.AddBox([rlines[ia + 1], amid, zlines[iz + 1]], [rlines[ia + 1], amid, zlines[iz + 1]])
    r_dual = 0.5 * (rlines[ia] + rlines[ia + 1])

    cells = len(rlines) * len(alines) * len(zlines)
    start = time.time()
    # Run changes into the run's folder and stays there: come back, so that
    # the folder can go and the next run of this process starts from here
    cwd = os.getcwd()
    try:
        fdtd.Run(workdir, cleanup=True, verbose=verbose, numThreads=threads)
    finally:
        os.chdir(cwd)
    seconds = time.time() - start
    u = np.loadtxt(os.path.join(workdir, 'ut'), comments='%')
    h = np.loadtxt(os.path.join(workdir, 'ht'), comments='%')
    freqs = np.arange(case.f_lo, case.f_hi + 1.0, (case.f_hi - case.f_lo) / 400.0)
    # The pulse's small content at DC leaves a static charge on the tube, and
    # so a constant voltage across the gap that never decays; cut off where
    # the run stops, it would add to every frequency a term that depends on
    # the stopping time. The transforms are taken of the samples' differences
    # instead: they vanish once the field has rung down, and the difference's
    # own response (1 - exp(-j w dt)) is the same for voltage and current and
    # cancels in their ratio. H is sampled half a timestep after E; each
    # probe's file carries its own times, which the transforms take.
    uf = DFT_time2freq(u[1:, 0], np.diff(u[:, 1]), freqs)
    hf = DFT_time2freq(h[1:, 0], np.diff(h[:, 2]), freqs)
    i_total = 2.0 * math.pi * r_dual * hf
    # E_z integrated upwards across the gap is minus the drive's voltage
    z_half = -uf / i_total
    return freqs, 2.0 * z_half, seconds, (len(rlines), len(alines), len(zlines), cells, hr, hz,
                                          len(u), u[-1, 0])


def resonance(freqs, z):
    x = z.imag
    for k in range(len(freqs) - 1):
        if x[k] <= 0.0 < x[k + 1] or x[k] >= 0.0 > x[k + 1]:
            t = x[k] / (x[k] - x[k + 1])
            return freqs[k] + t * (freqs[k + 1] - freqs[k])
    return float('nan')


def nec2c_impedance(case, seg_per_wl, freqs, workdir, extended_kernel=False):
    """Feed impedance of a uniform element by nec2c, its segments per wavelength
    at the sweep's top frequency (odd, so that one segment is the centre)."""
    import subprocess
    (length, dia), = case.sections_in
    full = 2.0 * length * INCH
    n = int(math.ceil(seg_per_wl * full * case.f_hi / C0))
    n += 1 - n % 2
    df = (freqs[-1] - freqs[0]) / (len(freqs) - 1) if len(freqs) > 1 else 0.0
    deck = '\n'.join([
        'CM uniform element for the calibration of the FDTD feed',
        'CE',
        'GW 1 %d 0 0 %.9g 0 0 %.9g %.9g' % (n, -0.5 * full, 0.5 * full, 0.5 * dia * INCH),
        'GE 0',
    ] + (['EK 0'] if extended_kernel else []) + [
        'EX 0 1 %d 0 1 0' % ((n + 1) // 2),
        'FR 0 %d 0 0 %.9g %.9g' % (len(freqs), freqs[0] / 1e6, df / 1e6),
        'XQ', 'EN', ''])
    src = os.path.join(workdir, 'cal.nec')
    out = os.path.join(workdir, 'cal.out')
    with open(src, 'w') as fh:
        fh.write(deck)
    subprocess.run(['nec2c', '-i', src, '-o', out], check=True, capture_output=True)
    z = []
    lines = open(out).read().splitlines()
    for k, line in enumerate(lines):
        if 'ANTENNA INPUT PARAMETERS' in line:
            row = lines[k + 3].split()
            z.append(complex(float(row[6]), float(row[7])))
    if len(z) != len(freqs):
        raise RuntimeError('nec2c gave %d impedances for %d frequencies' % (len(z), len(freqs)))
    return np.array(z), n


# The convergence runs of every case: (mesh, boundary distance in wavelengths
# at the sweep's lowest frequency). The first is the result, the others its
# error bounds.
RUNS = (('fine', 1.0), ('coarse', 1.0), ('coarse', 1.5))
NEC_SEGMENTS = (161, 321)  # per wavelength at the sweep's top; 321 calibrates


def run_key(case, mesh, boundary):
    return '%s_%s_%.1f' % (case.name, mesh, boundary)


def cached_run(args):
    case_name, mesh_name, boundary, work, threads = args
    case = CASES[case_name]
    path = os.path.join(work, run_key(case, mesh_name, boundary) + '.npz')
    if os.path.exists(path):
        return path
    sim_dir = tempfile.mkdtemp(prefix='sim_', dir=work)
    try:
        freqs, z, seconds, info = simulate(case, MESHES[mesh_name], boundary, sim_dir, threads)
    finally:
        shutil.rmtree(sim_dir, ignore_errors=True)
    np.savez(path, freqs=freqs, z=z, seconds=seconds, info=np.array(info))
    print('  %-28s %6.0f s  %d x %d x %d cells, finest dr %.2f mm dz %.2f mm, stopped at %.2f us' %
          (run_key(case, mesh_name, boundary), seconds, info[0], info[1], info[2],
           info[4] * 1e3, info[5] * 1e3, info[7] * 1e6), flush=True)
    return path


def load(work, case, mesh, boundary):
    d = np.load(os.path.join(work, run_key(case, mesh, boundary) + '.npz'))
    return d['freqs'], d['z'], float(d['seconds']), d['info']


def nec_reference(work, case):
    """nec2c on the calibrating uniform element at NEC_SEGMENTS."""
    cal = CASES[case.calibration]
    freqs = load(work, cal, *RUNS[0])[0]
    z_nec = {}
    for seg in NEC_SEGMENTS:
        z_nec[seg], n = nec2c_impedance(cal, seg, freqs, work)
    return z_nec, n


def calibrate(z_case, z_cal, z_nec, form='shunt'):
    """The case's impedance less the feed's error, the error being what the
    same run of the uniform element differs from nec2c by: an admittance in
    parallel with the terminals (the gap's capacitance and its fringe, the
    probes' places) or, for comparison, an impedance in series."""
    if form == 'shunt':
        return 1.0 / (1.0 / z_case - (1.0 / z_cal - 1.0 / z_nec))
    return z_case - (z_cal - z_nec)


EPS0 = 8.8541878128e-12


def gap_susceptance(case, freqs):
    """What the case's gap adds in parallel over its calibrating element's of
    the same length: the parallel-plate capacitance of the two end faces
    across the gap, eps0 pi (a^2 - a_cal^2) / gap for the dipole (the
    monopole's face over the mirror at half the gap, in series with its
    image). Zero when the two share the radius. The fringe field is left
    to the element's own (its circumference's share), and the figure's
    whole size counts in the uncertainty."""
    cal = CASES[case.calibration]
    dc = EPS0 * math.pi * (case.centre_radius ** 2 - cal.centre_radius ** 2) / case.gap
    return 2j * math.pi * np.asarray(freqs) * dc


def write_yag(path, case):
    """The element as a one-element design (CRLF, fixed columns)."""
    rows = ['%-50s' % case.name.upper(), ' Numel =  1', ' Driven =  1',
            ' FreqLow = %7.3f' % (min(case.f_report) / 1e6),
            ' FreqHigh = %7.3f' % (max(case.f_report) / 1e6),
            ' Element( 1) MaxSeg( 1) = %d' % len(case.sections_in)]
    for length, dia in case.sections_in:
        rows.append('%7.3f' % dia)
        rows.append('%8.3f' % length)
    with open(path, 'w', newline='') as fh:
        fh.write('\r\n'.join(rows) + '\r\n')


def fmt(v):
    return '%.3f' % v


def write_case(work, out_dir, case):
    runs = [load(work, case, *r) for r in RUNS]
    cals = [load(work, CASES[case.calibration], *r) for r in RUNS]
    freqs = runs[0][0]
    z_nec, nec_n = nec_reference(work, case)
    nec = z_nec[NEC_SEGMENTS[-1]]
    # each run calibrated by the uniform element's run of the same mesh and
    # boundary: what is left of their differences is the reference's error
    y_gap = gap_susceptance(case, freqs)

    def fix(z):
        return 1.0 / (1.0 / z - y_gap)

    ref = [fix(calibrate(r[1], c[1], nec)) for r, c in zip(runs, cals)]
    z_ref = ref[0]
    parts = {
        'mesh': ref[0] - ref[1],  # fine minus coarse
        'boundary': ref[2] - ref[1],  # far minus near
        'nec2c': fix(calibrate(runs[0][1], cals[0][1], z_nec[NEC_SEGMENTS[0]])) - z_ref,
        'form': fix(calibrate(runs[0][1], cals[0][1], nec, 'series')) - z_ref,
    }
    if np.any(y_gap != 0.0):
        parts['gap'] = calibrate(runs[0][1], cals[0][1], nec) - z_ref
    u_r = sum(np.abs(v.real) for v in parts.values())
    u_x = sum(np.abs(v.imag) for v in parts.values())
    res_ref = [resonance(freqs, z) for z in ref]
    if not all(np.isfinite(res_ref)):
        raise RuntimeError('%s: X does not pass zero inside %.3f-%.3f MHz; widen the sweep' %
                           (case.name, case.f_lo / 1e6, case.f_hi / 1e6))
    res_raw = [resonance(freqs, r[1]) for r in runs]
    res_parts = {
        'mesh': res_ref[0] - res_ref[1],
        'boundary': res_ref[2] - res_ref[1],
    }
    for key in list(parts)[2:]:
        res_parts[key] = resonance(freqs, z_ref + parts[key]) - res_ref[0]
    u_res = sum(abs(v) for v in res_parts.values())
    cal = CASES[case.calibration]
    head = [
        '# case: %s' % case.name,
        '# element: %s; a centre-fed dipole, the same both sides' % case.title,
        '# sections from the centre out (length in, diameter in): %s' %
        '; '.join('%g x %g' % s for s in case.sections_in),
        '# half length: %.4f m; design: %s.yag' % (case.half_length, case.name),
        '# method: openEMS FDTD, cylindrical wedge of 4 cells over 3 rad (rotational symmetry),'
        ' PEC mirror at the centre, PML, gap feed %s long, current 2 pi r H_alpha' %
        ('%.3f in' % case.gap_in if case.gap_in else 'one centre radius'),
    ]
    for (mesh, boundary), (_, _, t, info) in zip(RUNS, runs):
        m = MESHES[mesh]
        head.append('# run %s: %s mesh, boundary %.1f wavelength at %.3f MHz: finest cell dr %.3f mm'
                    ' dz %.3f mm, growth %.3f, %d x %d x %d lines (r, alpha, z), %.0f s' %
                    (run_key(case, mesh, boundary), mesh, boundary, case.f_lo / 1e6, info[4] * 1e3,
                     info[5] * 1e3, m.growth, info[0], info[1], info[2], t))
    head += [
        '# calibration: shunt admittance, the same run of %s (%s) minus nec2c at %d segments per'
        ' wavelength (%d segments), subtracted at each frequency' %
        (cal.name, cal.title, NEC_SEGMENTS[-1], nec_n),
    ]
    if case.calibration != case.name and case.gap_in:
        head.append('# calibration_reason: nec2c is in doubt on the thicker rod, so the feed\'s'
                    ' error is taken from a thin rod of the same gap and mesh, where nec2c'
                    ' converges; the raw FDTD alone moves 0.1-0.2 % with its mesh and boundary and is'
                    ' 0.15 % high on the thin rod (reference/README.md, "A thick rod")')
    if 'gap' in parts:
        head.append('# gap: the case\'s end faces across the gap add eps0 pi (a^2 - a_cal^2) / gap'
                    ' = %.4f pF over the calibrating element\'s, subtracted in parallel; its whole'
                    ' size is the part gap of the uncertainty' %
                    (gap_susceptance(case, [1.0 / (2.0 * math.pi)])[0].imag * 1e12))
    head += [
        '# resonance_mhz: %.4f' % (res_ref[0] / 1e6),
        '# resonance_uncertainty_mhz: %.4f' % (u_res / 1e6),
        '# resonance_parts_mhz: %s' %
        ', '.join('%s %+.4f' % (k, v / 1e6) for k, v in res_parts.items()),
        '# resonance_uncalibrated_mhz: fine %.4f, coarse %.4f, far %.4f' %
        tuple(v / 1e6 for v in res_raw),
        '# uncertainty: u_r, u_x = |mesh| + |boundary| + |nec2c| + |form|: the calibrated fine run'
        ' less the calibrated coarse one, the calibrated far boundary less the near one, the'
        ' calibration at %d less at %d segments per wavelength, series less shunt%s' %
        (NEC_SEGMENTS[0], NEC_SEGMENTS[-1],
         '; + |gap|, the gap correction' if 'gap' in parts else ''),
        '# columns: r, x the reference (the calibrated fine run); *_fine, *_coarse, *_far the runs'
        ' uncalibrated; *_cal_fine the calibrating element\'s fine run, *_cal_nec its nec2c'
        ' impedance (their difference: the FDTD\'s offset)',
        'freq_mhz,r_ohm,x_ohm,u_r_ohm,u_x_ohm,r_fine,x_fine,r_coarse,x_coarse,r_far,x_far,'
        'r_cal_fine,x_cal_fine,r_cal_nec,x_cal_nec',
    ]
    # the rows at the report frequencies, interpolated on the sweep's 401
    # points (at most 0.035 MHz apart: the error is far below a milliohm)
    at = np.asarray(case.f_report)

    def row(v):
        return np.interp(at, freqs, v.real) + 1j * np.interp(at, freqs, v.imag)

    columns = [row(v) for v in (z_ref, u_r + 1j * u_x, runs[0][1], runs[1][1], runs[2][1],
                                 cals[0][1], nec)]
    body = []
    for k, f in enumerate(at):
        values = []
        for c in columns:
            values += [c[k].real, c[k].imag]
        body.append(','.join(['%.4f' % (f / 1e6)] + [fmt(v) for v in values]))
    with open(os.path.join(out_dir, case.name + '.csv'), 'w') as fh:
        fh.write('\n'.join(head + body) + '\n')
    write_yag(os.path.join(out_dir, case.name + '.yag'), case)
    return res_ref[0], u_res, res_raw, columns[0], columns[1]


def transfer_check(work, source, target):
    """The correction of one uniform element applied to another of another
    radius, against nec2c on that one: how far a correction carries."""
    src, tgt = CASES[source], CASES[target]
    z_nec_src, _ = nec_reference(work, src)
    z_nec_tgt, _ = nec_reference(work, tgt)
    for r in RUNS[:2]:
        freqs, z_src = load(work, src, *r)[:2]
        z_tgt = load(work, tgt, *r)[1]
        z = calibrate(z_tgt, z_src, z_nec_src[NEC_SEGMENTS[-1]])
        nec = z_nec_tgt[NEC_SEGMENTS[-1]]
        rows = [int(np.argmin(np.abs(freqs - f))) for f in tgt.f_report]
        print('%s corrected by %s (%s mesh): resonance %.4f MHz, nec2c %.4f; Z - Z_nec2c: %s' %
              (target, source, r[0], resonance(freqs, z) / 1e6, resonance(freqs, nec) / 1e6,
               ', '.join('%.2f%+.2fj' % ((z[k] - nec[k]).real, (z[k] - nec[k]).imag)
                         for k in rows)))


def thick_transfer_check(work, name):
    """A rod calibrated by the thin rod (and the gap's capacitance) against
    nec2c's thin-wire kernel on it at 41, 81 and 161 segments per wavelength."""
    case = CASES[name]
    freqs = load(work, case, *RUNS[0])[0]
    z_nec = {}
    for seg in (41, 81, 161):
        z_nec[seg], _ = nec2c_impedance(case, seg, freqs, work)
    z_cal_nec = nec_reference(work, case)[0][NEC_SEGMENTS[-1]]
    rows = [int(np.argmin(np.abs(freqs - f))) for f in (416e6, 432e6, 448e6)]
    y_gap = gap_susceptance(case, freqs)
    for r in RUNS[:2]:
        z = load(work, case, *r)[1]
        z_cal = load(work, CASES[case.calibration], *r)[1]
        z = 1.0 / (1.0 / calibrate(z, z_cal, z_cal_nec) - y_gap)
        print('%s calibrated (%s mesh): resonance %.3f MHz; nec2c 41/81/161: %s;'
              ' Z - Z_nec2c(81): %s' %
              (name, r[0], resonance(freqs, z) / 1e6,
               ' / '.join('%.3f' % (resonance(freqs, v) / 1e6) for v in z_nec.values()),
               ', '.join('%.2f%+.2fj' % ((z[k] - z_nec[81][k]).real, (z[k] - z_nec[81][k]).imag)
                         for k in rows)))


WEDGES = ((4, 3.0), (4, 2.0), (6, 3.0))  # (cells, angle in rad): the first is the one used


def wedge_check(work, threads):
    """The uniform element's coarse run in wedges of other angles and cells:
    a rotationally symmetric field does not see the wedge."""
    case = CASES['uniform-20m']
    rows = None
    for cells, angle in WEDGES:
        sim_dir = tempfile.mkdtemp(prefix='wedge_', dir=work)
        try:
            freqs, z, seconds, _ = simulate(case, MESHES['coarse'], RUNS[1][1], sim_dir, threads,
                                            wedge_cells=cells, wedge_angle=angle)
        finally:
            shutil.rmtree(sim_dir, ignore_errors=True)
        rows = [int(np.argmin(np.abs(freqs - f))) for f in case.f_report]
        print('wedge %d cells over %.1f rad (%.0f s): resonance %.4f MHz; %s' %
              (cells, angle, seconds, resonance(freqs, z) / 1e6,
               ', '.join('%.2f MHz %.2f%+.2fj' % (freqs[k] / 1e6, z[k].real, z[k].imag)
                         for k in rows)), flush=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--out', default=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..',
                                                  'tests', 'fixtures', 'reference'))
    ap.add_argument('--work', default=os.path.join(os.path.dirname(os.path.abspath(__file__)), 'work'),
                    help='the runs are kept here; a run found is not repeated')
    ap.add_argument('--jobs', type=int, default=3, help='simulations at once')
    ap.add_argument('--threads', type=int, default=2, help='threads of each simulation')
    ap.add_argument('--cases', nargs='*', default=list(CASES))
    ap.add_argument('--wedge-check', action='store_true',
                    help="only show that the wedge's angle and cells do not matter")
    args = ap.parse_args()
    os.makedirs(args.work, exist_ok=True)
    if args.wedge_check:
        wedge_check(args.work, args.threads)
        return
    os.makedirs(args.out, exist_ok=True)
    names = []
    for name in args.cases:
        for n in (name, CASES[name].calibration):
            if n not in names:
                names.append(n)
    todo = [(n, m, b, args.work, args.threads) for n in names for m, b in RUNS]
    start = time.time()
    print('%d runs, %d at once' % (len(todo), args.jobs), flush=True)
    # the finest runs are the longest: start them first
    todo.sort(key=lambda t: t[1] != 'fine')
    from concurrent.futures import ProcessPoolExecutor
    with ProcessPoolExecutor(max_workers=args.jobs) as pool:
        list(pool.map(cached_run, todo))
    for name in args.cases:
        case = CASES[name]
        res, u_res, res_raw, z_ref, u = write_case(args.work, args.out, case)
        print('%s: resonance %.4f +- %.4f MHz (uncalibrated: fine %.4f, coarse %.4f, far %.4f)' %
              ((name, res / 1e6, u_res / 1e6) + tuple(v / 1e6 for v in res_raw)))
        for k, f in enumerate(case.f_report):
            print('  %8.3f MHz  R %7.2f +- %.2f  X %7.2f +- %.2f' %
                  (f / 1e6, z_ref[k].real, u[k].real, z_ref[k].imag, u[k].imag))
    if all(n in args.cases for n in ('uniform-20m', 'uniform-20m-1.25')):
        transfer_check(args.work, 'uniform-20m', 'uniform-20m-1.25')
    if all(n in args.cases for n in ('mid-70cm', 'thin-70cm')):
        thick_transfer_check(args.work, 'mid-70cm')
    print('done in %.0f s' % (time.time() - start))


if __name__ == '__main__':
    main()
