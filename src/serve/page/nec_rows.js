// The rows of the NEC-2 check's table, apart from the page so that they can
// be tested without a browser.
'use strict';

// Per point: the model's row, NEC-2's, on stepped tubes NEC-2's at twice
// its segments (the answer's nec_fine_ keys, the model's keys with that
// before them), and the difference. Each row: its class, its name, and the
// key of a column [class, heading, model key, NEC-2 key, difference key].
function necRows(answer) {
  const model = answer.model === 'classic' ? 'classic model' : 'full-wave model';
  const rows = [['model', model, (c) => c[2]], ['nec', 'NEC-2', (c) => c[3]]];
  if (answer.nec_fine) {
    rows.push(['nec-fine', 'NEC-2 @' + answer.nec_fine.segments_per_wavelength,
               (c) => 'nec_fine_' + c[2]]);
  }
  rows.push(['diff', '\u0394', (c) => c[4]]);
  return rows;
}

if (typeof module !== 'undefined') module.exports = { necRows };
