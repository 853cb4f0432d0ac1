// A folder opened where the browser has no directory picker: given through the page's
// file input, copied into its private storage, configured with real clicks, and the
// changed files taken back as a zip and as single downloads. They must be the files the
// native program changes in the same session. In Firefox ESR (no picker; its driver
// hands a directory input the files of a folder, here the VIQ folder itself), and in
// Chromium with the picker taken away (a whole drive folder with its subfolders, through
// the input and dropped).
import assert from 'node:assert/strict';
import {readdirSync} from 'node:fs';
import {basename, join} from 'node:path';
import {after, before, test} from 'node:test';
import {unzipSync} from 'fflate';
import {clickHeld, downloaded, dropFolder, giveFiles, openSite, until, viqcfgDrawn} from './browser.mjs';
import {filesBelow, makeInstallation, nativeSession} from './fixture.mjs';

let installation;
before(() => {
  installation = makeInstallation();
});

// The date format's dialog (its row, then European), then Quit and Save.
const dateSession = [[65, 175], [230, 220], [175, 435]];

// The files a session changed: those of `after` that differ from `before` or are new,
// with paths below `prefix` made relative to it.
function changedFiles(beforeFolder, afterFolder, prefix) {
  const old = new Map(filesBelow(beforeFolder).map((file) => [file.path, file.bytes]));
  return filesBelow(afterFolder).filter((file) => old.get(file.path) !== file.bytes && file.path.startsWith(prefix))
      .map((file) => ({path: file.path.slice(prefix.length), bytes: file.bytes}));
}

// How the folder reaches the page: its file input, or a drop.
const byInput = (paths) => (page, drive) => giveFiles(page, '#open-folder', paths(drive));
const cases = [
  {browser: 'firefox', how: 'the file input', prefix: 'VIQ/', zipName: () => 'folder-changed.zip',
   give: byInput((drive) => readdirSync(join(drive, 'VIQ')).map((name) => join(drive, 'VIQ', name)))},
  {browser: 'chromium', how: 'the file input', prefix: '', zipName: (drive) => `${basename(drive)}-changed.zip`,
   give: byInput((drive) => [drive])},
  {browser: 'chromium', how: 'a drop', prefix: '', zipName: (drive) => `${basename(drive)}-changed.zip`,
   give: (page, drive) => dropFolder(page, drive)},
];

for (const kind of cases) {
  test(`${kind.browser}: a folder through ${kind.how} is configured on a copy and its changed files come back`, async (t) => {
    const site = await openSite({browser: kind.browser, noPicker: true});
    t.after(() => site.close());
    const native = nativeSession(installation, dateSession.map(([x, y]) => `click ${x} ${y}\n`).join(''));
    assert.equal(native.code, 0, native.stderr);
    const expected = changedFiles(installation.drive, native.drive, kind.prefix);
    assert.ok(expected.length > 0, 'the session changes files');

    assert.equal(await site.page.$eval('#open-folder', (button) => button.disabled), false);
    await kind.give(site.page, installation.drive);
    assert.ok(await until(() => viqcfgDrawn(site.page), 30000),
              site.log.join('\n'));
    await new Promise((done) => setTimeout(done, 300));
    for (const [x, y] of dateSession) assert.ok(await clickHeld(site.page, x, y), `no press seen at (${x}, ${y})`);
    assert.ok(await until(() => site.page.$('#changes-zip').then(Boolean), 15000), site.log.join('\n'));

    // Each changed file is named on the page, and nothing else is.
    const listed = await site.page.$$eval('#changes li', (items) => items.map((item) => item.firstChild.textContent));
    assert.deepEqual(listed.map((text) => text.split(' (')[0]), expected.map((file) => file.path));
    assert.match(await site.page.$eval('#changes p', (p) => p.textContent), /put them into the folder/);

    await site.page.click('#changes-zip');
    const zip = unzipSync(new Uint8Array(await downloaded(site.downloads, kind.zipName(installation.drive))));
    assert.deepEqual(Object.entries(zip).map(([path, bytes]) => ({path, bytes: Buffer.from(bytes).toString('base64')})),
                     expected);
    // One file on its own.
    await site.page.click('#changes li button');
    const single = await downloaded(site.downloads, basename(expected[0].path));
    assert.equal(single.toString('base64'), expected[0].bytes);
    console.log(`${kind.browser}, ${kind.how}: ${expected.length} changed files (${expected.map((file) => file.path).join(', ')}), ` +
                `zip of them ${Object.keys(zip).length} entries`);
  });
}
