#!/usr/bin/env node
// Measures the browser edition (build/web/) in headless Chromium: the
// page's transfer size, the time from navigation to its first picture, the
// time from a key event to the canvas updated, and the wake-ups while the
// program waits at the main menu. Prints the figures docs/performance.md
// records.
//
//   node bench/web-measure.mjs [--runs N] [--idle-seconds S]
//
// Needs `make web` and the browser tests' driver (cd tests/web && npm ci).
import {readFileSync} from 'node:fs';
import {join} from 'node:path';
import {gzipSync} from 'node:zlib';
import {openStarted, press, startBrowser, WEB_DIR} from '../tests/web/support.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? Number(args[at + 1]) : fallback;
};
const runs = option('--runs', 10);
const idleSeconds = option('--idle-seconds', 10);

const median = values => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const ms = value => `${value.toFixed(1)} ms`;

// Transfer size: what the page fetches before its first picture.
const files = ['index.html', 'page.js', 'style.css', 'leximora.js', 'leximora.wasm'];
let total = 0;
console.log('transfer size (gzip -9):');
for (const name of files) {
  const bytes = readFileSync(join(WEB_DIR, name));
  const packed = gzipSync(bytes, {level: 9}).length;
  total += packed;
  console.log(`  ${name.padEnd(14)} ${String(bytes.length).padStart(7)} B, gzip ${String(packed).padStart(7)} B`);
}
console.log(`  total gzip ${(total / 1024).toFixed(1)} KiB (goal <= 300 KB)`);

// Navigation to first picture: a fresh profile each run (nothing cached),
// then the same profile again (service worker and cache warm).
const first = [];
const again = [];
for (let i = 0; i < runs; i++) {
  const browser = await startBrowser();
  const page = browser.context.pages()[0] || await browser.context.newPage();
  for (const into of [first, again]) {
    await page.goto(browser.url);
    await page.waitForFunction(() => typeof leximoraPage !== 'undefined' && leximoraPage.stats.firstPicture !== null);
    into.push(await page.evaluate(() => leximoraPage.stats.firstPicture));
  }
  await browser.close();
}
console.log(`navigation to first picture: first visit median ${ms(median(first))} ` +
  `(min ${ms(Math.min(...first))}, max ${ms(Math.max(...first))}), ` +
  `repeat visit median ${ms(median(again))} over ${runs} runs (goal <= 500 ms)`);

// Key to canvas and idle wake-ups, at the main menu.
const browser = await startBrowser();
const page = browser.context.pages()[0];
// Every timer and animation frame the page runs, counted when it fires.
await page.addInitScript(() => {
  const fired = {timeouts: 0, intervals: 0, frames: 0};
  window.leximoraFired = fired;
  const wrap = (name, counter) => {
    const original = window[name].bind(window);
    window[name] = (callback, ...rest) => original((...a) => {
      fired[counter]++;
      return typeof callback === 'function' ? callback(...a) : undefined;
    }, ...rest);
  };
  wrap('setTimeout', 'timeouts');
  wrap('setInterval', 'intervals');
  wrap('requestAnimationFrame', 'frames');
});
await openStarted(browser);
await press(page, ' n');
await page.evaluate(() => { leximoraPage.stats.keyToCanvas = []; });
for (let i = 0; i < 50; i++) await press(page, i % 2 ? '{Up}' : '{Down}');
const latencies = await page.evaluate(() => leximoraPage.stats.keyToCanvas);
console.log(`key event to canvas updated: median ${ms(median(latencies))}, max ${ms(Math.max(...latencies))} ` +
  `over ${latencies.length} menu moves (goal <= 2 ms)`);

// Let the menu's sounds end and the audio be suspended, then count.
await page.waitForFunction(() => !leximoraPage.audio || leximoraPage.audio.state === 'suspended', null,
  {timeout: 10000});
const before = await page.evaluate(() => ({...window.leximoraFired, audio: leximoraPage.stats.audioCallbacks,
  draws: leximoraPage.stats.draws}));
await page.waitForTimeout(idleSeconds * 1000);
const after = await page.evaluate(() => ({...window.leximoraFired, audio: leximoraPage.stats.audioCallbacks,
  draws: leximoraPage.stats.draws, state: leximoraPage.audio && leximoraPage.audio.state}));
console.log(`idle at the main menu for ${idleSeconds} s: ${after.timeouts - before.timeouts} timeouts, ` +
  `${after.intervals - before.intervals} intervals, ${after.frames - before.frames} animation frames, ` +
  `${after.audio - before.audio} audio callbacks (audio ${after.state}), ${after.draws - before.draws} draws ` +
  '(goal: 0 beyond the audio callback, suspended when silent)');
await browser.close();
