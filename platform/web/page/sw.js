// The offline cache: the game's files are kept on the first visit, so the next starts without
// the network. Each build has a cache of its own (its name carries the build's fingerprint);
// a new build's worker fills its cache and drops the old ones, and the next visit uses it.
"use strict";
const CACHE = "ilavi-build-@BUILD@";
const FILES = ["./", "index.html", "page.js", "index.js", "index.wasm", "index.data", "manifest.webmanifest",
               "icon-192.png", "icon-512.png", "assets/privacy.html"];

self.addEventListener("install", function (e) {
  e.waitUntil(caches.open(CACHE).then(function (c) { return c.addAll(FILES); }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener("activate", function (e) {
  e.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.startsWith("ilavi-build-") && n !== CACHE; })
      .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

// The game's own files from the cache. Anything else of the page's (a script, say) from the
// network, its last answer kept for when the network is gone.
self.addEventListener("fetch", function (e) {
  if (e.request.method !== "GET") return;
  const url = new URL(e.request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const file = url.pathname.slice(scope.pathname.length) || "./";
  // The board's answers are the leaderboard's, live: never one kept from before.
  if (file === "board" || file.startsWith("board/")) return;
  e.respondWith(caches.open(CACHE).then(function (c) {
    if (FILES.indexOf(file) >= 0)
      return c.match(file).then(function (hit) { return hit || fetch(e.request); });
    return fetch(e.request).then(function (answer) {
      if (answer.ok) c.put(e.request, answer.clone());
      return answer;
    }, function (offline) {
      return c.match(e.request, { ignoreSearch: true }).then(function (hit) { if (hit) return hit; throw offline; });
    });
  }));
});
