// The dimension table: its cells, their ranges and marks, the design as they read.
'use strict';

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

// The range of the cell with the focus shows on the line above the table
// (and as the cell's title), unless a reason shows under the cell: a note
// floating under the cell would hide the row below.
function hint(input, on) {
  const line = $('cell-hint');
  if (!on) {
    if (line.dataset.field === input.dataset.field) {
      line.textContent = '';
      delete line.dataset.field;
    }
    return;
  }
  const range = rangeOf(kindOf(input.dataset.field));
  if (input.classList.contains('bad') || !range) return;
  line.dataset.field = input.dataset.field;
  line.textContent = cellName(input.dataset.field) + ': ' + range.text;
}

// "element 3, tube 2 length" for elements[2].tubes[1].len_in.
function cellName(field) {
  const m = /^elements\[(\d+)\]\.(?:tubes\[(\d+)\]\.)?(\w+)$/.exec(field || '');
  if (!m) return field;
  const what = { spacing_in: 'spacing to next', dia_in: 'diameter', len_in: 'length' }[m[3]] || m[3];
  return 'element ' + (Number(m[1]) + 1) + ', ' + (m[2] === undefined ? '' : 'tube ' + (Number(m[2]) + 1) + ' ') + what;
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
    // Element 1 is where positions are counted from.
    if (k > 0) builderCell(place, 'elements[' + k + '].position');
    if (k + 1 < n) {
      numberCell(row, 'elements[' + k + '].spacing_in', e.spacing_in);
    } else {
      row.insertCell();
    }
    const tip = row.insertCell();
    tip.className = 'derived tip';
    tip.textContent = derivedLength(2 * halfLength(e));
    builderCell(tip, 'elements[' + k + '].tip_to_tip');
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
    const place = row.querySelector('td.position');
    const tip = row.querySelector('td.tip');
    // The figure being typed stays as typed.
    if (document.activeElement !== place) place.textContent = derivedLength(pos[k]);
    if (document.activeElement !== tip) tip.textContent = derivedLength(2 * halfLength(d.elements[k]));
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
  if (r) r.textContent = reason;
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

// ---- lengths as builders measure them ------------------------------------------------

// An element's position from element 1 and its length tip to tip are
// figures of the cells beside them, and typed as such: a position moves the
// spacing before the element (the elements behind it stay, those in front
// move with it), a tip-to-tip length the tip tube (the inner tubes stay).
// The cell is typed into as it shows ("1035.000 mm"); a unit typed with the
// number is taken, else the table's.
function builderCell(td, field) {
  td.contentEditable = 'true';
  td.spellcheck = false;
  // Out of the Tab order, which runs through the file's own cells (spacing,
  // then tube by tube); a click or a test's focus reaches it.
  td.tabIndex = -1;
  td.dataset.field = field;
  td.title = field.endsWith('position')
      ? 'from element 1: typing moves the spacing before this element'
      : 'tip to tip: typing moves the tip tube';
  td.addEventListener('input', () => builderTyped(td));
  td.addEventListener('keydown', (e) => {
    if (e.key === 'Enter') {
      e.preventDefault();
      td.blur();
    }
  });
  td.addEventListener('blur', () => refreshDerived());
}

// The number of a builder's cell in inches, or null: "1035", "1035.000 mm", "40.75in".
function builderInches(text) {
  const m = /^\s*([-+]?(?:\d+\.?\d*|\.\d+)(?:e[-+]?\d+)?)\s*(in|mm|cm|m)?\s*$/i.exec(text);
  if (!m) return null;
  const value = Number(m[1]);
  if (!Number.isFinite(value)) return null;
  return typedInches(value, m[2] ? m[2].toLowerCase() : unit);
}

function builderTyped(td) {
  const m = /^elements\[(\d+)\]\.(position|tip_to_tip)$/.exec(td.dataset.field);
  const k = Number(m[1]);
  const inches = builderInches(td.textContent);
  const d = designFromInputs(false) || copyOf(design);
  if (inches === null) {
    clearMarks();
    td.classList.add('bad');
    td.title = 'not a length';
    return;
  }
  td.classList.remove('bad');
  let target;
  let value;
  if (m[2] === 'tip_to_tip') {
    const e = d.elements[k];
    const last = e.tubes.length - 1;
    target = 'elements[' + k + '].tubes[' + last + '].len_in';
    value = inches / 2 - (halfLength(e) - e.tubes[last].len_in);
  } else {
    target = 'elements[' + (k - 1) + '].spacing_in';
    value = inches - positionsOf(d)[k - 1];
  }
  const input = document.querySelector('#dimensions input[data-field="' + target + '"]');
  input.value = shownLength(value);
  // One change, coalesced with this cell's earlier keystrokes.
  typed(td.dataset.field);
}
