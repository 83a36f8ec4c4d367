// What the page says of a save, from the server's answer (plain JavaScript,
// tested under Node by tests/serve/page_logic_test.js): saved only when the
// server says 200 and names the file written; otherwise its reason.
function saveVerdict(status, answer) {
  if (status === 200 && answer && typeof answer.saved === 'string') {
    return { saved: true, text: 'Saved ' + answer.saved + '.' };
  }
  return { saved: false, text: answer && answer.error ? answer.error : 'Not saved: the server answered ' + status + '.' };
}

if (typeof module !== 'undefined') module.exports = { saveVerdict };
