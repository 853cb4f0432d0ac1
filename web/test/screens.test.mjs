// The picture on every screen: at a phone's, a laptop's and a 4K screen's size, each at
// device pixel ratios 1, 1.25 and 2, all of it is inside the window; where 640 x 480 fits
// at least once each program pixel is a whole square of device pixels (as the screen
// shows it, not only as the page sizes it); below that it is scaled smoothly, and taps on
// a phone in portrait reach the buttons they land on. The installer's terminal is as wide
// as its 80 columns and its scroll bar.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {canvasBox, openSite, pagePoint, putFolder, readFolder, startOnFolder, shownDifference, until} from './browser.mjs';
import {filesBelow, makeInstallation, nativeSession} from './fixture.mjs';

let site, installation;

before(async () => {
  installation = makeInstallation();
  site = await openSite();
});

after(async () => {
  await site?.close();
});

function startOn(name) {
  return startOnFolder(site, name, filesBelow(installation.drive));
}

// [width, height, device pixel ratio, whether 640 x 480 device pixels fit]
const screens = [
  [390, 844, 1, false], [390, 844, 1.25, false], [390, 844, 2, true],
  [1280, 800, 1, true], [1280, 800, 1.25, true], [1280, 800, 2, true],
  [3840, 2160, 1, true], [3840, 2160, 1.25, true], [3840, 2160, 2, true],
];

test('the picture fits every screen, in whole device pixels wherever it fits at 1x', async () => {
  const {ended} = await startOn('screens');
  for (const [width, height, ratio, fits] of screens) {
    const what = `${width} x ${height} at ${ratio}`;
    // (A change of isMobile or hasTouch reloads the page: the phone's own test has them.
    // An emulated ratio alone fires no event, where a real one does: a size change with it.)
    await site.page.setViewport({width: width + 10, height, deviceScaleFactor: ratio});
    await site.page.setViewport({width, height, deviceScaleFactor: ratio});
    await new Promise((done) => setTimeout(done, 300));
    const box = await canvasBox(site.page);
    assert.ok(box.left >= 0 && box.top >= 0 && box.left + box.width <= box.innerWidth + 0.01 &&
              box.top + box.height <= box.innerHeight + 0.01, `${what}: the picture leaves the window ${JSON.stringify(box)}`);
    const deviceWidth = Math.round(box.width * ratio);
    // What the window leaves the picture (the page keeps 8 CSS pixels free at each side and below).
    const free = {width: box.innerWidth - 16, height: box.innerHeight - box.top - 8};
    if (fits) {
      const scale = deviceWidth / 640;
      assert.ok(Number.isInteger(scale) && scale >= 1, `${what}: expected a whole multiple of 640 device pixels, got ${deviceWidth}`);
      assert.equal(Math.round(box.height * ratio), 480 * scale, `${what}: the height is not the same multiple`);
      assert.ok((640 * (scale + 1)) / ratio > free.width || (480 * (scale + 1)) / ratio > free.height,
                `${what}: ${scale + 1} times would fit too, got ${scale}`);
      for (const edge of ['left', 'top']) {
        assert.ok(Math.abs(box[edge] * ratio - Math.round(box[edge] * ratio)) < 0.01,
                  `${what}: the ${edge} edge is not on a device pixel (${box[edge] * ratio})`);
      }
      assert.equal(box.rendering, 'pixelated', what);
      const difference = await shownDifference(site.page, scale);
      assert.equal(difference.differing, 0, `${what}: ${difference.differing} device pixels are not their ` +
                                           `program pixel's colour, first ${JSON.stringify(difference.first)}`);
    } else {
      assert.ok(deviceWidth < 640, `${what}: expected the picture below 640 device pixels, got ${deviceWidth}`);
      assert.ok(box.width >= free.width - 1 || box.height >= free.height - 1,
                `${what}: expected the picture as large as the window allows, got ${JSON.stringify(box)}`);
      assert.equal(box.rendering, 'auto', `${what}: expected smooth scaling below 1x`);
    }
  }
  await site.page.evaluate(() => viqPage.stop());
  await ended;
});

// The date format's dialog (its row, then European), then Quit and Save.
const dateSession = [[65, 175], [230, 220], [175, 435]];

test('taps on a phone in portrait reach the buttons of the picture scaled below 1x', async () => {
  await site.page.evaluate(() => viqPage.stop());
  await site.page.setViewport({width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true});
  const native = nativeSession(installation, dateSession.map(([x, y]) => `click ${x} ${y}\n`).join(''));
  assert.equal(native.code, 0, native.stderr);
  const {ended} = await startOn('phone');
  await new Promise((done) => setTimeout(done, 300));
  const box = await canvasBox(site.page);
  assert.ok(box.width < 640 && box.left + box.width <= 390, `expected the whole picture on the phone, got ${JSON.stringify(box)}`);
  for (const [x, y] of dateSession) {
    const at = await pagePoint(site.page, x, y);
    await site.page.touchscreen.tap(at.x, at.y);
    await new Promise((done) => setTimeout(done, 600));  // the button's animation
  }
  assert.equal(await ended, 0, site.log.join('\n'));
  assert.deepEqual(await readFolder(site.page, 'phone'), filesBelow(native.drive));
});

test('the terminal is as wide as its 80 columns and its scroll bar, none of them under it', async () => {
  await site.page.setViewport({width: 1280, height: 800});
  await putFolder(site.page, 'empty', []);
  const ended = site.page.evaluate(() => viqPage.install(window.viqTestFolders.empty, window.viqTestFolders.empty));
  assert.ok(await until(() => site.page.evaluate(() => viqPage.state.running === 'install')));
  const widths = await site.page.$eval('#terminal', (box) => {
    const viewport = box.querySelector('.xterm-viewport');
    // The terminal component's own measure of a character cell: a run of its letters.
    const measure = box.querySelector('.xterm-char-measure-element');
    const columns = (80 * measure.getBoundingClientRect().width) / measure.textContent.length;
    return {box: box.getBoundingClientRect().width, columns, screen: box.querySelector('.xterm-screen').getBoundingClientRect().width,
            bar: viewport.offsetWidth - viewport.clientWidth, beside: viewport.clientWidth};
  });
  assert.ok(Math.abs(widths.screen - widths.columns) < 1, `expected the screen 80 columns wide, ${JSON.stringify(widths)}`);
  assert.ok(Math.abs(widths.box - (widths.screen + widths.bar)) < 1, `expected the box as wide as the columns and the bar, ${JSON.stringify(widths)}`);
  assert.ok(widths.beside >= widths.screen - 0.5, `expected no column under the scroll bar, ${JSON.stringify(widths)}`);
  await site.page.evaluate(() => viqPage.stop());
  await ended;
});
