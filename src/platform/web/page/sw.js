// Keeps the page working without a network: every file of the folder is
// kept in a cache when first fetched; the network is asked first, so a new
// version on the server is taken as soon as it can be reached.
'use strict';
const CACHE = 'leximora';
const FILES = ['./', 'index.html', 'list-store.js', 'zip.js', 'page.js', 'results.js', 'style.css', 'leximora.js', 'leximora.wasm',
  'manifest.webmanifest', 'icon-128.png', 'icon-256.png'];

self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE).then(cache => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => { event.waitUntil(self.clients.claim()); });

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then(response => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(CACHE).then(cache => cache.put(request, copy));
    }
    return response;
  }).catch(() => caches.match(request, {ignoreSearch: true})));
});
