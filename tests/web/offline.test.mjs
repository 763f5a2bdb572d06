// Once visited, the page works without a network: the service worker serves
// the folder from its cache.
import assert from 'node:assert/strict';
import {after, before, it} from 'node:test';
import {startBrowser} from './support.mjs';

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
});
