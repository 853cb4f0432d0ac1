// The kept try in headless Chromium and Firefox: it survives a reload with what VIQCFG
// saved in it; "Start again" makes a fresh one; its drive C: goes out as a zip and comes
// back in through "Add files" unchanged; a zip that names a place outside C: adds nothing.
import assert from 'node:assert/strict';
import {writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {after, before, describe, test} from 'node:test';
import {unzipSync, zipSync} from 'fflate';
import {canvasDifference, clickHeld, downloaded, giveFiles, openSite, readFolder, until, viqcfgDrawn} from './browser.mjs';
import {filesBelow, makeInstallation, nativeScreen, nativeSession} from './fixture.mjs';

let site, installation;

before(() => {
  installation = makeInstallation();
});

// The date format's dialog (its row, then European), then Quit and Save.
const dateSession = [[65, 175], [230, 220], [175, 435]];

const running = () => viqcfgDrawn(site.page);

// The try's drive as the page holds it, without VIQCFG.PRG (the try's is the page's own
// program, not the native one).
async function tryDrive() {
  return (await readFolder(site.page, 'try-it')).filter((file) => file.path.startsWith('C/'))
      .map((file) => ({path: file.path.slice(2), bytes: file.bytes}))
      .filter((file) => file.path !== 'VIQ/VIQCFG.PRG');
}
const nativeDrive = (drive) => filesBelow(drive).filter((file) => file.path !== 'VIQ/VIQCFG.PRG');

async function sameScreen(drive) {
  const expected = nativeScreen(drive, '', installation.work).png.toString('base64');
  let difference = null;
  const same = await until(async () => {
    difference = await canvasDifference(site.page, expected, {x: 320, y: 240});
    return difference.differing === 0;
  });
  assert.ok(same, `${difference.differing} pixels differ, first ${JSON.stringify(difference.first)}`);
}

for (const browser of ['chromium', 'firefox']) {
describe(browser, () => {
  before(async () => {
    site = await openSite({browser});
    site.page.on('dialog', (dialog) => dialog.accept());
  });
  after(async () => {
    await site?.close();
  });

  test('a try kept across a reload reopens with its saved settings; "Start again" makes a fresh one', async () => {
    await site.page.click('#try-it');
    assert.ok(await until(running, 30000), site.log.join('\n'));
    const ended = site.page.evaluate(() => new Promise((done) => {
      const wait = () => (viqPage.state.running ? setTimeout(wait, 100) : done(viqPage.state.lastExit));
      wait();
    }));
    await new Promise((done) => setTimeout(done, 300));
    for (const [x, y] of dateSession) assert.ok(await clickHeld(site.page, x, y), `no press seen at (${x}, ${y})`);
    assert.equal(await ended, 0, site.log.join('\n'));
    const native = nativeSession(installation, dateSession.map(([x, y]) => `click ${x} ${y}\n`).join(''));
    assert.deepEqual(await tryDrive(), nativeDrive(native.drive));

    await site.page.reload({waitUntil: 'load'});
    assert.ok(await until(async () => /reopens your kept try/.test(await site.page.$eval('#try-it', (button) => button.textContent))),
              'the try button says it reopens the kept try');
    await site.page.click('#try-it');
    assert.ok(await until(running, 30000), site.log.join('\n'));
    // Reopened, not made again: the saved date format is in the menu and in the files.
    await sameScreen(native.drive);
    assert.deepEqual(await tryDrive(), nativeDrive(native.drive));

    const reopenedAt = await site.page.evaluate(() => viqPage.state.runStartedMs);
    await site.page.click('#start-again');
    assert.ok(await until(async () => (await running()) &&
                                       (await site.page.evaluate(() => viqPage.state.runStartedMs)) > reopenedAt, 30000));
    await sameScreen(installation.drive);
    assert.deepEqual(await tryDrive(), nativeDrive(installation.drive));
  });

  test('the try\'s drive C: goes out as a zip and comes back in unchanged; a zip naming a place outside C: adds nothing', async () => {
    if (!(await site.page.evaluate(() => viqKeptTry.hasKeptTry()))) {
      await site.page.click('#try-it');
      assert.ok(await until(running, 30000));
    }
    await site.page.evaluate(() => viqPage.stop());
    const kept = await readFolder(site.page, 'try-it');
    const drive = kept.filter((file) => file.path.startsWith('C/')).map((file) => ({path: file.path.slice(2), bytes: file.bytes}));
    const startedMs = Date.now();
    await site.page.click('#download-c');
    const zip = await downloaded(site.downloads, 'viq-try-drive-c.zip');
    const zipMs = Date.now() - startedMs;
    const unpacked = unzipSync(new Uint8Array(zip));
    const zipFiles = Object.entries(unpacked).filter(([path]) => !path.endsWith('/'))
        .map(([path, bytes]) => ({path, bytes: Buffer.from(bytes).toString('base64')}))
        .sort((a, b) => (a.path < b.path ? -1 : 1));
    assert.deepEqual(zipFiles, drive);
    assert.ok(Object.keys(unpacked).includes('VIQ/'), 'the zip holds the folder VIQ');

    // As in another browser: no try, then the zip added.
    await site.page.evaluate(async () => (await navigator.storage.getDirectory()).removeEntry('try-it', {recursive: true}));
    const zipPath = join(site.downloads, 'viq-try-drive-c.zip');
    // A file that is no zip goes into C:\ itself, beside what the zip unpacks.
    const note = {path: 'NOTES.TXT', bytes: Buffer.from('kept with the try\r\n').toString('base64')};
    writeFileSync(join(site.downloads, note.path), Buffer.from(note.bytes, 'base64'));
    const addedAt = Date.now();
    await giveFiles(site.page, '#add-files', [zipPath, join(site.downloads, note.path)]);
    assert.ok(await until(async () => /^Added to the try's drive C: /.test(await site.page.$eval('#status', (e) => e.textContent))));
    const addMs = Date.now() - addedAt;
    const back = (await readFolder(site.page, 'try-it')).map((file) => ({path: file.path.slice(2), bytes: file.bytes}));
    assert.deepEqual(back, [note, ...drive].sort((a, b) => (a.path < b.path ? -1 : 1)));
    drive.push(note);
    drive.sort((a, b) => (a.path < b.path ? -1 : 1));
    const viqcfg = drive.find((file) => file.path === 'VIQ/VIQCFG.PRG');
    console.log(`${browser}: zip round trip: ${drive.length} files, ${Buffer.from(viqcfg.bytes, 'base64').length} bytes of ` +
                `VIQCFG.PRG; zip ${zip.length} bytes, downloaded in ${zipMs} ms, added back in ${addMs} ms`);
    // "Try it" opens what came back, without installing again.
    await site.page.click('#try-it');
    assert.ok(await until(running, 30000));
    await sameScreen(installation.drive);
    const made = await readFolder(site.page, 'try-it');
    assert.ok(!made.some((file) => file.path.startsWith('DIST/')), 'the reopening made no distribution to install');

    // Nothing is added while VIQCFG works on the try, nor from a zip that leaves C:.
    await site.page.click('#add-files');
    assert.ok(await until(async () => /leave it \(Quit\) before you add files/.test(await site.page.$eval('#status', (e) => e.textContent))),
              await site.page.$eval('#status', (e) => e.textContent));
    await site.page.evaluate(() => viqPage.stop());
    const evil = join(site.downloads, 'outside.zip');
    writeFileSync(evil, zipSync({'GOOD.TXT': Buffer.from('fine'), '../EVIL.TXT': Buffer.from('outside')}));
    await giveFiles(site.page, '#add-files', [evil]);
    assert.ok(await until(async () => /outside its folder: \.\.\/EVIL\.TXT/.test(await site.page.$eval('#messages', (e) => e.textContent))),
              await site.page.$eval('#messages', (e) => e.textContent));
    assert.deepEqual((await readFolder(site.page, 'try-it')).map((file) => ({path: file.path.slice(2), bytes: file.bytes})), drive);
  });
});
}
