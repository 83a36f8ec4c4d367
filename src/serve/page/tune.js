// Tune: its settings, the run, Cancel, Accept.
'use strict';

// ---- tuning ------------------------------------------------------------------------------------

let tuned = null;      // the tuned design, until accepted or discarded
let tuneFrom = null;   // the design the run started from
let tunePoll = 0;

function tuneRow(body, cls, label, p) {
  const row = body.insertRow();
  row.className = cls;
  const values = [label + ' ' + fix(p.freq_mhz, 3), fix(p.gain_dbi, 2), fix(p.gain_dbd, 2),
                  fix(p.fb_db, 2), fix(p.fr_db, 2), fix(p.r_ohm, 2), fix(p.x_ohm, 2),
                  fix(p.swr, 2)];
  for (const v of values) row.insertCell().textContent = v;
}

function showTuneResult(state) {
  const r = state.report;
  const body = $('tune-figures').tBodies[0];
  body.textContent = '';
  r.before.points.forEach((p, i) => {
    tuneRow(body, 'before', 'before', p);
    tuneRow(body, 'after', 'after', r.after.points[i]);
  });
  const changes = $('tune-changes');
  changes.textContent = '';
  for (const v of r.variables) {
    const li = document.createElement('li');
    const what = v.what === 'tip' ? 'tip of element ' + v.element
                                  : 'spacing after element ' + v.element;
    li.textContent = what + ': ' + changedLength(v.old_in) + ' \u2192 ' + changedLength(v.new_in) + ' ' +
        UNITS[unit].short + (v.held ? ' (held' + (v.blocked ? ': ' + v.blocked : '') + ')' : '');
    changes.appendChild(li);
  }
  const m = state.match;
  // The run's SWR is the one through the network.
  const swrHead = $('tune-figures').tHead.rows[0].cells[7];
  swrHead.textContent = m ? 'SWR matched' : 'SWR';
  swrHead.title = m ? 'through the ' + m.words : '';
  $('tune-match').hidden = !m;
  $('tune-match').textContent = !m ? '' : 'SWR through the ' + m.words + ' designed at ' +
      fix(m.design_freq_mhz, 3) + ' MHz; before: ' + (m.before === null ? 'none for this feed' : m.before) +
      '; after: ' + (m.after === null ? 'none for this feed' : m.after);
  $('tune-missed').textContent = r.missed.length === 0 ? ''
    : 'Missed: ' + r.missed.map((m) => m.what + ' at ' + fix(m.freq_mhz, 3) + ' MHz by ' + fix(m.by, 2)).join('; ');
  tuneAsked = false;
  $('tune-question').hidden = true;
  $('tune-keep').hidden = true;
  $('tune-accept').textContent = 'Accept into the page';
  $('tune-result').hidden = false;
}

function tuneRunning(on) {
  $('tune-start').disabled = on;
  $('tune-cancel').disabled = !on;
  $('tune-bar').hidden = !on;
  for (const el of $('tune-settings').querySelectorAll('input, select')) el.disabled = on;
}

async function pollTune() {
  const state = await (await api('/api/tune')).json();
  if (state.state === 'running') {
    const best = state.best_lowest_gain_dbi === null ? '' :
        ', best lowest gain so far ' + fix(state.best_lowest_gain_dbi, 2) + ' dBi';
    $('tune-progress').textContent = 'running: ' + state.evaluations + ' evaluations' + best;
    $('tune-bar').max = 1;
    $('tune-bar').value = state.progress;
    tunePoll = setTimeout(pollTune, 250);
    return;
  }
  tuneRunning(false);
  // A run that ended by itself shows its bar full (the server says 1 however
  // few of its most evaluations it needed); one cancelled or failed, none.
  $('tune-bar').value = state.progress;
  $('tune-bar').hidden = state.state !== 'done';
  if (state.state === 'done') {
    tuned = state.design;
    if (state.started_from) tuneFrom = state.started_from;
    $('tune-progress').textContent = 'done after ' + state.evaluations +
        ' evaluations; the tuned design is not applied until accepted';
    showTuneResult(state);
  } else if (state.state === 'cancelled') {
    $('tune-progress').textContent = 'cancelled; the design is unchanged';
  } else if (state.state === 'failed') {
    $('tune-progress').textContent = 'failed: ' + state.error;
  }
}

function tuneQuery() {
  const extra = {
    min_fb: $('tune-min-fb').value.trim(),
    max_swr: $('tune-max-swr').value.trim(),
    vary: $('tune-vary').value,
    points: $('tune-points').value.trim(),
    // The SWR through the match field's network, as zandril tune --match;
    // its parts in the page's unit.
    match: $('match').value.trim(),
    units: unit,
  };
  if ($('tune-keep-boom').checked) extra.keep_boom = '1';
  return studyQuery(extra);
}

$('tune').addEventListener('click', () => {
  $('tune-panel').hidden = false;
  $('tune-panel').scrollIntoView({ block: 'nearest' });
});

$('tune-close').addEventListener('click', () => { $('tune-panel').hidden = true; });

$('tune-settings').addEventListener('submit', async (e) => {
  e.preventDefault();
  await settled();
  $('tune-result').hidden = true;
  $('tune-progress').textContent = 'starting';
  tuned = null;
  tuneFrom = copyOf(design);
  tuneRunning(true);
  $('tune-bar').value = 0;
  const res = await api('/api/tune?' + tuneQuery(), { method: 'POST', body: '' });
  if (res.status !== 202) {
    tuneRunning(false);
    const e2 = await errorOf(res);
    $('tune-progress').textContent = 'not started: ' + e2.error;
    if (e2.field) {
      const id = { min_fb: 'tune-min-fb', max_swr: 'tune-max-swr', vary: 'tune-vary',
                   points: 'tune-points', keep_boom: 'tune-keep-boom', match: 'match' }[e2.field];
      if (id) $(id).classList.add('bad');
    }
    return;
  }
  for (const el of $('tune-settings').querySelectorAll('.bad')) el.classList.remove('bad');
  pollTune();
});

// Cancel ends the run at once; nothing in the page changes.
$('tune-cancel').addEventListener('click', async () => {
  clearTimeout(tunePoll);
  const res = await api('/api/tune', { method: 'DELETE' });
  tuneRunning(false);
  tuned = null;
  $('tune-progress').textContent = res.ok ? 'cancelled; the design is unchanged'
                                          : 'not cancelled: ' + (await errorOf(res)).error;
});

// The lengths a tune may change, as paths, with their values in a design.
function tunedFields(d) {
  const fields = {};
  d.elements.forEach((e, k) => {
    if (e.spacing_in !== undefined) fields['elements[' + k + '].spacing_in'] = e.spacing_in;
    e.tubes.forEach((t, j) => {
      fields['elements[' + k + '].tubes[' + j + '].dia_in'] = t.dia_in;
      fields['elements[' + k + '].tubes[' + j + '].len_in'] = t.len_in;
    });
  });
  return fields;
}

function setField(d, path, value) {
  const m = /^elements\[(\d+)\]\.(?:tubes\[(\d+)\]\.)?(\w+)$/.exec(path);
  const e = d.elements[Number(m[1])];
  if (m[2] === undefined) e[m[3]] = value;
  else e.tubes[Number(m[2])][m[3]] = value;
}

function sameShape(a, b) {
  return a.elements.length === b.elements.length &&
      a.elements.every((e, k) => e.tubes.length === b.elements[k].tubes.length);
}

// Accept applies the tuned lengths to the design the run started from. If
// the design was edited meanwhile, the tuned lengths go into the edited
// design where the edits left them as they were; where an edit and the tune
// changed the same length, or the design's shape changed, the page asks.
// Either way it is one change, and Undo brings back what was before.
let tuneAsked = false;

function acceptWhole(what) {
  const next = Object.assign(copyOf(tuned), { file: design.file });
  closeTune();
  change((x) => {
    for (const k of Object.keys(x)) delete x[k];
    Object.assign(x, next);
    return undefined;
  }, what);
}

$('tune-accept').addEventListener('click', async () => {
  if (tuned === null) return;
  await settled();
  if (tuneAsked || textOf(design) === textOf(tuneFrom)) {
    acceptWhole('The tuned design is in the page (unsaved); Undo takes it back.');
    return;
  }
  const from = tunedFields(tuneFrom);
  const after = tunedFields(tuned);
  const now = tunedFields(design);
  const changedByTune = Object.keys(after).filter((p) => after[p] !== from[p]);
  const clash = !sameShape(design, tuneFrom) || changedByTune.some((p) => now[p] !== from[p]);
  if (clash) {
    tuneAsked = true;
    $('tune-question').textContent = 'The design was edited while the tune ran, in lengths the tune ' +
        'changed too (or elements or tubes were added or removed). Accept puts the tuned design in ' +
        'the page in place of those edits (Undo brings them back); Keep my edits discards the tune.';
    $('tune-question').hidden = false;
    $('tune-keep').hidden = false;
    $('tune-accept').textContent = 'Accept the tuned design';
    return;
  }
  closeTune();
  change((x) => {
    for (const p of changedByTune) setField(x, p, after[p]);
    return undefined;
  }, 'The tuned lengths are in the page with the edits made meanwhile (unsaved); Undo takes them back.');
});

$('tune-keep').addEventListener('click', () => {
  closeTune();
  say('The tune is discarded; your edits stay.');
});

function closeTune() {
  tuned = null;
  tuneAsked = false;
  $('tune-result').hidden = true;
  $('tune-question').hidden = true;
  $('tune-keep').hidden = true;
  $('tune-panel').hidden = true;
  $('tune-progress').textContent = '';
  $('tune-bar').hidden = true;
}

$('tune-discard').addEventListener('click', closeTune);
