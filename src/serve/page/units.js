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

function heldInches(inches) { return Math.round(inches * 1000) / 1000; }

// What a cell shows for a length in inches. In inches, the number as the
// server gave it.
function shownLength(inches, u = unit) {
  return u === 'in' ? String(inches) : changedLength(inches, u);
}

// A length set beside another (a tuned tip before and after), with the
// unit's decimals, so that the two read alike: "6.190 -> 6.242", never
// "6.19" beside "6.242".
function changedLength(inches, u = unit) {
  return fix(heldInches(inches) / UNITS[u].inches, UNITS[u].decimals);
}

// A derived length (a sum), with the unit's decimals.
function derivedLength(inches) {
  return changedLength(inches) + ' ' + UNITS[unit].short;
}

// A number typed into a cell, in inches as the file will hold it.
function typedInches(value, u = unit) {
  if (u === 'in') return value;
  return heldInches(value * UNITS[u].inches);
}
