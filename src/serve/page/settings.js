// The settings every analysis is asked with, and the keys.
'use strict';

// ---- settings ----------------------------------------------------------------------------------

$('z0').addEventListener('input', () => {
  if (z0Text() !== null) {
    clearTimeout(editTimer);
    editTimer = setTimeout(resend, FIELD_PAUSE_MS);
  }
});
$('model').addEventListener('change', resend);
$('conductivity').addEventListener('change', resend);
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
