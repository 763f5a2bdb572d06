#!/usr/bin/env node
// Serves a folder (the browser edition, build/web/) on 127.0.0.1, for trying
// the page and for the browser tests: node tools/web-serve.mjs DIR [PORT].
// Port 0 takes a free port; the address is printed as the first line. A
// file's Brotli or gzip copy beside it (FILE.br, FILE.gz) is sent instead
// when the browser accepts it, with Content-Encoding; every answer has an
// ETag, so that a browser checking a file it holds gets a short 304.
import {createServer} from 'node:http';
import {readFile, stat} from 'node:fs/promises';
import {extname, join, normalize, resolve, sep} from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript',
  '.css': 'text/css', '.wasm': 'application/wasm', '.png': 'image/png', '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json',
};

export function serve(dir, port = 0) {
  const root = resolve(dir);
  const server = createServer(async (request, response) => {
    try {
      const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
      let file = normalize(join(root, path));
      if (file !== root && !file.startsWith(root + sep)) throw new Error('outside');
      if ((await stat(file)).isDirectory()) file = join(file, 'index.html');
      const accepted = String(request.headers['accept-encoding'] || '');
      let sent = file;
      let encoding = null;
      for (const [name, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
        if (!new RegExp(`\\b${name}\\b`).test(accepted)) continue;
        try {
          await stat(file + suffix);
          sent = file + suffix;
          encoding = name;
          break;
        } catch {}
      }
      const info = await stat(sent);
      const tag = `"${info.size.toString(36)}-${Math.floor(info.mtimeMs).toString(36)}${encoding ? '-' + encoding : ''}"`;
      const headers = {'Content-Type': TYPES[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache',
        'ETag': tag, 'Vary': 'Accept-Encoding'};
      if (encoding) headers['Content-Encoding'] = encoding;
      if (request.headers['if-none-match'] === tag) {
        response.writeHead(304, headers);
        response.end();
        return;
      }
      const body = await readFile(sent);
      headers['Content-Length'] = body.length;
      response.writeHead(200, headers);
      response.end(body);
    } catch {
      response.writeHead(404, {'Content-Type': 'text/plain'});
      response.end('not found\n');
    }
  });
  return new Promise(done => server.listen(port, '127.0.0.1', () => done(server)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [dir = 'build/web', port = '8080'] = process.argv.slice(2);
  const server = await serve(dir, Number(port));
  console.log(`http://127.0.0.1:${server.address().port}/`);
}
