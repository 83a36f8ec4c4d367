// The whole sphere (GET /api/sphere): a 3D pattern drawn on a plain canvas
// and turned with the mouse, and a cut at any azimuth or elevation taken
// from the same grid. The surface's radius is the gain in dB above a floor
// 30 dB below the highest, as the pattern plots scale theirs; each cell is
// a quadrilateral painted far to near (a painter's order), coloured by gain.
'use strict';

const SPHERE_RANGE_DB = 30;
let sphere = null;                     // the last answer
const sphereView = { yaw: -0.6, pitch: 0.35 };

// The grid's gain at (theta, phi) in degrees, the nearest grid point; null
// below the ground (the upper half only over ground).
function sphereGain(thetaDeg, phiDeg) {
  const s = sphere;
  const q = Math.round(thetaDeg / s.step_deg);
  if (q < 0 || q >= s.theta_deg.length) return null;
  const n = s.phi_deg.length;
  const p = ((Math.round(phiDeg / s.step_deg) % n) + n) % n;
  return s.gain_dbi_grid[q][p];
}

function sphereRadius(g) {
  return Math.max(0, (g - (sphere.max_dbi - SPHERE_RANGE_DB)) / SPHERE_RANGE_DB);
}

function gainColour(t) {
  return 'hsl(' + Math.round(240 - 240 * t) + ', 75%, ' + Math.round(40 + 15 * t) + '%)';
}

// Boom along x (forward), elements along y, z up; turned by yaw about z,
// then pitch about the screen's horizontal.
function project(x, y, z) {
  const cy = Math.cos(sphereView.yaw), sy = Math.sin(sphereView.yaw);
  const cp = Math.cos(sphereView.pitch), sp = Math.sin(sphereView.pitch);
  const x1 = cy * x - sy * y, y1 = sy * x + cy * y;
  return { sx: y1, sy: -(cp * z - sp * x1), depth: cp * x1 + sp * z };
}

function drawSphere() {
  const canvas = $('sphere-3d');
  const ctx = canvas.getContext('2d');
  const w = canvas.width, h = canvas.height, scale = 0.42 * Math.min(w, h);
  ctx.clearRect(0, 0, w, h);
  if (!sphere) return;
  const th = sphere.theta_deg, ph = sphere.phi_deg, deg = Math.PI / 180;
  const point = (q, p) => {
    const t = th[q] * deg, f = ph[p % ph.length] * deg;
    const r = sphereRadius(sphere.gain_dbi_grid[q][p % ph.length]);
    return project(r * Math.sin(t) * Math.cos(f), r * Math.sin(t) * Math.sin(f), r * Math.cos(t));
  };
  const cells = [];
  for (let q = 0; q + 1 < th.length; ++q) {
    for (let p = 0; p < ph.length; ++p) {
      const c = [point(q, p), point(q, p + 1), point(q + 1, p + 1), point(q + 1, p)];
      const g = sphere.gain_dbi_grid[q][p];
      cells.push({ c, depth: (c[0].depth + c[2].depth) / 2, t: sphereRadius(g) });
    }
  }
  cells.sort((a, b) => a.depth - b.depth);
  ctx.lineWidth = 0.4;
  for (const cell of cells) {
    if (cell.t <= 0) continue;
    ctx.beginPath();
    cell.c.forEach((v, i) => {
      const x = w / 2 + scale * v.sx, y = h / 2 + scale * v.sy;
      if (i === 0) ctx.moveTo(x, y); else ctx.lineTo(x, y);
    });
    ctx.closePath();
    ctx.fillStyle = gainColour(cell.t);
    ctx.strokeStyle = 'rgba(0, 0, 0, 0.25)';
    ctx.fill();
    ctx.stroke();
  }
  // The axes: forward along the boom, the elements, up.
  for (const [x, y, z, name] of [[1.15, 0, 0, 'forward'], [0, 1.15, 0, 'elements'], [0, 0, 1.15, 'up']]) {
    const o = project(0, 0, 0), v = project(x, y, z);
    ctx.strokeStyle = '#1d2330';
    ctx.beginPath();
    ctx.moveTo(w / 2 + scale * o.sx, h / 2 + scale * o.sy);
    ctx.lineTo(w / 2 + scale * v.sx, h / 2 + scale * v.sy);
    ctx.stroke();
    ctx.fillStyle = '#1d2330';
    ctx.font = '12px sans-serif';
    ctx.fillText(name, w / 2 + scale * v.sx + 3, h / 2 + scale * v.sy);
  }
}

// The cut: at azimuth a, the vertical great circle through a (elevation 0
// towards a, 90 up, 180 towards a + 180, on below in free space); at
// elevation e, the cone of that elevation round the zenith (azimuth 0
// forward, 90 towards the elements' +y side).
function cutPoints() {
  const kind = $('sphere-cut').value;
  const at = Number($('sphere-cut-at').value) || 0;
  const pts = [];
  const step = sphere.step_deg;
  for (let a = 0; a < 360; a += step) {
    let theta, phi;
    if (kind === 'azimuth') {
      theta = 90 - at;
      phi = a;
    } else {
      // Elevation a along the circle: the horizontal part cos a towards at.
      const c = Math.cos(a * Math.PI / 180), s = Math.sin(a * Math.PI / 180);
      theta = Math.acos(Math.max(-1, Math.min(1, s))) * 180 / Math.PI;
      phi = c >= 0 ? at : at + 180;
    }
    const g = sphereGain(theta, phi);
    if (g !== null) pts.push({ angle: a, g });
  }
  return pts;
}

function drawCut() {
  const canvas = $('sphere-cut-plot');
  const ctx = canvas.getContext('2d');
  const w = canvas.width, h = canvas.height, R = 0.42 * Math.min(w, h);
  ctx.clearRect(0, 0, w, h);
  if (!sphere) return;
  ctx.strokeStyle = '#d5dae3';
  ctx.fillStyle = '#5b6576';
  ctx.font = '11px sans-serif';
  for (let db = 0; db <= SPHERE_RANGE_DB; db += 10) {
    ctx.beginPath();
    ctx.arc(w / 2, h / 2, R * (1 - db / SPHERE_RANGE_DB), 0, 2 * Math.PI);
    ctx.stroke();
    if (db < SPHERE_RANGE_DB) ctx.fillText((db === 0 ? '0' : '-' + db) + ' dB', w / 2 + 2, h / 2 - R * (1 - db / SPHERE_RANGE_DB) + 11);
  }
  const pts = cutPoints();
  ctx.strokeStyle = '#2f5d9b';
  ctx.lineWidth = 2;
  ctx.beginPath();
  let best = null;
  pts.forEach((pt, i) => {
    const r = R * sphereRadius(pt.g), t = pt.angle * Math.PI / 180;
    const x = w / 2 + r * Math.cos(t), y = h / 2 - r * Math.sin(t);
    if (i === 0) ctx.moveTo(x, y); else ctx.lineTo(x, y);
    if (!best || pt.g > best.g) best = pt;
  });
  if (!sphere.upper_half || $('sphere-cut').value === 'azimuth') ctx.closePath();
  ctx.stroke();
  ctx.lineWidth = 1;
  const kind = $('sphere-cut').value;
  $('sphere-cut-note').textContent = best
    ? (kind === 'azimuth' ? 'azimuth' : 'elevation') + ' cut: highest ' + best.g.toFixed(2) +
      ' dBi at ' + best.angle.toFixed(1) + '\u00b0'
    : 'no direction of this cut lies above the ground';
}

async function showSphere() {
  $('sphere-panel').hidden = false;
  $('sphere-state').textContent = 'computing\u2026';
  await settled();
  const res = await api('/api/sphere?' + studyQuery({ f: String(patternMhz), step: $('sphere-step').value,
    conductivity: $('sphere-tubes').value }));
  if (!res.ok) {
    sphere = null;
    $('sphere-state').textContent = 'not computed: ' + (await errorOf(res)).error;
    drawSphere();
    drawCut();
    return;
  }
  sphere = await res.json();
  $('sphere-state').textContent = fix(sphere.freq_mhz, 3) + ' MHz, ' + sphere.step_deg + '\u00b0 steps, highest ' +
      fix(sphere.max_dbi, 2) + ' dBi; average gain over the sphere ' + sphere.average_gain.toFixed(4) +
      (sphere.average_checks ? ' (1 within 0.5 %, as it must be without losses)'
        : sphere.lossless ? ' (NOT 1 within 0.5 %: the model\u2019s power balance is off)'
          : sphere.efficiency !== undefined && !sphere.upper_half
            ? ' (the efficiency ' + sphere.efficiency.toFixed(4) + ': the tubes take the rest)'
            : ' (below 1 by what the ground' + (sphere.efficiency !== undefined ? ' and the tubes take)' : ' takes)'));
  drawSphere();
  drawCut();
}

(function sphereMouse() {
  const canvas = $('sphere-3d');
  let from = null;
  canvas.addEventListener('pointerdown', (e) => { from = { x: e.clientX, y: e.clientY }; canvas.setPointerCapture(e.pointerId); });
  canvas.addEventListener('pointerup', () => { from = null; });
  canvas.addEventListener('pointermove', (e) => {
    if (!from) return;
    sphereView.yaw += (e.clientX - from.x) * 0.01;
    sphereView.pitch = Math.max(-1.5, Math.min(1.5, sphereView.pitch + (e.clientY - from.y) * 0.01));
    from = { x: e.clientX, y: e.clientY };
    drawSphere();
  });
})();

// Ta and G/T at the band's points, as sorvatik temperature gives them.
// Each request is numbered: only the latest one's answer fills the table, so
// that two asked at once (a change of tubes and a Compute) cannot both
// append their rows.
let temperatureAsked = 0;
async function showTemperature(e) {
  if (e) e.preventDefault();
  const asked = ++temperatureAsked;
  $('temperature-state').textContent = 'computing\u2026';
  const body = $('temperature-table').tBodies[0];
  body.textContent = '';
  await settled();
  const res = await api('/api/temperature?' + studyQuery({
    elevation: $('temperature-elevation').value.trim(), sky: $('temperature-sky').value.trim(),
    ground_temp: $('temperature-ground').value.trim(), conductivity: $('sphere-tubes').value }));
  if (asked !== temperatureAsked) return;
  if (!res.ok) {
    const why = (await errorOf(res)).error;
    if (asked === temperatureAsked) $('temperature-state').textContent = 'not computed: ' + why;
    return;
  }
  const t = await res.json();
  if (asked !== temperatureAsked) return;
  body.textContent = '';
  $('temperature-state').textContent = 'sky ' + t.sky + ', ground ' + t.ground_k + ' K';
  for (const p of t.points) {
    const row = body.insertRow();
    for (const v of [fix(p.freq_mhz, 3), fix(p.gain_dbi, 2), fix(p.gain_dbd, 2), fix(p.sky_k, 1),
      fix(p.pattern_k, 1), fix(p.loss_k, 1), fix(p.efficiency, 4), fix(p.ta_k, 1), fix(p.g_over_t_db_k, 2)]) {
      row.insertCell().textContent = v;
    }
  }
}

$('temperature-form').addEventListener('submit', showTemperature);
$('sphere-tubes').addEventListener('change', () => { showSphere(); showTemperature(); });
$('sphere').addEventListener('click', showSphere);
$('sphere-step').addEventListener('change', showSphere);
$('sphere-cut').addEventListener('change', drawCut);
$('sphere-cut-at').addEventListener('input', drawCut);
$('sphere-close').addEventListener('click', () => { $('sphere-panel').hidden = true; });
