// The matching network: the match control beside the line's impedance, the
// Smith chart beside the sweep chart (the feed bare and through the
// network, as `sorvatik sweep --match ... --view smith` draws it), and
// under it the network's parts or the reason there is none. The network is
// designed at the band centre by the server, again before every drawing,
// as the design it matches may have changed.
'use strict';

// ---- the matching network ---------------------------------------------------------------

const MATCH_HELP = 'a matching network designed at the band centre for Z0: gamma:ROD,SPACING, ' +
  'hairpin[:ROD,SPACING], qwave[:Z0][,VF], lnet[:1|2] or series:Z1,Z2[,VF]; empty: none';

// The network the pictures are drawn through: the text last designed
// without a refusal, or '' for the bare feed.
let matchShown = '';
let matchKey = '';    // its key, as in the command line's "SWR <key>" column
let matchWords = '';
let matchTimer = null;

function buildMatchControls() {
  const label = document.createElement('label');
  label.title = MATCH_HELP;
  label.append('match ');
  const input = document.createElement('input');
  Object.assign(input, { id: 'match', type: 'text', size: 16, placeholder: 'none', spellcheck: false });
  label.appendChild(input);
  $('controls').appendChild(label);

  // The Smith chart beside the sweep chart in the sweep's own figure, the
  // two at one height: the pictures take no more of the column than before.
  const sweep = $('sweep-plot');
  const pair = document.createElement('div');
  pair.className = 'sweep-pair';
  sweep.before(pair);
  const img = document.createElement('img');
  img.id = 'smith-plot';
  img.alt = 'the feed impedance on a Smith chart, bare and through the match';
  pair.append(sweep, img);
  const note = document.createElement('p');
  note.id = 'match-note';
  note.className = 'note';
  sweep.closest('figure').appendChild(note);

  input.addEventListener('input', () => {
    clearTimeout(matchTimer);
    matchTimer = setTimeout(() => { editAt = performance.now(); showPlots(); }, FIELD_PAUSE_MS);
  });
}

// The network designed for the design as it is now: its parts under the
// Smith chart, or its refusal there (the field marked).
async function checkMatch() {
  const text = $('match').value.trim();
  if (text === '' || text === 'none') {
    matchShown = '';
    matchKey = '';
    $('match').classList.remove('bad');
    $('match-note').textContent = 'the bare feed; a matching network draws its curve too';
    return;
  }
  const res = await api('/api/match?' + studyQuery({ match: text, units: unit }));
  if ($('match').value.trim() !== text) return;
  if (!res.ok) {
    matchShown = '';
    matchKey = '';
    $('match').classList.add('bad');
    $('match-note').textContent = (await errorOf(res)).error;
    return;
  }
  const m = await res.json();
  matchShown = text;
  matchKey = m.network;
  matchWords = m.words;
  $('match').classList.remove('bad');
  $('match-note').textContent = m.words + ' designed at ' + fix(m.design_freq_mhz, 3) + ' MHz: ' + m.text;
}

function matchExtra() { return matchShown ? { match: matchShown } : {}; }

// The figures table's SWR through the network at the band's three points,
// as `sorvatik analyze --match` gives them with the network designed at the
// band centre (at=band); the column hidden for the bare feed.
let matchFiguresSeq = 0;
async function showMatchedFigures() {
  const seq = ++matchFiguresSeq;
  const text = matchShown;
  const key = matchKey;
  document.body.classList.toggle('matched', text !== '');
  const cells = () => [...document.querySelectorAll('#figures tbody tr.design td.matched')];
  if (text === '') return;
  $('swr-match-head').textContent = 'SWR ' + key;
  $('swr-match-head').title = 'the SWR through the ' + matchWords + ', designed at the band centre';
  const res = await api('/api/analyze?' + studyQuery({ at: 'band', match: text }));
  if (seq !== matchFiguresSeq) return;
  const shown = res.ok ? (await res.json()).points : [];
  if (seq !== matchFiguresSeq) return;
  for (const td of cells()) {
    const p = shown[Number(td.parentElement.dataset.point)];
    const swr = p ? p['swr_' + key] : null;
    td.textContent = swr === undefined || swr === null ? '' : fix(swr, 2);
  }
}

buildMatchControls();
