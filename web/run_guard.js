// Nothing lost by the browser: while a program runs, leaving or reloading the page asks
// first (its unsaved settings would go with it); once it has ended, its picture says so
// plainly, with how to start it again, instead of a last frame that looks alive.
'use strict';

const viqRunGuard = (() => {
  const running = new Set();

  function ask(event) {
    event.preventDefault();
    event.returnValue = '';  // older browsers ask only with it set
  }

  // Program `name` has started: leaving the page asks first.
  function started(name) {
    if (running.size === 0) window.addEventListener('beforeunload', ask);
    running.add(name);
  }

  // Program `name` has ended: leaving no longer asks once no program runs.
  function ended(name) {
    running.delete(name);
    if (running.size === 0) window.removeEventListener('beforeunload', ask);
  }

  // The canvas of a run that has ended: its last picture darkened under `lines` of words,
  // and named so.
  function showEnded(canvas, lines) {
    const context = canvas.getContext('2d');
    context.fillStyle = 'rgba(0, 0, 0, 0.72)';
    context.fillRect(0, 0, canvas.width, canvas.height);
    context.fillStyle = '#ffffff';
    context.textAlign = 'center';
    context.textBaseline = 'middle';
    lines.forEach((line, i) => {
      context.font = (i === 0 ? 'bold 30px' : '20px') + ' system-ui, sans-serif';
      const y = canvas.height / 2 + (i - (lines.length - 1) / 2) * 40;
      context.fillText(line, canvas.width / 2, y, canvas.width - 40);
    });
    canvas.setAttribute('aria-label', lines.join(' '));
    canvas.dataset.ended = 'yes';
  }

  return {started, ended, showEnded, running};
})();
