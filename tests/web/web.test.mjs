// The web build in a real browser: Debian's chromium, headless, with a phone's viewport and
// touch, loads the page from scripts/web's own server and plays it as a player would.
//
//   node --test tests/web            (scripts/test runs it after `scripts/web --build-only`)
//
// Environment: TWINSTALKS_DRIVER is the native program whose headless title picture the page
// is compared with (default build/apps/twinstalks); CHROMIUM names the browser (default:
// chromium on PATH). Pictures go to build-web/test-shots/. The page is served by
// `scripts/web --serve-only` from what `scripts/web --build-only` made.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, readFileSync } from 'node:fs';
import path from 'node:path';

import { PNG } from 'pngjs';

import {
  LOAD_SECONDS, PHONE, driver, launchChromium, matchingShare, newPage, openGame as open, shots, sleep, startServer,
  stopServer,
} from './session.mjs';

let server;
let address;
let browser;

const phonePage = () => newPage(browser, PHONE);
// A file's name without the content hash scripts/web gives the big ones.
const unhashed = (file) => file.replace(/\.[0-9a-f]{12}(\.[a-z]+)$/, '$1');
const openGame = (page) => open(page, address);

before(async () => {
  mkdirSync(shots, { recursive: true });
  server = await startServer();
  address = server.first;
  browser = await launchChromium();
});

after(async () => {
  if (browser) await browser.close();
  await stopServer(server);
});

describe('the page on a phone', () => {
  test('scripts/web prints the page address on its first line', () => {
    assert.match(address, /^http:\/\/127\.0\.0\.1:\d+\/$/);
  });

  test('the canvas fills the portrait screen with the design width across', async () => {
    const page = await phonePage();
    const state = await openGame(page);
    const canvas = await page.read(`(() => { const r = document.getElementById('canvas').getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height }; })()`);
    assert.deepEqual(canvas, { left: 0, top: 0, width: PHONE.width, height: PHONE.height });
    assert.deepEqual(state.view, { pixelsWide: 720, pixelsHigh: 1600, visibleWide: 480, visibleHigh: 1067 });
    // 1.5 pixels per design unit: the game draws the 2x art, and only that set was fetched.
    assert.equal(state.artSet, '2x');
    // An English browser: the English lettering and no other.
    assert.deepEqual(page.fetched.map(unhashed).filter((file) => file.startsWith('assets-') || file.startsWith('lang/')).sort(),
      ['assets-2x.data', 'assets-2x.js', 'assets-shared.data', 'assets-shared.js',
        'lang/2x/ui2.plist', 'lang/2x/ui2.png', 'lang/2x/ui_words.plist', 'lang/2x/ui_words.png']);
    await page.browserContext().close();
  });

  test('a page wider than the design allows shows the tallest-but-allowed canvas, centred', async () => {
    const page = await phonePage();
    await page.setViewport({ ...PHONE, width: 800, height: 600, deviceScaleFactor: 1 });
    const state = await openGame(page);
    const canvas = await page.read(`(() => { const r = document.getElementById('canvas').getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height }; })()`);
    // 600 high at the shortest allowed shape, 480 x 800: 360 wide, centred.
    assert.deepEqual(canvas, { left: 220, top: 0, width: 360, height: 600 });
    assert.equal(state.view.visibleHigh, 800);
    // 360 pixels for 480 design units: the 1x art, and only that set was fetched.
    assert.equal(state.artSet, '1x');
    assert.deepEqual(page.fetched.map(unhashed).filter((file) => file.startsWith('assets-')).sort(),
      ['assets-1x.data', 'assets-1x.js', 'assets-shared.data', 'assets-shared.js']);
    await page.browserContext().close();
  });

  test('the title draws as the headless driver draws it at the same size', async (t) => {
    const page = await phonePage();
    await openGame(page);
    await page.waitForState('the title settled', (s) => s.frames >= 40);
    const webShot = path.join(shots, 'title-web-720x1600.png');
    await page.screenshot({ path: webShot });
    const driverShot = path.join(shots, 'title-driver-720x1600.png');
    const run = spawnSync(driver, ['--headless', '--size', '720x1600', '--script', '-',
      ...(process.env.TWINSTALKS_WEB_ASSETS ? ['--assets', process.env.TWINSTALKS_WEB_ASSETS] : [])],
    { input: `frames 40\nscreenshot ${driverShot}\n`, encoding: 'utf8' });
    assert.equal(run.status, 0, `${driver}: ${run.stderr}`);
    const web = PNG.sync.read(readFileSync(webShot));
    const native = PNG.sync.read(readFileSync(driverShot));
    assert.deepEqual([web.width, web.height], [native.width, native.height]);
    // The bird, the leaves and the panda move on their own, and WebGL filters a little
    // differently from the software renderer: most of the picture, not every pixel, agrees.
    const share = matchingShare(web, native, 40);
    t.diagnostic(`${(share * 100).toFixed(1)}% of the pixels match the driver's title`);
    assert.ok(share >= 0.85, `only ${(share * 100).toFixed(1)}% of the pixels match the driver's title`);
    const black = { data: Buffer.alloc(native.data.length) };
    assert.ok(matchingShare(black, native, 40) < 0.6, 'the comparison cannot tell the title from a black screen');
    assert.deepEqual(page.problems, []);
    await page.browserContext().close();
  });

  test('a tap on play starts a run with sound on, taps leap, a hidden page freezes the run, back pauses it', async () => {
    const page = await phonePage();
    await openGame(page);
    await page.tapButton('play');
    const help = await page.waitForState('a run after the tap on play', (s) => s.run.active && s.panda !== null);
    assert.equal(help.run.taps, 0);
    // What the launch left for after the first frame was decoded on the title, at the latest
    // with the tap on play: nothing decodes in a frame of play.
    assert.equal(help.loading.loadedAhead, true);
    assert.equal(help.loading.effectsWaiting, 0);
    assert.equal(await page.read('Module.SDL2.audioContext.state'), 'running', 'the sound did not start with the tap');
    // The help page, drawn once into its still picture with its dim and board: the board's
    // cream inside it, the run dimmed above it.
    // The page's picture is made over a few frames: looked at until the board is in it (on a
    // loaded machine those frames come later).
    const helpShot = path.join(shots, 'help-web-720x1600.png');
    let picture;
    const rgb = (x, y) => {
      const i = (Math.round(y) * picture.width + Math.round(x)) * 4;
      return [picture.data[i], picture.data[i + 1], picture.data[i + 2]];
    };
    const atDesign = (x, y) => rgb(x * picture.width / 480, picture.height - 1 - y * picture.width / 480);
    const boardAt = ([x, y]) => {
      const [r, g, b] = atDesign(x, y);
      return r > 200 && g > 190 && b > 140;
    };
    const shotUntil = Date.now() + 10000;
    do {
      await page.screenshot({ path: helpShot });
      picture = PNG.sync.read(readFileSync(helpShot));
    } while (![[70, 300], [410, 760]].every(boardAt) && Date.now() < shotUntil && await sleep(100) === undefined);
    for (const [x, y] of [[70, 300], [410, 760]]) {
      assert.ok(boardAt([x, y]), `the board is not at (${x}, ${y}): ${atDesign(x, y)}`);
    }
    const [r, g, b] = atDesign(240, 1050);
    assert.ok(r < 120 && g < 120 && b < 120, `the run above the board is not dimmed: ${[r, g, b]}`);
    // The first tap closes the help page; the next ones leap from stalk to stalk.
    await page.tapDesign(240, 500);
    const playing = await page.waitForState('the help page closed', (s) => s.scene === 'GameScene' && s.dialog.name === 'GameScene');
    const leftStalk = playing.panda.onLeftStalk;
    await page.tapDesign(240, 500);
    const landed = await page.waitForState('the panda on the other stalk',
      (s) => s.panda.onLeftStalk !== leftStalk && s.panda.body === 'climb');
    assert.equal(landed.run.taps, 1);
    await page.tapDesign(240, 500);
    const back = await page.waitForState('the panda back on its first stalk', (s) => s.panda.onLeftStalk === leftStalk && s.run.taps === 2);
    assert.equal(back.loading.frameDecodes, help.loading.frameDecodes, 'a picture was decoded at its first draw mid-run');
    await page.screenshot({ path: path.join(shots, 'run-web-720x1600.png') });

    // Another tab in front hides the page.
    const other = await page.browserContext().newPage();
    await other.bringToFront();
    assert.equal(await page.read('document.visibilityState'), 'hidden');
    // The page hears of it in an event of its own, a moment after the browser hid it.
    const frozen = await page.waitForState('the stage stopped in a hidden page', (s) => s.animating === false);
    await sleep(500);
    const later = await page.state();
    assert.equal(later.run.frame, frozen.run.frame, 'the run went on while the page was hidden');
    assert.deepEqual(later.panda, frozen.panda);
    await other.close();
    await page.bringToFront();
    await page.waitForState('the run going on once the page is back', (s) => s.animating && s.run.frame > frozen.run.frame);

    // The browser's back gesture and Escape are the back key: each pauses the run.
    const paused = (s) => s.dialog !== null && s.dialog.name !== 'GameScene' && s.buttons.some((b) => b.name === 'resume');
    await page.goBack();
    assert.equal(new URL(page.url()).pathname, '/', 'the back gesture left the page');
    await page.waitForState('the pause dialog after the back gesture', paused);
    await page.tapButton('resume');
    await page.waitForState('the run resumed', (s) => s.dialog !== null && s.dialog.name === 'GameScene' && s.animating);
    await page.focus('#canvas');
    await page.keyboard.press('Escape');
    await page.waitForState('the pause dialog after Escape', paused);
    assert.deepEqual(page.problems, []);
    await page.browserContext().close();
  });

  test('the records show the local lists, Rate and Like open their pages in new tabs (with the mouse)', async () => {
    const page = await phonePage();
    const links = { rate: `${address}rate-page`, like: `${address}like-page` };
    await page.evaluateOnNewDocument((given) => { window.twinstalksLinks = given; }, links);
    await openGame(page);
    // A computer's browser: the mouse taps too.
    await page.tapButton('record', true);
    await page.waitForState('the records dialog', (s) => s.dialog && s.dialog.name === 'HighscoreScene');
    await page.tapButton('achievement', true);
    await page.waitForState('the achievement list', (s) => s.scene === 'AchievementListScene' || (s.dialog && s.dialog.name === 'AchievementListScene'));
    await page.tapButton('close');
    await page.waitForState('the records dialog again', (s) => s.dialog && s.dialog.name === 'HighscoreScene');
    await page.tapButton('leaderboard');
    await page.waitForState('the leaderboard', (s) => s.scene === 'LeaderboardScene' || (s.dialog && s.dialog.name === 'LeaderboardScene'));
    await page.tapButton('close');
    await page.waitForState('the records dialog after the leaderboard', (s) => s.dialog && s.dialog.name === 'HighscoreScene');
    await page.tapButton('close');
    await page.waitForState('the title', (s) => s.dialog && s.dialog.name === 'HomeScene');

    await page.tapButton('options');
    await page.waitForState('the options dialog', (s) => s.dialog && s.dialog.name === 'OptionScene');
    for (const [button, url] of [['rate', links.rate], ['likeus', links.like]]) {
      const opened = browser.waitForTarget((target) => target.url() === url, { timeout: 10000 });
      await page.tapButton(button);
      const tab = await (await opened).page();
      assert.notEqual(tab, page);
      await tab.close();
    }
    assert.equal(page.url(), address, 'the game page navigated away');
    assert.equal((await page.state()).dialog.name, 'OptionScene');
    await page.browserContext().close();
  });

  test('a browser in German gets the German lettering, and a language chosen in the options gets its own', async () => {
    const page = await phonePage();
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(navigator, 'languages', { get: () => ['de-DE', 'de', 'en'] });
    });
    const state = await openGame(page);
    assert.equal(state.language, 'de');
    const lettering = () => page.fetched.filter((file) => file.startsWith('lang/')).sort();
    assert.deepEqual(lettering(), ['lang/2x/lang_de.plist', 'lang/2x/lang_de.png'], 'only the German sheet is fetched');
    assert.ok(await page.read('FS.analyzePath("/assets/2x/lang_de.plist").exists'));
    assert.ok(!(await page.read('FS.analyzePath("/assets/2x/ui2.plist").exists')), 'no English lettering');

    // The options' language button goes on to the next language, whose sheet follows.
    await page.tapButton('options');
    await page.waitForState('the options dialog', (s) => s.dialog && s.dialog.name === 'OptionScene');
    await page.tapButton('language');
    const next = await page.waitForState('the next language', (s) => s.language !== 'de');
    const end = Date.now() + 10000;
    while (Date.now() < end && !(await page.read(`FS.analyzePath("/assets/2x/lang_${next.language}.plist").exists`))) await sleep(100);
    assert.deepEqual(lettering(), ['lang/2x/lang_de.plist', 'lang/2x/lang_de.png',
      `lang/2x/lang_${next.language}.plist`, `lang/2x/lang_${next.language}.png`].sort());
    // The options dialog is made again with the new language's lettering once it has come.
    const relettered = await page.waitForState('the options lettered in the new language',
      (s) => s.dialog && s.dialog.name === 'OptionScene' && s.dialog.lettering === next.language);
    assert.equal(relettered.language, next.language);

    // On round to English, whose two sheets come the same way when it is chosen.
    for (let language = next.language; language !== 'en';) {
      await page.tapButton('language');
      const shown = await page.waitForState('the next language lettered',
        (s) => s.language !== language && s.dialog && s.dialog.name === 'OptionScene' && s.dialog.lettering === s.language);
      language = shown.language;
    }
    assert.ok(lettering().includes('lang/2x/ui2.png') && lettering().includes('lang/2x/ui_words.png'), lettering().join(' '));
    assert.ok(await page.read('FS.analyzePath("/assets/2x/ui_words.plist").exists'));
    assert.deepEqual(page.problems, []);
    await page.browserContext().close();
  });

  test('a best score survives a reload', async () => {
    const page = await phonePage();
    const fresh = await openGame(page);
    // The title makes no run data (the dump only reads it): the stored best is in the store.
    assert.equal(fresh.store.high_score, undefined, 'the browser profile already had a best score');
    await page.tapButton('play');
    await page.waitForState('the help page', (s) => s.run.active && s.panda !== null);
    await page.tapDesign(240, 500);
    // Without taps the panda meets what comes down its stalk.
    const over = await page.waitForState('the end of the run', (s) => s.run.over && s.dialog.name === 'GameOverScene', 60);
    const score = over.gameData.score;
    assert.ok(score > 0, `the run scored ${score}`);
    await page.tapButton('home');
    await page.waitForState('the best score stored', (s) => s.scene === 'HomeScene' && Object.values(s.store).includes(score));
    // Written to the browser's storage within the page's sync interval.
    const syncs = await page.read('Module.twinstalksStore.syncs');
    const end = Date.now() + 5000;
    while (Date.now() < end && (await page.read('Module.twinstalksStore.syncs')) <= syncs) await sleep(100);
    await page.reload();
    const again = await page.waitForState('the title after the reload', (s) => s.scene === 'HomeScene' && s.frames >= 2, LOAD_SECONDS);
    assert.equal(again.store.high_score, score);
    assert.ok(Object.values(again.store).includes(score), `the store after the reload: ${JSON.stringify(again.store)}`);
    assert.deepEqual(page.problems, []);
    await page.browserContext().close();
  });
});
