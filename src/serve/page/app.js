// The page of `sorvatik serve`: a designer's workbench on one design. The
// design is edited here (every value, elements and tubes added and removed,
// the label, the band, the fed element), each change sent whole to the
// server, which checks it against what the data file holds and answers with
// the figures; the plots are the server's pictures. Every accepted change is
// kept in an undo history for as long as the page is open.
// Changes go to the server one at a time, in order; typing coalesces into
// the newest edit, so the server always ends with the last one.
// index.html loads the page's scripts in order, each by concern (state.js
// first); this one, the last, starts the page.
'use strict';

// ---- start ----------------------------------------------------------------------------------------

async function start() {
  const [res, lim] = await Promise.all([api('/api/design'), api('/api/limits')]);
  if (!res.ok) {
    say((await errorOf(res)).error, true);
    return;
  }
  if (lim.ok) limits = await lim.json();
  await offerFormats();
  design = await res.json();
  // A design from its own file opens in that file's unit and precision.
  ownPrecision = design.precision === 'own';
  const own = design.own;
  delete design.own;  // the file's, not the design's: never sent back
  if (own && UNITS[own.unit]) {
    unit = own.unit;
    $('units').value = unit;
    $('units-note').textContent = UNITS[unit].words;
  }
  savedText = textOf(design);
  undo.start(savedText);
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
