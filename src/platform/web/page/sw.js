// Starts the page at once and without a network after the first visit: the
// folder's files are answered from this version's cache, never waiting for
// the network. The browser looks for a changed worker in the background at
// every visit; a new build names a new VERSION (tools/web-compress.mjs),
// so its worker fetches the whole new folder into a cache of its own and
// takes over, and the pages say that the next start uses it. Files of one
// version are never mixed with another's.
'use strict';
const VERSION = 'dev';
const CACHE = 'leximora-' + VERSION;
// Every file of the folder; make web fills it in.
const FILES = ['./'];

self.addEventListener('install', event => {
  // The network's copies, not the browser's HTTP cache: that may still
  // hold a file of the version before.
  event.waitUntil(caches.open(CACHE)
    .then(cache => cache.addAll(FILES.map(file => new Request(file, {cache: 'no-cache'}))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil((async () => {
    const older = (await caches.keys()).filter(name => name.startsWith('leximora') && name !== CACHE);
    await Promise.all(older.map(name => caches.delete(name)));
    await self.clients.claim();
    // Pages started from an older version hear of the new one.
    if (older.length > 0) {
      for (const client of await self.clients.matchAll({type: 'window'})) client.postMessage({updated: VERSION});
    }
  })());
});

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The class folder beside the page (lists/) changes without a new version
  // of the page: always the network's, and nothing when there is none.
  if (new URL(request.url).pathname.startsWith(new URL('lists/', self.registration.scope).pathname)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const kept = await cache.match(request, {ignoreSearch: true});
    if (kept) return kept;
    const response = await fetch(request);
    if (response.ok) cache.put(request, response.clone());
    return response;
  })());
});
