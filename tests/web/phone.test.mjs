// The page as phone and computer players meet it: sound from the first touch, click or key;
// a canvas that follows the page through resizes, turns of the phone and changes of pixel
// ratio and is drawn again at once; the best score kept through a reload or a closed tab right
// after game over; keys from anywhere on the page; the software renderer where WebGL is missing.
//
//   node --test tests/web            (after `scripts/web --build-only`)
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';

import {
  LOAD_SECONDS, PHONE, PHONE_AGENT, WINDOW, blackShare, fittedCanvas, gamePage, launchChromium, newPage, openGame, shots, sleep,
  startServer, stopServer,
} from './session.mjs';

let server;
let address;
let browser;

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

const audioState = 'Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : null';

// A run that ends by itself: play, the help page closed, then no taps.
async function playToGameOver(page) {
  await page.tapButton('play');
  await page.waitForState('the help page', (s) => s.run.active && s.panda !== null);
  await page.tapDesign(240, 500);
  return page.waitForState('the end of the run', (s) => s.run.over && s.dialog && s.dialog.name === 'GameOverScene', 60);
}

describe('sound starts with the first input of every kind', () => {
  const cases = [
    { kind: 'a touch', viewport: PHONE, input: (page) => page.tapDesign(240, 60) },
    { kind: 'a mouse click', viewport: WINDOW, input: (page) => page.tapDesign(240, 60, true) },
    { kind: 'a key', viewport: WINDOW, input: (page) => page.keyboard.press('KeyA') },
  ];
  for (const { kind, viewport, input } of cases) {
    test(kind, async () => {
      const page = await newPage(browser, viewport);
      await openGame(page, address);
      assert.equal(await page.waitForValue('the audio context', audioState, (v) => v !== null), 'suspended',
        'the sound ran before any input: this browser would not tell a missing resume');
      await input(page);
      await page.waitForValue(`the sound running after ${kind}`, audioState, (v) => v === 'running', 5);
      assert.deepEqual(page.problems, []);
      await page.browserContext().close();
    });
  }
});

describe('the canvas follows the page and is drawn again at once', () => {
  const LANDSCAPE_PHONE = { ...PHONE, width: 800, height: 360 };
  const cases = [
    { name: 'the title, phone turned sideways', start: PHONE, steps: [LANDSCAPE_PHONE], hint: true },
    { name: 'the title, phone turned sideways and back', start: PHONE, steps: [LANDSCAPE_PHONE, PHONE], hint: false },
    { name: 'the title, window resized', start: WINDOW, steps: [{ ...WINDOW, width: 1024, height: 740 }], hint: false },
    { name: 'the title, pixel ratio 1 to 3', start: { ...PHONE, deviceScaleFactor: 1 },
      steps: [{ ...PHONE, deviceScaleFactor: 3 }], hint: false },
    { name: 'the options dialog, phone of another size', start: PHONE, open: 'options',
      steps: [{ ...PHONE, width: 412, height: 915, deviceScaleFactor: 2.625 }], hint: false },
    { name: 'a paused run, phone turned sideways', start: PHONE, open: 'pause', steps: [LANDSCAPE_PHONE], hint: true },
    { name: 'a run, phone turned sideways and back', start: PHONE, open: 'run', steps: [LANDSCAPE_PHONE, PHONE], hint: false },
  ];
  for (const { name, start, open, steps, hint } of cases) {
    test(name, async () => {
      const page = await newPage(browser, start);
      const launched = await openGame(page, address);
      const shape = launched.view;
      if (open === 'options') {
        await page.tapButton('options');
        await page.waitForState('the options dialog', (s) => s.dialog && s.dialog.name === 'OptionScene');
      } else if (open === 'run' || open === 'pause') {
        await page.tapButton('play');
        await page.waitForState('the help page', (s) => s.run.active && s.panda !== null);
        await page.tapDesign(240, 500);
        await page.waitForState('the run', (s) => s.dialog && s.dialog.name === 'GameScene');
        if (open === 'pause') {
          await page.keyboard.press('Escape');
          await page.waitForState('the pause dialog', (s) => s.buttons.some((b) => b.name === 'resume'));
        }
      }
      const before = await page.state();
      for (const [index, viewport] of steps.entries()) {
        await page.setViewport(viewport);
        const want = fittedCanvas(shape, viewport.width, viewport.height, viewport.deviceScaleFactor);
        const end = Date.now() + 10000;
        let seen;
        while (Date.now() < end) {
          seen = await page.canvasBox();
          if (JSON.stringify(seen) === JSON.stringify(want)) break;
          await sleep(50);
        }
        assert.deepEqual(seen, want, `the canvas box and backing store after the change (laid out for ${shape.pixelsWide}x${shape.pixelsHigh})`);
        const drawn = await page.state();
        // The game keeps the shape it was laid out for and draws at the new size.
        assert.equal(drawn.view.visibleHigh, shape.visibleHigh);
        assert.deepEqual([drawn.view.pixelsWide, drawn.view.pixelsHigh], [want.pixelsWide, want.pixelsHigh]);
        // Still screens are drawn again too: wait for a frame after the change, then look.
        await page.waitForState('a frame after the change', (s) => s.frames >= drawn.frames + 2);
        const picture = await page.canvasShot(path.join(shots, `resize-${name.replace(/[^a-z0-9]+/gi, '-')}-${index}.png`));
        assert.ok(blackShare(picture) < 0.5, `the canvas is ${(blackShare(picture) * 100).toFixed(0)}% black after the change`);
      }
      const shown = await page.read("document.getElementById('turn').classList.contains('shown')");
      assert.equal(shown, hint, hint ? 'no hint to turn the phone' : 'a hint to turn the phone where none belongs');
      const after = await page.state();
      assert.equal(after.scene, before.scene);
      if (open === 'run' || open === 'pause') {
        assert.equal(after.run.active, true, 'the run ended with the turn');
        assert.equal(after.run.taps, before.run.taps);
        assert.ok(after.run.frame >= before.run.frame);
      }
      if (open === 'run') {
        // Taps still land where the player taps after the turn: the run goes on with a leap.
        await page.tapDesign(240, 500);
        await page.waitForState('a leap after the turn', (s) => s.run.taps === before.run.taps + 1 || s.run.over);
      }
      assert.deepEqual(page.problems, []);
      await page.browserContext().close();
    });
  }
});

// The cases play side by side, each in a profile of its own (a run to its end takes about ten
// seconds of game time whatever the machine does).
describe('the best score is kept when the player leaves right after game over', { concurrency: true }, () => {
  const cases = [
    { leave: 'reload', after: 0 }, { leave: 'reload', after: 300 },
    { leave: 'close', after: 0 }, { leave: 'close', after: 300 },
  ];
  for (const { leave, after: wait } of cases) {
    test(`${leave} ${wait} ms after game over`, async () => {
      let page = await newPage(browser, PHONE);
      const fresh = await openGame(page, address);
      assert.equal(fresh.store.high_score, undefined, 'the browser profile already had a best score');
      const over = await playToGameOver(page);
      const score = over.gameData.score;
      assert.ok(score > 0 && over.store.high_score === score, `the run scored ${score}, the store has ${over.store.high_score}`);
      // The time the player takes to leave is the case itself, not a wait for a state.
      if (wait) await sleep(wait);
      const context = page.browserContext();
      if (leave === 'reload') {
        await page.reload();
      } else {
        await page.close({ runBeforeUnload: false });
        page = await gamePage(await context.newPage());
        await page.emulate({ viewport: PHONE, userAgent: PHONE_AGENT });
        await page.goto(address);
      }
      const again = await page.waitForState('the title again', (s) => s.scene === 'HomeScene' && s.frames >= 2, LOAD_SECONDS);
      assert.equal(again.store.high_score, score, `the store after the ${leave}: ${JSON.stringify(again.store)}`);
      await context.close();
    });
  }
});

describe('keys and the software renderer', () => {
  test('keys reach the game after a click on the bars beside the canvas', async () => {
    const page = await newPage(browser, WINDOW);
    await openGame(page, address);
    await page.tapButton('play', true);
    await page.waitForState('the help page', (s) => s.run.active && s.panda !== null);
    await page.tapDesign(240, 500, true);
    await page.waitForState('the run', (s) => s.dialog && s.dialog.name === 'GameScene');
    const box = await page.canvasBox();
    assert.ok(box.left > 100, `no bars beside a canvas at ${box.left}`);
    await page.mouse.click(box.left / 2, 300);
    assert.notEqual(await page.read('document.activeElement && document.activeElement.id'), 'canvas');
    await page.keyboard.press('Escape');
    await page.waitForState('the pause dialog after Escape', (s) => s.buttons.some((b) => b.name === 'resume'));
    assert.deepEqual(page.problems, []);
    await page.browserContext().close();
  });

  describe('without WebGL the software renderer draws at every pixel ratio', () => {
    let plain;
    before(async () => { plain = await launchChromium(['--disable-webgl', '--disable-3d-apis']); });
    after(async () => { if (plain) await plain.close(); });
    for (const viewport of [{ ...PHONE, deviceScaleFactor: 1 }, PHONE, { ...PHONE, deviceScaleFactor: 3 }]) {
      test(`pixel ratio ${viewport.deviceScaleFactor}`, async () => {
        const page = await newPage(plain, viewport);
        assert.equal(await page.read("!!document.createElement('canvas').getContext('webgl')"), false, 'this browser has WebGL');
        const state = await openGame(page, address);
        const box = await page.canvasBox();
        assert.deepEqual(box, fittedCanvas(state.view, viewport.width, viewport.height, viewport.deviceScaleFactor));
        await page.waitForState('the title drawn a few times', (s) => s.frames >= state.frames + 5);
        const picture = await page.canvasShot(path.join(shots, `software-${viewport.deviceScaleFactor}.png`));
        assert.ok(blackShare(picture) < 0.5, `the title is ${(blackShare(picture) * 100).toFixed(0)}% black`);
        await page.tapButton('play');
        await page.waitForState('a run after the tap on play', (s) => s.run.active && s.panda !== null);
        assert.deepEqual(page.problems, []);
        await page.browserContext().close();
      });
    }
  });
});
