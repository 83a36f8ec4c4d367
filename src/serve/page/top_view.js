// The head of the page (label, band, file) and the top view of the beam.
'use strict';

// ---- the head: label, band, file ---------------------------------------------------

function showHead() {
  // `label` is the label as it shows; a label the file holds in bytes that
  // are not UTF-8 comes with them in `label_bytes`, which every copy of the
  // design keeps and sends back untouched until the label is edited, so
  // that Save writes them as they came.
  if (document.activeElement !== $('label')) $('label').value = design.label;
  $('label').placeholder = '(no label)';
  $('file').textContent = design.file;
  if (document.activeElement !== $('band-low')) $('band-low').value = String(design.band.low_mhz);
  if (document.activeElement !== $('band-high')) $('band-high').value = String(design.band.high_mhz);
  markUnsaved();
}

// ---- the top view ------------------------------------------------------------------

function svgEl(name, attrs, parent) {
  const el = document.createElementNS(SVG, name);
  for (const [k, v] of Object.entries(attrs)) el.setAttribute(k, v);
  if (parent) parent.appendChild(el);
  return el;
}

function positionsOf(d) {
  const pos = [0];
  for (let k = 0; k + 1 < d.elements.length; k++) pos.push(pos[k] + d.elements[k].spacing_in);
  return pos;
}

function halfLength(e) { return e.tubes.reduce((s, t) => s + t.len_in, 0); }

// The pixels of a picture drawn at `scale` between two labels side by side.
const LABEL_GAP_PX = 8;

// Which elements carry their number under them: the fed one always, then
// from element 1 each that keeps LABEL_GAP_PX clear of the last one
// labelled and of the fed one, so that the numbers of a long beam's close
// elements never print over each other (every number is on hover).
function labelledElements(pos, names, fed, fontSize, gap) {
  const wide = (k) => names[k].length * fontSize * 0.65;  // DejaVu Sans digits: 0.64 em
  const span = (k) => [pos[k] - wide(k) / 2, pos[k] + wide(k) / 2];
  const clear = (a, b) => span(a)[1] + gap <= span(b)[0] || span(b)[1] + gap <= span(a)[0];
  const shown = new Set();
  if (fed >= 0 && fed < pos.length) shown.add(fed);
  let last = -1;
  for (let k = 0; k < pos.length; k++) {
    if (k === fed) { last = k; continue; }
    if ((last < 0 || clear(last, k)) && (fed < 0 || clear(fed, k))) {
      shown.add(k);
      last = k;
    }
  }
  return shown;
}

// Lengths and spacings to scale, the boom across the picture with element 1
// at the left and forward to the right, whatever the window's shape; tube
// diameters widened by a stated factor so that the steps can be seen: to at
// least 3 pixels where the spacings allow, never wider than half the closest
// spacing, so that neighbours stay apart.
function drawTopView(d) {
  const svg = $('topview');
  while (svg.firstChild) svg.removeChild(svg.firstChild);
  const pos = positionsOf(d);
  const half = d.elements.map(halfLength);
  const first = Math.min(...pos);
  const boom = Math.max(...pos) - first;
  const reach = Math.max(1, ...half);
  const maxDia = Math.max(0.01, ...d.elements.flatMap((e) => e.tubes.map((t) => t.dia_in)));
  const extent = Math.max(boom, 2 * reach);
  const margin = extent * 0.04;
  // Labels of about 12 pixels, whatever the beam's size; the arrow for the
  // forward direction in the right margin, long enough for its word. A beam
  // far longer than wide gets a lower picture rather than empty bands.
  const pxWide = svg.clientWidth || 800;
  const aspect = (2 * reach + 2 * margin) / (boom + 2 * margin + extent * 0.1);
  svg.style.height = Math.round(Math.min(300, Math.max(140, pxWide * aspect + 40))) + 'px';
  const pxHigh = svg.clientHeight || 300;
  let arrow = extent * 0.1;
  let scale = 1;
  let fontSize = 1;
  for (let pass = 0; pass < 2; pass++) {
    scale = Math.min(pxWide / (boom + 2 * margin + arrow), pxHigh / (2 * reach + 2 * margin));
    fontSize = 12 / scale;
    arrow = Math.max(extent * 0.1, fontSize * 6);
  }
  let closest = Infinity;
  for (let k = 1; k < pos.length; k++) closest = Math.min(closest, Math.abs(pos[k] - pos[k - 1]));
  const seen = Math.max(Math.round((extent * 0.014) / maxDia), Math.ceil(3 / (scale * maxDia)));
  const apart = Number.isFinite(closest) ? Math.floor((0.5 * closest) / maxDia) : seen;
  const widen = Math.max(1, Math.min(seen, apart));
  const width = boom + 2 * margin + arrow;
  const height = 2 * reach + 2 * margin;
  const labelRoom = fontSize * 2.2;
  svg.setAttribute('viewBox', [first - margin, -reach - margin, width, height + labelRoom].join(' '));
  svg.setAttribute('preserveAspectRatio', 'xMidYMid meet');
  svgEl('line', { x1: first, y1: 0, x2: first + boom, y2: 0, class: 'boom',
                  'stroke-width': maxDia * widen * 0.6 }, svg);
  const names = d.elements.map((e, k) => String(k + 1) + (k + 1 === d.driven ? ' fed' : ''));
  const labelled = labelledElements(pos, names, d.driven - 1, fontSize, LABEL_GAP_PX / scale);
  d.elements.forEach((e, k) => {
    const fed = k + 1 === d.driven;
    const g = svgEl('g', { class: fed ? 'element fed' : 'element', 'data-element': k + 1 }, svg);
    svgEl('title', {}, g).textContent = 'element ' + (k + 1) + (fed ? ' (fed)' : '') + ', ' +
        derivedLength(2 * half[k]) + ' tip to tip';
    let r = 0;
    for (const t of e.tubes) {
      const w = Math.max(t.dia_in * widen, 0);
      const len = Math.max(t.len_in, 0);
      for (const side of [-1, 1]) {
        svgEl('rect', { x: pos[k] - w / 2, y: side < 0 ? -(r + len) : r, width: w, height: len,
                        class: 'tube' }, g);
      }
      r += len;
    }
    if (!labelled.has(k)) return;
    const text = svgEl('text', { x: pos[k], y: reach + fontSize * 1.5, 'text-anchor': 'middle',
                                 'font-size': fontSize, class: 'label' }, g);
    text.textContent = names[k];
  });
  // The forward direction: along the boom, past the last element, named
  // under the arrow.
  const x0 = first + boom + Math.max(margin * 0.6, fontSize);
  const x1 = first + boom + margin + arrow;
  const headLen = Math.min((x1 - x0) * 0.4, fontSize * 1.2);
  const g = svgEl('g', { id: 'forward-arrow' }, svg);
  svgEl('line', { x1: x0, y1: 0, x2: x1 - headLen, y2: 0, class: 'forward',
                  'stroke-width': fontSize * 0.2 }, g);
  svgEl('path', { d: `M ${x1} 0 L ${x1 - headLen} ${-headLen * 0.5} L ${x1 - headLen} ${headLen * 0.5} Z`,
                  class: 'forward-head' }, g);
  const t = svgEl('text', { x: x1, y: fontSize * 1.6, 'text-anchor': 'end', 'font-size': fontSize }, g);
  t.textContent = 'forward';
  const thinned = labelled.size < d.elements.length
    ? '; numbers where they fit (' + labelled.size + ' of ' + d.elements.length + '), each on hover' : '';
  $('scale-note').textContent = 'to scale, forward to the right; tube diameters \u00d7' + widen +
      (widen === apart && apart < seen ? ' (at most half the closest spacing)' : '') + thinned;
}
