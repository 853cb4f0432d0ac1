// The page's files, each fetched once: the site's service worker (service-worker.js)
// keeps them all at the first visit, so that a second visit fetches nothing that has not
// changed and works offline. The programs' files are asked for only once the worker
// answers for the page (or once it is plain that none will: no service workers here, or
// its install failed), so that the worker's own copy is the one fetch of each file.
'use strict';

const viqSite = (() => {
  // Resolves with true once a worker answers the page's requests, false where none will.
  const served = new Promise((resolve) => {
    const workers = navigator.serviceWorker;
    if (!workers || !window.isSecureContext) {
      resolve(false);
      return;
    }
    if (workers.controller) {
      resolve(true);
      return;
    }
    workers.addEventListener('controllerchange', () => resolve(true), {once: true});
    workers.register('service-worker.js').then((registration) => {
      const worker = registration.installing || registration.waiting;
      if (!worker) {
        // An active worker: it takes the page over at once (it claims it as it activates),
        // unless the reload bypassed it.
        setTimeout(() => resolve(Boolean(workers.controller)), 1000);
        return;
      }
      worker.addEventListener('statechange', () => {
        if (worker.state === 'redundant') resolve(Boolean(workers.controller));
      });
    }, (failure) => {
      console.warn('the site is not kept for offline use: ' + failure);
      resolve(false);
    });
  });

  const files = new Map();  // name: the promise of its bytes

  // The bytes of the site's file `name` (an ArrayBuffer), fetched once for the page.
  function file(name) {
    if (!files.has(name)) {
      const bytes = served.then(() => fetch(name)).then((response) => {
        if (!response.ok) throw new Error('cannot load ' + name + ': ' + response.status);
        return response.arrayBuffer();
      });
      bytes.catch(() => files.delete(name));  // a later call tries again
      files.set(name, bytes);
    }
    return files.get(name);
  }

  return {file, served};
})();
