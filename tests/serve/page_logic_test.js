// The page's undo history, its queue of changes and what it says of a save,
// run under Node without a browser (the page's own scripts, loaded as the
// page loads them).
//
// usage: node page_logic_test.js PAGE_DIR
'use strict';

const assert = require('node:assert/strict');
const path = require('node:path');
const test = require('node:test');

const page = path.resolve(process.argv[2]);
const { UndoHistory, queued, withoutTyping } = require(path.join(page, 'history.js'));
const { saveVerdict } = require(path.join(page, 'save_verdict.js'));
const { necRows } = require(path.join(page, 'nec_rows.js'));

const COALESCE_MS = 1500;

// A history as the page keeps one: the design as loaded, then `changes`
// ([text, field, ms] each) accepted in turn.
function historyOf(changes) {
  const h = new UndoHistory(COALESCE_MS);
  h.start('loaded');
  for (const [text, field, now] of changes) h.record(text, field, now);
  return h;
}

// Undo from the newest step until it goes no further: the texts shown on
// the way, as the page steps through them.
// Undo until the history says no more; never more undos than it has steps,
// so that a history that always offers another undo fails here, not by
// running out of memory.
function undoneAll(h) {
  const shown = [];
  while (h.canUndo()) {
    assert.ok(shown.length < h.steps.length, 'an undo offered below the first step');
    h.moveTo(h.target(-1, false));
    shown.push(h.steps[h.at]);
  }
  return shown;
}

test('every change made by a button is one step, and undo goes back to the design as loaded', () => {
  const h = historyOf([['a', null, 0], ['b', null, 10], ['c', null, 20]]);
  assert.deepEqual(h.steps, ['loaded', 'a', 'b', 'c']);
  assert.equal(h.at, 3);
  assert.deepEqual(undoneAll(h), ['b', 'a', 'loaded']);
  // Below the first step there is nothing: another undo stays there.
  assert.equal(h.target(-1, false), 0);
  assert.equal(h.canUndo(), false);
  // Redo all the way forward again, then no further.
  const redone = [];
  while (h.canRedo()) {
    h.moveTo(h.target(+1, false));
    redone.push(h.steps[h.at]);
  }
  assert.deepEqual(redone, ['a', 'b', 'c']);
  assert.equal(h.target(+1, false), 3);
});

test('keystrokes are merged by cell and by time, never into the design as loaded', () => {
  // [the changes, the steps kept after the one loaded]
  const cases = [
    // One cell typed into quickly: one step, its newest text.
    [[['1', 'len', 0], ['12', 'len', 200], ['123', 'len', 400]], ['123']],
    // A pause as long as the coalescing time starts a step.
    [[['1', 'len', 0], ['12', 'len', COALESCE_MS]], ['1', '12']],
    // Just under it does not.
    [[['1', 'len', 0], ['12', 'len', COALESCE_MS - 1]], ['12']],
    // Another cell starts a step.
    [[['1', 'len', 0], ['1x', 'dia', 100]], ['1', '1x']],
    // A button's change between keystrokes of one cell parts them.
    [[['1', 'len', 0], ['1b', null, 100], ['1b2', 'len', 200]], ['1', '1b', '1b2']],
    // A change equal to the step shown is no step.
    [[['1', null, 0], ['1', null, 100]], ['1']],
  ];
  for (const [changes, kept] of cases) {
    const h = historyOf(changes);
    assert.deepEqual(h.steps, ['loaded'].concat(kept), JSON.stringify(changes));
    assert.equal(h.at, kept.length);
  }
  // The first keystroke after loading is a step of its own: undo brings
  // the design back as loaded.
  const h = new UndoHistory(COALESCE_MS);
  h.start('loaded');
  h.lastField = 'len';
  h.record('1', 'len', 0);
  assert.deepEqual(h.steps, ['loaded', '1']);
});

test('a change after an undo drops the steps ahead and starts a step of its own', () => {
  const h = historyOf([['1', 'len', 0], ['2', 'len', 5000], ['3', 'len', 10000]]);
  h.moveTo(h.target(-1, false));
  assert.equal(h.steps[h.at], '2');
  // Typed at once into the same cell: not merged into the step undone to.
  h.record('2x', 'len', 10100);
  assert.deepEqual(h.steps, ['loaded', '1', '2', '2x']);
  assert.equal(h.canRedo(), false);
});

test('undo with typing not yet accepted first puts the cells back as the step shown has them', () => {
  const h = historyOf([['1', null, 0], ['2', null, 10]]);
  assert.equal(h.target(-1, true), 2);
  assert.equal(h.target(-1, false), 1);
  // Redo is not held back by typing.
  h.moveTo(0);
  assert.equal(h.target(+1, true), 1);
});

test('typing waiting to be sent is replaced by newer typing, nothing else is', () => {
  const typed = (n) => ({ kind: 'typed', n });
  const change = (n) => ({ kind: 'change', n });
  let q = [];
  q = queued(q, typed(1));
  q = queued(q, typed(2));
  assert.deepEqual(q, [typed(2)]);
  q = queued(q, change(3));
  q = queued(q, typed(4));
  q = queued(q, { kind: 'history', by: -1 });
  q = queued(q, typed(5));
  q = queued(q, typed(6));
  assert.deepEqual(q, [typed(2), change(3), typed(4), { kind: 'history', by: -1 }, typed(6)]);
  assert.deepEqual(withoutTyping(q), [change(3), { kind: 'history', by: -1 }]);
});

test('a save is said to be saved only when the server says it wrote the file', () => {
  assert.deepEqual(saveVerdict(200, { saved: 'beam.yag' }), { saved: true, text: 'Saved beam.yag.' });
  // [status, answer]: each refused, with the server's reason where it gave one.
  const failures = [
    [409, { error: 'beam.yag exists; save with "replace": true to replace it', field: 'as' }],
    [500, { error: 'cannot save beam.yag: Permission denied', field: '' }],
    [400, { error: 'the body is not JSON' }],
    [403, { error: 'the token of this run is missing or wrong' }],
    [200, { error: 'no file named' }],
    [502, null],
  ];
  for (const [status, answer] of failures) {
    const v = saveVerdict(status, answer);
    assert.equal(v.saved, false, status + ' ' + JSON.stringify(answer));
    assert.doesNotMatch(v.text, /^Saved/);
    if (answer && answer.error) assert.equal(v.text, answer.error);
  }
});

// The NEC-2 check's rows: on stepped tubes (an answer with nec_fine) a row of
// NEC-2 at twice its segments between NEC-2's and the difference, reading
// the nec_fine_ keys; on uniform tubes the model, NEC-2 and the difference
// only.
test('the NEC-2 check shows NEC-2 at two segmentations only on stepped tubes', () => {
  const column = ['x', 'X', 'x_ohm', 'nec_x_ohm', 'x_diff_ohm'];
  const uniform = necRows({ model: 'full', nec_fine: null });
  assert.deepEqual(uniform.map((r) => r[0]), ['model', 'nec', 'diff']);
  assert.deepEqual(uniform.map((r) => r[2](column)), ['x_ohm', 'nec_x_ohm', 'x_diff_ohm']);
  const stepped = necRows({ model: 'full', nec_fine: { segments: 90, segments_per_wavelength: 42 } });
  assert.deepEqual(stepped.map((r) => r[0]), ['model', 'nec', 'nec-fine', 'diff']);
  assert.equal(stepped[2][1], 'NEC-2 @42');
  assert.equal(stepped[2][2](column), 'nec_fine_x_ohm');
  assert.equal(necRows({ model: 'classic' })[0][1], 'classic model');
});
