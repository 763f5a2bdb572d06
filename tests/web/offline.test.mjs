// Once visited, the page works without a network: the service worker serves
// the folder from its cache, and takes a new version whole.
import assert from 'node:assert/strict';
import {after, before, it} from 'node:test';
import {execFileSync} from 'node:child_process';
import {cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {get} from 'node:http';
import {join} from 'node:path';
import {brotliDecompressSync, gunzipSync} from 'node:zlib';
import {serve} from '../../tools/web-serve.mjs';
import {NATIVE_BUILD, startBrowser, WEB_DIR} from './support.mjs';

let browser;

// Reloads until the worker is in charge of the page's requests. (Straight
// after the first load Chromium under Playwright sometimes does not hand
// the next navigation to the worker.)
async function reloadUnderWorker(page) {
  for (let i = 0; i < 5; i++) {
    await page.reload();
    await page.waitForFunction(() => typeof leximoraPage !== 'undefined' && leximoraPage.stats.firstPicture !== null);
    if (await page.evaluate(() => navigator.serviceWorker.controller !== null)) return;
  }
  assert.fail('the service worker never took charge of the page');
}

before(async () => { browser = await startBrowser(); });
after(async () => { await browser?.close(); });

it('starts again without a network after the first visit', async () => {
  const page = browser.context.pages()[0] || await browser.context.newPage();
  await page.goto(browser.url);
  // Installed, and in charge of the page's requests.
  await page.waitForFunction(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return registration && registration.active && registration.active.state === 'activated' &&
      navigator.serviceWorker.controller !== null;
  });
  // A visit with the worker in charge: the page's own requests go through it.
  await reloadUnderWorker(page);
  await browser.context.setOffline(true);
  await page.goto(browser.url + 'index.html');
  await page.waitForFunction(() => typeof leximoraPage !== 'undefined' && leximoraPage.stats.firstPicture !== null);
  await page.click('#screen');
  await page.waitForFunction(() => leximoraPage.started && leximoraPage.stats.draws > 2);
  assert.equal(await page.evaluate(() => navigator.onLine), false);

  // A shared link opens without a network too.
  const work = mkdtempSync(join(tmpdir(), 'leximora-offline-'));
  const tool = join(NATIVE_BUILD, 'leximora-list');
  writeFileSync(join(work, 'new.txt'), 'new\nA word of a list sent by link.\n');
  execFileSync(tool, ['import', join(work, 'new.txt'), join(work, 'NEW.DTA')]);
  const link = execFileSync(tool, ['link', '--base', browser.url, join(work, 'NEW.DTA')], {encoding: 'utf8'}).trim();
  rmSync(work, {recursive: true, force: true});
  await page.goto(link);
  await page.waitForFunction(() => document.getElementById('incoming-dialog').open);
  assert.equal(await page.locator('#incoming-question').textContent(), 'Add the list NEW (1 word) to your lists?');
});

// A new version on the server: the page starts at once from the version it
// has, fetches the new one whole in the background and says so; the next
// start is the new version.
it('starts from its cache and takes a new version at the next start, with a notice', async () => {
  const folder = mkdtempSync(join(tmpdir(), 'leximora-version-'));
  cpSync(WEB_DIR, folder, {recursive: true});
  // Only the plain files: the server must send the ones this test changes.
  for (const name of readdirSync(folder)) if (/\.(br|gz)$/.test(name)) rmSync(join(folder, name));
  const served = await startBrowser({dir: folder});
  try {
    const page = served.context.pages()[0] || await served.context.newPage();
    await page.goto(served.url);
    await page.waitForFunction(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      return registration && registration.active && registration.active.state === 'activated';
    });
    await reloadUnderWorker(page);
    // The next version: another page script and another name in the worker.
    writeFileSync(join(folder, 'page.js'), readFileSync(join(folder, 'page.js'), 'utf8') + '\nwindow.leximoraNext = true;\n');
    writeFileSync(join(folder, 'sw.js'), readFileSync(join(folder, 'sw.js'), 'utf8')
      .replace(/const VERSION = '[^']*';/, "const VERSION = 'next';"));
    await page.reload();
    await page.waitForFunction(() => typeof leximoraPage !== 'undefined' && leximoraPage.stats.firstPicture !== null);
    assert.equal(await page.evaluate(() => window.leximoraNext), undefined, 'the version it had');
    await page.waitForFunction(() => document.getElementById('status').textContent.includes('new version'), null,
      {timeout: 20000});
    assert.equal(await page.textContent('#status'),
      'A new version of LEXIMORA is ready: it starts when the page is next opened.');
    await page.reload();
    await page.waitForFunction(() => typeof leximoraPage !== 'undefined' && leximoraPage.stats.firstPicture !== null);
    assert.equal(await page.evaluate(() => window.leximoraNext), true, 'the new version');
  } finally {
    await served.close();
    rmSync(folder, {recursive: true, force: true});
  }
});

// make web's compressed copies, as make web-serve sends them: the same
// bytes, in the encoding the browser asked for, and a 304 for a file the
// browser holds.
it('sends the Brotli or gzip copy a browser accepts, and 304 for a file it has', async () => {
  const server = await serve(WEB_DIR, 0);
  try {
    const url = `http://127.0.0.1:${server.address().port}/leximora.wasm`;
    const plain = readFileSync(join(WEB_DIR, 'leximora.wasm'));
    for (const [accept, encoding, unpack] of [['gzip, deflate, br', 'br', brotliDecompressSync],
      ['gzip', 'gzip', gunzipSync], ['', null, bytes => bytes]]) {
      const answer = await new Promise((done, fail) => get(url, {headers: {'Accept-Encoding': accept}}, response => {
        const chunks = [];
        response.on('data', chunk => chunks.push(chunk));
        response.on('end', () => done({headers: response.headers, body: Buffer.concat(chunks)}));
      }).on('error', fail));
      assert.equal(answer.headers['content-encoding'], encoding ?? undefined, accept);
      assert.equal(answer.headers['content-type'], 'application/wasm');
      assert.deepEqual(unpack(answer.body), plain, accept);
      const again = await new Promise((done, fail) => get(url, {headers: {'Accept-Encoding': accept,
        'If-None-Match': answer.headers.etag}}, done).on('error', fail));
      again.resume();
      assert.equal(again.statusCode, 304, accept);
    }
  } finally {
    server.close();
  }
});
