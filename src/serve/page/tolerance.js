// Tolerances: how exact the cuts must be (the study of `sorvatik
// tolerance`), the critical cuts marked in the dimensions table too.
'use strict';

// ---- tolerances --------------------------------------------------------------------------------

const TOLERANCE_FIGURES = [['gain_dbi', 'Gain dBi'], ['fb_db', 'F/B dB'], ['fr_db', 'F/R dB'],
                           ['r_ohm', 'R \u03a9'], ['x_ohm', 'X \u03a9'], ['swr', 'SWR']];

function toleranceCell(row, text, cls) {
  const c = row.insertCell();
  c.textContent = text;
  if (cls) c.className = cls;
  return c;
}

function toleranceHead(table, names) {
  const head = table.createTHead().insertRow();
  for (const h of names) {
    const th = document.createElement('th');
    th.textContent = h;
    head.appendChild(th);
  }
}

function cutWords(s) {
  return s.cut === 'length' ? 'element ' + s.element + ' length'
                            : 'spacing ' + s.spacing + '\u2013' + (s.spacing + 1);
}

// The cuts whose tolerance moves a figure by a noticeable step, marked in
// the dimensions table: the element's tip-to-tip cell, or the spacing cell.
function markCritical(sensitivities) {
  for (const c of document.querySelectorAll('#dimensions .critical')) {
    c.classList.remove('critical');
    c.removeAttribute('data-critical');
  }
  for (const s of sensitivities) {
    if (!s.critical) continue;
    const k = (s.cut === 'length' ? s.element : s.spacing) - 1;
    const row = document.querySelector('#dimensions tbody tr[data-element="' + k + '"]');
    if (!row) continue;
    const cell = s.cut === 'length' ? row.querySelector('td.tip')
        : row.querySelector('input[data-field="elements[' + k + '].spacing_in"]')?.closest('td');
    if (!cell) continue;
    cell.classList.add('critical');
    cell.dataset.critical = cutWords(s);
    cell.title = 'critical at the tolerance of the last tolerance study';
  }
}

function showTolerance(a) {
  const sens = $('tolerance-sensitivities');
  sens.textContent = '';
  toleranceHead(sens, ['cut', 'MHz'].concat(TOLERANCE_FIGURES.map((f) => f[1] + '/mm')));
  const body = sens.createTBody();
  for (const s of a.sensitivities) {
    s.points.forEach((p, i) => {
      const row = body.insertRow();
      if (s.critical) row.className = 'critical';
      toleranceCell(row, i === 0 ? (s.critical ? '\u2605 ' : '') + cutWords(s) : '', 'cut');
      toleranceCell(row, fix(p.freq_mhz, 3));
      for (const [key] of TOLERANCE_FIGURES) toleranceCell(row, fix(p[key + '_per_mm'], 4));
    });
  }
  const pct = $('tolerance-percentiles');
  pct.textContent = '';
  toleranceHead(pct, ['MHz', ''].concat(TOLERANCE_FIGURES.map((f) => f[1])));
  const pb = pct.createTBody();
  a.percentiles.forEach((p, i) => {
    const nominal = a.nominal[i];
    for (const [cls, name, values] of [['nominal', 'as designed', nominal], ['p5', '5 %', p.p5],
                                        ['p50', '50 %', p.p50], ['p95', '95 %', p.p95]]) {
      const row = pb.insertRow();
      row.className = cls;
      toleranceCell(row, cls === 'nominal' ? fix(p.freq_mhz, 3) : '');
      toleranceCell(row, name);
      for (const [key] of TOLERANCE_FIGURES) toleranceCell(row, fix(values[key], 2));
    }
  });
  const critical = a.sensitivities.filter((s) => s.critical).map(cutWords);
  $('tolerance-summary').textContent =
      (a.samples > 0 ? a.samples + ' built antennas (seed ' + a.seed + ', ' + a.tolerance.draw +
       '): ' + fix(100 * a.share_meeting, 1) + ' % meet the targets at every point. ' : '') +
      (critical.length === 0 ? 'No cut is critical at these tolerances.'
                             : 'Critical (\u2605): ' + critical.join(', ') + '.');
  const img = $('tolerance-plot');
  if (a.chart_svg) {
    img.src = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(a.chart_svg);
    img.hidden = false;
  } else {
    img.hidden = true;
  }
  markCritical(a.sensitivities);
  $('tolerance-result').hidden = false;
}

async function runTolerance(e) {
  if (e) e.preventDefault();
  $('tolerance-panel').hidden = false;
  $('tolerance-state').textContent = 'running\u2026';
  $('tolerance-run').disabled = true;
  try {
    await settled();
    const q = studyQuery({
      units: unit,
      length: $('tolerance-length').value.trim(),
      spacing: $('tolerance-spacing').value.trim(),
      diameter: $('tolerance-diameter').value.trim(),
      draw: $('tolerance-draw').value,
      samples: $('tolerance-samples').value.trim(),
      seed: $('tolerance-seed').value.trim(),
      min_fb: $('tolerance-min-fb').value.trim(),
      max_swr: $('tolerance-max-swr').value.trim(),
    });
    const res = await api('/api/tolerance?' + q);
    if (!res.ok) {
      $('tolerance-state').textContent = 'not run: ' + (await errorOf(res)).error;
      return;
    }
    const a = await res.json();
    $('tolerance-state').textContent = 'of the design as it was at the run';
    showTolerance(a);
  } finally {
    $('tolerance-run').disabled = false;
  }
}

$('tolerance').addEventListener('click', () => {
  $('tolerance-panel').hidden = false;
  $('tolerance-length').focus();
});
$('tolerance-settings').addEventListener('submit', runTolerance);
$('tolerance-close').addEventListener('click', () => {
  $('tolerance-panel').hidden = true;
  markCritical([]);
});
