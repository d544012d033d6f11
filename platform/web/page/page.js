// The page around the game: the start page while the game downloads, what the browser must
// offer, the game's options from the address, the stores (stores.js), the notice that covers
// the game, the back key, full screen and the offline cache. Runs before the game's own script.
"use strict";

(function () {
  const problem = document.getElementById("problem");
  function say(text) {
    problem.textContent = text;
    problem.style.display = "flex";
  }
  const params = new URLSearchParams(location.search);
  const script = params.get("script");

  // The start page (#start in index.html): the download's progress until the game's first
  // frame replaces it, or the news that the download failed, with a button to try again.
  // This build's id and the sizes of its two big files, filled in by scripts/stamp-web.
  const BUILD = "@BUILD@";
  const SIZES = "@SIZES@";
  const start = document.getElementById("start");
  const arrived = {};
  function showProgress(name, bytes) {
    arrived[name] = bytes;
    let got = 0, all = 0;
    for (const file in SIZES) { got += Math.min(arrived[file] || 0, SIZES[file]); all += SIZES[file]; }
    const percent = all ? Math.floor(100 * got / all) : 0;
    // The bytes too, as a Turkish reader writes them (0,4 / 4,4 MB): on a slow link the share
    // alone can stand still for seconds.
    const mb = function (n) { return (n / 1048576).toFixed(1).replace(".", ","); };
    document.getElementById("percent").textContent = "%" + percent + " · " + mb(got) + " / " + mb(all) + " MB";
    document.querySelector("#bar div").style.width = percent + "%";
  }
  let loadFailed = false;
  function showLoadFailure(why) {
    if (loadFailed) return;
    loadFailed = true;
    pageLoaded();
    console.error("ilavi: the game did not load: " + why);
    start.className = "failed";
    if (script !== null) document.title = "ilavi: failed: the game did not load: " + why;
  }
  function hideStart() {
    start.remove();
    try { sessionStorage.removeItem(RELOADED); } catch (e) { /* no storage: nothing was kept */ }
  }

  // Files of two builds are never run together (a new build half copied to the host, an old
  // file kept somewhere): the page loads again once, from the network, and if the files still
  // disagree it says that it did not load (the button tries again), never reloading on its own.
  const RELOADED = "ilavi-reloaded-for-mixed-build";
  function mixedBuild(name) {
    const err = new Error(name + " is not of build " + BUILD);
    err.mixedBuild = true;
    return err;
  }
  function failLoad(err) {
    if (loadFailed) return;
    let again = false;
    try { again = err && err.mixedBuild && !sessionStorage.getItem(RELOADED); } catch (e) { again = false; }
    if (!again) { showLoadFailure(String(err && err.message || err)); return; }
    loadFailed = true;
    sessionStorage.setItem(RELOADED, "1");
    const dropped = "caches" in window ? caches.keys().then(function (names) {
      return Promise.all(names.filter(function (n) { return n.startsWith("ilavi-build-"); })
        .map(function (n) { return caches.delete(n); }));
    }) : Promise.resolve();
    dropped.catch(function () {}).then(function () { location.reload(); });
  }
  function checkPageBuild() {
    const meta = document.querySelector('meta[name="ilavi-build"]');
    if (!meta || meta.content !== BUILD) throw mixedBuild("index.html");
    if (!window.ilaviStores) throw new Error("stores.js: did not run");
  }

  // The two big files, fetched here (the preload links in index.html already asked for them)
  // so that their bytes are counted as they arrive. The code compiles as it arrives, from the
  // browser's own answer: a later visit then finds the compiled code in the browser's cache.
  // From the offline copy (a later visit) the code arrives at once, and its answer is handed
  // on untouched.
  function fetched(name) {
    return fetch(name, { credentials: "same-origin" }).then(function (r) {
      if (!r.ok) throw new Error("HTTP " + r.status);
      return r;
    });
  }
  // A failure named after the file it befell.
  function blamedOn(name) {
    return function (err) {
      if (err && err.mixedBuild) throw err;
      throw new Error(name + ": " + (err && err.message || err));
    };
  }
  // The bytes of an answer as they arrive, into the progress bar and to `into` (which takes each
  // piece and where it starts); their count at the end, or why they were cut.
  function counted(answer, name, into) {
    const reader = answer.body.getReader();
    let bytes = 0;
    function next() {
      return reader.read().then(function (step) {
        if (step.done) return bytes;
        if (into) into(step.value, bytes);
        bytes += step.value.byteLength;
        showProgress(name, bytes);
        return next();
      });
    }
    return next();
  }
  function compileGameCode() {
    return fetched("index.wasm").then(function (r) {
      const kept = "serviceWorker" in navigator && navigator.serviceWorker.controller;
      const arrived = kept ? null : counted(r.clone(), "index.wasm");
      const compiled = WebAssembly.compileStreaming && /^application\/wasm\b/.test(r.headers.get("Content-Type"))
        ? WebAssembly.compileStreaming(r) : r.arrayBuffer().then(function (b) { return WebAssembly.compile(b); });
      return Promise.all([compiled, arrived]);
    }).then(function (done) {
      const module = done[0];
      const mark = WebAssembly.Module.customSections(module, "ilavi-build")[0];
      if (!mark || new TextDecoder().decode(mark) !== BUILD) throw mixedBuild("index.wasm");
      return module;
    }).catch(blamedOn("index.wasm"));
  }
  // The data goes straight into the buffer the game's script is handed as it starts (it reads
  // it only once its code is running, which waits for the data to be in): this build's size,
  // ending with its id.
  function fetchGameData(into) {
    return fetched("index.data").then(function (r) {
      return counted(r, "index.data", function (piece, at) {
        if (at + piece.byteLength > into.length) throw mixedBuild("index.data");
        into.set(piece, at);
      });
    }).then(function (bytes) {
      const end = new TextDecoder().decode(into.subarray(into.length - BUILD.length));
      if (bytes !== into.length || end !== BUILD) throw mixedBuild("index.data");
    }).catch(blamedOn("index.data"));
  }
  // The game's script (after page.js in index.html) takes the data's buffer at once, and its
  // code from the compile already under way once the data is in too.
  function loadGame() {
    const code = compileGameCode();
    const data = new Uint8Array(SIZES["index.data"]);
    const dataIn = fetchGameData(data);
    code.catch(failLoad);
    dataIn.catch(failLoad);
    // The game's script itself not arriving is told by its element's error event; one cut short
    // (a copy to the host under way) by the error it throws.
    window.addEventListener("error", function (e) {
      if (e.target instanceof HTMLScriptElement) failLoad(new Error(e.target.src + ": did not load"));
      else if (!loaded && /\/index\.js$/.test(e.filename || "")) failLoad(mixedBuild("index.js (" + e.message + ")"));
    }, true);
    Module.getPreloadedPackage = function () { return data.buffer; };
    Module.instantiateWasm = function (imports, receive) {
      if (Module.ilaviBuild !== BUILD) { failLoad(mixedBuild("index.js")); return {}; }
      Promise.all([code, dataIn]).then(function (done) {
        return WebAssembly.instantiate(done[0], imports).then(function (instance) { receive(instance, done[0]); });
      }).catch(failLoad);
      return {};
    };
  }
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

  // What the page and the game tell each other (platform/sdl/PageLink): `covered` while one of
  // the page's notices lies over the game, read at every frame; backLeavesGame(leaves), said by
  // the game when it changes: whether its back key has nothing left to close (its menu shows).
  const pageLink = (window.ilaviPage = { covered: false, backLeaves: null, backLeavesGame: function () {} });
  coverWithTheTurnHint();
  backAsTheGamesBackKey();
  fullScreenOnTap();

  // The "turn your phone" hint covers the game while a phone is upright (the page's style
  // decides when), and the note covers it for good once another tab has taken the stores; the
  // game pauses its clock meanwhile.
  function coverWithTheTurnHint() {
    const hint = document.getElementById("turn");
    function check() {
      pageLink.covered = getComputedStyle(hint).display !== "none" || !!(window.ilaviStorage && ilaviStorage.lost);
    }
    check();
    window.addEventListener("resize", check);
    window.addEventListener("orientationchange", check);
  }

  // The browser's back acts as the game's back key while the game has something to close: an
  // entry of the page's own then lies on top of the history, and going back from it presses
  // Escape in the game. On the menu that entry is taken away again, so that the browser's back
  // leaves the page. There is never more than one such entry.
  function backAsTheGamesBackKey() {
    let guarded = false, dropping = false;
    function follow() {
      if (dropping) return;  // the drop's own popstate follows the game up
      if (pageLink.backLeaves === false && !guarded) {
        history.pushState({ ilavi: true }, "");
        guarded = true;
      } else if (pageLink.backLeaves === true && guarded) {
        dropping = true;
        guarded = false;
        history.back();
      }
    }
    pageLink.backLeavesGame = function (leaves) {
      pageLink.backLeaves = leaves;
      follow();
    };
    window.addEventListener("popstate", function () {
      if (dropping) {
        dropping = false;
      } else {
        guarded = false;
        const key = { key: "Escape", code: "Escape", keyCode: 27, which: 27, bubbles: true };
        window.dispatchEvent(new KeyboardEvent("keydown", key));
        window.dispatchEvent(new KeyboardEvent("keyup", key));
      }
      // Guarded again at once if the game still has something to close; its word that the
      // Escape took it to the menu drops the entry.
      follow();
    });
  }

  // A phone's tap takes the game to full screen and, where the browser allows it, locks the
  // landscape. Only a touch's end or a click is the gesture such a request needs (a press on a
  // touch screen is none), and a phone that is not in full screen is asked again at its next
  // tap. A desktop's mouse leaves the page in its window.
  // The game has the tap first (keyboard.js runs its frame at the touch's end, after this
  // listener): a request uses the gesture up, and a share sheet that the tap opens needs it.
  // So the request waits until the game's frame is over, and where the game used the gesture
  // it waits for the next tap.
  function fullScreenOnTap() {
    const root = document.documentElement;
    if (!root.requestFullscreen) return;
    const coarse = matchMedia("(pointer: coarse)");
    let asking = false;
    function ask(e) {
      if (asking || document.fullscreenElement || (e.type === "click" && !coarse.matches)) return;
      setTimeout(function () {
        const gesture = navigator.userActivation;
        if (asking || document.fullscreenElement || (gesture && !gesture.isActive)) return;
        asking = true;
        const orientation = screen.orientation;
        root.requestFullscreen({ navigationUI: "hide" })
          .then(function () { return orientation && orientation.lock && orientation.lock("landscape"); })
          .catch(function () {})
          .finally(function () { asking = false; });
      });
    }
    window.addEventListener("touchend", ask, true);
    window.addEventListener("click", ask, true);
  }

  // The game's audio opens with its first sound; a browser lets it run only after a gesture.
  // SDL resumes it on touchstart, which grants no gesture, so a phone's tap would leave it
  // silent: these events do grant one.
  ["touchend", "pointerup", "keydown"].forEach(function (kind) {
    window.addEventListener(kind, function () {
      const audio = window.Module && Module.SDL2 && Module.SDL2.audioContext;
      if (audio && audio.state === "suspended") audio.resume();
    }, true);
  });

  // One game per browser (platform/web/page/stores.js): a second tab says so and starts,
  // reading the stores only then, when the first has gone. A tab whose stores another took
  // (it lay frozen in the background meanwhile) is covered by the same note and starts anew.
  // Asked for as the page starts, so that the stores are read while the game's code arrives.
  function takeTheStores() {
    const note = "İl Avı başka bir sekmede açık. Orada oynayın ya da o sekmeyi kapatın; oyun burada açılır.";
    ilaviStores.begin("/data", function () {
      if (problem.textContent === note) problem.style.display = "none";
    }, function () { say(note); }, function () {
      pageLink.covered = true;
      say(note);
    });
  }

  // The offline worker keeps this build's files, taken from the browser's cache where this
  // visit left them: registered once the game shows, so that it does not compete with the
  // start. A new build's worker takes over only once no page of the game is loading (sw.js):
  // each page tells it when it has loaded (its game shows, or it gave up), and answers when
  // asked. A page that is not a secure context (plain http on a class's network) has no worker,
  // no offline copy and no installing: it says so once, in Turkish, and plays on.
  let loaded = false;
  function tellLoaded(worker) { if (loaded && worker) worker.postMessage("loaded"); }
  if ("serviceWorker" in navigator) {
    navigator.serviceWorker.addEventListener("message", function (e) {
      if (e.data === "loaded?") tellLoaded(e.source);
    });
    navigator.serviceWorker.startMessages();
  }
  function pageLoaded() {
    if (loaded) return;
    loaded = true;
    if (!("serviceWorker" in navigator)) return;
    navigator.serviceWorker.getRegistration().then(function (registration) {
      if (registration) tellLoaded(registration.waiting);
    }).catch(function () {});
  }
  function keepOffline() {
    if (location.protocol === "file:") return;
    if (!window.isSecureContext || !("serviceWorker" in navigator)) { notInstallableHere(); return; }
    navigator.serviceWorker.register("sw.js").then(function (registration) {
      tellLoaded(registration.waiting);
      registration.addEventListener("updatefound", function () {
        const worker = registration.installing;
        if (worker) worker.addEventListener("statechange", function () { if (worker.state === "installed") tellLoaded(worker); });
      });
    }).catch(function (err) { console.error("ilavi: the offline worker did not register: " + err); });
  }
  // Once in a browser at this address, over the top of the game for a while; taps go through.
  function notInstallableHere() {
    const told = "ilavi-told-not-installable";
    try {
      if (localStorage.getItem(told)) return;
      localStorage.setItem(told, "1");
    } catch (e) { /* no storage: told at each visit */ }
    const note = document.getElementById("insecure");
    note.style.display = "block";
    setTimeout(function () { note.style.display = "none"; }, 12000);
  }

  // The canvas's WebGL context, made while the game's code is still arriving: SDL asks the
  // canvas for one with these attributes and is handed this one. The canvas is opaque black
  // until the game draws; the start page covers it until then.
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

  // SDL asks whether the framebuffer is complete each time it starts drawing into a texture (the
  // map's kept picture, moved as the map pans), and the browser can answer only once the GPU has
  // done all it was given: milliseconds of waiting each time. A framebuffer whose colour is a
  // given texture stays as complete as it was (SDL never gives a texture another size), so the
  // browser is asked once a texture.
  function askCompletenessOnce() {
    const gl = canvas.getContext("webgl");  // the one prepareCanvas made
    if (!gl) return;
    const complete = new WeakSet();
    let attached = null;
    const attach = gl.framebufferTexture2D, check = gl.checkFramebufferStatus;
    gl.framebufferTexture2D = function (target, attachment, textarget, texture) {
      attached = attachment === gl.COLOR_ATTACHMENT0 ? texture : null;
      return attach.apply(gl, arguments);
    };
    gl.checkFramebufferStatus = function (target) {
      if (attached && complete.has(attached)) return gl.FRAMEBUFFER_COMPLETE;
      const status = check.call(gl, target);
      if (attached && status === gl.FRAMEBUFFER_COMPLETE) complete.add(attached);
      return status;
    };
  }

  // The leaderboard's service, from config.json beside the page (never from the address bar),
  // reaches the game as a file it reads at start: the hosted database's address and token, or
  // a board's address. A file that says anything of them, right or wrong, goes to the game as
  // it is: the game checks it, and one that is wrong in any way plays with the leaderboard kept
  // in the page and says why. Without one (no file, an empty one, or a host's HTML page in its
  // place), our own board at <origin>/board when the host has one (it answers that address's
  // bad question with JSON, as its protocol does; a static host has only a page of its own
  // there), and otherwise the leaderboard kept in the page. The text is not kept or shown
  // anywhere else. Asked for now, while the game's code arrives.
  function namesService(text) {
    try {
      const c = JSON.parse(text);
      if (c === null || typeof c !== "object" || Array.isArray(c)) return true;
      return ["databaseUrl", "databaseAuth", "boardUrl"].some(function (k) { return k in c && c[k] !== ""; });
    } catch (e) { return text.trim() !== ""; }
  }
  function ownBoard() {
    const board = location.origin + location.pathname.replace(/[^/]*$/, "") + "board";
    return fetch("board/.json?limitToFirst=1", { cache: "no-store", credentials: "omit" })
      .then(function (r) { return /json/.test(r.headers.get("Content-Type") || ""); },
            function () { return true; })  // offline: the board may well be there; its writes wait
      .then(function (there) { return there ? JSON.stringify({ boardUrl: board }) : ""; });
  }
  const config = fetch("config.json", { cache: "no-store", credentials: "same-origin" })
    .then(function (r) { return r.ok && !/html/i.test(r.headers.get("Content-Type") || "") ? r.text() : ""; })
    .catch(function () { return ""; })
    .then(function (text) { return namesService(text) ? text : ownBoard(); });

  let frameStart = 0;
  const frames = (window.ilaviFrameTimes = []);
  window.Module = {
    canvas: canvas,
    arguments: args,
    // While the code arrives: the canvas's context.
    preInit: [prepareCanvas],
    preRun: [noExtensions, askCompletenessOnce, function () {
      FS.mkdir("/data");
      FS.mount(IDBFS, {}, "/data");
      // The files read meanwhile (takeTheStores), once this tab holds them.
      addRunDependency("ilavi-stores");
      ilaviStores.open(function () { removeRunDependency("ilavi-stores"); });
      addRunDependency("ilavi-config");
      config.then(function (text) { if (text) FS.writeFile("/config.json", text); })
        .finally(function () { removeRunDependency("ilavi-config"); });
      if (script !== null) {
        addRunDependency("ilavi-script");
        // A script played once is kept, so it plays offline too, where the page has a cache.
        const kept = "caches" in window ? caches.open("ilavi-scripts").catch(function () { return null; })
          : Promise.resolve(null);
        fetch(script, { cache: "no-store" })
          .then(function (r) {
            if (!r.ok) throw new Error("HTTP " + r.status);
            const copy = r.clone();
            kept.then(function (c) { return c && c.put(script, copy); }).catch(function () {});
            return r.text();
          }, function (offline) {
            return kept.then(function (c) { return c && c.match(script); })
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
        hideStart();
        pageLoaded();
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
  try {
    checkPageBuild();
    loadGame();
    takeTheStores();
  } catch (err) {
    // The game's script is on its way beside this one and would start by itself: with files of
    // two builds it must never run, so its code is held back for good.
    Module.instantiateWasm = function () { return {}; };
    failLoad(err);
  }
})();
