// The page's side of the canvas backend (canvas.cpp): the canvas the page gave the
// program (Module.canvas, 640 x 480 pixels, scaled by the page), its input queued as
// events until the program reads them, the beep through Web Audio, and the words of what
// is shown handed to the page (Module.onScreenText).
var viqCanvas = {
  events: [],
  wake: null,        // resolves the program's wait at the next event
  closed: false,
  buttons: 0,
  audio: null,       // made at the first press on the canvas, as browsers ask
  oscillator: null,
  image: null,

  // The Key numbers of platform/backend/backend.h.
  keys: {Escape: 0, Enter: 1, Backspace: 2, Tab: 3, Home: 4, End: 5, PageUp: 6, PageDown: 7,
         ArrowUp: 8, ArrowDown: 9, ArrowLeft: 10, ArrowRight: 11, Insert: 12, Delete: 13,
         F1: 14, F2: 15, F3: 16, F4: 17, F5: 18, F6: 19, F7: 20, F8: 21, F9: 22, F10: 23,
         F11: 24, F12: 25},

  push(event) {
    // Moves with the same buttons are one: only where the pointer ends matters.
    const last = viqCanvas.events[viqCanvas.events.length - 1];
    if (event.type === 1 && last && last.type === 1 && last.buttons === event.buttons) {
      viqCanvas.events[viqCanvas.events.length - 1] = event;
    } else {
      viqCanvas.events.push(event);
    }
    if (viqCanvas.wake) {
      const wake = viqCanvas.wake;
      viqCanvas.wake = null;
      wake();
    }
  },

  pointerOf(canvas, event) {
    const box = canvas.getBoundingClientRect();
    const x = Math.floor(((event.clientX - box.left) * canvas.width) / box.width);
    const y = Math.floor(((event.clientY - box.top) * canvas.height) / box.height);
    return {type: 1, x: Math.max(0, Math.min(canvas.width - 1, x)),
            y: Math.max(0, Math.min(canvas.height - 1, y))};
  },

  startAudio() {
    if (viqCanvas.audio || typeof AudioContext === 'undefined') return;
    viqCanvas.audio = new AudioContext();
  },

  attach(canvas) {
    // Pointer events bring the mouse, a pen and a finger alike; the canvas takes touches
    // itself (no scrolling or zooming on it), so that a tap is a click of the program.
    // Their button mask has the driver's bits: 1 left, 2 right, 4 middle.
    const held = (event) => (event.type === 'pointercancel' ? 0 : event.buttons & 7);
    canvas.style.touchAction = 'none';
    canvas.addEventListener('contextmenu', (event) => event.preventDefault());
    canvas.addEventListener('pointermove', (event) => {
      viqCanvas.buttons = held(event);  // a second button pressed comes as a move
      viqCanvas.push(Object.assign(viqCanvas.pointerOf(canvas, event), {buttons: viqCanvas.buttons}));
    });
    canvas.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      canvas.focus();
      viqCanvas.startAudio();
      // A finger has no pointer hovering before it lands: it moves there first, then
      // presses, as a mouse would.
      if (event.pointerType !== 'mouse') {
        viqCanvas.push(Object.assign(viqCanvas.pointerOf(canvas, event), {buttons: viqCanvas.buttons}));
      }
      viqCanvas.buttons = held(event);
      viqCanvas.push(Object.assign(viqCanvas.pointerOf(canvas, event), {buttons: viqCanvas.buttons}));
    });
    // A release outside the canvas still ends the press.
    const release = (event) => {
      const before = viqCanvas.buttons;
      viqCanvas.buttons = held(event);
      if (before !== viqCanvas.buttons) {
        viqCanvas.push(Object.assign(viqCanvas.pointerOf(canvas, event), {buttons: viqCanvas.buttons}));
      }
    };
    window.addEventListener('pointerup', release);
    window.addEventListener('pointercancel', release);
    canvas.addEventListener('keydown', (event) => {
      // AltGr (reported as Ctrl and Alt on some systems) types its text, as in the window;
      // Alt with a letter and the system's own key type nothing.
      const altGraph = event.getModifierState && event.getModifierState('AltGraph');
      if ((event.altKey && !altGraph) || event.metaKey) return;
      const key = viqCanvas.keys[event.key];
      if (key !== undefined) {
        event.preventDefault();
        viqCanvas.push({type: 2, key: key, shift: event.shiftKey, ctrl: event.ctrlKey && !altGraph,
                        repeat: event.repeat});
      } else if (Array.from(event.key).length === 1 && (!event.ctrlKey || altGraph)) {
        event.preventDefault();
        viqCanvas.push({type: 3, text: event.key});
      }
    });
  },

  // Waits until an event is queued or `ms` have passed (ms < 0: only the event ends it,
  // so an idle program sets no timer at all).
  wait(ms) {
    if (viqCanvas.events.length > 0 || viqCanvas.closed) return Promise.resolve();
    return new Promise((resolve) => {
      const timer = ms >= 0 ? setTimeout(() => {
        viqCanvas.wake = null;
        resolve();
      }, ms) : null;
      viqCanvas.wake = () => {
        if (timer !== null) clearTimeout(timer);
        resolve();
      };
    });
  },

  // The words of what the program shows, for the page's live region ("" when gone).
  say(text) {
    if (typeof Module.onScreenText === 'function') Module.onScreenText(text);
  },

  show(rgba) {
    const canvas = Module.canvas;
    const context = canvas.getContext('2d');
    if (!viqCanvas.image) viqCanvas.image = context.createImageData(canvas.width, canvas.height);
    viqCanvas.image.data.set(rgba);
    context.putImageData(viqCanvas.image, 0, 0);
    if (typeof Module.onFrame === 'function') Module.onFrame();
  },

  sound(hz) {
    viqCanvas.noSound();
    if (!viqCanvas.audio) return;
    const oscillator = viqCanvas.audio.createOscillator();
    oscillator.type = 'square';
    oscillator.frequency.value = hz;
    const gain = viqCanvas.audio.createGain();
    gain.gain.value = 0.1;
    oscillator.connect(gain).connect(viqCanvas.audio.destination);
    oscillator.start();
    viqCanvas.oscillator = oscillator;
  },

  noSound() {
    if (viqCanvas.oscillator) viqCanvas.oscillator.stop();
    viqCanvas.oscillator = null;
  },
};

// The page ends a run by closing its picture, as a closed window ends it.
Module['closeCanvas'] = () => {
  viqCanvas.closed = true;
  viqCanvas.push({type: 0});
};
