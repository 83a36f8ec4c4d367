// Changes sent to the server one at a time, and the undo history (history.js).
'use strict';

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
    queue = withoutTyping(queue);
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
  queue = queued(queue, item);
  sendNext();
}

function record(d, field) {
  if (undo.record(textOf(d), field, performance.now())) showUndo();
}

function showUndo() {
  $('undo').disabled = !undo.canUndo();
  $('redo').disabled = !undo.canRedo();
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
      const at = undo.target(item.by, unsent);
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
        undo.moveTo(item.at);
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
