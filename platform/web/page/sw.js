// The offline cache: the game's files are kept on the first visit, so the next starts without
// the network. Each build has a cache of its own (its name carries the build's id). The files
// are taken from the browser's own cache, where the visit that registered this worker left
// them, not fetched again; each of the four the page is made of carries the build's id, and
// one of another build is fetched anew or not kept. A new build's worker fills its cache, waits
// until no page of the game is loading (one would get files of two builds), takes over and
// drops the old caches: the next visit uses it.
"use strict";
const BUILD = "@BUILD@";
const CACHE = "ilavi-build-" + BUILD;
// index.wasm and index.data end with the id; the others hold it.
const MARKED = { "index.html": "holds", "index.js": "holds", "index.wasm": "ends", "index.data": "ends" };
const FILES = Object.keys(MARKED).concat(["manifest.webmanifest", "icon-192.png", "icon-512.png",
                                          "assets/privacy.html"]);

function ofThisBuild(file, answer) {
  if (!answer.ok) return Promise.resolve(false);
  if (!MARKED[file]) return Promise.resolve(true);
  return answer.clone().arrayBuffer().then(function (buffer) {
    const bytes = new Uint8Array(buffer);
    const text = new TextDecoder().decode(MARKED[file] === "ends" ? bytes.subarray(bytes.length - BUILD.length) : bytes);
    return MARKED[file] === "ends" ? text === BUILD : text.includes(BUILD);
  });
}

// The file from the browser's cache if it is of this build, else from the network.
function keep(cache, file) {
  return fetch(file, { cache: "force-cache" }).then(function (kept) {
    return ofThisBuild(file, kept).then(function (same) { return same ? kept : fetch(file, { cache: "no-cache" }); });
  }).then(function (answer) {
    return ofThisBuild(file, answer).then(function (same) {
      if (!same) throw new Error(file + " is not of build " + BUILD);
      return cache.put(file, answer);
    });
  });
}

self.addEventListener("install", function (e) {
  e.waitUntil(caches.open(CACHE).then(function (c) {
    return Promise.all(FILES.map(function (file) { return keep(c, file); }));
  }));
});

// The game's pages that have said they have loaded (page.js tells a waiting worker, and
// answers when asked: a worker stopped while idle starts again knowing none).
const loaded = new Set();
function gamePage(client) {
  const path = new URL(client.url).pathname, scope = new URL(self.registration.scope).pathname;
  return path === scope || path === scope + "index.html";
}
function takeOverOnceNoneIsLoading() {
  return self.clients.matchAll({ type: "window", includeUncontrolled: true }).then(function (pages) {
    const loading = pages.filter(function (p) { return gamePage(p) && !loaded.has(p.id); });
    if (!loading.length) return self.skipWaiting();
    loading.forEach(function (p) { p.postMessage("loaded?"); });
  });
}
self.addEventListener("message", function (e) {
  if (e.data !== "loaded" || !e.source || self.registration.waiting === null) return;
  loaded.add(e.source.id);
  e.waitUntil(takeOverOnceNoneIsLoading());
});

self.addEventListener("activate", function (e) {
  e.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.startsWith("ilavi-build-") && n !== CACHE; })
      .map(function (n) { return caches.delete(n); }));
  }));
});

// config.json may hold the hosted database's token, which no cache may keep: an offline start
// gets only the service's address from it (its writes wait in the outbox), and what is kept
// goes when the host no longer has the file.
const CONFIG = "config.json";
function withoutSecrets(text) {
  let config;
  try { config = JSON.parse(text); } catch (e) { return null; }
  if (!config || typeof config !== "object" || Array.isArray(config)) return null;
  const kept = {};
  ["databaseUrl", "boardUrl"].forEach(function (name) {
    if (typeof config[name] === "string") kept[name] = config[name];
  });
  return JSON.stringify(kept);
}
function configAnswer(request) {
  return caches.open(CACHE).then(function (c) {
    return fetch(request).then(function (answer) {
      if (!answer.ok) return c.delete(CONFIG).then(function () { return answer; });
      return answer.clone().text().then(function (text) {
        const kept = withoutSecrets(text);
        return kept === null ? c.delete(CONFIG)
          : c.put(CONFIG, new Response(kept, { headers: { "Content-Type": "application/json" } }));
      }).catch(function () {}).then(function () { return answer; });
    }, function (offline) {
      return c.match(CONFIG).then(function (hit) { if (hit) return hit; throw offline; });
    });
  });
}

// The game's own files from the cache (one missing, say after the page dropped a cache that
// mixed builds, is fetched and kept again if it is of this build). Anything else of the page's
// without a query (a script, say) from the network, its last answer kept for when the network
// is gone; one with a query is left to the network (it may carry a token, or be live).
self.addEventListener("fetch", function (e) {
  if (e.request.method !== "GET") return;
  const url = new URL(e.request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const file = url.pathname.slice(scope.pathname.length) || "index.html";
  // The board's answers are the leaderboard's, live: never one kept from before.
  if (file === "board" || file.startsWith("board/")) return;
  if (file === CONFIG) { e.respondWith(configAnswer(e.request)); return; }
  const ours = FILES.indexOf(file) >= 0;
  if (!ours && url.search) return;
  e.respondWith(caches.open(CACHE).then(function (c) {
    if (ours) {
      return c.match(file).then(function (hit) {
        return hit || fetch(e.request).then(function (answer) {
          const copy = answer.clone();
          ofThisBuild(file, copy).then(function (same) { if (same) return c.put(file, copy); }).catch(function () {});
          return answer;
        });
      });
    }
    return fetch(e.request).then(function (answer) {
      if (answer.ok) c.put(e.request, answer.clone());
      return answer;
    }, function (offline) {
      return c.match(e.request).then(function (hit) { if (hit) return hit; throw offline; });
    });
  }));
});
