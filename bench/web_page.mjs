// The web page's figures, in one run, each beside its reference (node bench/web_page.mjs,
// after scripts/build_web.sh):
//   - the first visit: the bytes the server sends (as sent: compressed) until the site is
//     kept by its service worker and a try has run all three programs; each file once;
//   - the second visit: the bytes sent for a reload (nothing unchanged is fetched);
//   - the first frame: from the start of VIQCFG to its first picture on the canvas, on the
//     first visit (files from the server) and on the second (files kept);
//   - idle: the renderer's CPU with VIQCFG waiting in its main menu against the same page
//     without a program, the two browsers side by side over the same seconds (30 by
//     default, VIQ_BENCH_IDLE_S), after 5 s to settle. Chromium counts CPU time in ticks
//     of 10 ms: an empty page that used less than one is taken as one tick.
// Exit status 1 when a figure is outside its budget (design: at most 650 KB compressed on
// the first visit, each file fetched once, idle at most 2 times the empty page).
import {statSync} from 'node:fs';
import {join} from 'node:path';
import {openSite, rendererCpuSeconds, siteFolder, siteKept, until, viqcfgDrawn} from '../web/test/browser.mjs';

const idleSeconds = Number(process.env.VIQ_BENCH_IDLE_S || 30);
const settleSeconds = 5;  // the try's garbage collected, the workers at rest
// Chromium counts a renderer's CPU time in ticks of 10 ms: below one the pages are alike.
const tickSeconds = 0.01;
const kB = (bytes) => (bytes / 1000).toFixed(1) + ' KB';

const sent = (answers) => answers.reduce((sum, answer) => sum + answer.bytes, 0);

async function firstFrameOfTry(site) {
  const ended = site.page.evaluate(() => viqPage.tryIt());
  const up = await until(() => viqcfgDrawn(site.page), 60000);
  if (!up) throw new Error('VIQCFG never drew its first frame:\n' + site.log.join('\n'));
  return {ended, firstFrameMs: await site.page.evaluate(() => viqPage.state.firstFrameMs)};
}

const withProgram = await openSite();
const empty = await openSite();
const rows = [];
let failed = false;
const row = (figure, measured, reference, ratio, budget, pass) => {
  rows.push({figure, measured, reference, ratio, budget, result: pass === null ? '—' : pass ? 'pass' : 'FAIL'});
  if (pass === false) failed = true;
};

try {
  // The first visit: the page, the worker keeping the site, then a try.
  await siteKept(withProgram.page);
  const first = await firstFrameOfTry(withProgram);
  await withProgram.page.evaluate(() => viqPage.stop());
  await first.ended;
  const firstVisit = withProgram.requests.slice();
  const counts = {};
  for (const answer of firstVisit) counts[answer.path] = (counts[answer.path] || 0) + 1;
  const twice = Object.entries(counts).filter(([, count]) => count > 1).map(([path]) => path);
  // What a server without compressed copies sends for the same files.
  const plain = Object.keys(counts).reduce((sum, path) => sum + statSync(join(siteFolder, path === '/' ? 'index.html' : path)).size, 0);
  row('First visit: bytes sent, the site kept and a try run', `${kB(sent(firstVisit))} (${Object.keys(counts).length} files)`,
      `a plain server: ${kB(plain)}`, `${(sent(firstVisit) / plain).toFixed(2)}×`, '≤ 650 KB', sent(firstVisit) <= 650000);
  row('  files fetched more than once', twice.length ? twice.join(', ') : 'none', '—', '—', 'none', twice.length === 0);

  // The second visit: a reload, then a try on the kept site.
  const from = withProgram.requests.length;
  await withProgram.page.reload({waitUntil: 'load'});
  await siteKept(withProgram.page);
  const second = await firstFrameOfTry(withProgram);
  const secondVisit = withProgram.requests.slice(from);
  const fetched = secondVisit.filter((answer) => answer.status !== 304);
  row('Second visit: bytes sent, reload and a try', kB(sent(secondVisit)),
      `${secondVisit.length} answers (${secondVisit.length - fetched.length} "not modified")`, '—', 'nothing unchanged fetched',
      fetched.length === 0);
  row('First frame of VIQCFG: first visit / second visit', `${first.firstFrameMs.toFixed(0)} ms / ${second.firstFrameMs.toFixed(0)} ms`,
      '—', '—', 'none (reported)', null);

  // Idle: VIQCFG in its main menu here, the empty page there, over the same seconds.
  await siteKept(empty.page);
  await new Promise((done) => setTimeout(done, settleSeconds * 1000));
  const before = await Promise.all([rendererCpuSeconds(withProgram.browser), rendererCpuSeconds(empty.browser)]);
  await new Promise((done) => setTimeout(done, idleSeconds * 1000));
  const afterwards = await Promise.all([rendererCpuSeconds(withProgram.browser), rendererCpuSeconds(empty.browser)]);
  const program = (afterwards[0] - before[0]) / idleSeconds, page = (afterwards[1] - before[1]) / idleSeconds;
  const ratio = program / Math.max(page, tickSeconds / idleSeconds);
  row(`Idle: renderer CPU, VIQCFG in its main menu (${idleSeconds} s)`, `${(100 * program).toFixed(3)} % of a core`,
      `the page without a program ${(100 * page).toFixed(3)} %`, `${ratio.toFixed(2)}×`, '≤ 2×', ratio <= 2);
  await withProgram.page.evaluate(() => viqPage.stop());
  await second.ended;
} finally {
  await withProgram.close();
  await empty.close();
}

console.log('| figure | measured | reference (same run) | ratio | budget | result |');
console.log('|---|---|---|---|---|---|');
for (const r of rows) console.log(`| ${r.figure} | ${r.measured} | ${r.reference} | ${r.ratio} | ${r.budget} | ${r.result} |`);
process.exit(failed ? 1 : 0);
