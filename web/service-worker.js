// The site kept in the browser: at its first visit this worker keeps every file of the
// site (the list below, each with the SHA-256 of its bytes), and from then on the page
// is answered from what it keeps, also offline. A new build is a new list, so a new
// worker: it takes the files whose bytes did not change from the worker before it and
// fetches only the changed ones. The build (scripts/build_web.sh) writes the list.
'use strict';

const site = /* site files */ {version: 'unbuilt', files: {}} /* end of site files */;
const kept = 'viq-site-' + site.version;
const keptBefore = (name) => name.startsWith('viq-site-') && name !== kept;

async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
}

// The file at `url` whose bytes have the SHA-256 `hash`, as a response to keep. What the
// page has already loaded comes from the browser's HTTP cache, so that no file is fetched
// twice; a copy there that is not the listed one is fetched again.
async function fetchChecked(url, hash) {
  for (const cache of ['force-cache', 'reload']) {
    const response = await fetch(url, {cache});
    if (!response.ok) throw new Error(`${url}: ${response.status}`);
    const bytes = await response.arrayBuffer();
    if ((await sha256(bytes)) === hash) {
      return new Response(bytes, {headers: {'Content-Type': response.headers.get('Content-Type') || '',
                                            'X-Viq-Sha256': hash}});
    }
  }
  throw new Error(`${url}: its bytes are not the listed ones`);
}

async function keepSite() {
  const cache = await caches.open(kept);
  const before = await Promise.all((await caches.keys()).filter(keptBefore).map((name) => caches.open(name)));
  await Promise.all(Object.entries(site.files).map(async ([path, hash]) => {
    const url = new URL(path, self.registration.scope).href;
    const have = await cache.match(url);
    if (have && have.headers.get('X-Viq-Sha256') === hash) return;
    for (const older of before) {
      const same = await older.match(url);
      if (same && same.headers.get('X-Viq-Sha256') === hash) {
        await cache.put(url, same);
        return;
      }
    }
    await cache.put(url, await fetchChecked(url, hash));
  }));
}

self.addEventListener('install', (event) => {
  event.waitUntil(keepSite().then(() => self.skipWaiting()));
});

// The files of earlier builds go; the page open now is answered from here at once.
self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of (await caches.keys()).filter(keptBefore)) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || !request.url.startsWith(self.registration.scope)) return;
  event.respondWith((async () => {
    const cache = await caches.open(kept);
    const url = new URL(request.url);
    url.search = '';
    url.hash = '';
    if (url.href === self.registration.scope) url.pathname += 'index.html';
    return (await cache.match(url.href)) || fetch(request);
  })());
});
