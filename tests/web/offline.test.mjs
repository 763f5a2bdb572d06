// Once visited, the page works without a network: the service worker serves
// the folder from its cache.
import assert from 'node:assert/strict';
import {after, before, it} from 'node:test';
import {execFileSync} from 'node:child_process';
import {mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {NATIVE_BUILD, startBrowser} from './support.mjs';

let browser;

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
  // A visit with the worker in charge: the page's own requests go through
  // it. (Straight after the first load Chromium under Playwright sometimes
  // did not hand the next navigation to the worker.)
  await page.reload();
  await page.waitForFunction(() => typeof leximoraPage !== 'undefined' && leximoraPage.stats.firstPicture !== null);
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
