// Save, Save as and the downloads.
'use strict';

// ---- saving ----------------------------------------------------------------------------------

async function save(body) {
  const res = await api('/api/save', {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: body === null ? '' : JSON.stringify(body),
  });
  const answer = await res.json();
  return { status: res.status, answer };
}

async function saved(result) {
  const verdict = saveVerdict(result.status, result.answer);
  // A value the data file rounds is said once, beside the save.
  const rounding = result.answer.rounding;
  if (verdict.saved && rounding) verdict.text += ' ' + rounding[0].toUpperCase() + rounding.slice(1) + '.';
  if (!verdict.saved) {
    say(verdict.text, true);
    return false;
  }
  const fresh = await (await api('/api/design')).json();
  design.file = fresh.file;
  savedText = textOf(design);
  showHead();
  say(verdict.text);
  return true;
}

// Save and Save as write the design the server holds: any typing not yet
// sent goes first.
async function settled() {
  clearTimeout(editTimer);
  const d = designFromInputs(false);
  if (d !== null && textOf(d) !== textOf(design)) enqueue({ kind: 'typed', design: d, field: null });
  while (sending || queue.length > 0) await new Promise((r) => setTimeout(r, 10));
}

$('save').addEventListener('click', async () => {
  await settled();
  saved(await save(null));
});

// Save as: a dialog of the page; a name that exists is replaced only when
// asked a second time.
$('save-as').addEventListener('click', () => {
  $('save-name').value = design.file.split('/').pop();
  $('save-question').hidden = true;
  $('save-replace').hidden = true;
  $('save-go').hidden = false;
  $('save-dialog').showModal();
  $('save-name').select();
});

$('save-form').addEventListener('submit', async (e) => {
  e.preventDefault();
  const name = $('save-name').value.trim();
  if (name === '') return;
  await settled();
  const result = await save({ as: name, replace: false });
  if (result.status === 409 && /exists/.test(result.answer.error)) {
    $('save-question').textContent = name + ' exists. Replace it?';
    $('save-question').hidden = false;
    $('save-replace').hidden = false;
    $('save-go').hidden = true;
    $('save-replace').focus();
    return;
  }
  $('save-dialog').close();
  saved(result);
});

$('save-name').addEventListener('input', () => {
  $('save-question').hidden = true;
  $('save-replace').hidden = true;
  $('save-go').hidden = false;
});

$('save-replace').addEventListener('click', async () => {
  const name = $('save-name').value.trim();
  $('save-dialog').close();
  saved(await save({ as: name, replace: true }));
});

$('save-cancel').addEventListener('click', () => $('save-dialog').close());

// ---- downloads -------------------------------------------------------------------------------

const DOWNLOADS = {
  'design.yag': () => '/api/download/design.yag',
  'design.nec': () => '/api/download/design.nec?' + studyQuery(),
  'sweep.csv': () => '/api/download/sweep.csv?' + studyQuery(Object.assign({ units: unit }, sweepExtra(), matchExtra())),
  'sweep.s1p': () => '/api/download/sweep.s1p?' + studyQuery(Object.assign({ units: unit }, sweepExtra(), matchExtra())),
  'pattern.csv': () => '/api/download/pattern.csv?' + studyQuery({ f: String(patternMhz) }),
  'sweep.png': () => '/api/plot/sweep.png?' + studyQuery(Object.assign(sweepExtra(), matchExtra())),
  'sweep.svg': () => '/api/plot/sweep.svg?' + studyQuery(Object.assign(sweepExtra(), matchExtra())),
  'smith.png': () => '/api/plot/smith.png?' + studyQuery(Object.assign(sweepExtra(), matchExtra())),
  'smith.svg': () => '/api/plot/smith.svg?' + studyQuery(Object.assign(sweepExtra(), matchExtra())),
  'pattern.png': () => '/api/plot/pattern.png?' + studyQuery({ f: String(patternMhz), floor: floorText() }),
  'pattern.svg': () => '/api/plot/pattern.svg?' + studyQuery({ f: String(patternMhz), floor: floorText() }),
  'elevation.png': () => '/api/plot/elevation.png?' + studyQuery({ f: String(patternMhz), floor: floorText() }),
  'elevation.svg': () => '/api/plot/elevation.svg?' + studyQuery({ f: String(patternMhz), floor: floorText() }),
  'build.svg': () => '/api/download/build.svg?' + buildQuery(),
  'build.txt': () => '/api/download/build.txt?' + buildQuery(),
  'build.csv': () => '/api/download/build.csv?' + buildQuery(),
};

// The build sheet's unit and, when one is typed, its boom correction's boom.
function buildQuery() {
  const q = new URLSearchParams({ units: unit });
  const boom = $('build-boom').value.trim();
  if (boom !== '') q.set('boom', boom);
  return q.toString();
}

// The formats of the server's format table (/api/formats): the file
// pickers take every extension it reads, and each format it writes is
// offered as a download after the NEC-2 deck, in the page's unit where the
// format holds none of its own.
async function offerFormats() {
  const res = await api('/api/formats');
  if (!res.ok) return;
  const { formats } = await res.json();
  const accept = ['.yag'].concat(...formats.map((f) => f.extensions)).join(',');
  $('import-file').accept = accept;
  $('reference-file').accept = accept;
  let after = document.querySelector('[data-download="design.nec"]');
  for (const f of formats) {
    if (!f.download) continue;
    DOWNLOADS[f.download] = () => '/api/download/' + f.download + (f.unit ? '' : '?units=' + unit);
    const b = document.createElement('button');
    b.type = 'button';
    b.dataset.download = f.download;
    b.textContent = 'Design as ' + f.article + ' ' + f.noun + ' (' + f.extensions[0] + ')';
    b.addEventListener('click', () => download(f.download));
    after.after(b);
    after = b;
  }
}

function fileNameOf(res, fallback) {
  const cd = res.headers.get('Content-Disposition') || '';
  const m = /filename="([^"]+)"/.exec(cd);
  return m ? m[1] : fallback;
}

async function download(what) {
  $('downloads').open = false;
  await settled();
  const res = await api(DOWNLOADS[what]());
  if (!res.ok) {
    say((await errorOf(res)).error, true);
    return;
  }
  const stem = design.file.split('/').pop().replace(/\.[^.]*$/, '') || 'design';
  const [kind, ext] = what.split('.');
  const name = fileNameOf(res, kind === 'design' ? stem + '.' + ext : stem + '-' + kind + '.' + ext);
  const url = URL.createObjectURL(await res.blob());
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
  say('Downloaded ' + name + '.');
}

for (const b of document.querySelectorAll('[data-download]')) {
  b.addEventListener('click', () => download(b.dataset.download));
}
document.addEventListener('click', (e) => {
  if (!$('downloads').contains(e.target)) $('downloads').open = false;
});
