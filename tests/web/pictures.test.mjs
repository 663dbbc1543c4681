// The pictures the page downloads are the pictures of the asset build, pixel for pixel: the web
// build recompresses them (apps/web/CMakeLists.txt), and a recompression that changed a single
// channel of a single pixel, or dropped or swapped a file, fails here.
//
//   node --test tests/web            (after `scripts/web --build-only`)
//
// TWINSTALKS_WEB_ASSETS names the asset build the site was made from (default build/assets).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { PNG } from 'pngjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = path.join(root, 'build-web', 'site');
const assets = process.env.TWINSTALKS_WEB_ASSETS || path.join(root, 'build', 'assets');

// name below the asset folder ("2x/ui.png") -> the bytes the page gets for it.
function servedFiles() {
  const files = new Map();
  for (const loader of readdirSync(site).filter((name) => /^assets-.*\.js$/.test(name))) {
    // file_packager's loader lists each file's place in its .data package.
    const text = readFileSync(path.join(site, loader), 'utf8');
    const listed = text.match(/"files":\s*(\[.*?\])/s);
    assert.ok(listed, `${loader} lists no files`);
    // The package's name has its content's hash in it (scripts/web); the loader names it.
    const named = text.match(/REMOTE_PACKAGE_BASE = '([^']+)'/);
    assert.ok(named, `${loader} names no package`);
    const data = readFileSync(path.join(site, named[1]));
    for (const { filename, start, end } of JSON.parse(listed[1])) {
      files.set(filename.replace(/^\/assets\//, ''), data.subarray(start, end));
    }
  }
  for (const set of readdirSync(path.join(site, 'lang'))) {
    // (Beside each file its compressed forms, where they are smaller, for the server.)
    for (const name of readdirSync(path.join(site, 'lang', set)).filter((file) => !/\.(gz|br)$/.test(file))) {
      files.set(set === '1x' ? name : `${set}/${name}`, readFileSync(path.join(site, 'lang', set, name)));
    }
  }
  return files;
}

// Every PNG colour type and bit depth comes out as 8-bit RGBA.
function rgba(bytes) {
  const png = PNG.sync.read(Buffer.from(bytes));
  return { width: png.width, height: png.height, data: png.data };
}

test('every picture the page downloads has the pixels of the asset build', () => {
  assert.ok(existsSync(path.join(site, 'index.html')), `${site} is missing: run scripts/web --build-only first`);
  const served = servedFiles();
  const pictures = [...served.keys()].filter((name) => name.endsWith('.png'));
  assert.ok(pictures.includes('2x/ui.png') && pictures.includes('2x/ui2.png') && pictures.includes('2x/lang_de.png'),
    `the site lacks pictures: ${pictures.join(' ')}`);
  let smaller = 0;
  for (const name of pictures) {
    const original = readFileSync(path.join(assets, name));
    const got = rgba(served.get(name));
    const want = rgba(original);
    assert.equal(`${got.width}x${got.height}`, `${want.width}x${want.height}`, name);
    const at = got.data.compare(want.data) === 0 ? -1 : got.data.findIndex((value, i) => value !== want.data[i]);
    assert.equal(at, -1, `${name}: pixel ${Math.floor(at / 4) % want.width},${Math.floor(at / 4 / want.width)} differs`);
    if (served.get(name).length < original.length) smaller++;
  }
  // The files besides the pictures are served as they are.
  for (const [name, bytes] of served) {
    if (!name.endsWith('.png')) assert.ok(Buffer.from(bytes).equals(readFileSync(path.join(assets, name))), name);
  }
  // The recompression did something: most pictures are smaller than they were.
  assert.ok(smaller > pictures.length / 2, `only ${smaller} of ${pictures.length} pictures got smaller`);
});
