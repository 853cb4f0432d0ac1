// The site as a browser keeps it: the first visit fetches each file once, compressed,
// including the programs a try runs; a second visit fetches nothing that has not changed;
// with the server gone the page still loads and runs VIQCFG; the manifest's icons are
// the program's icon at the sizes it names.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {openSite, siteKept, until, viqcfgDrawn} from './browser.mjs';

let site;

before(async () => {
  site = await openSite();
});

after(async () => {
  await site?.close();
});

const answered = (from = 0) => site.requests.slice(from).filter((answer) => answer.status !== 304);

test('the first visit and a try fetch each file once, compressed, and the second visit nothing', async () => {
  assert.equal(await siteKept(site.page), true, 'expected the service worker to answer for the page');
  const ended = site.page.evaluate(() => viqPage.tryIt());
  assert.ok(await until(() => viqcfgDrawn(site.page), 30000),
            site.log.join('\n'));
  await site.page.evaluate(() => viqPage.stop());
  assert.equal(await ended, 0);

  const fetched = {};
  for (const answer of answered()) fetched[answer.path] = (fetched[answer.path] || 0) + 1;
  const twice = Object.entries(fetched).filter(([, count]) => count > 1);
  assert.deepEqual(twice, [], 'expected no file fetched twice');
  for (const file of ['/', '/VIQCFG.wasm', '/viq-install.wasm', '/viq-mkdist.wasm', '/favicon.ico',
                      '/manifest.webmanifest', '/service-worker.js']) {
    assert.equal(fetched[file], 1, `expected ${file} fetched once, got ${JSON.stringify(fetched)}`);
  }
  const missing = answered().filter((answer) => answer.status !== 200);
  assert.deepEqual(missing, [], 'expected every file found');
  const plain = answered().filter((answer) => answer.bytes > 1000 && answer.encoding !== 'br');
  assert.deepEqual(plain, [], 'expected every file of some size sent brotli-compressed');

  const from = site.requests.length;
  await site.page.reload({waitUntil: 'load'});
  assert.equal(await siteKept(site.page), true);
  assert.deepEqual(answered(from), [], 'expected the second visit to fetch nothing unchanged');
});

test('with the server gone, a reload shows the page and VIQCFG runs from the kept site', async () => {
  assert.equal(await siteKept(site.page), true);
  await site.stopServing();
  await site.page.reload({waitUntil: 'load'});
  assert.match(await site.page.$eval('#status', (status) => status.textContent), /Open the folder of an installation/);
  const ended = site.page.evaluate(() => viqPage.tryIt());
  assert.ok(await until(() => viqcfgDrawn(site.page), 30000),
            site.log.join('\n'));
  await site.page.evaluate(() => viqPage.stop());
  assert.equal(await ended, 0);
});

test('the manifest names the program\'s icon at each size it has, each pixel a whole square', async () => {
  const icons = await site.page.evaluate(async () => {
    const manifest = await (await fetch(document.querySelector('link[rel=manifest]').href)).json();
    const pixels = async (source) => {
      const bitmap = await createImageBitmap(await (await fetch(source)).blob());
      const scratch = new OffscreenCanvas(bitmap.width, bitmap.height);
      scratch.getContext('2d').drawImage(bitmap, 0, 0);
      return {width: bitmap.width, height: bitmap.height,
              data: Array.from(scratch.getContext('2d').getImageData(0, 0, bitmap.width, bitmap.height).data)};
    };
    const icons = [];
    for (const icon of manifest.icons) icons.push({sizes: icon.sizes, ...(await pixels(icon.src))});
    return {icons, favicon: await pixels('favicon.ico')};
  });
  assert.ok(icons.icons.some((icon) => icon.width >= 144), 'expected an icon large enough to install the page as an app');
  const base = icons.icons.find((icon) => icon.width === 48);
  assert.ok(base, 'expected the 48 x 48 icon');
  assert.deepEqual(icons.favicon.data, base.data, 'expected the favicon to be the icon');
  for (const icon of icons.icons) {
    assert.equal(icon.sizes, `${icon.width}x${icon.height}`, 'expected the size the manifest names');
    const scale = icon.width / 48;
    let differing = 0;
    for (let y = 0; y < icon.height; ++y) {
      for (let x = 0; x < icon.width; ++x) {
        const at = (y * icon.width + x) * 4, from = (Math.floor(y / scale) * 48 + Math.floor(x / scale)) * 4;
        for (let c = 0; c < 3; ++c) differing += icon.data[at + c] !== base.data[from + c];
      }
    }
    assert.equal(differing, 0, `expected the ${icon.sizes} icon to be the 48 x 48 one, ${scale} times`);
  }
});
