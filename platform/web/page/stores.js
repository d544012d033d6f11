// The page's side of the game's stores (preferences, leaderboard, outbox: SQLite files in
// /data, kept in the browser's IndexedDB): one game per browser, the files read while the
// game's code still arrives, and every write carried to IndexedDB at once. Runs before
// page.js, which starts them (scripts/stamp-web puts both into index.html).
"use strict";

window.ilaviStores = (function () {
  // The durability promise, which tests/web holds: a write survives the browser killed 50 ms
  // after it. Each change to /data goes to IndexedDB at the end of the task that made it, once
  // the game's call has returned (so never half a store transaction), in one IndexedDB
  // transaction made at once from all the files at one instant and committed at once: what
  // IndexedDB holds is always the files of one moment, never torn. A write in the last few
  // milliseconds before the browser dies can be lost, whole. A flush has no steps to wait for
  // and none is ever put off, so the page's closing cannot cut one short: when the page hides or
  // closes, a last one finds nothing left, or carries what a failed one left.
  const storage = (window.ilaviStorage = {
    error: "",
    lost: false,  // another tab took the stores: this one writes no more
  });
  // The database is IDBFS's (the mount's path, its version, its object store, its entries), so
  // the stores of earlier builds open as they are; the page alone reads and writes it.
  const STORE = "FILE_DATA", VERSION = 21;
  let mount = "", db = null;
  const known = new Map();  // path -> mtime of what IndexedDB holds, once the transactions made are in
  const touched = new Set();  // written since the last flush, whatever their mtime says
  let inFlight = 0, queued = false;

  // Every file and folder under the mount, with its stat.
  function local() {
    const found = new Map(), folders = [mount];
    while (folders.length) {
      const folder = folders.pop();
      for (const name of FS.readdir(folder)) {
        if (name === "." || name === "..") continue;
        const path = folder + "/" + name, st = FS.stat(path);
        found.set(path, st);
        if (FS.isDir(st.mode)) folders.push(path);
      }
    }
    return found;
  }
  // What IndexedDB lacks: the paths to put (new, changed, or written within the millisecond of
  // the last flush) and those to delete.
  function changes() {
    const now = local(), put = [], gone = [];
    now.forEach(function (st, path) {
      if (touched.has(path) || known.get(path) !== st.mtime.getTime()) put.push(path);
    });
    known.forEach(function (_, path) { if (!now.has(path)) gone.push(path); });
    return { now: now, put: put, gone: gone };
  }
  let mayWrite = function () { return true; };
  function flush() {
    queued = false;
    if (!db || storage.lost || !mayWrite()) return;
    let c, tx;
    try {
      c = changes();
      if (!c.put.length && !c.gone.length) return;
      // The entries IDBFS itself writes, so that it reads them back at the next start.
      tx = db.transaction([STORE], "readwrite");
      const files = tx.objectStore(STORE);
      c.put.forEach(function (path) {
        const st = c.now.get(path), entry = { timestamp: st.mtime, mode: st.mode };
        if (FS.isFile(st.mode)) entry.contents = FS.readFile(path);
        files.put(entry, path);
      });
      c.gone.forEach(function (path) { files.delete(path); });
    } catch (e) {
      storage.error = String(e);
      try { if (tx) tx.abort(); } catch (ignored) { /* already over */ }
      return;
    }
    // Transactions on one store complete in the order they are made, so the next flush may
    // count on this one.
    c.put.forEach(function (path) { known.set(path, c.now.get(path).mtime.getTime()); });
    c.gone.forEach(function (path) { known.delete(path); });
    touched.clear();
    inFlight++;
    tx.oncomplete = function () { inFlight--; };
    tx.onabort = function () {
      inFlight--;
      storage.error = String(tx.error || "the write to IndexedDB was aborted");
      // Not in after all: written again by the next flush.
      c.put.concat(c.gone).forEach(function (path) { known.set(path, NaN); });
    };
    // Committed now, not when the page next idles: a page that is closing may never.
    if (tx.commit) tx.commit();
  }
  function changed(path) {
    if (typeof path !== "string" || path.indexOf(mount + "/") !== 0) return;
    touched.add(path);
    // After the game's call returns: its transaction is whole by then.
    if (!queued) { queued = true; queueMicrotask(flush); }
  }
  // The file system's calls that change a file, each followed by a flush.
  function watch() {
    const paths = {
      write: function (stream) { return [stream && stream.path]; },
      msync: function (stream) { return [stream && stream.path]; },
      truncate: function (path) { return [typeof path === "string" ? path : FS.getPath(path)]; },
      unlink: function (path) { return [path]; },
      rmdir: function (path) { return [path]; },
      mkdir: function (path) { return [path]; },
      rename: function (from, to) { return [from, to]; },
    };
    Object.keys(paths).forEach(function (name) {
      const call = FS[name];
      FS[name] = function () {
        const result = call.apply(this, arguments);
        try {
          paths[name].apply(null, arguments).forEach(changed);
        } catch (e) { /* a path the stores do not have */ }
        return result;
      };
    });
  }

  // The database, opened as the page starts; the files in it, read once this tab holds the
  // stores. Both are under way while the game's code arrives and compiles, so the game finds
  // its files at once (an IndexedDB request waits for the browser's storage each time).
  function opened(at) {
    return new Promise(function (resolve, reject) {
      const asked = indexedDB.open(at, VERSION);
      asked.onupgradeneeded = function () {
        const files = asked.result.objectStoreNames.contains(STORE) ? asked.transaction.objectStore(STORE)
          : asked.result.createObjectStore(STORE);
        if (!files.indexNames.contains("timestamp")) files.createIndex("timestamp", "timestamp", { unique: false });
      };
      asked.onsuccess = function () { resolve(asked.result); };
      asked.onerror = function (e) { e.preventDefault(); reject(asked.error); };
    });
  }
  function filesIn(database) {
    return new Promise(function (resolve, reject) {
      const tx = database.transaction([STORE], "readonly"), files = tx.objectStore(STORE);
      const paths = files.getAllKeys(), entries = files.getAll();
      // Requests are answered in the order they were made: the entries come last.
      entries.onsuccess = function () {
        resolve(paths.result.map(function (path, i) { return [path, entries.result[i]]; }));
      };
      tx.onabort = function () { reject(tx.error || new Error("reading IndexedDB was aborted")); };
    });
  }
  let reading = null;
  // The stores at `at`: asked for at once (oneGame below), read once held, then held() is told.
  function begin(at, held, waiting, lost) {
    mount = at;
    const database = opened(at);
    database.catch(function () {});  // told once the files are asked for
    let heldNow;
    const isHeld = new Promise(function (resolve) { heldNow = resolve; });
    // A database that opens but cannot be read is still written to; one that does not open is not.
    reading = isHeld.then(function () { return database; }).then(function (d) {
      return filesIn(d).then(function (entries) { return { db: d, entries: entries, error: null }; },
                             function (err) { return { db: d, entries: [], error: err }; });
    }, function (err) { return { db: null, entries: [], error: err }; });
    oneGame(function () { heldNow(); held(); }, waiting, lost);
  }
  // Puts the files read into the mount (IDBFS's, in the game's file system), keeps them from
  // then on, and calls done(error) once they can be read. Only once held() was told.
  function open(done) {
    reading.then(function (got) {
      let failed = got.error;
      db = got.db;
      // Folders before the files in them, as IDBFS puts them.
      got.entries.sort(function (a, b) { return a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0; });
      got.entries.forEach(function (e) {
        IDBFS.storeLocalEntry(e[0], e[1], function (err) { if (err && !failed) failed = err; });
      });
      if (failed) storage.error = String(failed);
      local().forEach(function (st, path) { known.set(path, st.mtime.getTime()); });
      watch();
      // Every second too, for a failed flush and a change none of the calls above told.
      setInterval(flush, 1000);
      document.addEventListener("visibilitychange", function () { if (document.hidden) flush(); });
      window.addEventListener("pagehide", flush);
      done(failed);
    });
  }

  // Whether every write so far is in IndexedDB.
  storage.settled = function () {
    if (!db || inFlight > 0 || queued) return false;
    const c = changes();
    return !c.put.length && !c.gone.length;
  };

  // One game per browser: two tabs would each write their own copy of the stores over the
  // other's. With Web Locks, the first tab holds a lock while it is open. A page that is not a
  // secure context has none; there the holder's id lies in localStorage, renewed every BEAT,
  // and it answers at once on a BroadcastChannel whoever asks. A tab takes the stores when no
  // holder answers its ask and the last renewal is older than LAPSE (the holder crashed, or
  // was frozen in the background); a holder that then finds another's id there has lost them
  // and writes no more. Of two tabs asking at once, the older goes first.
  //   held(): the stores are this tab's; waiting(): another tab has them; lost(): taken from it.
  const KEY = "ilavi-stores-holder", BEAT = 1000, LAPSE = 5000, ANSWER = 400;
  function oneGame(held, waiting, lost) {
    if (navigator.locks) {
      const forever = function () { return new Promise(function () {}); };
      navigator.locks.request("ilavi-stores", { ifAvailable: true }, function (lock) {
        if (lock) { held(); return forever(); }
        waiting();
        return navigator.locks.request("ilavi-stores", function () { held(); return forever(); });
      });
      return;
    }
    let channel = null, saved = null;
    try { channel = new BroadcastChannel("ilavi-stores"); } catch (e) { channel = null; }
    try { saved = window.localStorage; saved.getItem(KEY); } catch (e) { saved = null; }
    if (!channel || !saved) { held(); return; }  // nothing to agree through: as before there were two
    const me = { id: Math.random().toString(36).slice(2) + Date.now().toString(36), since: Date.now() };
    let state = "", timer = 0, told = false, started = false;
    function holder() {
      try {
        const h = JSON.parse(saved.getItem(KEY));
        return h && typeof h.id === "string" ? h : null;
      } catch (e) { return null; }
    }
    function renew() {
      try {
        saved.setItem(KEY, JSON.stringify({ id: me.id, at: Date.now() }));
      } catch (e) { /* full: the channel still answers */ }
    }
    // A holder that was frozen may run a frame before its beat tells it the stores are gone.
    mayWrite = function () {
      const h = holder();
      if (state === "holding" && h && h.id !== me.id) lose();
      return !storage.lost;
    };
    function post(kind) { channel.postMessage({ kind: kind, id: me.id, since: me.since }); }
    function older(a, b) { return a.since < b.since || a.since === b.since && a.id < b.id; }
    function ask() {
      clearTimeout(timer);
      state = "asking";
      post("ask");
      timer = setTimeout(decide, ANSWER);
    }
    function decide() {
      const h = holder();
      if (h && h.id !== me.id && Date.now() - h.at < LAPSE) { wait(); return; }
      state = "holding";
      renew();
      post("held");
      timer = setInterval(function () {
        const h = holder();
        if (h && h.id !== me.id) lose(); else renew();
      }, BEAT);
      if (!started) { started = true; held(); } else location.reload();  // its stores were another's meanwhile
    }
    function wait() {
      clearTimeout(timer);
      state = "waiting";
      if (!told) { told = true; waiting(); }
      // The holder's renewals are looked at every beat; its going is told on the channel.
      timer = setTimeout(function check() {
        const h = holder();
        if (!h || Date.now() - h.at >= LAPSE) ask(); else timer = setTimeout(check, BEAT);
      }, BEAT);
    }
    function lose() {
      clearInterval(timer);
      storage.lost = true;
      told = true;
      lost();
      wait();
    }
    channel.onmessage = function (e) {
      const other = e.data;
      if (!other || typeof other.id !== "string" || other.id === me.id) return;
      if (other.kind === "ask") {
        if (state === "holding") post("held");
        else if (state === "asking") { if (older(me, other)) post("first"); else wait(); }
      } else if (other.kind === "first" || other.kind === "held") {
        if (state === "asking") wait();
        else if (state === "holding" && other.kind === "held") lose();
      } else if (other.kind === "released" && state === "waiting") {
        ask();
      }
    };
    window.addEventListener("storage", function (e) {
      if (e.key !== KEY && e.key !== null) return;
      const h = holder();
      if (state === "holding" && h && h.id !== me.id) lose();
      else if (state === "waiting" && !h) ask();
    });
    // Given back when the page goes; one brought back from the browser's back-forward cache
    // starts again, asking first.
    window.addEventListener("pagehide", function () {
      if (state !== "holding") return;
      clearInterval(timer);
      const h = holder();
      try { if (h && h.id === me.id) saved.removeItem(KEY); } catch (e) { /* it lapses */ }
      post("released");
      state = "gone";
    });
    window.addEventListener("pageshow", function (e) { if (e.persisted && started) location.reload(); });
    ask();
  }

  return { begin: begin, open: open };
})();
