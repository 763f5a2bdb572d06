#!/usr/bin/env node
// Finishes the browser edition's folder (make web): names the build and
// lists its files in the service worker, so that browsers fetch a changed
// folder as one new version, and writes a Brotli (.br) and a gzip (.gz) copy beside every
// text and WebAssembly file for servers that send them as they are.
//
//   node tools/web-compress.mjs DIR
import {createHash} from 'node:crypto';
import {readdirSync, readFileSync, statSync, writeFileSync} from 'node:fs';
import {extname, join} from 'node:path';
import {brotliCompressSync, constants, gzipSync} from 'node:zlib';

const COMPRESSED = new Set(['.html', '.js', '.css', '.wasm', '.webmanifest', '.json', '.svg']);
const dir = process.argv[2];
if (!dir) {
  console.error('usage: web-compress.mjs DIR');
  process.exit(2);
}

const names = readdirSync(dir).filter(name => statSync(join(dir, name)).isFile() && !/\.(br|gz)$/.test(name)).sort();

// The version: a digest of every file but the worker itself.
const digest = createHash('sha256');
for (const name of names.filter(name => name !== 'sw.js')) digest.update(name + '\0').update(readFileSync(join(dir, name)));
const version = digest.digest('hex').slice(0, 16);
const worker = join(dir, 'sw.js');
const source = readFileSync(worker, 'utf8');
const listed = ['./', ...names.filter(name => name !== 'sw.js')].map(name => `'${name}'`).join(', ');
const named = source.replace(/const VERSION = '[^']*';/, `const VERSION = '${version}';`)
  .replace(/const FILES = \[[^\]]*\];/, `const FILES = [${listed}];`);
if (named !== source) writeFileSync(worker, named);

for (const name of names.filter(name => COMPRESSED.has(extname(name)))) {
  const file = join(dir, name);
  const changed = statSync(file).mtimeMs;
  const stale = suffix => {
    try {
      return statSync(file + suffix).mtimeMs < changed;
    } catch {
      return true;
    }
  };
  const bytes = readFileSync(file);
  if (stale('.br')) {
    writeFileSync(file + '.br', brotliCompressSync(bytes, {params: {
      [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
      [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
      [constants.BROTLI_PARAM_MODE]: name.endsWith('.wasm') ? constants.BROTLI_MODE_GENERIC : constants.BROTLI_MODE_TEXT,
    }}));
  }
  if (stale('.gz')) writeFileSync(file + '.gz', gzipSync(bytes, {level: 9}));
}
