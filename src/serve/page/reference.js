// Import and the pinned reference.
'use strict';

// ---- import and the reference ----------------------------------------------------------------

// A design read from a chosen or dropped file, by the server's importers,
// with what the importer took otherwise than the file wrote it (its notes,
// which are no part of the design); null (and the reason said) when it
// cannot be.
async function imported(file) {
  const ext = (file.name.split('.').pop() || '').toLowerCase();
  const q = new URLSearchParams({ name: file.name });
  // The page's band and unit are only what a file that names none takes:
  // a file keeps the band it was written for (a 2 m table stays 2 m on a
  // 70 cm page), where band_low/band_high would replace it.
  if (ext !== 'yag' && design) {
    q.set('band_default_low', String(design.band.low_mhz));
    q.set('band_default_high', String(design.band.high_mhz));
  }
  if (ext === 'csv') q.set('units', unit);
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
