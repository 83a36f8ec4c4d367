// The page's undo history and the queue of changes waiting for the server,
// as plain JavaScript with no page behind it: the page drives them, and
// tests/serve/page_logic_test.js runs them under Node.
//
// The history holds every accepted design as its JSON text, the first the
// design as loaded. Keystrokes in one cell closer together than the
// coalescing time are one step; a step back and then a new change drops
// the steps ahead. Times are in milliseconds, from any clock that only
// goes forward.
class UndoHistory {
  constructor(coalesceMs) {
    this.coalesceMs = coalesceMs;
    this.steps = [];
    this.at = -1;  // the step shown
    this.lastField = null;
    this.lastAt = 0;
  }

  // The design as loaded: the only step, never merged into.
  start(text) {
    this.steps = [text];
    this.at = 0;
    this.lastField = null;
    this.lastAt = 0;
  }

  // An accepted design, typed into `field` (null: made by a button) at
  // `now`. False when it is the step shown already.
  record(text, field, now) {
    if (text === this.steps[this.at]) return false;
    const coalesce = field && field === this.lastField && now - this.lastAt < this.coalesceMs &&
        this.at === this.steps.length - 1 && this.at > 0;
    if (coalesce) {
      this.steps[this.at] = text;
    } else {
      this.steps = this.steps.slice(0, this.at + 1);
      this.steps.push(text);
      this.at = this.steps.length - 1;
    }
    this.lastField = field || null;
    this.lastAt = now;
    return true;
  }

  // The step `by` away from the one shown, within the history. Going back
  // while the cells hold typing not yet accepted (`unsent`) is the step
  // shown: the cells are put back as it has them.
  target(by, unsent) {
    if (by < 0 && unsent) return this.at;
    return Math.max(0, Math.min(this.steps.length - 1, this.at + by));
  }

  // The step `at` is shown now; the next keystroke starts a step of its own.
  moveTo(at) {
    this.at = at;
    this.lastField = null;
  }

  canUndo() { return this.at > 0; }
  canRedo() { return this.at < this.steps.length - 1; }
}

// The queue with `item` at its end: typing replaces typing not yet sent
// (only its newest state matters), everything else waits its turn.
function queued(queue, item) {
  const last = queue[queue.length - 1];
  if (item.kind === 'typed' && last && last.kind === 'typed') return queue.slice(0, -1).concat([item]);
  return queue.concat([item]);
}

// The queue without typing: newer typing that cannot be sent (a cell holds
// no number) is what is meant, so older typing still waiting goes.
function withoutTyping(queue) {
  return queue.filter((item) => item.kind !== 'typed');
}

if (typeof module !== 'undefined') module.exports = { UndoHistory, queued, withoutTyping };
