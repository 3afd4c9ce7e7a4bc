// The page's service worker: keeps this build's files in a cache of their
// own so the page starts and plays without a network (two at one phone, or
// against the computer; saved games stay in the browser's storage). The
// build writes the list of files and the build's hash into this file.
'use strict';

const BUILD = '@VASTARON_BUILD@';
const FILES = [@VASTARON_FILES@];
const CACHE = 'vastaron-' + BUILD;
const PAGE = new URL('./', self.registration.scope).href;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Asked again of the server, which answers "not modified" for what the
    // page has just loaded, and never an older build's file from a cache.
    await cache.addAll(FILES.map((name) => new Request(new URL(name, self.location.href), { cache: 'no-cache' })));
    // The first build takes over at once; a later one waits until the page
    // that is playing has all its files, and it says so.
    if (!self.registration.active) await self.skipWaiting();
  })());
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

// Every older build's cache goes once this one is in charge.
self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name !== CACHE && name.startsWith('vastaron-')) await caches.delete(name);
    await self.clients.claim();
  })());
});

// The page itself is answered at its own address, at index.html and at a
// game server's /g/CODE links, whatever the query (?computer=2, ?join=).
function isPage(url) {
  const scope = new URL(self.registration.scope);
  if (url.pathname === scope.pathname || url.pathname === scope.pathname + 'index.html') return true;
  const rest = url.pathname.slice(scope.pathname.length);
  return url.pathname.startsWith(scope.pathname) && /^g\/[^/]+$/.test(rest);
}

// A server that names each file by its content (vastaron.1a2b3c4d.js) may
// leave a name in this list plain; the plain name holds the same file.
function plainName(url) {
  const plain = new URL(url.href);
  plain.search = '';
  plain.pathname = url.pathname.replace(/\.[0-9a-f]{8}(\.[a-z]+)$/, '$1');
  return plain.href;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const kept = request.mode === 'navigate' && isPage(url)
                     ? await cache.match(PAGE)
                     : (await cache.match(request)) || (await cache.match(plainName(url)));
    return kept || fetch(request);
  })());
});
