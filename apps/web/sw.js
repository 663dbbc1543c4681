// The page's service worker: the game plays offline once it has been visited, and a new build
// replaces the old one's files. scripts/web writes the build's name (a hash of the site's files)
// and the files every visit needs into this file, so a new build is a new service worker.
//
// Files with a content hash in their names (the packages, the wasm) never change: they come
// from the cache first. The others (the page, the loaders, the lettering) come from the
// network first, so that an online visit always sees the newest build, and from the cache when
// the network fails. Whatever comes from the network is kept in this build's cache; the art set
// and lettering a visit used are added when the page names them (they were fetched before this
// worker ran). The caches of other builds are removed once this one is active.
const BUILD = '@BUILD@';
const CACHE = `twinstalks-${BUILD}`;
const CORE = @CORE@;
const HASHED = /\.[0-9a-f]{12}\.[a-z]+$/;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(CORE)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('twinstalks-') && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The page names the files it fetched before this worker controlled it.
self.addEventListener('message', (event) => {
  const urls = event.data && Array.isArray(event.data.keep) ? event.data.keep : [];
  const own = urls.filter((url) => new URL(url, self.location.href).origin === self.location.origin);
  event.waitUntil(caches.open(CACHE).then((cache) => Promise.all(own.map((url) =>
    cache.match(url).then((found) => found || cache.add(url)).catch(() => undefined))))
    .then(() => { if (event.source) event.source.postMessage({ kept: own.length, build: BUILD }); }));
});

function fromNetwork(request, cache) {
  return fetch(request).then((response) => {
    if (response.ok && response.type === 'basic') cache.put(request, response.clone());
    return response;
  });
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then((cache) => {
    if (HASHED.test(url.pathname)) {
      return cache.match(request).then((found) => found || fromNetwork(request, cache));
    }
    return fromNetwork(request, cache).catch((error) =>
      cache.match(request, { ignoreSearch: true }).then((found) => found || Promise.reject(error)));
  }));
});
