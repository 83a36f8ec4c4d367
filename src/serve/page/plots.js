// The figures and the server's pictures.
'use strict';

// ---- figures and plots ------------------------------------------------------------------

const POINT_NAMES = ['Low', 'Centre', 'High'];

function figureCells(p) {
  return [fix(p.freq_mhz, 3), fix(p.gain_dbi, 2), fix(p.gain_dbd, 2), fix(p.fb_db, 2),
          fix(p.fr_db, 2), fix(p.r_ohm, 2), fix(p.x_ohm, 2), fix(p.swr, 2), fix(p.fsh_db, 2),
          fix(p.fsv_db, 2), fix(p.take_off_deg, 1), fix(p.efficiency, 4)];
}

function differenceCells(p, q) {
  const d = (key, decimals) => (p[key] === undefined || p[key] === null || q[key] === undefined || q[key] === null
    ? '' : fix(p[key] - q[key], decimals));
  return ['', d('gain_dbi', 2), d('gain_dbd', 2), d('fb_db', 2), d('fr_db', 2), d('r_ohm', 2),
          d('x_ohm', 2), d('swr', 2), d('fsh_db', 2), d('fsv_db', 2), d('take_off_deg', 1),
          d('efficiency', 4)];
}

function figureRow(body, cls, name, cells) {
  const row = body.insertRow();
  row.className = cls;
  const th = document.createElement('th');
  th.textContent = name;
  row.appendChild(th);
  cells.forEach((v, c) => {
    const td = row.insertCell();
    td.textContent = v;
    if (c === 10) td.className = 'over-ground';
    // After the SWR the SWR through the match, which match.js fills in.
    if (c === 7) row.insertCell().className = 'matched';
    if (c === 11) td.className = 'lossy';
  });
}

function showFigures(result) {
  const body = $('figures').tBodies[0];
  body.textContent = '';
  const ref = result.reference && reference ? result.reference.points : null;
  // The efficiency column only where the tubes' loss is in the figures.
  document.body.classList.toggle('lossy', result.points.some((p) => p.efficiency !== undefined));
  result.points.forEach((p, i) => {
    figureRow(body, 'design', POINT_NAMES[i] || '', figureCells(p));
    body.rows[body.rows.length - 1].dataset.point = String(i);
    if (ref && ref[i]) {
      figureRow(body, 'reference', 'reference', figureCells(ref[i]));
      figureRow(body, 'difference', '\u0394', differenceCells(p, ref[i]));
    }
  });
  // The model the answer says computed the figures, as the pictures' caption
  // names it.
  const model = (result.model || $('model').value) === 'classic' ? 'classic model' : 'full-wave model';
  const where = overGround ? 'over ' + result.ground.name + ' ground, ' +
      fix(result.ground.height_m, 2) + ' m up; gain at the take-off angle' : 'free space';
  const lossy = document.body.classList.contains('lossy');
  const tubes = lossy ? '; ' + $('conductivity').value + ' tubes, their loss in the gain (Eff)' : '';
  $('figures-note').textContent = model + ', ' + where + tubes +
      (ref ? '; reference: ' + (reference.label || '(no label)') + ', \u0394 = design \u2212 reference' : '');
}

function sliderFreq() {
  const lo = design.band.low_mhz;
  const hi = design.band.high_mhz;
  return lo + ((hi - lo) * Number($('pattern-slider').value)) / SLIDER_STEPS;
}

function bandCentre(b) { return Math.sqrt(b.low_mhz * b.high_mhz); }

function floorText() {
  const text = $('floor').value.trim();
  const value = Number(text);
  const good = text !== '' && Number.isFinite(value) && value < 0;
  $('floor').classList.toggle('bad', !good);
  return good ? text : '-30';
}

async function showPicture(id, path, isCurrent) {
  const res = await api(path);
  if (!isCurrent()) return;
  if (!res.ok) {
    const e = await errorOf(res);
    say(e.error, true);
    return;
  }
  const blob = await res.blob();
  if (!isCurrent()) return;
  if (shownUrls[id]) URL.revokeObjectURL(shownUrls[id]);
  shownUrls[id] = URL.createObjectURL(blob);
  shownBlobs[id] = blob;
  $(id).src = shownUrls[id];
}

// The pattern, and the slider, at the centre the figures use; again whenever
// the band changes (an import, an edge typed), so that the pattern is never
// drawn at a frequency of the band before.
let patternBand = '';
function patternAtCentre(b) {
  patternBand = b.low_mhz + '-' + b.high_mhz;
  const centre = bandCentre(b);
  patternMhz = centre;
  const at = b.high_mhz > b.low_mhz ? ((centre - b.low_mhz) / (b.high_mhz - b.low_mhz)) * SLIDER_STEPS : 0;
  $('pattern-slider').value = String(Math.round(at));
}

let patternSeq = 0;
function showPattern() {
  if (design.band.low_mhz + '-' + design.band.high_mhz !== patternBand) patternAtCentre(design.band);
  const f = patternMhz;
  $('pattern-freq').textContent = f.toFixed(3);
  const seq = ++patternSeq;
  const current = () => seq === patternSeq;
  const extra = { f: String(f), floor: floorText() };
  // Over ground the server's pattern is the elevation cut beside the
  // azimuth cut at the take-off angle. The pictures come as PNGs for the
  // screen: a browser shows one at once, where an SVG chart's letters took
  // it some 30 ms to draw.
  return showPicture('pattern-plot', '/api/plot/pattern.png?' + studyQuery(Object.assign({ for: 'screen' }, extra)), current);
}

async function showPlots() {
  const seq = ++plotSeq;
  const since = editAt;
  // The sweep and the Smith chart through the network (match.js), designed
  // for the design as it is now.
  await checkMatch();
  const matched = showMatchedFigures();
  const sweep = studyQuery(Object.assign({ for: 'screen' }, sweepExtra(), matchExtra()));
  await Promise.all([
    showPicture('sweep-plot', '/api/plot/sweep.png?' + sweep, () => seq === plotSeq),
    showPicture('smith-plot', '/api/plot/smith.png?' + sweep, () => seq === plotSeq),
    showPattern(),
    matched,
  ]);
  await Promise.all(['sweep-plot', 'smith-plot', 'pattern-plot'].map((id) => $(id).decode().catch(() => {})));
  if (seq === plotSeq && since > 0) {
    document.body.dataset.plotsMs = String(Math.round(performance.now() - since));
  }
}
