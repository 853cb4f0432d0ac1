// The site in headless Chromium: VIQCFG on a folder of the page's private storage laid
// out as a user's drive shows the native program's main menu pixel for pixel; a folder
// without an installation is said in words and leaves the page usable.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {after, before, test} from 'node:test';
import {canvasDifference, clickHeld, openSite, putFolder, readFolder, rendererCpuSeconds, until, viqcfgDrawn} from './browser.mjs';
import {copyOfDrive, filesBelow, installAnswers, makeInstallation, nativeScreen, nativeScreenless, nativeSession} from './fixture.mjs';

let site, installation;

before(async () => {
  installation = makeInstallation();
  site = await openSite();
});

after(async () => {
  await site?.close();
});

test('the main menu on the canvas is the native headless screen', async () => {
  const native = nativeScreen(installation.drive, '', installation.work);
  await putFolder(site.page, 'drive', filesBelow(installation.drive));
  await site.page.evaluate(() => { viqPage.openFolder(window.viqTestFolders.drive); });
  const expected = native.png.toString('base64');
  let difference = null;
  const same = await until(async () => {
    difference = await canvasDifference(site.page, expected, {x: 320, y: 240});
    return difference.differing === 0;
  });
  assert.ok(same, `${difference.differing} pixels differ, first ${JSON.stringify(difference.first)}\n` +
                  site.log.join('\n'));
  const scale = await site.page.$eval('#screen', (canvas) => canvas.getBoundingClientRect().width / 640);
  assert.equal(scale, 2, 'the page shows the picture at the largest whole multiple that fits');
  const firstFrameMs = await site.page.evaluate(() => viqPage.state.firstFrameMs);
  console.log(`first frame ${firstFrameMs.toFixed(0)} ms after VIQCFG was started`);
  // Idle in the main menu: what the page costs (reported; budgets live in benchmarks).
  const idleSeconds = 5;
  const cpuBefore = await rendererCpuSeconds(site.browser);
  await new Promise((done) => setTimeout(done, idleSeconds * 1000));
  const cpuAfter = await rendererCpuSeconds(site.browser);
  console.log(`idle main menu: ${((100 * (cpuAfter - cpuBefore)) / idleSeconds).toFixed(2)} % of a core`);
  // The page as a person sees it, for the README (docs/web-page.png is a copy).
  const shot = new URL('../../build-web/page.png', import.meta.url).pathname;
  await site.page.screenshot({path: shot});
  console.log(`page screenshot: ${shot}`);
});

// The date format's dialog (its row, then European), then Quit and Save.
const dateSession = [[65, 175], [230, 220], [175, 435]];

test('clicks held on the canvas through a dialog and Quit and Save write what the native program writes', async () => {
  const native = nativeSession(installation, dateSession.map(([x, y]) => `click ${x} ${y}\n`).join(''));
  assert.equal(native.code, 0, native.stderr);
  await putFolder(site.page, 'session', filesBelow(installation.drive));
  const ended = site.page.evaluate(() => viqPage.openFolder(window.viqTestFolders.session));
  await until(() => site.page.evaluate(() => viqPage.state.firstFrameMs !== null));
  await new Promise((done) => setTimeout(done, 300));
  for (const [x, y] of dateSession) {
    const pressedSeen = await clickHeld(site.page, x, y);
    assert.ok(pressedSeen, `the press at (${x}, ${y}) never showed on the canvas`);
  }
  assert.equal(await ended, 0, site.log.join('\n'));
  assert.deepEqual(await readFolder(site.page, 'session'), filesBelow(native.drive));
});

// A session as the native input script has it, and the same with the page's real
// mouse and keys: [x, y, pressShows] clicks, 'text' typed, {key} pressed.
function scriptOf(session) {
  return session.map((step) => (Array.isArray(step) ? `click ${step[0]} ${step[1]}\n`
                                : typeof step === 'string' ? `type ${step}\n`
                                : `key ${step.key.toLowerCase()}\n`)).join('');
}

async function playInPage(session) {
  for (const step of session) {
    if (Array.isArray(step)) {
      const [x, y, pressShows] = step;
      const seen = await clickHeld(site.page, x, y, pressShows ? 2000 : 150);
      if (pressShows) assert.ok(seen, `the press at (${x}, ${y}) never showed on the canvas`);
    } else if (typeof step === 'string') {
      await site.page.keyboard.type(step, {delay: 20});
    } else {
      await site.page.keyboard.press(step.key);
    }
    await new Promise((done) => setTimeout(done, 250));
  }
}

// The association editor (its row, the notice closed), a new association typed into its
// two line editors, back to the menu, Quit and Save.
const associationSession = [[65, 95, true], [320, 300, false], [100, 40, true], 'pcx',
                            {key: 'Enter'}, 'c:\\display.exe /p', {key: 'Enter'},
                            [540, 40, true], [175, 435, true]];

// The program the association names, on the drive (the editor takes only a program
// that is there).
const viewer = {path: 'DISPLAY.EXE', bytes: Buffer.from('stand-in viewer\r\n').toString('base64')};

test('an association added with typed keys leaves the native program\'s VIQ_VIEW.DAT', async () => {
  const native = nativeSession(installation, scriptOf(associationSession), [viewer]);
  assert.equal(native.code, 0, native.stderr);
  await putFolder(site.page, 'typed', filesBelow(installation.drive).concat([viewer]));
  const ended = site.page.evaluate(() => viqPage.openFolder(window.viqTestFolders.typed));
  await until(() => site.page.evaluate(() => viqPage.state.firstFrameMs !== null));
  await new Promise((done) => setTimeout(done, 300));
  await playInPage(associationSession);
  assert.equal(await ended, 0, site.log.join('\n'));
  const made = await readFolder(site.page, 'typed');
  const view = (files) => files.find((file) => file.path === 'VIQ/VIQ_VIEW.DAT');
  assert.equal(Buffer.from(view(made).bytes, 'base64').toString('latin1'),
               Buffer.from(view(filesBelow(native.drive)).bytes, 'base64').toString('latin1'));
  assert.deepEqual(made, filesBelow(native.drive));
});

test('a folder without an installation is said in words, and the page stays usable', async () => {
  await putFolder(site.page, 'empty', [{path: 'README.TXT', bytes: Buffer.from('not here').toString('base64')}]);
  const code = await site.page.evaluate(() => viqPage.openFolder(window.viqTestFolders.empty));
  assert.equal(code, null);
  const status = await site.page.$eval('#status', (element) => element.textContent);
  assert.match(status, /No installation in the folder "empty"/);
  // The same page then opens an installation.
  await putFolder(site.page, 'again', filesBelow(installation.drive));
  site.page.evaluate(() => { viqPage.openFolder(window.viqTestFolders.again); });
  assert.ok(await until(() => viqcfgDrawn(site.page)));
});

test('a run-time error is shown on the page in the native program\'s words, and the page stays usable', async () => {
  const broken = filesBelow(installation.drive).filter((file) => file.path !== 'VIQ/VIQ.PRG');
  await putFolder(site.page, 'broken', broken);
  const again = nativeScreenless(copyOfDrive(installation, ['VIQ/VIQ.PRG']));
  const code = await site.page.evaluate(() => viqPage.openFolder(window.viqTestFolders.broken));
  assert.equal(code, again.code);
  const shown = await site.page.$eval('#messages', (element) => element.textContent);
  assert.equal(shown, again.stderr);
  assert.match(shown, /^Runtime error 2 at [0-9A-F]{4}:[0-9A-F]{4}\.\n/);
  const status = await site.page.$eval('#status', (element) => element.textContent);
  assert.match(status, /VIQCFG ended \(exit code 2\)/);
});

test('install in the terminal component makes the installation the Linux install makes', async () => {
  await putFolder(site.page, 'dist', filesBelow(installation.dist));
  await putFolder(site.page, 'c', []);
  const ended = site.page.evaluate(() => viqPage.install(window.viqTestFolders.dist, window.viqTestFolders.c));
  await until(() => site.page.evaluate(() => viqPage.state.running === 'install'));
  // Each answer typed when its question is up: the installer's prompts end with ": ".
  const lines = installAnswers.split('\n').slice(0, -1);
  for (const [index, line] of lines.entries()) {
    await until(async () => ((await site.page.evaluate(() => viqPage.terminalText())).match(/: *$/gm) || []).length > index || index === 0, 3000);
    await new Promise((done) => setTimeout(done, 200));
    await site.page.keyboard.type(line);
    await site.page.keyboard.press('Enter');
  }
  const code = await ended;
  const shown = await site.page.evaluate(() => viqPage.terminalText());
  assert.equal(code, 0, shown + '\n' + site.log.join('\n'));
  const made = await readFolder(site.page, 'c');
  assert.deepEqual(made.map((file) => file.path), filesBelow(installation.drive).map((file) => file.path), shown);
  assert.deepEqual(made, filesBelow(installation.drive));
  assert.match(shown, /Type VIQ <ENTER> at the prompt to start VIQ/);
});

test('try it: the stand-in made, installed and opened in the page\'s private storage, without a folder', async () => {
  const ended = site.page.evaluate(() => viqPage.tryIt());
  assert.ok(await until(() => viqcfgDrawn(site.page), 30000),
            site.log.join('\n'));
  let difference = null;
  const expected = nativeScreen(installation.drive, '', installation.work).png.toString('base64');
  const same = await until(async () => {
    difference = await canvasDifference(site.page, expected, {x: 320, y: 240});
    return difference.differing === 0;
  });
  assert.ok(same, `${difference.differing} pixels differ, first ${JSON.stringify(difference.first)}`);
  // The installation is the Linux install's, but for VIQCFG.PRG: a copy of the page's own
  // configuration program.
  const made = await site.page.evaluate(async () => {
    const storage = await navigator.storage.getDirectory();
    const viq = await (await (await storage.getDirectoryHandle('try-it')).getDirectoryHandle('C')).getDirectoryHandle('VIQ');
    const files = {};
    for await (const handle of viq.values()) {
      const bytes = new Uint8Array(await (await handle.getFile()).arrayBuffer());
      let text = '';
      for (const byte of bytes) text += String.fromCharCode(byte);
      files[handle.name] = btoa(text);
    }
    return files;
  });
  const native = Object.fromEntries(filesBelow(installation.drive).map((file) => [file.path.slice(4), file.bytes]));
  assert.deepEqual(Object.keys(made).sort(), Object.keys(native).sort());
  for (const name of Object.keys(native).filter((name) => name !== 'VIQCFG.PRG')) {
    assert.equal(made[name], native[name], name);
  }
  const wasm = readFileSync(new URL('../../build-web/site/VIQCFG.wasm', import.meta.url));
  assert.equal(made['VIQCFG.PRG'], wasm.toString('base64'));
  await site.page.evaluate(() => viqPage.stop());
  assert.equal(await ended, 0);
});
