// The page of `sorvatik serve`: a designer's workbench on one design. The
// design is edited here (every value, elements and tubes added and removed,
// the label, the band, the fed element), each change sent whole to the
// server, which checks it against what the data file holds and answers with
// the figures; the plots are the server's pictures. Every accepted change is
// kept in an undo history for as long as the page is open.
// Changes go to the server one at a time, in order; typing coalesces into
// the newest edit, so the server always ends with the last one.
'use strict';

// The token comes once, in the address's fragment (#token=...), which the
// browser never sends on; the page keeps it here only, sends it as the
// X-Token header, and takes it out of the address at once so that it stays
// in no history.
const token = new URLSearchParams(location.hash.slice(1)).get('token') || '';
history.replaceState(null, '', location.pathname);
const SVG = 'http://www.w3.org/2000/svg';
// A keystroke is sent from its own event (a timer, even of 0 ms, waited for
// the next frame to be drawn, some 10 ms); the queue lets only the newest
// typing wait while a change is in flight. Fields whose values are read as
// a whole (a height, a ground, a sweep range) wait for a pause.
const FIELD_PAUSE_MS = 50;
const SLIDER_STEPS = 1000;
// Keystrokes in one cell this close together are one step of the undo history.
const COALESCE_MS = 1500;

let design = null;        // as the server last accepted it
let limits = null;        // what each field holds (GET /api/limits)
let savedText = '';       // the design as last saved (or loaded), as JSON text
let reference = null;     // the pinned design, or null
let overGround = false;   // the figures shown are over ground
let queue = [];           // changes not yet sent, oldest first
let sending = false;
let editTimer = 0;
let plotSeq = 0;
let patternTimer = 0;
let patternMhz = 0;
let editAt = 0;           // when the change being redrawn was made (performance.now)
const shownUrls = {};
const shownBlobs = {};  // each picture as shown, for those who read it back

// The undo history: the accepted designs as JSON text, `at` the one shown.
const undo = { steps: [], at: -1, lastField: null, lastAt: 0 };

const $ = (id) => document.getElementById(id);

function api(path, options = {}) {
  const headers = Object.assign({ 'X-Token': token }, options.headers || {});
  return fetch(path, Object.assign({}, options, { headers }));
}

async function errorOf(res) {
  const e = await res.json().catch(() => ({ error: res.status + ' ' + res.statusText }));
  return e;
}

// ---- what every analysis is asked with ---------------------------------------

function z0Text() {
  const text = $('z0').value.trim();
  const value = Number(text);
  const good = text !== '' && Number.isFinite(value) && value > 0;
  $('z0').classList.toggle('bad', !good);
  return good ? text : null;
}

function groundText() {
  const choice = $('ground').value;
  return choice === 'custom' ? $('ground-custom').value.trim() : choice;
}

// The model, line, height and ground as query parameters, as the command
// line takes them; no height is free space.
function studyQuery(extra = {}) {
  const q = new URLSearchParams();
  q.set('model', $('model').value);
  q.set('z0', z0Text() || '50');
  const height = $('height').value.trim();
  if (height !== '') {
    q.set('height', height);
    q.set('ground', groundText());
  }
  for (const [k, v] of Object.entries(extra)) {
    if (v !== undefined && v !== null && v !== '') q.set(k, v);
  }
  return q.toString();
}

function sweepExtra() {
  return { from: $('sweep-from').value.trim(), to: $('sweep-to').value.trim(),
           points: $('sweep-points').value.trim() };
}

// Two decimals of the figure the server gives (itself 4 decimals).
function fix(x, decimals) {
  if (x === null || x === undefined) return '';
  const s = Number(x).toFixed(decimals);
  return /^-0\.0*$/.test(s) ? s.slice(1) : s;
}

function say(text, isError = false) {
  $('message').textContent = text || '';
  $('message').classList.toggle('bad', isError);
}

function stripFile(d) {
  const copy = Object.assign({}, d);
  delete copy.file;
  return copy;
}

function textOf(d) { return JSON.stringify(stripFile(d)); }
function copyOf(d) { return JSON.parse(JSON.stringify(d)); }

function markUnsaved() {
  const unsaved = design !== null && textOf(design) !== savedText;
  $('unsaved').hidden = !unsaved;
  document.title = (unsaved ? '* ' : '') + 'sorvatik ' + (design ? design.file : '');
}

window.addEventListener('beforeunload', (e) => {
  if (design !== null && textOf(design) !== savedText) {
    e.preventDefault();
    e.returnValue = '';
  }
});

// ---- units ------------------------------------------------------------------------
// The server speaks inches, as the data file does; the table shows and takes
// the unit chosen. A length is shown as the file will hold it (rounded to
// 0.001 inch) and converted for display with as many decimals as carry that
// thousandth (0.01 mm is 0.0004 inch), so that reading a shown figure back
// gives the file's value.
const UNITS = {
  in: { inches: 1, decimals: 3, words: 'inches', short: 'in' },
  mm: { inches: 1 / 25.4, decimals: 2, words: 'millimetres', short: 'mm' },
  cm: { inches: 1 / 2.54, decimals: 3, words: 'centimetres', short: 'cm' },
  m: { inches: 1 / 0.0254, decimals: 5, words: 'metres', short: 'm' },
};
let unit = 'in';

function heldInches(inches) { return Math.round(inches * 1000) / 1000; }

// What a cell shows for a length in inches. In inches, the number as the
// server gave it.
function shownLength(inches, u = unit) {
  if (u === 'in') return String(inches);
  return fix(heldInches(inches) / UNITS[u].inches, UNITS[u].decimals);
}

// A derived length (a sum), with the unit's decimals.
function derivedLength(inches) {
  return fix(heldInches(inches) / UNITS[unit].inches, UNITS[unit].decimals) + ' ' + UNITS[unit].short;
}

// A number typed into a cell, in inches as the file will hold it.
function typedInches(value, u = unit) {
  if (u === 'in') return value;
  return heldInches(value * UNITS[u].inches);
}

// ---- the head: label, band, file ---------------------------------------------------

function showHead() {
  // `label` is the label as it shows; a label the file holds in bytes that
  // are not UTF-8 comes with them in `label_bytes`, which every copy of the
  // design keeps and sends back untouched until the label is edited, so
  // that Save writes them as they came.
  if (document.activeElement !== $('label')) $('label').value = design.label;
  $('label').placeholder = '(no label)';
  $('file').textContent = design.file;
  if (document.activeElement !== $('band-low')) $('band-low').value = String(design.band.low_mhz);
  if (document.activeElement !== $('band-high')) $('band-high').value = String(design.band.high_mhz);
  markUnsaved();
}

// ---- the top view ------------------------------------------------------------------

function svgEl(name, attrs, parent) {
  const el = document.createElementNS(SVG, name);
  for (const [k, v] of Object.entries(attrs)) el.setAttribute(k, v);
  if (parent) parent.appendChild(el);
  return el;
}

function positionsOf(d) {
  const pos = [0];
  for (let k = 0; k + 1 < d.elements.length; k++) pos.push(pos[k] + d.elements[k].spacing_in);
  return pos;
}

function halfLength(e) { return e.tubes.reduce((s, t) => s + t.len_in, 0); }

// Lengths and spacings to scale, the boom across the picture with element 1
// at the left and forward to the right, whatever the window's shape; tube
// diameters widened by a stated factor so that the steps can be seen.
function drawTopView(d) {
  const svg = $('topview');
  while (svg.firstChild) svg.removeChild(svg.firstChild);
  const pos = positionsOf(d);
  const half = d.elements.map(halfLength);
  const first = Math.min(...pos);
  const boom = Math.max(...pos) - first;
  const reach = Math.max(1, ...half);
  const maxDia = Math.max(0.01, ...d.elements.flatMap((e) => e.tubes.map((t) => t.dia_in)));
  const extent = Math.max(boom, 2 * reach);
  const widen = Math.max(1, Math.round((extent * 0.014) / maxDia));
  const margin = extent * 0.04;
  // Labels of about 12 pixels, whatever the beam's size; the arrow for the
  // forward direction in the right margin, long enough for its word.
  const pxWide = svg.clientWidth || 800;
  const pxHigh = svg.clientHeight || 300;
  let arrow = extent * 0.1;
  let scale = 1;
  let fontSize = 1;
  for (let pass = 0; pass < 2; pass++) {
    scale = Math.min(pxWide / (boom + 2 * margin + arrow), pxHigh / (2 * reach + 2 * margin));
    fontSize = 12 / scale;
    arrow = Math.max(extent * 0.1, fontSize * 6);
  }
  const width = boom + 2 * margin + arrow;
  const height = 2 * reach + 2 * margin;
  const labelRoom = fontSize * 2.2;
  svg.setAttribute('viewBox', [first - margin, -reach - margin, width, height + labelRoom].join(' '));
  svg.setAttribute('preserveAspectRatio', 'xMidYMid meet');
  svgEl('line', { x1: first, y1: 0, x2: first + boom, y2: 0, class: 'boom',
                  'stroke-width': maxDia * widen * 0.6 }, svg);
  d.elements.forEach((e, k) => {
    const fed = k + 1 === d.driven;
    const g = svgEl('g', { class: fed ? 'element fed' : 'element', 'data-element': k + 1 }, svg);
    let r = 0;
    for (const t of e.tubes) {
      const w = Math.max(t.dia_in * widen, 0);
      const len = Math.max(t.len_in, 0);
      for (const side of [-1, 1]) {
        svgEl('rect', { x: pos[k] - w / 2, y: side < 0 ? -(r + len) : r, width: w, height: len,
                        class: 'tube' }, g);
      }
      r += len;
    }
    const text = svgEl('text', { x: pos[k], y: reach + fontSize * 1.5, 'text-anchor': 'middle',
                                 'font-size': fontSize }, g);
    text.textContent = String(k + 1) + (fed ? ' fed' : '');
  });
  // The forward direction: along the boom, past the last element, named
  // under the arrow.
  const x0 = first + boom + Math.max(margin * 0.6, fontSize);
  const x1 = first + boom + margin + arrow;
  const headLen = Math.min((x1 - x0) * 0.4, fontSize * 1.2);
  const g = svgEl('g', { id: 'forward-arrow' }, svg);
  svgEl('line', { x1: x0, y1: 0, x2: x1 - headLen, y2: 0, class: 'forward',
                  'stroke-width': fontSize * 0.2 }, g);
  svgEl('path', { d: `M ${x1} 0 L ${x1 - headLen} ${-headLen * 0.5} L ${x1 - headLen} ${headLen * 0.5} Z`,
                  class: 'forward-head' }, g);
  const t = svgEl('text', { x: x1, y: fontSize * 1.6, 'text-anchor': 'end', 'font-size': fontSize }, g);
  t.textContent = 'forward';
  $('scale-note').textContent = 'to scale, forward to the right; tube diameters \u00d7' + widen;
}

// ---- the dimension table -------------------------------------------------------------

// The range a field holds, in the unit shown, for the cell's hint and the
// check made before anything is sent.
const rangeCache = new Map();  // kind and unit to the range shown
function rangeOf(kind) {
  const key = kind + ' ' + unit;
  if (rangeCache.has(key)) return rangeCache.get(key);
  const range = rangeShown(kind);
  if (limits) rangeCache.set(key, range);
  return range;
}

function rangeShown(kind) {
  if (!limits || !limits[kind]) return null;
  const l = limits[kind];
  if (kind.endsWith('_mhz') || unit === 'in') return { min: l.min, max: l.max, text: l.text };
  const u = UNITS[unit];
  const lo = fix(l.min / u.inches, u.decimals);
  const hi = fix(l.max / u.inches, u.decimals);
  return { min: l.min, max: l.max,
           text: l.text.replace(/from .* to .* inches$/, 'from ' + lo + ' to ' + hi + ' ' + u.words) };
}

function kindOf(field) {
  const m = /(\w+)$/.exec(field);
  return m ? m[1] : '';
}

function numberCell(row, field, inches) {
  const td = document.createElement('td');
  const input = document.createElement('input');
  input.type = 'text';
  input.inputMode = 'decimal';
  input.value = shownLength(inches);
  input.dataset.field = field;
  const range = rangeOf(kindOf(field));
  if (range) input.title = range.text;
  input.addEventListener('input', () => typed(field));
  input.addEventListener('focus', () => hint(input, true));
  input.addEventListener('blur', () => hint(input, false));
  td.appendChild(input);
  const reason = document.createElement('div');
  reason.className = 'reason';
  td.appendChild(reason);
  row.appendChild(td);
}

// The range shows under a cell while it has the focus, unless a reason does.
function hint(input, on) {
  const reason = input.parentElement.querySelector('.reason');
  if (!reason || input.classList.contains('bad')) return;
  const range = rangeOf(kindOf(input.dataset.field));
  reason.textContent = on && range ? range.text : '';
  reason.classList.toggle('hint', on);
}

function actionButton(td, text, title, onClick, disabled = false) {
  const b = document.createElement('button');
  b.type = 'button';
  b.textContent = text;
  b.title = title;
  b.disabled = disabled;
  b.addEventListener('click', onClick);
  td.appendChild(b);
  return b;
}

function buildTable(d) {
  const table = $('dimensions');
  table.textContent = '';
  const columns = Math.max(1, ...d.elements.map((e) => e.tubes.length));
  const head = table.createTHead().insertRow();
  const th = (text, title) => {
    const h = document.createElement('th');
    h.textContent = text;
    if (title) h.title = title;
    head.appendChild(h);
  };
  th('Fed', 'the element the line feeds');
  th('Element');
  th('Position', 'from element 1 along the boom');
  th('Spacing to next');
  th('Tip to tip', 'the whole element');
  for (let j = 1; j <= columns; j++) {
    th('Tube ' + j + ' dia');
    th('Tube ' + j + ' length');
  }
  th('');
  const body = table.createTBody();
  const pos = positionsOf(d);
  const n = d.elements.length;
  const maxElements = limits ? limits.elements.max : 50;
  const maxTubes = limits ? limits.tubes.max : 7;
  d.elements.forEach((e, k) => {
    const row = body.insertRow();
    row.dataset.element = String(k);
    if (k + 1 === d.driven) row.className = 'fed';
    const fedCell = row.insertCell();
    const radio = document.createElement('input');
    radio.type = 'radio';
    radio.name = 'fed';
    radio.checked = k + 1 === d.driven;
    radio.dataset.field = 'driven';
    radio.setAttribute('aria-label', 'feed element ' + (k + 1));
    radio.addEventListener('change', () => change((x) => { x.driven = k + 1; }));
    fedCell.appendChild(radio);
    const name = document.createElement('th');
    name.className = 'element';
    name.textContent = (k + 1) + (k + 1 === d.driven ? ' (fed)' : '');
    row.appendChild(name);
    const place = row.insertCell();
    place.className = 'derived position';
    place.textContent = derivedLength(pos[k]);
    if (k + 1 < n) {
      numberCell(row, 'elements[' + k + '].spacing_in', e.spacing_in);
    } else {
      row.insertCell();
    }
    const tip = row.insertCell();
    tip.className = 'derived tip';
    tip.textContent = derivedLength(2 * halfLength(e));
    for (let j = 0; j < columns; j++) {
      if (j < e.tubes.length) {
        numberCell(row, 'elements[' + k + '].tubes[' + j + '].dia_in', e.tubes[j].dia_in);
        numberCell(row, 'elements[' + k + '].tubes[' + j + '].len_in', e.tubes[j].len_in);
      } else {
        row.insertCell();
        row.insertCell();
      }
    }
    const cellOfActions = row.insertCell();
    cellOfActions.className = 'actions';
    const acts = document.createElement('div');
    acts.className = 'row-actions';
    cellOfActions.appendChild(acts);
    actionButton(acts, '+ element', 'add an element after this one', () => addElementAfter(k),
                 n >= maxElements).dataset.action = 'add-after';
    actionButton(acts, '\u2212 element', 'remove this element', () => removeElement(k),
                 n <= 1).dataset.action = 'remove';
    actionButton(acts, '+ tube', 'add a tube at the tip', () => addTube(k),
                 e.tubes.length >= maxTubes).dataset.action = 'add-tube';
    actionButton(acts, '\u2212 tube', 'remove the tube at the tip', () => removeTube(k),
                 e.tubes.length <= 1).dataset.action = 'remove-tube';
  });
  $('add-first').disabled = n >= maxElements;
  const boom = pos[pos.length - 1] - pos[0];
  $('boom-note').textContent = 'boom ' + derivedLength(boom) + ', ' + n +
      (n === 1 ? ' element' : ' elements');
}

// Positions, tip-to-tip lengths and the boom as the cells now read, without
// waiting for the server.
function refreshDerived(d = designFromInputs(false)) {
  if (d === null) return;
  const pos = positionsOf(d);
  document.querySelectorAll('#dimensions tbody tr').forEach((row, k) => {
    row.querySelector('td.position').textContent = derivedLength(pos[k]);
    row.querySelector('td.tip').textContent = derivedLength(2 * halfLength(d.elements[k]));
  });
  $('boom-note').textContent = 'boom ' + derivedLength(pos[pos.length - 1]) + ', ' +
      d.elements.length + (d.elements.length === 1 ? ' element' : ' elements');
}

function clearMarks() {
  for (const input of document.querySelectorAll('input.bad')) {
    input.classList.remove('bad');
    input.title = rangeOf(kindOf(input.dataset.field || ''))?.text || '';
    const reason = reasonFor(input);
    if (reason) reason.textContent = '';
  }
  for (const row of document.querySelectorAll('#dimensions tr.bad')) row.classList.remove('bad');
  document.querySelector('.control-reason').textContent = '';
}

function reasonFor(input) {
  if (input.id === 'label') return document.querySelector('.reason[data-for="label"]');
  if (input.id === 'band-low' || input.id === 'band-high') {
    return document.querySelector('.reason[data-for="band"]');
  }
  if (input.closest('#controls')) return document.querySelector('.control-reason');
  return input.parentElement.querySelector('.reason');
}

function mark(input, reason) {
  input.classList.add('bad');
  input.title = reason;
  const r = reasonFor(input);
  if (r) {
    r.classList.remove('hint');
    r.textContent = reason;
  }
}

// The cells' values set into a copy of the accepted design; null (and the
// cells marked, when `marking`) when one holds something that is not a
// number or lies beyond what its field holds.
function designFromInputs(marking = true) {
  const d = copyOf(design);
  let ok = true;
  const bad = (input, why) => {
    if (marking) mark(input, why);
    ok = false;
  };
  for (const input of document.querySelectorAll('#dimensions input[type=text]')) {
    const text = input.value.trim();
    const value = Number(text);
    if (text === '' || !Number.isFinite(value)) {
      bad(input, 'not a number');
      continue;
    }
    const m = input.fieldPath ||
        (input.fieldPath = /^elements\[(\d+)\]\.(?:tubes\[(\d+)\]\.)?(\w+)$/.exec(input.dataset.field));
    const element = d.elements[Number(m[1])];
    const inches = typedInches(value);
    const range = rangeOf(m[3]);
    if (range && (inches < range.min || inches > range.max)) {
      bad(input, range.text);
      continue;
    }
    if (m[2] === undefined) element[m[3]] = inches;
    else element.tubes[Number(m[2])][m[3]] = inches;
  }
  for (const [id, key] of [['band-low', 'low_mhz'], ['band-high', 'high_mhz']]) {
    const text = $(id).value.trim();
    const value = Number(text);
    if (text === '' || !Number.isFinite(value)) {
      bad($(id), 'not a number');
      continue;
    }
    const range = rangeOf(key);
    if (range && (value < range.min || value > range.max)) {
      bad($(id), range.text);
      continue;
    }
    d.band[key] = value;
  }
  const label = $('label').value;
  if (label !== design.label) {
    d.label = label;
    delete d.label_bytes;  // edited: the bytes no longer go with it
  }
  return ok ? d : null;
}

// ---- changes and the undo history --------------------------------------------------

// A cell typed into: the cells as they read are one change, coalesced with
// the cell's earlier keystrokes in the undo history. A keystroke that leaves
// a cell without a number, or beyond its field, marks it and sends nothing.
function typed(field) {
  editAt = performance.now();
  clearTimeout(editTimer);
  clearMarks();
  const d = designFromInputs();
  if (d === null || z0Text() === null) {
    // The newest typing is what is meant: older typing still waiting goes.
    queue = queue.filter((item) => item.kind !== 'typed');
    return;
  }
  enqueue({ kind: 'typed', design: d, field });
  // The positions and lengths as typed, once the change is on its way.
  refreshDerived(d);
}

// A change made by a button: applied to the design as the cells read (or,
// when one of them holds no number, as last accepted).
function change(edit, what = '') {
  clearTimeout(editTimer);
  const base = designFromInputs(false) || copyOf(design);
  const why = edit(base);
  if (typeof why === 'string') {
    say(why, true);
    return;
  }
  editAt = performance.now();
  enqueue({ kind: 'change', design: base, rebuild: true, what });
}

function enqueue(item) {
  const last = queue[queue.length - 1];
  // Typing replaces typing not yet sent: only its newest state matters.
  if (item.kind === 'typed' && last && last.kind === 'typed') queue[queue.length - 1] = item;
  else queue.push(item);
  sendNext();
}

function record(d, field) {
  const text = textOf(d);
  if (text === undo.steps[undo.at]) return;
  const now = performance.now();
  const coalesce = field && field === undo.lastField && now - undo.lastAt < COALESCE_MS &&
      undo.at === undo.steps.length - 1 && undo.at > 0;
  if (coalesce) {
    undo.steps[undo.at] = text;
  } else {
    undo.steps = undo.steps.slice(0, undo.at + 1);
    undo.steps.push(text);
    undo.at = undo.steps.length - 1;
  }
  undo.lastField = field || null;
  undo.lastAt = now;
  showUndo();
}

function showUndo() {
  $('undo').disabled = undo.at <= 0;
  $('redo').disabled = undo.at >= undo.steps.length - 1;
  document.body.dataset.undoAt = String(undo.at);
  document.body.dataset.undoSteps = String(undo.steps.length);
}

// Undo while cells hold typing not yet accepted first puts the cells back
// as accepted; otherwise it steps back one change. The step is taken when
// its turn to be sent comes, after every change before it.
function stepHistory(by) {
  clearTimeout(editTimer);
  editAt = performance.now();
  enqueue({ kind: 'history', by });
}

async function sendNext() {
  if (sending || queue.length === 0) return;
  let item = queue.shift();
  sending = true;
  try {
    if (item.kind === 'history') {
      const pending = designFromInputs(false);
      const unsent = pending === null || textOf(pending) !== textOf(design);
      let at = undo.at;
      if (!(item.by < 0 && unsent)) at = Math.max(0, Math.min(undo.steps.length - 1, undo.at + item.by));
      const d = Object.assign(JSON.parse(undo.steps[at]), { file: design.file });
      item = { kind: 'history', design: d, rebuild: true, at };
    }
    const text = JSON.stringify(item.design);
    const res = await api('/api/design?' + studyQuery(), {
      method: 'PUT',
      headers: { 'Content-Type': 'application/json' },
      body: text,
    });
    const answer = await res.json();
    if (res.ok) {
      design = item.design;
      if (item.kind === 'history') {
        undo.at = item.at;
        undo.lastField = null;
        showUndo();
      } else {
        record(design, item.kind === 'typed' ? item.field : null);
      }
      if (item.rebuild) buildTable(design);
      if (queue.length === 0) {
        clearMarks();
        designFromInputs(true);  // a cell typed wrong meanwhile stays marked
        if (item.what) say(item.what);
        else if (item.kind !== 'typed') say('');
        else say('');
      }
      overGround = answer.ground !== undefined && answer.ground !== null;
      document.body.classList.toggle('over-ground', overGround);
      showFigures(answer);
      // How long the newest change took to show, for those who measure it.
      if (editAt > 0) document.body.dataset.figuresMs = String(Math.round(performance.now() - editAt));
      drawTopView(design);
      showHead();
      showPlots();
    } else if (queue.length === 0) {
      showRefusal(answer, item);
    }
  } catch (err) {
    say('The server cannot be reached: ' + err, true);
  } finally {
    sending = false;
    sendNext();
  }
}

function showRefusal(answer, item) {
  const field = answer.field || '';
  let input = document.querySelector('[data-field="' + field + '"]:not([type=radio])');
  if (field === 'height' || field === 'ground' || field === 'z0' || field === 'model') {
    input = $(field === 'ground' && $('ground').value === 'custom' ? 'ground-custom' : field) || null;
  }
  if (input && !item.rebuild) mark(input, answer.error);
  else if (input && field.startsWith('band')) mark(input, answer.error);
  const row = /^elements\[(\d+)\]/.exec(field);
  if (row) {
    const tr = document.querySelector('#dimensions tr[data-element="' + row[1] + '"]');
    if (tr) tr.classList.add('bad');
  }
  say(answer.error + ' \u2014 nothing was applied.', true);
}

// ---- elements and tubes --------------------------------------------------------------

// A new element after element k: halfway to the next one, shaped as the
// mean of the two; after the last, one spacing further on, shaped as it.
function addElementAfter(k) {
  change((d) => {
    const e = d.elements;
    const here = e[k];
    let fresh;
    if (k + 1 < e.length) {
      const next = e[k + 1];
      const gap = here.spacing_in;
      fresh = copyOf(here.tubes.length >= next.tubes.length ? here : next);
      fresh.tubes.forEach((t, j) => {
        const a = here.tubes[Math.min(j, here.tubes.length - 1)];
        const b = next.tubes[Math.min(j, next.tubes.length - 1)];
        t.dia_in = heldInches((a.dia_in + b.dia_in) / 2);
        t.len_in = heldInches((a.len_in + b.len_in) / 2);
      });
      here.spacing_in = heldInches(gap / 2);
      fresh.spacing_in = heldInches(gap - here.spacing_in);
    } else {
      fresh = copyOf(here);
      const before = k > 0 ? e[k - 1].spacing_in : halfLength(here);
      here.spacing_in = heldInches(before > 0 ? before : 1);
      delete fresh.spacing_in;
    }
    e.splice(k + 1, 0, fresh);
    if (d.driven > k + 1) d.driven += 1;
    return undefined;
  }, 'Element ' + (k + 2) + ' added.');
}

function addElementFirst() {
  change((d) => {
    const e = d.elements;
    const fresh = copyOf(e[0]);
    fresh.spacing_in = e.length > 1 ? e[0].spacing_in : heldInches(halfLength(e[0]));
    e.unshift(fresh);
    d.driven += 1;
    return undefined;
  }, 'Element 1 added; the others are renumbered.');
}

// Removing an element keeps every other element where it was on the boom.
function removeElement(k) {
  change((d) => {
    const e = d.elements;
    if (e.length <= 1) return 'A design keeps at least one element.';
    if (k + 1 === d.driven) return 'Element ' + (k + 1) + ' is fed: choose another fed element first.';
    if (k + 1 < e.length && k > 0) {
      e[k - 1].spacing_in = heldInches(e[k - 1].spacing_in + e[k].spacing_in);
    } else if (k + 1 === e.length) {
      delete e[k - 1].spacing_in;
    }
    e.splice(k, 1);
    if (d.driven > k + 1) d.driven -= 1;
    return undefined;
  }, 'Element ' + (k + 1) + ' removed.');
}

// A tube at the tip: thinner than the last, a third of its length taken.
function addTube(k) {
  change((d) => {
    const tubes = d.elements[k].tubes;
    const last = tubes[tubes.length - 1];
    const len = heldInches(last.len_in / 3);
    last.len_in = heldInches(last.len_in - len);
    tubes.push({ dia_in: heldInches(Math.max(0.001, last.dia_in * 0.8)), len_in: len });
    return undefined;
  }, 'A tube added at the tip of element ' + (k + 1) + '; the element keeps its length.');
}

// The tip tube removed; its length goes to the tube before, so the element
// keeps its length.
function removeTube(k) {
  change((d) => {
    const tubes = d.elements[k].tubes;
    if (tubes.length <= 1) return 'An element keeps at least one tube.';
    const tip = tubes.pop();
    tubes[tubes.length - 1].len_in = heldInches(tubes[tubes.length - 1].len_in + tip.len_in);
    return undefined;
  }, 'The tip tube of element ' + (k + 1) + ' removed; the element keeps its length.');
}

// ---- figures and plots ------------------------------------------------------------------

const POINT_NAMES = ['Low', 'Centre', 'High'];

function figureCells(p) {
  return [fix(p.freq_mhz, 3), fix(p.gain_dbi, 2), fix(p.fb_db, 2), fix(p.fr_db, 2),
          fix(p.r_ohm, 2), fix(p.x_ohm, 2), fix(p.swr, 2), fix(p.take_off_deg, 1)];
}

function differenceCells(p, q) {
  const d = (key, decimals) => (p[key] === undefined || p[key] === null || q[key] === undefined || q[key] === null
    ? '' : fix(p[key] - q[key], decimals));
  return ['', d('gain_dbi', 2), d('fb_db', 2), d('fr_db', 2), d('r_ohm', 2), d('x_ohm', 2),
          d('swr', 2), d('take_off_deg', 1)];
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
    if (c === 7) td.className = 'over-ground';
  });
}

function showFigures(result) {
  const body = $('figures').tBodies[0];
  body.textContent = '';
  const ref = result.reference && reference ? result.reference.points : null;
  result.points.forEach((p, i) => {
    figureRow(body, 'design', POINT_NAMES[i] || '', figureCells(p));
    body.rows[body.rows.length - 1].dataset.point = String(i);
    if (ref && ref[i]) {
      figureRow(body, 'reference', 'reference', figureCells(ref[i]));
      figureRow(body, 'difference', '\u0394', differenceCells(p, ref[i]));
    }
  });
  const model = $('model').value === 'full' ? 'full-wave model' : 'classic model';
  const where = overGround ? 'over ' + result.ground.name + ' ground, ' +
      fix(result.ground.height_m, 2) + ' m up; gain at the take-off angle' : 'free space';
  $('figures-note').textContent = model + ', ' + where +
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
  await Promise.all([
    showPicture('sweep-plot', '/api/plot/sweep.png?' + studyQuery(Object.assign({ for: 'screen' }, sweepExtra())), () => seq === plotSeq),
    showPattern(),
  ]);
  await Promise.all(['sweep-plot', 'pattern-plot'].map((id) => $(id).decode().catch(() => {})));
  if (seq === plotSeq && since > 0) {
    document.body.dataset.plotsMs = String(Math.round(performance.now() - since));
  }
}

// ---- saving ----------------------------------------------------------------------------------

async function save(body) {
  const res = await api('/api/save', {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: body === null ? '' : JSON.stringify(body),
  });
  const answer = await res.json();
  return { status: res.status, answer };
}

async function saved(result) {
  if (result.status !== 200) {
    say(result.answer.error, true);
    return false;
  }
  const fresh = await (await api('/api/design')).json();
  design.file = fresh.file;
  savedText = textOf(design);
  showHead();
  say('Saved ' + result.answer.saved + '.');
  return true;
}

// Save and Save as write the design the server holds: any typing not yet
// sent goes first.
async function settled() {
  clearTimeout(editTimer);
  const d = designFromInputs(false);
  if (d !== null && textOf(d) !== textOf(design)) enqueue({ kind: 'typed', design: d, field: null });
  while (sending || queue.length > 0) await new Promise((r) => setTimeout(r, 10));
}

$('save').addEventListener('click', async () => {
  await settled();
  saved(await save(null));
});

// Save as: a dialog of the page; a name that exists is replaced only when
// asked a second time.
$('save-as').addEventListener('click', () => {
  $('save-name').value = design.file.split('/').pop();
  $('save-question').hidden = true;
  $('save-replace').hidden = true;
  $('save-go').hidden = false;
  $('save-dialog').showModal();
  $('save-name').select();
});

$('save-form').addEventListener('submit', async (e) => {
  e.preventDefault();
  const name = $('save-name').value.trim();
  if (name === '') return;
  await settled();
  const result = await save({ as: name, replace: false });
  if (result.status === 409 && /exists/.test(result.answer.error)) {
    $('save-question').textContent = name + ' exists. Replace it?';
    $('save-question').hidden = false;
    $('save-replace').hidden = false;
    $('save-go').hidden = true;
    $('save-replace').focus();
    return;
  }
  $('save-dialog').close();
  saved(result);
});

$('save-name').addEventListener('input', () => {
  $('save-question').hidden = true;
  $('save-replace').hidden = true;
  $('save-go').hidden = false;
});

$('save-replace').addEventListener('click', async () => {
  const name = $('save-name').value.trim();
  $('save-dialog').close();
  saved(await save({ as: name, replace: true }));
});

$('save-cancel').addEventListener('click', () => $('save-dialog').close());

// ---- downloads -------------------------------------------------------------------------------

const DOWNLOADS = {
  'design.yag': () => '/api/download/design.yag',
  'design.nec': () => '/api/download/design.nec?' + studyQuery(),
  'sweep.csv': () => '/api/download/sweep.csv?' + studyQuery(Object.assign({ units: unit }, sweepExtra())),
  'pattern.csv': () => '/api/download/pattern.csv?' + studyQuery({ f: String(patternMhz) }),
  'sweep.png': () => '/api/plot/sweep.png?' + studyQuery(sweepExtra()),
  'sweep.svg': () => '/api/plot/sweep.svg?' + studyQuery(sweepExtra()),
  'pattern.png': () => '/api/plot/pattern.png?' + studyQuery({ f: String(patternMhz), floor: floorText() }),
  'pattern.svg': () => '/api/plot/pattern.svg?' + studyQuery({ f: String(patternMhz), floor: floorText() }),
  'elevation.png': () => '/api/plot/elevation.png?' + studyQuery({ f: String(patternMhz), floor: floorText() }),
  'elevation.svg': () => '/api/plot/elevation.svg?' + studyQuery({ f: String(patternMhz), floor: floorText() }),
  'build.svg': () => '/api/download/build.svg?units=' + unit,
  'build.txt': () => '/api/download/build.txt?units=' + unit,
  'build.csv': () => '/api/download/build.csv?units=' + unit,
};

function fileNameOf(res, fallback) {
  const cd = res.headers.get('Content-Disposition') || '';
  const m = /filename="([^"]+)"/.exec(cd);
  return m ? m[1] : fallback;
}

async function download(what) {
  $('downloads').open = false;
  await settled();
  const res = await api(DOWNLOADS[what]());
  if (!res.ok) {
    say((await errorOf(res)).error, true);
    return;
  }
  const stem = design.file.split('/').pop().replace(/\.[^.]*$/, '') || 'design';
  const [kind, ext] = what.split('.');
  const name = fileNameOf(res, kind === 'design' ? stem + '.' + ext : stem + '-' + kind + '.' + ext);
  const url = URL.createObjectURL(await res.blob());
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
  say('Downloaded ' + name + '.');
}

for (const b of document.querySelectorAll('[data-download]')) {
  b.addEventListener('click', () => download(b.dataset.download));
}
document.addEventListener('click', (e) => {
  if (!$('downloads').contains(e.target)) $('downloads').open = false;
});

// ---- import and the reference ----------------------------------------------------------------

// A design read from a chosen or dropped file, by the server's importers,
// with what the importer took otherwise than the file wrote it (its notes,
// which are no part of the design); null (and the reason said) when it
// cannot be.
async function imported(file) {
  const ext = (file.name.split('.').pop() || '').toLowerCase();
  const q = new URLSearchParams({ name: file.name });
  if (ext === 'csv' && design) {
    q.set('band_low', String(design.band.low_mhz));
    q.set('band_high', String(design.band.high_mhz));
    q.set('units', unit);
  }
  const res = await api('/api/import?' + q.toString(), {
    method: 'POST',
    headers: { 'Content-Type': 'application/octet-stream' },
    body: await file.arrayBuffer(),
  });
  if (!res.ok) {
    say('Cannot import ' + file.name + ': ' + (await errorOf(res)).error, true);
    return null;
  }
  const d = await res.json();
  const notes = d.notes || [];
  delete d.notes;
  return { design: d, notes: notes.map((n) => file.name + ': ' + n).join(' ') };
}

function withNotes(text, notes) { return notes ? text + ' ' + notes : text; }

// An imported design replaces the one edited, as one change to undo; Save
// then writes it to the design's file, Save as to a new one.
async function importFile(file) {
  const got = await imported(file);
  if (got === null) return;
  const d = got.design;
  d.file = design.file;
  change((x) => {
    for (const key of Object.keys(x)) delete x[key];
    Object.assign(x, d);
    return undefined;
  }, withNotes('Imported ' + file.name + ': Save writes it to ' + design.file.split('/').pop() +
     ', Save as to a new name; Undo brings the design before back.', got.notes));
}

$('import').addEventListener('click', () => $('import-file').click());
$('import-file').addEventListener('change', () => {
  const f = $('import-file').files[0];
  $('import-file').value = '';
  if (f) importFile(f);
});

let dragDepth = 0;
document.addEventListener('dragenter', (e) => {
  if (!e.dataTransfer || ![...e.dataTransfer.types].includes('Files')) return;
  dragDepth++;
  $('drop-note').hidden = false;
});
document.addEventListener('dragleave', () => {
  dragDepth = Math.max(0, dragDepth - 1);
  if (dragDepth === 0) $('drop-note').hidden = true;
});
document.addEventListener('dragover', (e) => e.preventDefault());
document.addEventListener('drop', (e) => {
  e.preventDefault();
  dragDepth = 0;
  $('drop-note').hidden = true;
  const f = e.dataTransfer && e.dataTransfer.files[0];
  if (f) importFile(f);
});

async function pin(d, what) {
  await settled();
  const res = await api('/api/reference?' + studyQuery(), {
    method: 'PUT',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(d),
  });
  if (!res.ok) {
    say('Not pinned: ' + (await errorOf(res)).error, true);
    return;
  }
  const answer = await res.json();
  reference = answer.reference;
  showReference();
  say(what);
  resend();
}

function showReference() {
  $('unpin').hidden = reference === null;
  $('pin').textContent = reference === null ? 'Pin as reference' : 'Pin again';
  document.body.classList.toggle('comparing', reference !== null);
}

$('pin').addEventListener('click', () => pin(stripFile(design),
  'The design as it is now is the reference until unpinned.'));
$('load-reference').addEventListener('click', () => $('reference-file').click());
$('reference-file').addEventListener('change', async () => {
  const f = $('reference-file').files[0];
  $('reference-file').value = '';
  if (!f) return;
  const got = await imported(f);
  if (got !== null) pin(got.design, withNotes(f.name + ' is the reference until unpinned.', got.notes));
});
$('unpin').addEventListener('click', async () => {
  const res = await api('/api/reference', { method: 'DELETE' });
  if (!res.ok) {
    say((await errorOf(res)).error, true);
    return;
  }
  reference = null;
  showReference();
  say('Unpinned.');
  resend();
});

// The design as it stands sent again, for figures and pictures of other
// settings (model, line, height, ground, reference).
function resend() {
  if (design === null) return;
  editAt = performance.now();
  enqueue({ kind: 'settings', design });
}

// ---- settings ----------------------------------------------------------------------------------

$('z0').addEventListener('input', () => {
  if (z0Text() !== null) {
    clearTimeout(editTimer);
    editTimer = setTimeout(resend, FIELD_PAUSE_MS);
  }
});
$('model').addEventListener('change', resend);
$('height').addEventListener('input', () => {
  clearTimeout(editTimer);
  editTimer = setTimeout(resend, FIELD_PAUSE_MS);
});
$('ground').addEventListener('change', () => {
  $('ground-custom').hidden = $('ground').value !== 'custom';
  if ($('ground').value !== 'custom' || $('ground-custom').value.trim() !== '') resend();
});
$('ground-custom').addEventListener('input', () => {
  clearTimeout(editTimer);
  editTimer = setTimeout(resend, FIELD_PAUSE_MS);
});
$('units').addEventListener('change', () => switchUnit($('units').value));
for (const id of ['sweep-from', 'sweep-to', 'sweep-points']) {
  $(id).addEventListener('input', () => {
    clearTimeout(patternTimer);
    patternTimer = setTimeout(() => { editAt = performance.now(); showPlots(); }, FIELD_PAUSE_MS);
  });
}
$('floor').addEventListener('input', () => {
  clearTimeout(patternTimer);
  patternTimer = setTimeout(showPattern, FIELD_PAUSE_MS);
});
$('label').addEventListener('input', () => typed('label'));
$('band-low').addEventListener('input', () => typed('band.low_mhz'));
$('band-high').addEventListener('input', () => typed('band.high_mhz'));
$('add-first').addEventListener('click', addElementFirst);
$('undo').addEventListener('click', () => stepHistory(-1));
$('redo').addEventListener('click', () => stepHistory(+1));

document.addEventListener('keydown', (e) => {
  if (!(e.ctrlKey || e.metaKey) || e.altKey) return;
  if ($('save-dialog').open) return;
  const key = e.key.toLowerCase();
  if (key === 'z' || key === 'y') {
    e.preventDefault();
    stepHistory(key === 'y' || e.shiftKey ? +1 : -1);
  }
});

// Every cell shown again in the new unit; a cell that holds no number is
// left as it is, to be marked as before. Nothing is sent: the design is the same.
function switchUnit(next) {
  const cells = document.querySelectorAll('#dimensions input[type=text]');
  for (const input of cells) {
    const text = input.value.trim();
    const value = Number(text);
    if (text !== '' && Number.isFinite(value)) input.value = shownLength(typedInches(value, unit), next);
  }
  unit = next;
  for (const input of cells) {
    const range = rangeOf(kindOf(input.dataset.field));
    if (range && !input.classList.contains('bad')) input.title = range.text;
  }
  $('units-note').textContent = UNITS[next].words;
  refreshDerived();
}

$('pattern-slider').addEventListener('input', () => {
  patternMhz = sliderFreq();
  $('pattern-freq').textContent = patternMhz.toFixed(3);
  clearTimeout(patternTimer);
  patternTimer = setTimeout(showPattern, FIELD_PAUSE_MS / 2);
});

// ---- tuning ------------------------------------------------------------------------------------

let tuned = null;      // the tuned design, until accepted or discarded
let tuneFrom = null;   // the design the run started from
let tunePoll = 0;

function tuneRow(body, cls, label, p) {
  const row = body.insertRow();
  row.className = cls;
  const values = [label + ' ' + fix(p.freq_mhz, 3), fix(p.gain_dbi, 2), fix(p.fb_db, 2),
                  fix(p.fr_db, 2), fix(p.r_ohm, 2), fix(p.x_ohm, 2), fix(p.swr, 2)];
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
    li.textContent = what + ': ' + shownLength(v.old_in) + ' \u2192 ' + shownLength(v.new_in) + ' ' +
        UNITS[unit].short + (v.held ? ' (held' + (v.blocked ? ': ' + v.blocked : '') + ')' : '');
    changes.appendChild(li);
  }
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
    if (state.max_evaluations) {
      $('tune-bar').max = state.max_evaluations;
      $('tune-bar').value = Math.min(state.evaluations, state.max_evaluations);
    }
    tunePoll = setTimeout(pollTune, 250);
    return;
  }
  tuneRunning(false);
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
                   points: 'tune-points', keep_boom: 'tune-keep-boom' }[e2.field];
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
}

$('tune-discard').addEventListener('click', closeTune);

// ---- the NEC-2 check ----------------------------------------------------------------------------

const NEC_COLUMNS = [['gain', 'Gain dBi', 'gain_dbi', 'nec_gain_dbi', 'gain_diff_db'],
                     ['fb', 'F/B dB', 'fb_db', 'nec_fb_db', 'fb_diff_db'],
                     ['r', 'R \u03a9', 'r_ohm', 'nec_r_ohm', 'r_diff_ohm'],
                     ['x', 'X \u03a9', 'x_ohm', 'nec_x_ohm', 'x_diff_ohm']];

function showNec(answer) {
  const table = $('nec-table');
  table.textContent = '';
  const head = table.createTHead().insertRow();
  for (const h of ['MHz', ''].concat(NEC_COLUMNS.map((c) => c[1]))) {
    const th = document.createElement('th');
    th.textContent = h;
    head.appendChild(th);
  }
  const body = table.createTBody();
  const model = answer.model === 'classic' ? 'classic model' : 'full-wave model';
  for (const p of answer.points) {
    for (const [cls, name, col] of [['model', model, 2], ['nec', 'NEC-2', 3], ['diff', '\u0394', 4]]) {
      const row = body.insertRow();
      row.className = cls;
      row.insertCell().textContent = cls === 'model' ? fix(p.freq_mhz, 3) : '';
      row.insertCell().textContent = name;
      for (const c of NEC_COLUMNS) row.insertCell().textContent = fix(p[c[col]], 2);
    }
  }
  $('nec-state').textContent = 'nec2c, ' + answer.segments + ' segments (' +
      answer.segments_per_wavelength + ' per wavelength); \u0394 = model \u2212 NEC-2';
}

$('nec').addEventListener('click', async () => {
  $('nec-panel').hidden = false;
  $('nec-state').textContent = 'running nec2c\u2026';
  $('nec-table').textContent = '';
  $('nec').disabled = true;
  try {
    await settled();
    const res = await api('/api/nec?' + studyQuery());
    if (!res.ok) {
      $('nec-state').textContent = 'not run: ' + (await errorOf(res)).error;
      return;
    }
    showNec(await res.json());
  } finally {
    $('nec').disabled = false;
  }
});
$('nec-close').addEventListener('click', () => { $('nec-panel').hidden = true; });

// ---- start ----------------------------------------------------------------------------------------

async function start() {
  const [res, lim] = await Promise.all([api('/api/design'), api('/api/limits')]);
  if (!res.ok) {
    say((await errorOf(res)).error, true);
    return;
  }
  if (lim.ok) limits = await lim.json();
  design = await res.json();
  savedText = textOf(design);
  undo.steps = [savedText];
  undo.at = 0;
  showUndo();
  showHead();
  drawTopView(design);
  buildTable(design);
  $('pattern-slider').max = String(SLIDER_STEPS);
  patternAtCentre(design.band);
  const ref = await api('/api/reference');
  if (ref.ok) {
    reference = (await ref.json()).reference || null;
    showReference();
  }
  // The figures at the band points come with the design sent back as it is.
  enqueue({ kind: 'settings', design });
  while (sending || queue.length > 0) await new Promise((r) => setTimeout(r, 10));
  document.body.dataset.ready = 'yes';
}

window.addEventListener('resize', () => { if (design) drawTopView(design); });

start();
