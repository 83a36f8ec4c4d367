// Lengths in the unit the table shows.
'use strict';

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

// A design held at its own file's precision (a CSV table in millimetres,
// "precision": "own") is kept as typed, and shown with a thousandth of the
// unit (a ten-thousandth of an inch), so that 6 mm reads 6.000, not the
// data file's 5.994.
const OWN_DECIMALS = { in: 4, mm: 3, cm: 4, m: 6 };
let ownPrecision = false;

function decimalsOf(u) { return ownPrecision ? OWN_DECIMALS[u] : UNITS[u].decimals; }

// As the server holds it: the data file's thousandth, or (own precision)
// the nearest float, which the server keeps and sends back to the last bit,
// so that the page's copy of the design and the server's compare equal.
function heldInches(inches) {
  return ownPrecision ? Math.fround(inches) : Math.round(inches * 1000) / 1000;
}

// What a cell shows for a length in inches. In inches, the number as the
// server gave it (for the data file, its three decimals).
function shownLength(inches, u = unit) {
  return u === 'in' && !ownPrecision ? String(inches) : changedLength(inches, u);
}

// A length set beside another (a tuned tip before and after), with the
// unit's decimals, so that the two read alike: "6.190 -> 6.242", never
// "6.19" beside "6.242".
function changedLength(inches, u = unit) {
  return fix(heldInches(inches) / UNITS[u].inches, decimalsOf(u));
}

// A derived length (a sum), with the unit's decimals.
function derivedLength(inches) {
  return changedLength(inches) + ' ' + UNITS[unit].short;
}

// A number typed into a cell, in inches as the file will hold it.
function typedInches(value, u = unit) {
  if (ownPrecision) return heldInches(value * UNITS[u].inches);
  if (u === 'in') return value;
  return heldInches(value * UNITS[u].inches);
}
