// The page for a screen reader and the keyboard alone, and nothing lost by the browser:
// a message box's words reach the polite live region while it is up and leave it after;
// the documented key leaves the picture and Tab then walks the page's buttons; leaving
// the page while VIQCFG runs asks first, and after it ends the picture says so plainly
// and the page leaves without asking. At rest in its main menu the program sets no timer
// and draws nothing, until the user moves the mouse.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {canvasHash, clickHeld, openSite, startOnFolder, until} from './browser.mjs';
import {filesBelow, makeInstallation} from './fixture.mjs';

let site, installation;

before(async () => {
  installation = makeInstallation();
  site = await openSite();
});

after(async () => {
  await site?.close();
});

function startOn(name) {
  return startOnFolder(site, name, filesBelow(installation.drive), 300);
}

const spoken = () => site.page.$eval('#screen-text', (region) => region.textContent);

test('the association editor\'s notice is said in the polite live region while it is up', async () => {
  const {ended} = await startOn('notice');
  const region = await site.page.$eval('#screen-text', (region) => region.getAttribute('aria-live'));
  assert.equal(region, 'polite');
  assert.equal(await spoken(), '');
  assert.ok(await clickHeld(site.page, 65, 95), 'the association row\'s press never showed');
  const notice = 'All changes made here will immediately\ntake effect, even if you choose\n' +
                 '\'Quit without Save\' later on\nPress any Button';
  assert.ok(await until(async () => (await spoken()) === notice, 5000), `expected the notice, got ${JSON.stringify(await spoken())}`);
  await clickHeld(site.page, 320, 300, 150);  // the notice closed
  assert.ok(await until(async () => (await spoken()) === '', 5000), `expected nothing said, got ${JSON.stringify(await spoken())}`);
  await site.page.evaluate(() => viqPage.stop());
  await ended;
});

test('Ctrl+] leaves the picture without a key for the program, and Tab walks the page\'s buttons', async () => {
  const {ended} = await startOn('keys');
  const name = await site.page.$eval('#screen', (canvas) => [canvas.getAttribute('aria-label'),
    document.getElementById(canvas.getAttribute('aria-describedby')).textContent]);
  assert.match(name[0], /VIQCFG/);
  assert.match(name[1], /Ctrl\s*\+\s*\]\s*leaves it/);
  const focused = () => site.page.evaluate(() => document.activeElement.id);
  assert.equal(await focused(), 'screen');
  const before = await canvasHash(site.page);
  await site.page.keyboard.down('Control');
  await site.page.keyboard.press('BracketRight');
  await site.page.keyboard.up('Control');
  // The page's buttons that take the focus, in the page's order.
  const buttons = await site.page.$$eval('nav button', (all) => all.filter((button) => !button.disabled &&
    button.offsetParent !== null).map((button) => button.id));
  assert.ok(buttons.length >= 3, `expected the page's buttons, got ${buttons}`);
  assert.equal(await focused(), buttons[0]);
  const walked = [];
  for (const key of ['Tab', 'Shift+Tab', ...buttons.map(() => 'Tab')]) {
    if (key === 'Shift+Tab') await site.page.keyboard.down('Shift');
    await site.page.keyboard.press('Tab');
    if (key === 'Shift+Tab') await site.page.keyboard.up('Shift');
    walked.push(await focused());
  }
  assert.deepEqual(walked, [buttons[1], buttons[0], ...buttons.slice(1), 'screen'],
                   'expected Tab and Shift+Tab through the buttons, and Tab back to the picture');
  assert.equal(await canvasHash(site.page), before, 'expected the program to get none of these keys');
  await site.page.evaluate(() => viqPage.stop());
  await ended;
});

// Reloads the page; the beforeunload dialog, if one comes, kept (`stay`) or accepted.
async function reload({stay}) {
  const dialog = new Promise((resolve) => site.page.once('dialog', resolve));
  const reloaded = site.page.reload({waitUntil: 'load', timeout: 5000}).then(() => 'reloaded', () => 'stayed');
  const first = await Promise.race([dialog, reloaded]);
  if (first === 'reloaded') return {asked: null, outcome: first};
  const asked = first.type();
  if (stay) await first.dismiss();
  else await first.accept();
  return {asked, outcome: await reloaded};
}

test('a reload while VIQCFG runs asks first; after Quit the picture says it ended and a reload does not ask', async () => {
  const {ended} = await startOn('guard');
  await clickHeld(site.page, 600, 20, 150);  // a click gives the page the user's activation
  const kept = await reload({stay: true});
  assert.equal(kept.asked, 'beforeunload', 'expected the reload to ask first');
  assert.equal(kept.outcome, 'stayed');
  assert.equal(await site.page.evaluate(() => viqPage.state.running), 'VIQCFG', 'expected the program still running');

  assert.ok(await clickHeld(site.page, 375, 435), 'the Quit without Save press never showed');
  assert.equal(await ended, 0);
  const shown = await site.page.$eval('#screen', (canvas) => {
    const middle = canvas.getContext('2d').getImageData(0, 0, 640, 480).data;
    let light = 0;
    for (let i = 0; i < middle.length; i += 4) light += middle[i] > 200 && middle[i + 1] > 200 && middle[i + 2] > 200;
    return {label: canvas.getAttribute('aria-label'), light, status: document.getElementById('status').textContent};
  });
  assert.match(shown.label, /VIQCFG has ended \(exit code 0\)\. To start it again/);
  assert.match(shown.status, /VIQCFG ended \(exit code 0\)\. To start it again/);
  assert.ok(shown.light > 2000, `expected the words drawn on the darkened picture, ${shown.light} light pixels`);
  const left = await reload({stay: true});
  assert.equal(left.asked, null, 'expected no question once the program has ended');
  assert.equal(left.outcome, 'reloaded');
});

test('waiting in the main menu the program sets no timer and draws nothing until the mouse moves', async () => {
  const {ended} = await startOn('rest');
  await site.page.evaluate(() => {
    const counts = {timers: 0, frames: 0};
    window.viqRestCounts = counts;
    for (const name of ['setTimeout', 'setInterval', 'requestAnimationFrame']) {
      const original = window[name];
      window[name] = function (...args) {
        ++counts.timers;
        return original.apply(this, args);
      };
    }
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
      ++counts.frames;
      return put.apply(this, args);
    };
  });
  await new Promise((done) => setTimeout(done, 2000));
  const resting = await site.page.evaluate(() => ({...window.viqRestCounts}));
  assert.deepEqual(resting, {timers: 0, frames: 0}, 'expected no timer and no frame while the program waits');
  const box = await site.page.$eval('#screen', (canvas) => canvas.getBoundingClientRect().toJSON());
  await site.page.mouse.move(box.left + 100, box.top + 100);
  await site.page.mouse.move(box.left + 150, box.top + 120);
  assert.ok(await until(() => site.page.evaluate(() => window.viqRestCounts.frames > 0), 3000),
            'expected the moved pointer drawn');
  await site.page.evaluate(() => viqPage.stop());
  await ended;
});
