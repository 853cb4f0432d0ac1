// The page for a screen reader and for the keyboard alone: the texts the program shows
// in its message boxes, prompts and key help are put into a polite live region as it
// shows them, and one key leaves the program's picture, which takes every other key for
// the program (Tab among them: the line editor types it), so that the keyboard is never
// trapped there.
'use strict';

const viqAccess = (() => {
  // Ctrl+] (the key that hands a session back to its terminal, in telnet's tradition):
  // the program never gets a Ctrl key with a character.
  const leaveWords = 'Ctrl+]';

  function isLeaveKey(event) {
    return event.ctrlKey && !event.altKey && !event.metaKey &&
           (event.key === ']' || event.code === 'BracketRight');
  }

  // What the program shows now, said politely ("" when it is gone).
  function say(text) {
    document.getElementById('screen-text').textContent = text;
  }

  // The page's first button that can take the focus.
  function firstButton() {
    return Array.from(document.querySelectorAll('nav button')).find((button) => !button.disabled) || null;
  }

  // The leave key on `canvas`: the focus goes to the page's buttons.
  function attach(canvas) {
    canvas.addEventListener('keydown', (event) => {
      if (!isLeaveKey(event)) return;
      event.preventDefault();
      event.stopImmediatePropagation();
      const button = firstButton();
      if (button) button.focus();
      else canvas.blur();
    }, {capture: true});
  }

  return {say, attach, leaveWords};
})();
