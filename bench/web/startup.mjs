// Download size and start-up of the web page against the minimal SDL2 page built the same way
// (both by scripts/web --build-only into build-web/site and build-web/minimal).
//
//   node bench/web/startup.mjs [--runs N]
//
// Start-up is the time from the start of navigation to the first drawn frame (the page's
// Module.firstFrameAt), in headless chromium with a phone's viewport, each load in a fresh
// profile; the pages are loaded in turns so that a busy machine slows both alike. Sizes are
// what a load actually fetched (the page picks one art set and one language's lettering),
// each file as served and gzip-compressed (level 9), as a web server would send it: for the
// phone (720 px across, the 2x art, the English lettering), for the phone in German (the
// German lettering instead) and in each other language (totals only), and for a small desktop
// window (800x600 at one pixel per CSS pixel, the 1x art).
import { createReadStream, readdirSync, readFileSync, statSync } from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { spawnSync } from 'node:child_process';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const require = createRequire(path.join(root, 'tests', 'web', 'package.json'));
const puppeteer = require('puppeteer-core');

const runsAt = process.argv.indexOf('--runs');
const RUNS = runsAt > 0 ? Number(process.argv[runsAt + 1]) : 9;
const PHONE = { width: 360, height: 800, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const WINDOW = { width: 800, height: 600, deviceScaleFactor: 1, isMobile: false, hasTouch: false };
const pages = { game: path.join(root, 'build-web', 'site'), minimal: path.join(root, 'build-web', 'minimal') };
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };

for (const [name, folder] of Object.entries(pages)) {
  try { statSync(path.join(folder, 'index.html')); } catch {
    console.error(`startup: ${folder}/index.html is missing: run scripts/web --build-only first`);
    process.exit(1);
  }
}

// The files a load fetched, by path below the page's folder, with their sizes.
function sizes(folder, files) {
  const rows = [...new Set(files)].sort().map((file) => {
    const bytes = readFileSync(path.join(folder, file));
    return { file, raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length };
  });
  return { rows, raw: rows.reduce((a, r) => a + r.raw, 0), gzip: rows.reduce((a, r) => a + r.gzip, 0) };
}

function serve(folder) {
  const server = http.createServer((request, response) => {
    const file = path.join(folder, path.normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname)).replace(/^\/+/, '') || 'index.html');
    if (!file.startsWith(folder)) { response.writeHead(403).end(); return; }
    let target = file;
    try { if (statSync(target).isDirectory()) target = path.join(target, 'index.html'); } catch { response.writeHead(404).end(); return; }
    response.writeHead(200, { 'Content-Type': TYPES[path.extname(target)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
    createReadStream(target).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const chromium = process.env.CHROMIUM || spawnSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).stdout.trim();
const browser = await puppeteer.launch({
  executablePath: chromium, headless: true,
  args: [...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []), '--enable-unsafe-swiftshader'],
});
const servers = {};
for (const [name, folder] of Object.entries(pages)) servers[name] = await serve(folder);

// Loads a page in a fresh profile; its first drawn frame's time and the files it fetched.
async function load(name, viewport = PHONE, languages = 'en-US') {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulate({ viewport, userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile' });
  await page.evaluateOnNewDocument((list) => {
    Object.defineProperty(navigator, 'languages', { get: () => list.split(',') });
  }, languages);
  const files = ['index.html'];
  page.on('requestfinished', (request) => {
    const file = decodeURIComponent(new URL(request.url()).pathname).replace(/^\/+/, '');
    if (file) files.push(file);
  });
  await page.goto(`http://127.0.0.1:${servers[name].address().port}/`);
  await page.waitForFunction(() => window.Module && window.Module.firstFrameAt, { timeout: 60000, polling: 10 });
  const at = await page.evaluate(() => window.Module.firstFrameAt);
  // Fetches the game makes after its first frame (a language's lettering) count too.
  await new Promise((resolve) => setTimeout(resolve, 300));
  await context.close();
  return { at, files };
}

async function firstFrame(name) {
  return (await load(name)).at;
}

const times = { game: [], minimal: [] };
await firstFrame('game');  // warms the browser itself, not the pages: each load has a new profile
for (let run = 0; run < RUNS; ++run) {
  for (const name of run % 2 ? ['minimal', 'game'] : ['game', 'minimal']) times[name].push(await firstFrame(name));
}
const loads = {
  'game page, phone 360x800 CSS px at 2 (2x art, English lettering)': ['game', await load('game', PHONE)],
  'game page, phone in German (2x art, German lettering)': ['game', await load('game', PHONE, 'de-DE,de')],
  'game page, desktop window 800x600 at 1 (1x art)': ['game', await load('game', WINDOW)],
  'minimal page, phone': ['minimal', await load('minimal', PHONE)],
};
// Each language's lettering is a download of its own: the phone's total in every other one.
const others = {};
for (const language of ['es', 'fr', 'it', 'pt', 'ru']) others[language] = await load('game', PHONE, language);
await browser.close();
for (const server of Object.values(servers)) server.close();

const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;
for (const [title, [name, { files }]] of Object.entries(loads)) {
  const s = sizes(pages[name], files);
  console.log(`${title}, downloaded from ${path.relative(root, pages[name])}:`);
  for (const r of s.rows) console.log(`  ${r.file.padEnd(24)} ${kb(r.raw).padStart(12)}  gzip ${kb(r.gzip).padStart(12)}`);
  console.log(`  ${'total'.padEnd(24)} ${kb(s.raw).padStart(12)}  gzip ${kb(s.gzip).padStart(12)}` +
    `  (${(s.gzip / 1e6).toFixed(2)} MB)`);
}
console.log('game page, phone in the other languages (2x art), gzip total: ' + Object.entries(others).map(([language, { files }]) =>
  `${language} ${(sizes(pages.game, files).gzip / 1e6).toFixed(2)} MB`).join(', '));
const game = median(times.game), minimal = median(times.minimal);
console.log(`first frame, median of ${RUNS}: game ${game.toFixed(0)} ms, minimal ${minimal.toFixed(0)} ms, ratio ${(game / minimal).toFixed(2)}`);
console.log(`  game    ${times.game.map((t) => t.toFixed(0)).join(' ')}`);
console.log(`  minimal ${times.minimal.map((t) => t.toFixed(0)).join(' ')}`);
