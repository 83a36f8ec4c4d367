// The NEC-2 check.
'use strict';

// ---- the NEC-2 check ----------------------------------------------------------------------------

const NEC_COLUMNS = [['gain', 'Gain dBi', 'gain_dbi', 'nec_gain_dbi', 'gain_diff_db'],
                     ['fb', 'F/B dB', 'fb_db', 'nec_fb_db', 'fb_diff_db'],
                     ['r', 'R \u03a9', 'r_ohm', 'nec_r_ohm', 'r_diff_ohm'],
                     ['x', 'X \u03a9', 'x_ohm', 'nec_x_ohm', 'x_diff_ohm']];

// Over ground, the take-off angles too (the answer has them only there).
const NEC_TAKE_OFF = ['take-off', 'Take-off \u00b0', 'take_off_deg', 'nec_take_off_deg', 'take_off_diff_deg'];

function showNec(answer) {
  const table = $('nec-table');
  table.textContent = '';
  const columns = answer.ground ? NEC_COLUMNS.concat([NEC_TAKE_OFF]) : NEC_COLUMNS;
  const head = table.createTHead().insertRow();
  for (const h of ['MHz', ''].concat(columns.map((c) => c[1]))) {
    const th = document.createElement('th');
    th.textContent = h;
    head.appendChild(th);
  }
  const body = table.createTBody();
  const rows = necRows(answer);
  for (const p of answer.points) {
    for (const [cls, name, key] of rows) {
      const row = body.insertRow();
      row.className = cls;
      row.insertCell().textContent = cls === 'model' ? fix(p.freq_mhz, 3) : '';
      row.insertCell().textContent = name;
      for (const c of columns) row.insertCell().textContent = fix(p[key(c)], c === NEC_TAKE_OFF ? 1 : 2);
    }
  }
  $('nec-state').textContent = 'nec2c, ' + answer.segments + ' segments (' +
      answer.segments_per_wavelength + ' per wavelength); \u0394 = model \u2212 NEC-2';
  // What NEC-2 is worth on stepped tubes, and which figures to trust.
  $('nec-note').textContent = answer.stepped_note || '';
  $('nec-note').hidden = !answer.stepped_note;
}

async function runNec() {
  $('nec-panel').hidden = false;
  $('nec-state').textContent = 'running nec2c\u2026';
  $('nec-table').textContent = '';
  $('nec-note').hidden = true;
  $('nec').disabled = true;
  try {
    await settled();
    const res = await api('/api/nec?' + studyQuery({ segments_per_wavelength: $('nec-segments').value }));
    if (!res.ok) {
      $('nec-state').textContent = 'not run: ' + (await errorOf(res)).error;
      return;
    }
    showNec(await res.json());
  } finally {
    $('nec').disabled = false;
  }
}

$('nec').addEventListener('click', runNec);
// Another segmentation is another run of nec2c.
$('nec-segments').addEventListener('change', runNec);
$('nec-close').addEventListener('click', () => { $('nec-panel').hidden = true; });
