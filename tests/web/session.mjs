// What the browser tests share: scripts/web's server, Debian's chromium, a page with a phone's
// viewport whose game state can be read and polled, and looks at the pictures it draws.
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import puppeteer from 'puppeteer-core';
import { PNG } from 'pngjs';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const shots = path.join(root, 'build-web', 'test-shots');
// Made here, once, for every test file: node runs the files in any order, and a fresh clone has
// no such folder until the first of them writes a picture.
mkdirSync(shots, { recursive: true });
export const driver = process.env.TWINSTALKS_DRIVER || path.join(root, 'build', 'apps', 'twinstalks');

// A phone in portrait: 720x1600 pixels, the shape of most current phones (visible height 1067).
export const PHONE = { width: 360, height: 800, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
export const PHONE_AGENT = 'Mozilla/5.0 (Linux; Android 14; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36';
export const WINDOW = { width: 800, height: 600, deviceScaleFactor: 1, isMobile: false, hasTouch: false };
export const LOAD_SECONDS = 30;

export function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// scripts/web serves the page (built before the tests by scripts/web --build-only); its first
// line is the address. `port` keeps the address of an earlier server (a second visit to the
// same origin).
export async function startServer(port) {
  const chosen = port || await freePort();
  const child = spawn(path.join(root, 'scripts', 'web'), ['--serve-only', '--port', String(chosen)], {
    env: process.env, stdio: ['ignore', 'pipe', 'pipe'], detached: true,
  });
  let errors = '';
  child.stderr.on('data', (chunk) => { errors += chunk; });
  const first = await new Promise((resolve, reject) => {
    let text = '';
    child.stdout.on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) resolve(text.split('\n')[0]);
    });
    child.once('exit', (code) => reject(new Error(`scripts/web exited with ${code}: ${errors}`)));
  });
  return { child, first, port: chosen };
}

export async function stopServer(server) {
  if (!server) return;
  const gone = new Promise((resolve) => {
    if (server.child.exitCode !== null || server.child.signalCode !== null) resolve();
    else server.child.once('exit', resolve);
  });
  try { process.kill(-server.child.pid, 'SIGTERM'); } catch { /* already gone */ }
  await gone;
}

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  const found = spawnSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).stdout.trim();
  if (!found) throw new Error('chromium is not on PATH: run scripts/setup');
  return found;
}

// Audio starts only in an event the browser counts as the player's (as phones' browsers do).
export function launchChromium(extraArgs = []) {
  return puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    // Chromium's sandbox refuses to run as root (CI); anyone else keeps it.
    args: [...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []),
      '--autoplay-policy=document-user-activation-required', '--enable-unsafe-swiftshader',
      '--disable-background-networking', '--disable-component-update', ...extraArgs],
  });
}

// Decorates a page with reads of the game's state, polls and taps in design units.
export async function gamePage(page) {
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error' && !message.text().includes('favicon')) problems.push(message.text());
  });
  page.problems = problems;
  // The files the page fetched, by path below the page's address.
  page.fetched = [];
  page.on('requestfinished', (request) => page.fetched.push(new URL(request.url()).pathname.replace(/^\//, '')));
  // Reads without a user gesture: puppeteer's own evaluate counts as one, and the page must not
  // be handed a gesture the player did not make.
  const cdp = await page.createCDPSession();
  page.cdp = cdp;
  page.read = async (expression) => {
    const answer = await cdp.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (answer.exceptionDetails) throw new Error(`${expression}: ${answer.exceptionDetails.text}`);
    return answer.result.value;
  };
  page.state = async () => JSON.parse(await page.read('UTF8ToString(Module._twinstalks_web_dump())'));
  page.waitForState = async (what, check, seconds = 10) => {
    const end = Date.now() + seconds * 1000;
    let state;
    while (Date.now() < end) {
      state = await page.read('window.Module && Module.firstFrameAt ? UTF8ToString(Module._twinstalks_web_dump()) : null');
      if (state && check(JSON.parse(state))) return JSON.parse(state);
      await sleep(50);
    }
    assert.fail(`${what}: not seen within ${seconds} s; last state: ${state ? state.slice(0, 1500) : "none"}`);
  };
  // Polls a page expression until `check` holds for its value.
  page.waitForValue = async (what, expression, check, seconds = 10) => {
    const end = Date.now() + seconds * 1000;
    let value;
    while (Date.now() < end) {
      value = await page.read(expression);
      if (check(value)) return value;
      await sleep(50);
    }
    assert.fail(`${what}: not seen within ${seconds} s; last: ${JSON.stringify(value)}`);
  };
  page.canvasBox = () => page.read(`(() => { const c = document.getElementById('canvas'); const r = c.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height, pixelsWide: c.width, pixelsHigh: c.height }; })()`);
  // A finger (or the mouse) on the canvas at a point in design units (y up from the bottom).
  page.tapDesign = async (x, y, withMouse = false) => {
    const [px, py] = await page.read(`(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      const view = JSON.parse(UTF8ToString(Module._twinstalks_web_dump())).view;
      return [r.left + ${x} / view.visibleWide * r.width, r.top + (1 - ${y} / view.visibleHigh) * r.height];
    })()`);
    if (withMouse) await page.mouse.click(px, py);
    else await page.touchscreen.tap(px, py);
  };
  page.tapButton = async (name, withMouse = false) => {
    const state = await page.state();
    const button = state.buttons.find((b) => b.name === name);
    assert.ok(button, `no button "${name}" on ${state.scene}: ${JSON.stringify(state.buttons)}`);
    await page.tapDesign(button.x, button.y, withMouse);
  };
  // The canvas as the player sees it now.
  page.canvasShot = async (file) => {
    const box = await page.canvasBox();
    const bytes = await page.screenshot({ path: file, clip: { x: box.left, y: box.top, width: box.width, height: box.height } });
    return PNG.sync.read(Buffer.from(bytes));
  };
  return page;
}

// A page in a browser context of its own (a fresh profile, storage included, which a reload
// keeps).
export async function newPage(browser, viewport = PHONE) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulate({ viewport, userAgent: viewport.isMobile ? PHONE_AGENT : 'Mozilla/5.0 (X11; Linux x86_64)' });
  return gamePage(page);
}

export async function openGame(page, address) {
  await page.goto(address);
  return page.waitForState('the title screen', (s) => s.scene === 'HomeScene' && s.frames >= 2, LOAD_SECONDS);
}

// Share of pixels whose channels all lie within `tolerance` of the other picture's.
export function matchingShare(a, b, tolerance) {
  let same = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    if (Math.abs(a.data[i] - b.data[i]) <= tolerance && Math.abs(a.data[i + 1] - b.data[i + 1]) <= tolerance &&
        Math.abs(a.data[i + 2] - b.data[i + 2]) <= tolerance) same++;
  }
  return same / (a.data.length / 4);
}

// Share of a picture's pixels that are black or nearly so.
export function blackShare(picture) {
  return matchingShare(picture, { data: Buffer.alloc(picture.data.length) }, 24);
}

// The box a canvas laid out for `shape` (pixels wide and high at launch) takes on a page of
// `wide` x `high` CSS pixels at `ratio`: the largest of that shape, centred, its backing store
// that box times the ratio.
export function fittedCanvas(shape, wide, high, ratio) {
  let boxWide = wide;
  let boxHigh = Math.floor(wide * shape.pixelsHigh / shape.pixelsWide);
  if (boxHigh > high) {
    boxHigh = high;
    boxWide = Math.floor(high * shape.pixelsWide / shape.pixelsHigh);
  }
  return {
    left: Math.floor((wide - boxWide) / 2), top: Math.floor((high - boxHigh) / 2), width: boxWide, height: boxHigh,
    pixelsWide: Math.floor(boxWide * ratio), pixelsHigh: Math.floor(boxHigh * ratio),
  };
}
