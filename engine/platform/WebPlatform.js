// The browser side of WebPlatform (linked with --js-library): persistent storage, the page's
// history and lifecycle, the canvas's place on the page, starting the sound, new tabs.
mergeInto(LibraryManager.library, {
  $webPlatform: {
    store: null,
    // The local-storage key of the store folder's copy: IndexedDB writes are asynchronous, and
    // one started as the page goes away (a reload or a closed tab right after game over) may
    // never finish, where local storage is written before setItem returns.
    copyKey: 'twinstalks:store-copy',
  },
  // SDL's audio calls these helpers of emscripten's runtime from its inline JavaScript, which
  // the linker cannot see; the page's main.cpp hands strings to C with stringToNewUTF8.
  $webPlatform__deps: ['$autoResumeAudioContext', '$dynCall', '$stringToNewUTF8'],

  // Mounts `folder` on IndexedDB and reads what a previous visit left; then calls back into C.
  webPlatformMount__deps: ['$webPlatform', '$FS', '$IDBFS'],
  webPlatformMount: function(folderText) {
    var folder = UTF8ToString(folderText);
    FS.mkdirTree(folder);
    FS.mount(IDBFS, {}, folder);
    var store = { folder: folder, syncing: false, again: false, syncs: 0, written: '', copied: '' };
    // Names, sizes and times of the folder's files: the periodic write skips an unchanged folder.
    store.signature = function() {
      var parts = [];
      var walk = function(dir) {
        FS.readdir(dir).forEach(function(name) {
          if (name === '.' || name === '..') return;
          var full = dir + '/' + name;
          var stat = FS.stat(full);
          if (FS.isDir(stat.mode)) walk(full);
          else parts.push(full + ':' + stat.size + ':' + stat.mtime.getTime());
        });
      };
      walk(folder);
      return parts.join('|');
    };
    var files = function() {
      var list = [];
      var walk = function(dir) {
        FS.readdir(dir).forEach(function(name) {
          if (name === '.' || name === '..') return;
          var full = dir + '/' + name;
          if (FS.isDir(FS.stat(full).mode)) walk(full);
          else list.push(full);
        });
      };
      walk(folder);
      return list;
    };
    // The folder's files (short: the store's) into local storage, as base64, at once. A copy that cannot be written (no room, storage blocked) is removed rather than left
    // behind older than IndexedDB's.
    store.copy = function(signature) {
      if (store.copied === signature) return;
      try {
        var copy = {};
        files().forEach(function(full) {
          var bytes = FS.readFile(full), text = '';
          for (var i = 0; i < bytes.length; ++i) text += String.fromCharCode(bytes[i]);
          copy[full.slice(folder.length + 1)] = btoa(text);
        });
        localStorage.setItem(webPlatform.copyKey, JSON.stringify(copy));
        store.copied = signature;
      } catch (error) {
        try { localStorage.removeItem(webPlatform.copyKey); } catch (ignored) {}
      }
    };
    // The copy is written with every write to IndexedDB, so it is never the older of the two:
    // at start-up it wins.
    store.restoreCopy = function() {
      var text = null;
      try { text = localStorage.getItem(webPlatform.copyKey); } catch (error) { return; }
      if (!text) return;
      try {
        var copy = JSON.parse(text);
        Object.keys(copy).forEach(function(name) {
          if (name.indexOf('..') >= 0 || typeof copy[name] !== 'string') return;
          var full = folder + '/' + name;
          var parent = full.slice(0, full.lastIndexOf('/'));
          FS.mkdirTree(parent);
          var text = atob(copy[name]), bytes = new Uint8Array(text.length);
          for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
          // Unchanged files keep their times: IndexedDB is then not written again for nothing.
          var same = false;
          try {
            var old = FS.readFile(full);
            same = old.length === bytes.length && old.every(function(value, at) { return value === bytes[at]; });
          } catch (missing) {}
          if (!same) FS.writeFile(full, bytes);
        });
      } catch (error) {
        console.warn('twinstalks: the store copy in local storage could not be read: ' + error);
      }
    };
    // One write at a time; a request during a write makes one more after it.
    store.sync = function() {
      var signature = store.signature();
      store.copy(signature);
      if (store.syncing) { store.again = true; return; }
      store.syncing = true;
      store.again = false;
      FS.syncfs(false, function(error) {
        store.syncing = false;
        if (error) console.warn('twinstalks: the store could not be saved: ' + error);
        else { store.syncs++; store.written = signature; }
        if (store.again) store.sync();
      });
    };
    webPlatform.store = store;
    Module['twinstalksStore'] = store;
    performance.mark('twinstalks:storage-asked');
    FS.syncfs(true, function(error) {
      if (!error) store.written = store.signature();
      // A failed read (storage blocked, private mode) still starts the game, with an empty store
      // or the copy in local storage.
      if (error) console.warn('twinstalks: the saved store could not be read: ' + error);
      store.restoreCopy();
      store.copied = store.signature();
      performance.mark('twinstalks:storage-read');
      _twinstalks_web_storage_ready();
    });
  },

  webPlatformSync__deps: ['$webPlatform'],
  webPlatformSync: function(onlyIfChanged) {
    var store = webPlatform.store;
    if (!store || (onlyIfChanged && store.signature() === store.written)) return;
    store.sync();
  },

  webPlatformOpenTab: function(urlText) {
    // noopener: the opened page gets no handle back on the game's page.
    window.open(UTF8ToString(urlText), '_blank', 'noopener');
  },

  webPlatformInstallPageHooks__deps: ['$webPlatform'],
  webPlatformInstallPageHooks: function() {
    // The back gesture walks the page's history: one entry of our own stands in front, and each
    // step back through it is the back key.
    history.pushState({ twinstalks: true }, '');
    window.addEventListener('popstate', function() {
      history.pushState({ twinstalks: true }, '');
      _twinstalks_web_back();
    });
    // The browser may discard a closed or hidden page without another word: save then.
    window.addEventListener('pagehide', function() {
      if (webPlatform.store) webPlatform.store.sync();
    });
    // Browsers start audio only in an event they count as the player's (a touch's end, a
    // click, a key), and a suspended context stays so: resumed in each such event until it
    // runs, and again should the browser suspend it later. (Emscripten's own resume acts once,
    // on touchstart, which browsers do not count.)
    var resume = function() {
      var context = Module['SDL2'] && Module['SDL2'].audioContext;
      if (context && context.state !== 'running' && context.state !== 'closed') context.resume();
    };
    ['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function(type) {
      window.addEventListener(type, resume, true);
    });
  },

  // The page's safe area (without a notch's or rounded corners' insets, with viewport-fit=cover),
  // from an element of the page whose padding is the insets (index.html's #safe-area); all of
  // the page where there is none.
  $webPlatformInsets: function() {
    var probe = document.getElementById('safe-area');
    if (!probe) return { top: 0, right: 0, bottom: 0, left: 0 };
    var style = getComputedStyle(probe);
    return { top: parseFloat(style.paddingTop) || 0, right: parseFloat(style.paddingRight) || 0,
             bottom: parseFloat(style.paddingBottom) || 0, left: parseFloat(style.paddingLeft) || 0 };
  },
  webPlatformPageWidth__deps: ['$webPlatformInsets'],
  webPlatformPageWidth: function() {
    var insets = webPlatformInsets();
    return Math.max(0, window.innerWidth - insets.left - insets.right);
  },
  webPlatformPageHeight__deps: ['$webPlatformInsets'],
  webPlatformPageHeight: function() {
    var insets = webPlatformInsets();
    return Math.max(0, window.innerHeight - insets.top - insets.bottom);
  },
  webPlatformPixelRatio: function() { return window.devicePixelRatio || 1; },

  // The canvas's CSS box on the page (within the safe area) and its backing store (the
  // window's pixels).
  webPlatformPlaceCanvas__deps: ['$webPlatformInsets'],
  webPlatformPlaceCanvas: function(left, top, wide, high, pixelsWide, pixelsHigh) {
    var canvas = Module['canvas'] || document.getElementById('canvas');
    var insets = webPlatformInsets();
    canvas.style.left = (left + insets.left) + 'px';
    canvas.style.top = (top + insets.top) + 'px';
    canvas.style.width = wide + 'px';
    canvas.style.height = high + 'px';
    if (canvas.width !== pixelsWide) canvas.width = pixelsWide;
    if (canvas.height !== pixelsHigh) canvas.height = pixelsHigh;
  },

  // Start-up stages as performance marks ("twinstalks:NAME"); the page's start-up ends at the
  // first drawn frame, Module.firstFrameAt.
  webPlatformMark: function(nameText) {
    var name = UTF8ToString(nameText);
    performance.mark('twinstalks:' + name);
    if (name === 'first-frame') {
      Module['firstFrameAt'] = performance.now();
      if (Module['twinstalksFirstFrame']) Module['twinstalksFirstFrame']();
    }
  },
});
