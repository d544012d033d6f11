// The page around the game: what the browser must offer, the game's options from the address,
// the stores kept in the browser's persistent storage, the back key, full screen and the
// offline cache. Runs before the game's own script.
"use strict";

(function () {
  const problem = document.getElementById("problem");
  function say(text) {
    problem.textContent = text;
    problem.style.display = "flex";
  }
  const params = new URLSearchParams(location.search);
  // The game draws through WebGL, or through a 2D canvas where WebGL is missing; the cheap test
  // comes first.
  const missing = typeof WebAssembly !== "object" ? ["WebAssembly", "WebAssembly"]
    : !(document.createElement("canvas").getContext("2d") || document.createElement("canvas").getContext("webgl"))
      ? ["çizim (WebGL ya da 2D tuval)", "drawing (WebGL or a 2D canvas)"] : null;
  if (missing) {
    say("Bu tarayıcı İl Avı'nı çalıştıramıyor: " + missing[0] + " desteği yok. Lütfen güncel bir tarayıcı kullanın.");
    if (params.has("script")) document.title = "ilavi: failed: this browser has no " + missing[1];
    window.Module = { noInitialRun: true, noExitRuntime: true };
    return;
  }

  const args = ["--data-dir", "/data"];
  const script = params.get("script");
  // Only a file served beside the page: a name, never a path or another address.
  if (script !== null) {
    if (!/^[A-Za-z0-9_.-]+$/.test(script) || script.startsWith(".")) {
      document.title = "ilavi: failed: not a script served beside the page: " + script;
      window.Module = { noInitialRun: true, noExitRuntime: true };
      return;
    }
    args.push("--script", "/script.txt");
  }
  const seed = params.get("seed");
  if (seed !== null && /^[0-9]+$/.test(seed)) args.push("--seed", seed);

  // The stores (preferences, leaderboard, outbox) are SQLite files in /data, kept in IndexedDB.
  // What the game writes reaches IndexedDB within about 100 ms, and at once when the page is
  // hidden or closed; ilaviStorage says when that last happened and whether all is in, for
  // whoever waits on it.
  const storage = (window.ilaviStorage = { ready: false, syncs: 0, lastSyncAt: 0, error: "" });
  let syncing = false, again = false, synced = "";
  // The files' names, sizes and times: what changed since the last flush, cheaply.
  function signature() {
    return FS.readdir("/data").filter(function (n) { return n !== "." && n !== ".."; }).map(function (n) {
      const st = FS.stat("/data/" + n);
      return n + ":" + st.size + ":" + st.mtime.getTime();
    }).join("|");
  }
  function flush(always) {
    if (!storage.ready) return;
    if (syncing) { again = true; return; }
    const now = signature();
    if (always !== true && now === synced) return;
    synced = now;
    syncing = true;
    const started = performance.now();
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) storage.error = String(err);
      else { storage.syncs++; storage.lastSyncAt = started; }
      if (again) { again = false; flush(); }
    });
  }
  // Whether every write so far is in IndexedDB.
  storage.settled = function () { return storage.ready && !syncing && !again && signature() === synced; };
  document.addEventListener("visibilitychange", function () { if (document.hidden) flush(true); });
  window.addEventListener("pagehide", function () { flush(true); });

  // The browser's back acts as the game's back key: an entry of our own is always on top of
  // the history, and going back from it presses Escape in the game.
  history.pushState({ ilavi: true }, "");
  window.addEventListener("popstate", function () {
    history.pushState({ ilavi: true }, "");
    const key = { key: "Escape", code: "Escape", keyCode: 27, which: 27, bubbles: true };
    window.dispatchEvent(new KeyboardEvent("keydown", key));
    window.dispatchEvent(new KeyboardEvent("keyup", key));
  });

  // A phone's first tap may take the game to full screen and landscape, where allowed.
  window.addEventListener("pointerdown", function first(e) {
    window.removeEventListener("pointerdown", first, true);
    if (e.pointerType !== "touch" || !document.documentElement.requestFullscreen) return;
    document.documentElement.requestFullscreen({ navigationUI: "hide" })
      .then(function () { return screen.orientation && screen.orientation.lock("landscape"); })
      .catch(function () {});
  }, true);

  // The game's audio opens with its first sound; a browser lets it run only after a gesture.
  // SDL resumes it on touchstart, which grants no gesture, so a phone's tap would leave it
  // silent: these events do grant one.
  ["touchend", "pointerup", "keydown"].forEach(function (kind) {
    window.addEventListener(kind, function () {
      const audio = window.Module && Module.SDL2 && Module.SDL2.audioContext;
      if (audio && audio.state === "suspended") audio.resume();
    }, true);
  });

  // One game per browser: two tabs would each write their own copy of the stores over the
  // other's. The first holds a lock while it is open; a second says so and starts, reading the
  // stores only then, when the first has gone.
  function oneTabAtATime(start) {
    if (!navigator.locks) return start();
    const forever = function () { return new Promise(function () {}); };
    navigator.locks.request("ilavi-stores", { ifAvailable: true }, function (lock) {
      if (lock) { start(); return forever(); }
      say("İl Avı başka bir sekmede açık. Orada oynayın ya da o sekmeyi kapatın; oyun burada açılır.");
      return navigator.locks.request("ilavi-stores", function () {
        problem.style.display = "none";
        start();
        return forever();
      });
    });
  }

  // The offline worker fetches every file of the game again to keep it: only once the game
  // shows, so that it does not compete with the start.
  function keepOffline() {
    if ("serviceWorker" in navigator && location.protocol !== "file:")
      navigator.serviceWorker.register("sw.js").catch(function () {});
  }

  // The canvas's WebGL context, made while the game's code is still arriving: SDL asks the
  // canvas for one with these attributes and is handed this one.
  const canvas = document.getElementById("canvas");
  function prepareCanvas() {
    canvas.getContext("webgl", { alpha: false, depth: true, stencil: false, antialias: false });
  }
  // SDL's renderer draws with WebGL 1 alone, but the runtime turns on every extension the
  // browser offers when SDL makes its context: a round trip to the GPU process each, about
  // 30 ms at every start without a GPU. They stay off.
  function noExtensions() {
    if (typeof GL === "object")
      GL.initExtensions = function (context) { (context || GL.currentContext).initExtensionsDone = true; };
  }

  // The leaderboard's service, from config.json beside the page (never from the address bar),
  // reaches the game as a file it reads at start: the hosted database's address and token, or
  // a board's address. Without one, our own board at <origin>/board when the host has one (it
  // answers that address's bad question with JSON, as its protocol does; a static host has
  // only a page of its own there), and otherwise the leaderboard kept in the page. The text
  // is not kept or shown anywhere else. Asked for now, while the game's code arrives.
  function namesService(text) {
    try {
      const c = JSON.parse(text);
      return !!c && (typeof c.databaseUrl === "string" && c.databaseUrl !== "" ||
                     typeof c.boardUrl === "string" && c.boardUrl !== "");
    } catch (e) { return false; }
  }
  function ownBoard() {
    const board = location.origin + location.pathname.replace(/[^/]*$/, "") + "board";
    return fetch("board/.json?limitToFirst=1", { cache: "no-store", credentials: "omit" })
      .then(function (r) { return /json/.test(r.headers.get("Content-Type") || ""); },
            function () { return true; })  // offline: the board may well be there; its writes wait
      .then(function (there) { return there ? JSON.stringify({ boardUrl: board }) : ""; });
  }
  const config = fetch("config.json", { cache: "no-store", credentials: "same-origin" })
    .then(function (r) { return r.ok ? r.text() : ""; }).catch(function () { return ""; })
    .then(function (text) { return namesService(text) ? text : ownBoard(); });

  let frameStart = 0;
  const frames = (window.ilaviFrameTimes = []);
  window.Module = {
    canvas: canvas,
    arguments: args,
    // While the code arrives: the canvas's context, and the stores' database opened, so that
    // reading them in preRun (which needs the game's memory) starts on an open database.
    preInit: [prepareCanvas, function () { IDBFS.getDB("/data", function () {}); }],
    preRun: [noExtensions, function () {
      FS.mkdir("/data");
      FS.mount(IDBFS, {}, "/data");
      addRunDependency("ilavi-stores");
      oneTabAtATime(function () {
        FS.syncfs(true, function (err) {
          if (err) storage.error = String(err);
          storage.ready = true;
          synced = signature();
          removeRunDependency("ilavi-stores");
        });
      });
      setInterval(flush, 100);
      addRunDependency("ilavi-config");
      config.then(function (text) { if (text) FS.writeFile("/config.json", text); })
        .finally(function () { removeRunDependency("ilavi-config"); });
      if (script !== null) {
        addRunDependency("ilavi-script");
        // A script played once is kept, so it plays offline too.
        const kept = "caches" in window ? caches.open("ilavi-scripts") : Promise.reject(new Error("no cache"));
        fetch(script, { cache: "no-store" })
          .then(function (r) {
            if (!r.ok) throw new Error("HTTP " + r.status);
            const copy = r.clone();
            kept.then(function (c) { return c.put(script, copy); }).catch(function () {});
            return r.text();
          }, function (offline) {
            return kept.then(function (c) { return c.match(script); })
              .then(function (hit) { if (!hit) throw offline; return hit.text(); });
          })
          .then(function (text) { FS.writeFile("/script.txt", text); })
          .catch(function (err) { document.title = "ilavi: failed: cannot read the script " + script + ": " + err; })
          .finally(function () { removeRunDependency("ilavi-script"); });
      }
    }],
    // The time each frame of the game takes (the last 600), and when the first was drawn, for
    // the benchmarks.
    preMainLoop: function () { frameStart = performance.now(); },
    postMainLoop: function () {
      const now = performance.now();
      if (!window.ilaviFirstFrameAt) {
        window.ilaviFirstFrameAt = now;
        setTimeout(keepOffline);
      }
      frames.push(now - frameStart);
      if (frames.length > 600) frames.shift();
    },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.error(text); },
    onAbort: function (what) {
      say("İl Avı beklenmedik biçimde durdu. Sayfayı yenileyin.");
      if (script !== null) document.title = "ilavi: failed: " + what;
    },
  };
})();
