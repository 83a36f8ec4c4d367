// The page's state and how it speaks to the server: the token, the design
// as last accepted, the queue of changes, the query every analysis is asked
// with, the message line. The first of the page's scripts (index.html loads
// them in order; each later one uses what the earlier ones define).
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

// The undo history: the accepted designs as JSON text (history.js).
const undo = new UndoHistory(COALESCE_MS);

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

// The model, line, height, ground and tubes as query parameters, as the
// command line takes them; no height is free space.
function studyQuery(extra = {}) {
  const q = new URLSearchParams();
  q.set('model', $('model').value);
  q.set('z0', z0Text() || '50');
  const height = $('height').value.trim();
  if (height !== '') {
    q.set('height', height);
    q.set('ground', groundText());
  }
  // The tubes' loss is the full-wave model's; the classic model is asked without it.
  if ($('model').value === 'full' && $('conductivity').value !== 'none') {
    q.set('conductivity', $('conductivity').value);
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
