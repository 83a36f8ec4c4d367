// Elements and tubes added and removed.
'use strict';

// ---- elements and tubes --------------------------------------------------------------

// A new element after element k: halfway to the next one, shaped as the
// mean of the two; after the last, one spacing further on, shaped as it.
function addElementAfter(k) {
  change((d) => {
    const e = d.elements;
    const here = e[k];
    let fresh;
    if (k + 1 < e.length) {
      const next = e[k + 1];
      const gap = here.spacing_in;
      fresh = copyOf(here.tubes.length >= next.tubes.length ? here : next);
      fresh.tubes.forEach((t, j) => {
        const a = here.tubes[Math.min(j, here.tubes.length - 1)];
        const b = next.tubes[Math.min(j, next.tubes.length - 1)];
        t.dia_in = heldInches((a.dia_in + b.dia_in) / 2);
        t.len_in = heldInches((a.len_in + b.len_in) / 2);
      });
      here.spacing_in = heldInches(gap / 2);
      fresh.spacing_in = heldInches(gap - here.spacing_in);
    } else {
      fresh = copyOf(here);
      const before = k > 0 ? e[k - 1].spacing_in : halfLength(here);
      here.spacing_in = heldInches(before > 0 ? before : 1);
      delete fresh.spacing_in;
    }
    e.splice(k + 1, 0, fresh);
    if (d.driven > k + 1) d.driven += 1;
    return undefined;
  }, 'Element ' + (k + 2) + ' added.');
}

function addElementFirst() {
  change((d) => {
    const e = d.elements;
    const fresh = copyOf(e[0]);
    fresh.spacing_in = e.length > 1 ? e[0].spacing_in : heldInches(halfLength(e[0]));
    e.unshift(fresh);
    d.driven += 1;
    return undefined;
  }, 'Element 1 added; the others are renumbered.');
}

// Removing an element keeps every other element where it was on the boom.
function removeElement(k) {
  change((d) => {
    const e = d.elements;
    if (e.length <= 1) return 'A design keeps at least one element.';
    if (k + 1 === d.driven) return 'Element ' + (k + 1) + ' is fed: choose another fed element first.';
    if (k + 1 < e.length && k > 0) {
      e[k - 1].spacing_in = heldInches(e[k - 1].spacing_in + e[k].spacing_in);
    } else if (k + 1 === e.length) {
      delete e[k - 1].spacing_in;
    }
    e.splice(k, 1);
    if (d.driven > k + 1) d.driven -= 1;
    return undefined;
  }, 'Element ' + (k + 1) + ' removed.');
}

// A tube at the tip: thinner than the last, a third of its length taken.
function addTube(k) {
  change((d) => {
    const tubes = d.elements[k].tubes;
    const last = tubes[tubes.length - 1];
    const len = heldInches(last.len_in / 3);
    last.len_in = heldInches(last.len_in - len);
    tubes.push({ dia_in: heldInches(Math.max(0.001, last.dia_in * 0.8)), len_in: len });
    return undefined;
  }, 'A tube added at the tip of element ' + (k + 1) + '; the element keeps its length.');
}

// The tip tube removed; its length goes to the tube before, so the element
// keeps its length.
function removeTube(k) {
  change((d) => {
    const tubes = d.elements[k].tubes;
    if (tubes.length <= 1) return 'An element keeps at least one tube.';
    const tip = tubes.pop();
    tubes[tubes.length - 1].len_in = heldInches(tubes[tubes.length - 1].len_in + tip.len_in);
    return undefined;
  }, 'The tip tube of element ' + (k + 1) + ' removed; the element keeps its length.');
}
