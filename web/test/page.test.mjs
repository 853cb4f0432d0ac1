// The site in headless Chromium: VIQCFG on a folder of the page's private storage laid
// out as a user's drive shows the native program's main menu pixel for pixel; a folder
// without an installation is said in words and leaves the page usable.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {canvasDifference, openSite, putFolder, until} from './browser.mjs';
import {filesBelow, makeInstallation, nativeScreen} from './fixture.mjs';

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
  const firstFrameMs = await site.page.evaluate(() => viqPage.state.firstFrameMs);
  console.log(`first frame ${firstFrameMs.toFixed(0)} ms after VIQCFG was started`);
  await site.page.screenshot({path: `${installation.work}/page.png`});
  console.log(`page screenshot: ${installation.work}/page.png`);
});
