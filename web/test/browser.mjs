// Debian's chromium, headless, driven by puppeteer-core, on the site served from
// 127.0.0.1 by the test itself; the page's private storage holds the test's folders.
import {execFileSync} from 'node:child_process';
import {existsSync, mkdtempSync, readdirSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, resolve} from 'node:path';
import puppeteer from 'puppeteer-core';
import {serve} from '../serve.mjs';

export const siteFolder = resolve(process.env.VIQ_SITE || new URL('../../build-web/site', import.meta.url).pathname);

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser']).toString().trim();
}

function firefoxPath() {
  if (process.env.FIREFOX) return process.env.FIREFOX;
  return execFileSync('sh', ['-c', 'command -v firefox-esr || command -v firefox']).toString().trim();
}

// The site in a fresh profile of `browser` ('chromium', or 'firefox' driven over WebDriver
// BiDi); `noPicker` takes the directory picker away before the page's scripts run, as a
// browser without one has it. What the page downloads lands in `downloads`. `viewport`:
// the page's size, device pixel ratio and kind of screen (puppeteer's viewport), by default
// 1400 x 1300 at 1, room for the picture at twice its size. `requests` is the server's log
// of its answers.
export async function openSite({browser: kind = 'chromium', noPicker = false,
                                viewport = {width: 1400, height: 1300}} = {}) {
  const {server, url, log: requests} = await serve(siteFolder);
  const profile = mkdtempSync(join(tmpdir(), 'viq-web-profile-'));
  const downloads = mkdtempSync(join(tmpdir(), 'viq-web-downloads-'));
  let browser;
  if (kind === 'firefox') {
    browser = await puppeteer.launch({
      browser: 'firefox', executablePath: firefoxPath(), headless: true, userDataDir: profile,
      extraPrefsFirefox: {'browser.download.dir': downloads, 'browser.download.folderList': 2,
                          'browser.download.useDownloadDir': true,
                          'browser.download.always_ask_before_handling_new_types': false},
    });
  } else {
    const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                  '--disable-component-update', '--disable-sync', '--window-size=1400,1300',
                  '--force-color-profile=srgb'];
    // Chromium refuses to start as root without it; a user's run keeps the sandbox.
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    browser = await puppeteer.launch({executablePath: chromiumPath(), headless: true, args,
                                      userDataDir: profile});
    const session = await browser.target().createCDPSession();
    await session.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
  }
  const page = await browser.newPage();
  if (noPicker) {
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'showDirectoryPicker', {value: undefined});
    });
  }
  await page.setViewport(viewport);
  const log = [];
  page.on('console', (message) => log.push(message.type() + ': ' + message.text()));
  page.on('pageerror', (error) => log.push('page error: ' + error.message));
  await page.goto(url, {waitUntil: 'load'});
  let serving = true;
  // The server gone, as when the machine is offline.
  const stopServing = async () => {
    if (!serving) return;
    serving = false;
    server.closeAllConnections();
    await new Promise((done) => server.close(done));
  };
  const close = async () => {
    await browser.close();
    await stopServing();
    rmSync(profile, {recursive: true, force: true});
    rmSync(downloads, {recursive: true, force: true});
  };
  return {browser, page, url, log, requests, stopServing, close, downloads};
}

// Resolves once the site's service worker answers for the page: every file is kept.
export async function siteKept(page) {
  return page.evaluate(() => viqSite.served);
}

// Where the canvas stands, in CSS pixels, and the device pixel ratio.
export async function canvasBox(page) {
  return page.$eval('#screen', (canvas) => {
    const r = canvas.getBoundingClientRect();
    return {left: r.left, top: r.top, width: r.width, height: r.height, ratio: window.devicePixelRatio,
            innerWidth: window.innerWidth, innerHeight: window.innerHeight,
            rendering: getComputedStyle(canvas).imageRendering};
  });
}

// The point of the page where the picture's pixel (x, y) is shown, its middle.
export async function pagePoint(page, x, y) {
  const box = await canvasBox(page);
  return {x: box.left + ((x + 0.5) * box.width) / 640, y: box.top + ((y + 0.5) * box.height) / 480};
}

// How many device pixels of the canvas, as the screen shows it, are not the canvas's
// own pixel at whole multiple `scale` (each program pixel a scale x scale square); and
// the first that is not. The whole window is taken as the screen shows it (a clip would
// be rounded to whole CSS pixels, which at a ratio of 1.25 are no whole device pixels).
export async function shownDifference(page, scale) {
  const box = await canvasBox(page);
  const shot = await page.screenshot({encoding: 'base64', captureBeyondViewport: false});
  return page.evaluate(async (png, scale, box) => {
    const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}),
                                           {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
    const width = 640 * scale, height = 480 * scale;
    const left = Math.round(box.left * box.ratio), top = Math.round(box.top * box.ratio);
    const scratch = new OffscreenCanvas(width, height);
    const context = scratch.getContext('2d');
    context.drawImage(bitmap, left, top, width, height, 0, 0, width, height);
    const shown = context.getImageData(0, 0, width, height).data;
    const own = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
    let differing = 0, first = null;
    for (let y = 0; y < height; ++y) {
      for (let x = 0; x < width; ++x) {
        const at = (y * width + x) * 4;
        const from = (Math.floor(y / scale) * 640 + Math.floor(x / scale)) * 4;
        if (shown[at] !== own[from] || shown[at + 1] !== own[from + 1] || shown[at + 2] !== own[from + 2]) {
          if (!first) first = {x, y, shown: [...shown.slice(at, at + 3)], own: [...own.slice(from, from + 3)]};
          ++differing;
        }
      }
    }
    return {differing, first, screenshot: [bitmap.width, bitmap.height]};
  }, shot, scale, box);
}

// VIQCFG started by the page on a new folder `name` of its private storage holding
// `files`, once its first frame is shown, and `settleMs` later; `ended` is the page's
// promise of its exit code.
export async function startOnFolder(site, name, files, settleMs = 0) {
  await putFolder(site.page, name, files);
  const ended = site.page.evaluate((name) => viqPage.openFolder(window.viqTestFolders[name]), name);
  if (!(await until(() => site.page.evaluate(() => viqPage.state.firstFrameMs !== null), 20000))) {
    throw new Error(`VIQCFG showed no frame on ${name}:\n${site.log.join('\n')}`);
  }
  await new Promise((done) => setTimeout(done, settleMs));
  return {ended};
}

// Makes the folder `name` in the page's private storage holding `files` ({path, bytes}
// in base64), kept as window.viqTestFolders[name].
export async function putFolder(page, name, files) {
  await page.evaluate(async (name, files) => {
    const storage = await navigator.storage.getDirectory();
    await storage.removeEntry(name, {recursive: true}).catch(() => {});
    const folder = await storage.getDirectoryHandle(name, {create: true});
    for (const file of files) {
      const names = file.path.split('/');
      let directory = folder;
      for (const part of names.slice(0, -1)) directory = await directory.getDirectoryHandle(part, {create: true});
      const handle = await directory.getFileHandle(names[names.length - 1], {create: true});
      const stream = await handle.createWritable();
      await stream.write(Uint8Array.from(atob(file.bytes), (c) => c.charCodeAt(0)));
      await stream.close();
    }
    window.viqTestFolders = window.viqTestFolders || {};
    window.viqTestFolders[name] = folder;
  }, name, files);
}

// Every file below the private storage's folder `name`, as filesBelow gives them.
export async function readFolder(page, name) {
  return page.evaluate(async (name) => {
    const files = [];
    const walk = async (directory, prefix) => {
      const entries = [];
      for await (const handle of directory.values()) entries.push(handle);
      entries.sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
      for (const handle of entries) {
        if (handle.kind === 'directory') {
          await walk(handle, prefix + handle.name + '/');
        } else {
          const bytes = new Uint8Array(await (await handle.getFile()).arrayBuffer());
          let text = '';
          for (const byte of bytes) text += String.fromCharCode(byte);
          files.push({path: prefix + handle.name, bytes: btoa(text)});
        }
      }
    };
    await walk(await (await navigator.storage.getDirectory()).getDirectoryHandle(name), '');
    return files;
  }, name);
}

// How many pixels of the canvas differ from the PNG `png` (base64) with the pointer's
// arrow drawn at (x, y) as the program draws it; and the first that differs.
export async function canvasDifference(page, png, pointer) {
  return page.evaluate(async (png, pointer) => {
    const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}),
                                           {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
    const scratch = new OffscreenCanvas(640, 480);
    const context = scratch.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const expected = context.getImageData(0, 0, 640, 480).data;
    const arrow = ['X          ', 'XX         ', 'X.X        ', 'X..X       ', 'X...X      ',
                   'X....X     ', 'X.....X    ', 'X......X   ', 'X.......X  ', 'X........X ',
                   'X.....XXXXX', 'X..X..X    ', 'X.X X..X   ', 'XX  X..X   ', 'X    X..X  ',
                   '     X..X  ', '      X..X ', '      X..X ', '       XX  '];
    if (pointer) {
      arrow.forEach((row, dy) => [...row].forEach((cell, dx) => {
        const x = pointer.x + dx, y = pointer.y + dy;
        if (cell === ' ' || x >= 640 || y >= 480) return;
        const at = (y * 640 + x) * 4;
        expected.fill(cell === 'X' ? 0 : 255, at, at + 3);
      }));
    }
    const shown = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
    let differing = 0, first = null;
    for (let i = 0; i < shown.length; i += 4) {
      if (shown[i] !== expected[i] || shown[i + 1] !== expected[i + 1] || shown[i + 2] !== expected[i + 2]) {
        if (!first) first = {x: (i / 4) % 640, y: Math.floor(i / 4 / 640), shown: [...shown.slice(i, i + 3)],
                             expected: [...expected.slice(i, i + 3)]};
        ++differing;
      }
    }
    return {differing, first};
  }, png, pointer);
}

// Waits until `check` (run in node) gives true, at most `ms`.
export async function until(check, ms = 10000, step = 100) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    if (await check()) return true;
    await new Promise((done) => setTimeout(done, step));
  }
  return check();
}

// Whether VIQCFG runs and has drawn its first frame on the canvas.
export function viqcfgDrawn(page) {
  return page.evaluate(() => viqPage.state.running === 'VIQCFG' && viqPage.state.firstFrameMs !== null);
}

// A digest of the canvas's pixels, to see that it changed.
export async function canvasHash(page) {
  return page.evaluate(() => {
    const data = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
    let hash = 0;
    for (let i = 0; i < data.length; ++i) hash = (hash * 31 + data[i]) | 0;
    return hash;
  });
}

// A left click with real mouse events at (x, y) of the 640 x 480 picture, whatever the
// canvas's scale: the button is held until the canvas shows a change (the pressed
// button), at most `holdMs`; true when it did.
export async function clickHeld(page, x, y, holdMs = 2000) {
  const box = await page.$eval('#screen', (canvas) => {
    const r = canvas.getBoundingClientRect();
    return {left: r.left, top: r.top, scale: r.width / 640};
  });
  const at = {x: box.left + (x + 0.5) * box.scale, y: box.top + (y + 0.5) * box.scale};
  await page.mouse.move(at.x, at.y);
  await new Promise((done) => setTimeout(done, 50));
  const before = await canvasHash(page);
  await page.mouse.down();
  const seen = await until(async () => (await canvasHash(page)) !== before, holdMs, 20);
  await page.mouse.up();
  await new Promise((done) => setTimeout(done, 100));
  return seen;
}

// The CPU time (seconds) Chromium's renderer processes have used, by Chromium's own
// per-process figures.
export async function rendererCpuSeconds(browser) {
  const session = await browser.target().createCDPSession();
  const {processInfo} = await session.send('SystemInfo.getProcessInfo');
  await session.detach();
  return processInfo.filter((p) => p.type === 'renderer').reduce((sum, p) => sum + p.cpuTime, 0);
}

// The bytes of the download `name` in `folder` once it is complete, at most `ms`.
export async function downloaded(folder, name, ms = 10000) {
  const path = join(folder, name);
  const complete = () => existsSync(path) && !readdirSync(folder).some((file) => /\.(crdownload|part)$/.test(file));
  if (!(await until(complete, ms))) throw new Error(`no download ${name} in ${folder}: ${readdirSync(folder)}`);
  return readFileSync(path);
}

// Clicks the page's button `selector`, which opens a file input, and gives it `paths`.
export async function giveFiles(page, selector, paths) {
  const [chooser] = await Promise.all([page.waitForFileChooser({timeout: 10000}), page.click(selector)]);
  await chooser.accept(paths);
}

// Drops the folder `path` of the disk on the page at (x, y), as a user drags it there
// (Chromium only: its driver carries files in a drag).
export async function dropFolder(page, path, x = 40, y = 40) {
  const session = await page.createCDPSession();
  const data = {items: [], files: [path], dragOperationsMask: 1};
  for (const type of ['dragEnter', 'dragOver', 'drop']) await session.send('Input.dispatchDragEvent', {type, x, y, data});
  await session.detach();
}
