// The page: it opens a folder (the directory picker, or the page's private storage),
// finds the installation in it and runs the configuration program on the canvas, or runs
// the installer in the terminal component. Each run is a fresh instance of the program;
// what the program writes goes to the folder itself, nothing leaves the machine.
'use strict';

const viqPage = (() => {
  const element = (id) => document.getElementById(id);
  const factories = {};
  // firstFrameMs: from the start of the run that drew it to its first frame on the canvas.
  // folder: the folder VIQCFG runs on, or the installer's drive.
  const state = {running: null, runStartedMs: null, firstFrameMs: null, lastExit: null, lastOutput: '',
                 folder: null};

  function say(text) {
    element('status').textContent = text;
    console.log(text);
  }

  function problem(text) {
    element('messages').textContent += text + '\n';
    console.error(text);
  }

  // A button's work, its failure said on the page: a picker closed without a pick in the
  // words `nothingPicked`, anything else shown, and the page stays usable.
  function guarded(work, nothingPicked) {
    return async (...values) => {
      try {
        await work(...values);
      } catch (failure) {
        if (failure && failure.name === 'AbortError') {
          say(nothingPicked);
        } else {
          problem(String(failure && failure.message ? failure.message : failure));
          say('Something went wrong; the page is still usable.');
        }
      }
    };
  }

  // Each program's .wasm, as its script names it (the installer's after its program file).
  const wasmFiles = {VIQCFG: 'VIQCFG.wasm', install: 'viq-install.wasm', 'viq-mkdist': 'viq-mkdist.wasm'};

  // The program's factory, from its script (each program's script names its factory
  // Module: it is read as a function's body, so the two never meet).
  async function factory(name) {
    if (!factories[name]) {
      const text = new TextDecoder().decode(await viqSite.file(name + '.js'));
      factories[name] = new Function(text + '\nreturn Module;')();
    }
    return factories[name];
  }

  const fitCanvas = () => viqFit.place(element('screen'));

  // A fresh canvas for each run, so that no earlier run's listeners stay on it.
  function freshCanvas() {
    const old = element('screen');
    const canvas = old.cloneNode(false);
    old.replaceWith(canvas);
    canvas.hidden = false;
    canvas.removeAttribute('data-ended');
    canvas.setAttribute('aria-label', 'VIQCFG, the configuration program\'s screen');
    element('screen-help').hidden = false;
    viqAccess.attach(canvas);
    fitCanvas();
    return canvas;
  }

  // The entry of `folder` named `name` whatever its case, of `kind`, or null.
  async function entryOf(folder, name, kind) {
    for await (const handle of folder.values()) {
      if (handle.kind === kind && handle.name.toUpperCase() === name) return handle;
    }
    return null;
  }

  // Where the installation is in the folder: the folder itself, or a VIQ folder in it.
  async function findInstallation(folder) {
    if (await entryOf(folder, 'VIQ.COM', 'file')) return 'C:\\';
    const below = await entryOf(folder, 'VIQ', 'directory');
    if (below && (await entryOf(below, 'VIQ.COM', 'file'))) return 'C:\\VIQ\\';
    return null;
  }

  // Runs program `name` with `args`; resolves with its exit code.
  let current = null;  // {module, ended}: the run going on

  // Ends the run going on, if any, as closing its window or its input would.
  async function stop() {
    if (!current) return;
    const {module, ended} = current;
    if (module && module.closeCanvas) module.closeCanvas();
    if (module && module.endInput) module.endInput();
    await ended;
  }

  async function run(name, args, setUp) {
    await stop();
    state.running = name;
    state.lastOutput = '';
    state.runStartedMs = performance.now();
    state.firstFrameMs = null;
    const make = await factory(name);
    const wasm = await viqSite.file(wasmFiles[name]);
    viqRunGuard.started(name);
    const ended = new Promise((resolve) => {
      let done = false;
      let instance = null;
      const finish = (code) => {
        if (done) return;
        done = true;
        // The program's last output, which it leaves in its buffer.
        if (instance && instance._viq_terminal_flush) instance._viq_terminal_flush();
        if (instance && options.onEnd) options.onEnd(instance);
        // A lock ends with its program, however the program ends.
        if (instance && instance.viqHost.locks) {
          for (const release of instance.viqHost.locks.values()) release();
          instance.viqHost.locks.clear();
        }
        viqRunGuard.ended(name);
        state.running = null;
        state.folder = null;
        state.lastExit = code;
        current = null;
        resolve(code);
      };
      const options = {
        locateFile: (file) => file,
        wasmBinary: wasm,
        print: (text) => {
          state.lastOutput += text + '\n';
          console.log(text);
        },
        printErr: (text) => {
          state.lastOutput += text + '\n';
          problem(text);
        },
        // Called when the program has ended (exit, or the end of main), not when it only
        // waits for the page.
        onExit: (code) => finish(code),
        onAbort: (what) => {
          problem(name + ' stopped: ' + what);
          finish(-1);
        },
      };
      setUp(options);
      // The environment is read when the program's C library starts: before main.
      options.preRun = [(module) => {
        Object.assign(module.ENV, options.environment || {});
        // Files the page hands the program in its own memory file system.
        for (const [path, bytes] of Object.entries(options.memoryFiles || {})) {
          module.FS.mkdirTree(path.slice(0, path.lastIndexOf('/')) || '/');
          module.FS.writeFile(path, bytes);
        }
      }];
      make(options).then((module) => {
        current.module = module;
        instance = module;
        if (options.mounts) {
          module.viqHost.mounts = options.mounts;
        } else {
          module.viqHost.root = options.root;
        }
        module.viqHost.cwd = options.cwd || '/';
        // main called so that its promise gives main's return value, also after the
        // program has waited for the page; exit() comes back as its ExitStatus.
        const strings = [name].concat(args).map((text) => module.allocateUTF8(text));
        const argv = module._malloc(4 * (strings.length + 1));
        strings.forEach((pointer, i) => { module.HEAP32[(argv >> 2) + i] = pointer; });
        module.HEAP32[(argv >> 2) + strings.length] = 0;
        const ended = (thrown) => {
          if (thrown && typeof thrown.status === 'number') {
            finish(thrown.status);
          } else {
            problem(name + ' stopped: ' + thrown);
            finish(-1);
          }
        };
        try {
          module.ccall('main', 'number', ['number', 'number'], [strings.length, argv], {async: true})
              .then(finish, ended);
        } catch (thrown) {
          ended(thrown);
        }
      }, (failure) => {
        problem('cannot start ' + name + ': ' + failure);
        finish(-1);
      });
    });
    current = {module: null, ended};
    return ended;
  }

  // The configuration program on `folder` (a FileSystemDirectoryHandle).
  async function openFolder(folder) {
    state.firstFrameMs = null;
    element('messages').textContent = '';
    element('terminal').hidden = true;
    const where = await findInstallation(folder);
    if (!where) {
      element('screen').hidden = true;
      element('screen-help').hidden = true;
      say('No installation in the folder "' + folder.name + '": neither VIQ.COM in it nor a ' +
          'folder VIQ with VIQ.COM below it. Pick the folder your DOS emulator mounts as C: ' +
          'or the VIQ folder itself.');
      return null;
    }
    say('VIQCFG on ' + where + ' (the folder "' + folder.name + '")');
    const code = await run('VIQCFG', [where], (options) => {
      state.folder = folder;
      options.canvas = freshCanvas();
      options.canvas.focus();
      options.root = folder;
      options.environment = {VIQ_DRIVE_C: '/'};
      options.onFrame = () => {
        if (state.firstFrameMs === null) state.firstFrameMs = performance.now() - state.runStartedMs;
      };
      options.onScreenText = viqAccess.say;
    });
    if (!state.running) {
      const again = 'To start it again: "Open the installation\'s folder…" or "Try it without a folder".';
      say('VIQCFG ended (exit code ' + code + '). ' + again);
      viqAccess.say('');
      viqRunGuard.showEnded(element('screen'), ['VIQCFG has ended (exit code ' + code + ').', again]);
    }
    return code;
  }

  // A line discipline for the terminal component, as a terminal's own: typed text is
  // echoed and edited, a whole line goes to the program at Enter, Ctrl-D ends the input.
  function lineTerminal(terminal) {
    const lines = [];
    let line = '';
    let waiting = null;
    let ended = false;
    const encoder = new TextEncoder();
    const hand = () => {
      if (!waiting) return;
      if (lines.length > 0) {
        const next = lines[0];
        const byte = next.shift();
        if (next.length === 0) lines.shift();
        const wake = waiting;
        waiting = null;
        wake(byte);
      } else if (ended) {
        const wake = waiting;
        waiting = null;
        wake(-1);
      }
    };
    let keys = false;  // the program reads keys itself: no echo, no editing
    terminal.onData((data) => {
      if (keys) {
        // A terminal's raw mode: each key's bytes as typed, Enter as a line end.
        lines.push(Array.from(encoder.encode(data.replace(/\r/g, '\n'))));
        hand();
        return;
      }
      for (const character of data) {
        if (character === '\r') {
          terminal.write('\r\n');
          lines.push(Array.from(encoder.encode(line + '\n')));
          line = '';
        } else if (character === '\x7f' || character === '\b') {
          if (line.length > 0) {
            line = line.slice(0, -1);
            terminal.write('\b \b');
          }
        } else if (character === '\x04') {
          ended = true;
        } else if (character >= ' ') {
          line += character;
          terminal.write(character);
        }
      }
      hand();
    });
    return {
      // Answers typed for the user, one at each read that finds no line waiting.
      answers: [],
      keyInput: (on) => {
        keys = on;
      },
      end: () => {
        ended = true;
        hand();
      },
      read() {
        if (lines.length === 0 && line === '' && this.answers.length > 0) {
          const answer = this.answers.shift();
          if (!keys) terminal.write(answer + '\r\n');  // a program reading keys echoes them
          lines.push(Array.from(encoder.encode(answer + '\n')));
        }
        return new Promise((resolve) => {
          waiting = resolve;
          hand();
        });
      },
    };
  }

  let terminal = null;

  // The installer, with `distribution` as its current directory and `drive` as C:.
  async function install(distribution, drive, answers = []) {
    element('messages').textContent = '';
    element('screen').hidden = true;
    element('screen-help').hidden = true;
    const box = element('terminal');
    box.hidden = false;
    if (terminal) terminal.dispose();
    // A terminal's output processing: a line end goes to the start of the next line.
    terminal = new Terminal({cols: 80, rows: 30, convertEol: true});
    terminal.open(box);
    // The scroll bar beside the 80 columns, not over the last of them.
    const viewport = box.querySelector('.xterm-viewport');
    box.querySelector('.xterm').style.paddingRight = viewport.offsetWidth - viewport.clientWidth + 'px';
    terminal.focus();
    const input = lineTerminal(terminal);
    input.answers = answers.slice();
    say('install from "' + distribution.name + '" onto the drive C: "' + drive.name + '"');
    const code = await run('install', [], (options) => {
      state.folder = drive;
      options.mounts = {dist: distribution, c: drive};
      options.cwd = '/dist';
      options.environment = {VIQ_DRIVE_C: '/c'};
      options.terminalWrite = (bytes) => terminal.write(bytes);
      options.terminalRead = () => input.read();
      options.endInput = () => input.end();
      options.terminalKeyInput = (on) => input.keyInput(on);
      options.terminalColumns = terminal.cols;
    });
    if (!state.running) {
      say('install ended (exit code ' + code + ').');
      terminal.write('\r\n\x1b[7m install has ended (exit code ' + code + '); "Install from a ' +
                     'distribution folder…" starts it again. \x1b[0m\r\n');
    }
    return code;
  }

  // The try-it mode: the stand-in distribution made in the page's private storage,
  // installed onto a drive folder there (the installer's answers typed for the user), and
  // VIQCFG opened on it. Needs no directory picker. The drive is kept: a later visit
  // reopens it, unless `fresh` asks for a new one (kept_try.js).
  async function tryIt({fresh = false} = {}) {
    const storage = await navigator.storage.getDirectory();
    if (fresh) {
      await stop();  // a program on the old try holds its files
      await storage.removeEntry('try-it', {recursive: true}).catch((problem) => {
        if (problem.name !== 'NotFoundError') throw problem;
      });
    }
    const base = await storage.getDirectoryHandle('try-it', {create: true});
    const drive = await base.getDirectoryHandle('C', {create: true});
    if (await findInstallation(drive)) {
      // A second click leaves the run on the try as it is, with what it has not saved.
      if (state.running && state.folder && (await state.folder.isSameEntry(drive))) return null;
      return openFolder(drive);
    }
    await base.removeEntry('DIST', {recursive: true}).catch(() => {});
    const distribution = await base.getDirectoryHandle('DIST', {create: true});
    say('Making the stand-in distribution in the page\'s private storage…');
    // The stand-in's VIQCFG.PRG is a copy of the configuration program's own file.
    const viqcfg = new Uint8Array(await viqSite.file('VIQCFG.wasm'));
    const made = [];
    const code = await run('viq-mkdist', ['/made'], (options) => {
      options.programFile = '/bin/viq-mkdist';
      options.memoryFiles = {'/bin/VIQCFG': viqcfg};
      options.onEnd = (module) => {
        for (const name of module.FS.readdir('/made')) {
          if (name !== '.' && name !== '..') made.push([name, module.FS.readFile('/made/' + name)]);
        }
      };
    });
    if (code !== 0) throw new Error('viq-mkdist ended with exit code ' + code);
    for (const [name, bytes] of made) {
      const stream = await (await distribution.getFileHandle(name, {create: true})).createWritable();
      await stream.write(bytes);
      await stream.close();
    }
    const installed = await install(distribution, drive, ['C:\\VIQ', '', '', '', '', '']);
    if (installed !== 0) return installed;
    await new Promise((done) => setTimeout(done, 1500));  // the installer's last page, seen
    return openFolder(drive);
  }

  async function pick(what) {
    say('Pick ' + what + '.');
    return window.showDirectoryPicker({mode: 'readwrite'});
  }

  function wire() {
    const picker = typeof window.showDirectoryPicker === 'function';
    const guard = (work) => guarded(work, 'No folder picked.');
    // Without a picker the folder comes through the file input, as a copy (folder_fallback.js).
    if (picker) {
      element('open-folder').addEventListener('click', guard(async () => {
        await openFolder(await pick('the folder of the installation (or the drive holding VIQ)'));
      }));
    }
    element('install').addEventListener('click', guard(async () => {
      const distribution = await pick('the folder of the distribution files');
      const drive = await pick('the folder your DOS emulator mounts as C:');
      await install(distribution, drive);
    }));
    element('try-it').addEventListener('click', guard(() => tryIt()));
    element('install').disabled = !picker;
    viqFit.follow(() => element('screen'));
    say(picker ? 'Open the folder of an installation, install from a distribution folder, or try ' +
                 'the programs on a stand-in kept in the page\'s private storage.'
               : 'This browser cannot open a folder of your disk (it has no directory picker); ' +
                 'Chromium-based browsers can. "Try it" works here too: it makes a stand-in ' +
                 'installation in the page\'s private storage.');
  }

  wire();
  // The terminal component's screen and scroll-back as text, a line each.
  function terminalText() {
    if (!terminal) return '';
    const buffer = terminal.buffer.active;
    const lines = [];
    for (let i = 0; i < buffer.length; ++i) lines.push(buffer.getLine(i).translateToString(true));
    return lines.join('\n');
  }

  return {openFolder, install, tryIt, findInstallation, stop, terminalText, state, say, problem, guarded};
})();
