// The browser side of WebPlatform (linked with --js-library): persistent storage, the page's
// history and lifecycle, the canvas's place on the page, new tabs.
mergeInto(LibraryManager.library, {
  $webPlatform: {
    store: null,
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
    var store = { folder: folder, syncing: false, again: false, syncs: 0, written: '' };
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
    // One write at a time; a request during a write makes one more after it.
    store.sync = function() {
      if (store.syncing) { store.again = true; return; }
      store.syncing = true;
      store.again = false;
      var signature = store.signature();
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
      // A failed read (storage blocked, private mode) still starts the game, with an empty store.
      if (error) console.warn('twinstalks: the saved store could not be read: ' + error);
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
  },

  webPlatformPageWidth: function() { return window.innerWidth; },
  webPlatformPageHeight: function() { return window.innerHeight; },

  webPlatformPlaceCanvas: function(wide, high) {
    var canvas = Module['canvas'] || document.getElementById('canvas');
    canvas.style.left = Math.floor((window.innerWidth - wide) / 2) + 'px';
    canvas.style.top = Math.floor((window.innerHeight - high) / 2) + 'px';
  },

  // Start-up stages as performance marks ("twinstalks:NAME"); the page's start-up ends at the
  // first drawn frame, Module.firstFrameAt.
  webPlatformMark: function(nameText) {
    var name = UTF8ToString(nameText);
    performance.mark('twinstalks:' + name);
    if (name === 'first-frame') Module['firstFrameAt'] = performance.now();
  },
});
