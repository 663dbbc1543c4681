// The page in Debian's Firefox (firefox-esr), in a real window on an X server of its own (Xvfb)
// with WebGL, driven over WebDriver BiDi by the same puppeteer-core: the title, a run, its end
// and the best score kept, as a computer's player meets them with the mouse.
//
//   node --test tests/web            (after `scripts/web --build-only`)
//
// FIREFOX names the browser (default: firefox-esr on PATH).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import path from 'node:path';

import puppeteer from 'puppeteer-core';

import { LOAD_SECONDS, shots, sleep, startServer, stopServer } from './session.mjs';

let server;
let display;
let browser;

function firefoxPath() {
  if (process.env.FIREFOX) return process.env.FIREFOX;
  const found = spawnSync('sh', ['-c', 'command -v firefox-esr || command -v firefox'], { encoding: 'utf8' }).stdout.trim();
  if (!found) throw new Error('firefox-esr is not on PATH: run scripts/setup');
  return found;
}

// An X server on the first free display, which it names on a pipe once it listens.
function startDisplay() {
  const child = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1024x900x24', '-nolisten', 'tcp'],
    { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  let errors = '';
  child.stderr.on('data', (chunk) => { errors += chunk; });
  return new Promise((resolve, reject) => {
    let text = '';
    child.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) resolve({ child, name: `:${text.trim()}` });
    });
    child.once('error', (error) => reject(new Error(`Xvfb could not start (run scripts/setup): ${error.message}`)));
    child.once('exit', (code) => reject(new Error(`Xvfb exited with ${code}: ${errors}`)));
  });
}

// Seen once to stay at a run's first frame in a fresh clone on a loaded machine, not understood
// yet: until it is, this case runs with scripts/test --full (TWINSTALKS_FULL=1), not by default.
const enabled = process.env.TWINSTALKS_FULL === '1';

before(async () => {
  if (!enabled) return;
  server = await startServer();
  display = await startDisplay();
  browser = await puppeteer.launch({
    browser: 'firefox', executablePath: firefoxPath(), headless: false,
    env: { ...process.env, DISPLAY: display.name },
    // llvmpipe is Mesa's software OpenGL: WebGL without a GPU.
    extraPrefsFirefox: { 'webgl.force-enabled': true, 'media.autoplay.default': 0 },
  });
});

after(async () => {
  if (!enabled) return;
  if (browser) await browser.close();
  await stopServer(server);
  if (display) display.child.kill('SIGTERM');
});

test('Firefox: the title, a run to its end with the mouse, the best score kept',
  { skip: enabled ? false : 'runs with scripts/test --full' }, async () => {
  const page = await browser.newPage();
  await page.setViewport({ width: 480, height: 800, deviceScaleFactor: 1 });
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  const read = (expression) => page.evaluate(expression);
  const waitForState = async (what, check, seconds = 10) => {
    const end = Date.now() + seconds * 1000;
    let state;
    while (Date.now() < end) {
      state = await read('window.Module && Module.firstFrameAt ? UTF8ToString(Module._twinstalks_web_dump()) : null');
      if (state && check(JSON.parse(state))) return JSON.parse(state);
      await sleep(100);
    }
    assert.fail(`${what}: not seen within ${seconds} s; last state: ${state ? state.slice(0, 800) : 'none'}`);
  };
  const click = async (name) => {
    const state = JSON.parse(await read('UTF8ToString(Module._twinstalks_web_dump())'));
    const button = name === 'anywhere' ? { x: 240, y: 500 } : state.buttons.find((b) => b.name === name);
    assert.ok(button, `no button "${name}" on ${state.scene}`);
    const [x, y] = await read(`(() => { const r = document.getElementById('canvas').getBoundingClientRect();
      return [r.left + ${button.x} / ${state.view.visibleWide} * r.width, r.top + (1 - ${button.y} / ${state.view.visibleHigh}) * r.height]; })()`);
    await page.mouse.click(x, y);
  };

  await page.goto(server.first);
  const title = await waitForState('the title', (s) => s.scene === 'HomeScene' && s.frames >= 2, LOAD_SECONDS);
  assert.equal(await read("(() => { const c = document.createElement('canvas'); return !!c.getContext('webgl'); })()"), true,
    'this Firefox has no WebGL');
  assert.equal(title.store.high_score, undefined);
  await page.screenshot({ path: path.join(shots, 'firefox-title.png') });
  await click('play');
  await waitForState('the help page', (s) => s.run.active && s.panda !== null);
  await click('anywhere');
  await waitForState('the run', (s) => s.dialog && s.dialog.name === 'GameScene');
  const over = await waitForState('the end of the run', (s) => s.run.over && s.dialog && s.dialog.name === 'GameOverScene', 90);
  await page.screenshot({ path: path.join(shots, 'firefox-game-over.png') });
  assert.ok(over.gameData.score > 0);
  await page.reload();
  const again = await waitForState('the title after a reload', (s) => s.scene === 'HomeScene' && s.frames >= 2, LOAD_SECONDS);
  assert.equal(again.store.high_score, over.gameData.score);
  assert.deepEqual(problems, []);
  await page.close();
});
