// Download size and start-up of the web page against the minimal SDL2 page built the same way
// (both by scripts/web --build-only into build-web/site and build-web/minimal), and the page on
// a slow phone line.
//
//   node bench/web/startup.mjs [--runs N] [--slow-runs N] [--site DIR]
//
// The pages are served as scripts/web serves them: each file's precompressed .br (or .gz) where
// the folder has one and the browser takes it. Start-up is the time from the start of
// navigation to the first drawn frame (the page's Module.firstFrameAt), in headless chromium
// with a phone's viewport, each load in a fresh profile; the pages are loaded in turns so that
// a busy machine slows both alike. Sizes are what a load actually fetched (the page picks one
// art set and one language's lettering): each file raw, gzip-compressed (level 9) and as sent
// (the bytes on the wire, from the browser's own count), for the phone (720 px across, the 2x
// art, the English lettering), the phone in German and in each other language (totals only),
// and a small desktop window (800x600 at one pixel per CSS pixel, the 1x art). The slow line is
// 1.6 Mbps down with 150 ms of latency (the browser's network emulation): the time to the
// loading screen's first paint and to the title's first frame. --site measures another build's
// page (a checkout from before a change, say) in the same run's terms.
import { createReadStream, existsSync, readFileSync, statSync } from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { spawnSync } from 'node:child_process';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const require = createRequire(path.join(root, 'tests', 'web', 'package.json'));
const puppeteer = require('puppeteer-core');

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at > 0 ? process.argv[at + 1] : fallback;
}
const RUNS = Number(option('--runs', 9));
const SLOW_RUNS = Number(option('--slow-runs', 3));
const PHONE = { width: 360, height: 800, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const WINDOW = { width: 800, height: 600, deviceScaleFactor: 1, isMobile: false, hasTouch: false };
const SLOW_LINE = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 };
const pages = {
  game: path.resolve(option('--site', path.join(root, 'build-web', 'site'))),
  minimal: path.join(root, 'build-web', 'minimal'),
};
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.svg': 'image/svg+xml', '.png': 'image/png' };

for (const folder of Object.values(pages)) {
  if (!existsSync(path.join(folder, 'index.html'))) {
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
    const headers = { 'Content-Type': TYPES[path.extname(target)] || 'application/octet-stream', 'Cache-Control': 'no-store' };
    const accepted = String(request.headers['accept-encoding'] || '');
    let sent = target;
    for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
      if (accepted.includes(encoding) && existsSync(target + suffix)) {
        sent = target + suffix;
        headers['Content-Encoding'] = encoding;
        break;
      }
    }
    headers['Content-Length'] = statSync(sent).size;
    response.writeHead(200, headers);
    createReadStream(sent).pipe(response);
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
  args: [...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []), '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update'],
});
const servers = {};
for (const [name, folder] of Object.entries(pages)) servers[name] = await serve(folder);

// Loads a page in a fresh profile: its first drawn frame's time, its loading screen's first
// paint (null for a page without one), the files it fetched and the bytes on the wire.
async function load(name, { viewport = PHONE, languages = 'en-US', line = null } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulate({ viewport, userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile' });
  await page.evaluateOnNewDocument((list) => {
    Object.defineProperty(navigator, 'languages', { get: () => list.split(',') });
  }, languages);
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  if (line) await cdp.send('Network.emulateNetworkConditions', line);
  let wire = 0;
  cdp.on('Network.loadingFinished', (event) => { wire += event.encodedDataLength; });
  const files = ['index.html'];
  page.on('requestfinished', (request) => {
    const file = decodeURIComponent(new URL(request.url()).pathname).replace(/^\/+/, '');
    if (file) files.push(file);
  });
  await page.goto(`http://127.0.0.1:${servers[name].address().port}/`, { waitUntil: 'domcontentloaded' });
  await page.waitForFunction(() => window.Module && window.Module.firstFrameAt, { timeout: 300000, polling: 10 });
  const { at, loading } = await page.evaluate(() => {
    const paint = performance.getEntriesByName('first-contentful-paint')[0];
    return { at: window.Module.firstFrameAt, loading: document.getElementById('loading') && paint ? paint.startTime : null };
  });
  // Fetches the game makes after its first frame (a language's lettering) count too.
  await new Promise((resolve) => setTimeout(resolve, 300));
  await context.close();
  return { at, loading, files, wire };
}

const times = { game: [], minimal: [] };
await load('game');  // warms the browser itself, not the pages: each load has a new profile
for (let run = 0; run < RUNS; ++run) {
  for (const name of run % 2 ? ['minimal', 'game'] : ['game', 'minimal']) times[name].push((await load(name)).at);
}
const slow = [];
for (let run = 0; run < SLOW_RUNS; ++run) slow.push(await load('game', { line: SLOW_LINE }));
const loads = {
  'game page, phone 360x800 CSS px at 2 (2x art, English lettering)': ['game', await load('game')],
  'game page, phone in German (2x art, German lettering)': ['game', await load('game', { languages: 'de-DE,de' })],
  'game page, desktop window 800x600 at 1 (1x art)': ['game', await load('game', { viewport: WINDOW })],
  'minimal page, phone': ['minimal', await load('minimal')],
};
// Each language's lettering is a download of its own: the phone's total in every other one.
const others = {};
for (const language of ['es', 'fr', 'it', 'pt', 'ru']) others[language] = await load('game', { languages: language });
await browser.close();
for (const server of Object.values(servers)) server.close();

const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;
const mb = (bytes) => `${(bytes / 1e6).toFixed(2)} MB`;
console.log(`game page from ${path.relative(root, pages.game) || pages.game}`);
for (const [title, [name, { files, wire }]] of Object.entries(loads)) {
  const s = sizes(pages[name], files);
  console.log(`${title}:`);
  for (const r of s.rows) console.log(`  ${r.file.padEnd(34)} ${kb(r.raw).padStart(12)}  gzip ${kb(r.gzip).padStart(12)}`);
  console.log(`  ${'total'.padEnd(34)} ${kb(s.raw).padStart(12)}  gzip ${kb(s.gzip).padStart(12)}` +
    `  (${mb(s.gzip)}; sent: ${mb(wire)})`);
}
console.log('game page, phone in the other languages (2x art), sent: ' + Object.entries(others).map(([language, { wire }]) =>
  `${language} ${mb(wire)}`).join(', '));
const game = median(times.game), minimal = median(times.minimal);
console.log(`first frame, median of ${RUNS}: game ${game.toFixed(0)} ms, minimal ${minimal.toFixed(0)} ms, ratio ${(game / minimal).toFixed(2)}`);
console.log(`  game    ${times.game.map((t) => t.toFixed(0)).join(' ')}`);
console.log(`  minimal ${times.minimal.map((t) => t.toFixed(0)).join(' ')}`);
const slowLoading = slow.every((s) => s.loading !== null) ? median(slow.map((s) => s.loading)) : null;
const slowTitle = median(slow.map((s) => s.at));
console.log(`1.6 Mbps / 150 ms, median of ${SLOW_RUNS}: loading screen ${slowLoading === null ? 'none' : `${slowLoading.toFixed(0)} ms`}, ` +
  `title ${(slowTitle / 1000).toFixed(1)} s (${slow.map((s) => (s.at / 1000).toFixed(1)).join(' ')})`);

// The three goals side by side.
const phone = loads['game page, phone 360x800 CSS px at 2 (2x art, English lettering)'][1];
const rows = [
  ['Loading screen drawn, 1.6 Mbps / 150 ms', '<= 1 s', slowLoading === null ? 'none (no loading screen)' : `${(slowLoading / 1000).toFixed(2)} s`],
  ['Title up, 1.6 Mbps / 150 ms', '<= 10 s', `${(slowTitle / 1000).toFixed(1)} s`],
  ['First title frame, game / minimal SDL2 page, local', '<= 1.5x', `${(game / minimal).toFixed(2)}x (${game.toFixed(0)} / ${minimal.toFixed(0)} ms)`],
  ['Phone first visit, bytes sent', '<= 6 MB', mb(phone.wire)],
];
console.log('\ngoal'.padEnd(52) + 'target'.padEnd(10) + 'measured');
for (const [what, target, measured] of rows) console.log(`${what.padEnd(51)}${target.padEnd(10)}${measured}`);
