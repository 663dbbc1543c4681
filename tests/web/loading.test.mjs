// The page around the game: what the server sends (compressed, cached by name); a loading
// screen within a second on a slow phone line, with a progress bar that moves; a download that
// fails says so and offers to try again; the manifest and icons of an installed app, offline
// play after a visit, and a canvas inside the screen's safe area.
//
//   node --test tests/web            (after `scripts/web --build-only`)
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import http from 'node:http';

import {
  LOAD_SECONDS, PHONE, PHONE_AGENT, fittedCanvas, gamePage, launchChromium, newPage, openGame, startServer, stopServer,
} from './session.mjs';

let server;
let address;
let browser;

before(async () => {
  server = await startServer();
  address = server.first;
  browser = await launchChromium();
});

after(async () => {
  if (browser) await browser.close();
  await stopServer(server);
});

// A phone line of 1.6 Mbps down with 150 ms of latency.
const SLOW_LINE = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 };

function get(path, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(new URL(path, address), { headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}

describe('what the server sends', () => {
  test('each file compressed as the browser accepts it, hashed names kept for a year, the rest asked again', async () => {
    const page = await get('/');
    const wasm = /"(twinstalks\.[0-9a-f]{12}\.wasm)"/.exec((await get('/twinstalks.js', {})).body.toString());
    assert.ok(wasm, 'twinstalks.js names no hashed wasm');
    const cases = [
      { path: '/', accept: 'gzip, deflate, br', encoding: 'br', cache: 'no-cache' },
      { path: '/', accept: 'gzip', encoding: 'gzip', cache: 'no-cache' },
      { path: '/', accept: '', encoding: undefined, cache: 'no-cache' },
      { path: '/twinstalks.js', accept: 'br', encoding: 'br', cache: 'no-cache' },
      { path: `/${wasm[1]}`, accept: 'gzip, br', encoding: 'br', cache: 'public, max-age=31536000, immutable' },
      { path: `/${wasm[1]}`, accept: 'identity', encoding: undefined, cache: 'public, max-age=31536000, immutable' },
    ];
    for (const { path, accept, encoding, cache } of cases) {
      const answer = await get(path, { 'Accept-Encoding': accept });
      assert.equal(answer.status, 200, path);
      assert.equal(answer.headers['content-encoding'], encoding, `${path} for "${accept}"`);
      assert.equal(answer.headers['cache-control'], cache, path);
      assert.equal(answer.headers.vary, 'Accept-Encoding', path);
      assert.equal(Number(answer.headers['content-length']), answer.body.length, path);
    }
    // A second look at an unchanged page is answered without the page.
    const again = await get('/', { 'If-Modified-Since': page.headers['last-modified'] });
    assert.equal(again.status, 304);
    for (const path of ['/index.html.br', '/../etc/passwd', '/lang/', '/missing.js']) {
      assert.equal((await get(path)).status, 404, path);
    }
  });
});

describe('the loading screen', () => {
  test('on a 1.6 Mbps line with 150 ms latency it is drawn within a second and its bar moves', async () => {
    const page = await newPage(browser, PHONE);
    await page.cdp.send('Network.enable');
    await page.cdp.send('Network.emulateNetworkConditions', SLOW_LINE);
    await page.goto(address, { waitUntil: 'domcontentloaded' });
    const shown = await page.waitForValue('the loading screen with its picture', `(() => {
      const icon = document.querySelector('#loading img');
      const paint = performance.getEntriesByName('first-contentful-paint')[0];
      const iconEntry = performance.getEntriesByName(new URL('icon.svg', location.href).href)[0];
      if (!paint || !icon.complete || !iconEntry) return null;
      return { paint: paint.startTime, icon: iconEntry.responseEnd, visible: getComputedStyle(document.getElementById('loading')).display };
    })()`, (v) => v !== null, 10);
    assert.equal(shown.visible, 'flex');
    assert.ok(shown.paint <= 1000, `the loading screen was first painted ${shown.paint.toFixed(0)} ms after navigation`);
    assert.ok(shown.icon <= 1000, `its picture came ${shown.icon.toFixed(0)} ms after navigation`);
    // A real count of the downloaded bytes, not a bar that is full or empty all along.
    const moved = await page.waitForValue('the progress bar moving', "Number(document.getElementById('bar').getAttribute('aria-valuenow'))",
      (v) => v > 0 && v < 100, 30);
    assert.match(await page.read("document.getElementById('progress').textContent"), new RegExp(`^Loading… ${moved}%$`));
    await page.browserContext().close();
  });

  test('in German it speaks German', async () => {
    const page = await newPage(browser, PHONE);
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(navigator, 'languages', { get: () => ['de-DE', 'de'] });
    });
    await page.cdp.send('Network.enable');
    await page.cdp.send('Network.emulateNetworkConditions', SLOW_LINE);
    await page.goto(address, { waitUntil: 'domcontentloaded' });
    assert.match(await page.read("document.getElementById('progress').textContent"), /^Wird geladen…/);
    assert.equal(await page.read('document.documentElement.lang'), 'de');
    await page.browserContext().close();
  });
});

describe('a download that fails shows a message with a retry button', () => {
  const cases = [
    { what: 'the art package', url: /\/assets-2x\.[0-9a-f]{12}\.data$/ },
    { what: 'the program (wasm)', url: /\/twinstalks\.[0-9a-f]{12}\.wasm$/ },
    { what: 'a loader script', url: /\/assets-shared\.js$/ },
    { what: 'the lettering of the language the game starts in', url: /\/lang\/2x\/ui_words\.png$/ },
  ];
  for (const { what, url } of cases) {
    test(what, async () => {
      const page = await newPage(browser, PHONE);
      let failing = true;
      await page.setRequestInterception(true);
      page.on('request', (request) => {
        if (failing && url.test(new URL(request.url()).pathname)) request.abort('connectionfailed');
        else request.continue();
      });
      await page.goto(address);
      await page.waitForValue('the failure message', `(() => {
        const button = document.getElementById('retry');
        return document.getElementById('loading').classList.contains('failed') && button.offsetWidth > 0 ? button.textContent : null;
      })()`, (v) => v !== null, LOAD_SECONDS);
      assert.match(await page.read("document.getElementById('failed-text').textContent"), /could not be downloaded/);
      assert.equal(await page.read('!!(window.Module && Module.firstFrameAt)'), false, 'the game started without it');
      // The line is back: the retry brings the game up.
      failing = false;
      await page.click('#retry');
      await page.waitForState('the title after the retry', (s) => s.scene === 'HomeScene' && s.frames >= 2, LOAD_SECONDS);
      assert.equal(await page.read("getComputedStyle(document.getElementById('loading')).display"), 'none');
      await page.browserContext().close();
    });
  }
});

describe('installable, and playable offline after a visit', () => {
  test('the manifest names the game, portrait, its colour and icons that are there at their sizes', async () => {
    const manifest = JSON.parse((await get('/manifest.webmanifest')).body.toString());
    assert.equal(manifest.name, 'Twin Stalks');
    assert.equal(manifest.orientation, 'portrait');
    assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
    const icons = [...manifest.icons.map((icon) => ({ src: icon.src, sizes: icon.sizes })),
      { src: 'apple-touch-icon.png', sizes: '180x180' }];
    assert.ok(manifest.icons.some((icon) => icon.purpose === 'maskable'), 'no maskable icon');
    for (const { src, sizes } of icons) {
      const answer = await get(`/${src}`);
      assert.equal(answer.status, 200, src);
      if (sizes === 'any') continue;
      // A PNG's width and height stand at bytes 16 and 20 of its header.
      const size = `${answer.body.readUInt32BE(16)}x${answer.body.readUInt32BE(20)}`;
      assert.equal(size, sizes, src);
    }
    const page = (await get('/')).body.toString();
    for (const link of ['rel="manifest" href="manifest.webmanifest"', 'rel="apple-touch-icon" href="apple-touch-icon.png"', 'viewport-fit=cover']) {
      assert.ok(page.includes(link), `index.html lacks ${link}`);
    }
  });

  test("a second visit with the server stopped plays, and other builds' caches are gone", async () => {
    const own = await startServer();
    const context = await browser.createBrowserContext();
    try {
      const first = await gamePage(await context.newPage());
      await first.emulate({ viewport: PHONE, userAgent: PHONE_AGENT });
      // What an earlier build left behind.
      await first.goto(new URL('icon.svg', own.first).href);
      await first.read("caches.open('twinstalks-000000000000').then((cache) => cache.put('old', new Response('old')))");
      await first.goto(own.first);
      await first.waitForState('the title', (s) => s.scene === 'HomeScene' && s.frames >= 2, LOAD_SECONDS);
      const kept = await first.waitForValue('the files kept for offline play', 'window.twinstalksOffline || null', (v) => v !== null && v.kept > 0, 30);
      const names = await first.waitForValue("only this build's cache", 'caches.keys()', (v) => v.length === 1, 10);
      assert.deepEqual(names, [`twinstalks-${kept.build}`]);
      const cached = await first.read(`caches.open('twinstalks-${kept.build}').then((cache) => cache.keys()).then((keys) => keys.map((k) => new URL(k.url).pathname))`);
      for (const file of [/^\/$/, /^\/twinstalks\.js$/, /^\/twinstalks\.[0-9a-f]{12}\.wasm$/, /^\/assets-2x\.[0-9a-f]{12}\.data$/, /^\/lang\/2x\/ui_words\.png$/]) {
        assert.ok(cached.some((name) => file.test(name)), `${file} is not kept: ${cached.join(' ')}`);
      }
      await first.close();
      await stopServer(own);
      const second = await gamePage(await context.newPage());
      await second.emulate({ viewport: PHONE, userAgent: PHONE_AGENT });
      await second.goto(own.first);
      const state = await second.waitForState('the title with the server stopped', (s) => s.scene === 'HomeScene' && s.frames >= 2, LOAD_SECONDS);
      assert.equal(state.artSet, '2x');
      await second.tapButton('play');
      await second.waitForState('a run, offline', (s) => s.run.active && s.panda !== null);
    } finally {
      await context.close();
      await stopServer(own);
    }
  });

  describe('the canvas keeps inside the safe area', () => {
    const cases = [
      { name: 'a notch above, a bar below', viewport: PHONE, insets: { top: 44, right: 0, bottom: 34, left: 0 } },
      { name: 'an inset at the side', viewport: { ...PHONE, width: 800, height: 600, deviceScaleFactor: 1 }, insets: { top: 0, right: 0, bottom: 0, left: 120 } },
    ];
    for (const { name, viewport, insets } of cases) {
      test(name, async () => {
        const page = await newPage(browser, viewport);
        // The browser's insets, as a phone with a notch would have them.
        await page.evaluateOnNewDocument((given) => {
          document.addEventListener('DOMContentLoaded', () => {
            const style = document.createElement('style');
            style.textContent = `#safe-area { padding: ${given.top}px ${given.right}px ${given.bottom}px ${given.left}px !important; }`;
            document.head.appendChild(style);
          });
        }, insets);
        const state = await openGame(page, address);
        const box = await page.canvasBox();
        const want = fittedCanvas(state.view, viewport.width - insets.left - insets.right, viewport.height - insets.top - insets.bottom,
          viewport.deviceScaleFactor);
        assert.deepEqual(box, { ...want, left: want.left + insets.left, top: want.top + insets.top });
        await page.browserContext().close();
      });
    }
  });
});
