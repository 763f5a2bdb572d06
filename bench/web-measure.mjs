#!/usr/bin/env node
// Measures the browser edition (build/web/) in headless Chromium, as on a
// slow Chromebook: every request (the page's and its service worker's) goes
// through a throttling proxy in this script that gives each response a
// latency and shares one link of a given rate between them, and the page's
// CPU is slowed through DevTools. Prints the figures docs/performance.md
// records:
//   - first visit to the start notice (fresh profile), and the bytes the
//     proxy sent until then;
//   - repeat visit to the start notice (service worker and its cache warm);
//   - key event to painted picture at the main menu;
//   - wake-ups while the program waits at the main menu.
//
//   node bench/web-measure.mjs [--runs N] [--cpu R] [--latency MS] [--kbits K] [--idle-seconds S] [--keys-only]
//
// Defaults: 5 runs, 6x CPU, slow 4G (150 ms, 1600 kbit/s). Needs `make web`
// and the browser tests' driver (cd tests/web && npm ci).
import {request as httpRequest, createServer} from 'node:http';
import {openStarted, press, shownNotice, startBrowser} from '../tests/web/support.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? Number(args[at + 1]) : fallback;
};
const runs = option('--runs', 5);
const cpu = option('--cpu', 6);
const latency = option('--latency', 150);
const kbits = option('--kbits', 1600);
const idleSeconds = option('--idle-seconds', 10);
// Only the key and idle figures, without the visits.
const keysOnly = args.includes('--keys-only');

const median = values => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const ms = value => `${value.toFixed(0)} ms`;
const range = values => `median ${ms(median(values))} (${ms(Math.min(...values))}–${ms(Math.max(...values))})`;

// The throttling proxy: in front of the browser tests' server, each answer
// waits latency ms, then its bytes share one link of kbits/s.
function throttle(upstreamPort) {
  const bytesPerMs = kbits * 1000 / 8 / 1000;
  let linkFreeAt = 0;
  const proxy = {sent: 0, requests: 0};
  const send = (response, chunk) => new Promise(done => {
    const start = Math.max(performance.now(), linkFreeAt);
    linkFreeAt = start + chunk.length / bytesPerMs;
    setTimeout(() => {
      proxy.sent += chunk.length;
      response.write(chunk, done);
    }, linkFreeAt - performance.now());
  });
  proxy.server = createServer((request, response) => {
    proxy.requests++;
    const began = performance.now();
    const forward = httpRequest({host: '127.0.0.1', port: upstreamPort, path: request.url, method: request.method,
      headers: request.headers}, async upstream => {
      const chunks = [];
      for await (const chunk of upstream) chunks.push(chunk);
      const body = Buffer.concat(chunks);
      await new Promise(done => setTimeout(done, Math.max(0, latency - (performance.now() - began))));
      const head = Object.entries(upstream.headers).reduce((n, [k, v]) => n + k.length + String(v).length + 4, 17);
      proxy.sent += head;
      response.writeHead(upstream.statusCode, upstream.headers);
      for (let at = 0; at < body.length; at += 16384) await send(response, body.subarray(at, at + 16384));
      response.end();
    });
    request.pipe(forward);
  });
  return new Promise(done => proxy.server.listen(0, '127.0.0.1', () => done(proxy)));
}

// A browser whose every request goes through the proxy (the page's and
// the service worker's: the proxy is the only way to the server).
async function throttledBrowser() {
  const browser = await startBrowser();
  const upstream = Number(new URL(browser.url).port);
  const proxy = await throttle(upstream);
  // The page's own origin is the proxy's: localhost, a secure context.
  browser.url = `http://127.0.0.1:${proxy.server.address().port}/`;
  const close = browser.close;
  browser.close = async () => {
    await close();
    proxy.server.close();
  };
  browser.proxy = proxy;
  return browser;
}

async function slowCpu(page) {
  const session = await page.context().newCDPSession(page);
  await session.send('Emulation.setCPUThrottlingRate', {rate: cpu});
  return session;
}

// Until the page's service worker has installed its cache and is active.
async function workerActive(page) {
  const deadline = performance.now() + 60000;
  while (!await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return Boolean(registration && registration.active && registration.active.state === 'activated');
  })) {
    if (performance.now() > deadline) throw new Error('the service worker did not become active');
    await new Promise(done => setTimeout(done, 50));
  }
}

// Navigation to the start notice painted, from the navigation's start.
async function visit(page, browser) {
  await page.goto(browser.url);
  await page.waitForFunction(() => typeof leximoraPage !== 'undefined' && leximoraPage.stats.firstPicture !== null,
    null, {timeout: 60000});
  return page.evaluate(() => leximoraPage.stats.firstPicture);
}

console.log(`Chromium headless, ${cpu}x CPU, ${latency} ms latency, ${kbits} kbit/s shared, ${runs} runs`);
const first = [];
const firstFastCpu = [];
const again = [];
const bytes = [];
for (let i = 0; i < (keysOnly ? 0 : runs); i++) {
  for (const [slowed, into] of [[false, firstFastCpu], [true, first]]) {
    const browser = await throttledBrowser();
    const page = browser.context.pages()[0] || await browser.context.newPage();
    if (slowed) await slowCpu(page);
    into.push(await visit(page, browser));
    if (slowed) {
      bytes.push(browser.proxy.sent);
      // The worker installed and in charge, then the visits that follow.
      // (Asked from here: waitForFunction takes the promise an async
      // function returns for a true answer and would not wait.)
      await workerActive(page);
      await visit(page, browser);
      again.push(await visit(page, browser));
    }
    await browser.close();
  }
}
if (!keysOnly) console.log(`first visit to the start notice: ${range(firstFastCpu)} at 1x CPU, ${range(first)} at ${cpu}x CPU`);
if (!keysOnly) console.log(`bytes on the wire until then: ${range(bytes).replace(/ ms/g, ' B')}`);
if (!keysOnly) console.log(`repeat visit to the start notice (service worker): ${range(again)} at ${cpu}x CPU`);

// Key to painted picture and idle wake-ups, at the main menu, CPU slowed.
const browser = await throttledBrowser();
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
await slowCpu(page);
await press(page, ' n');
// Each key from its event's time stamp (when the browser took it, before
// it waited for the page's main thread) to the end of the first frame
// that shows the changed screen canvas. A task posted from an animation
// frame callback runs once that frame's work (style, layout, the canvas's
// raster and its hand-over to the compositor) is done: when the screen
// canvas is drawn into in a frame callback, that frame shows it; when in
// another task, the next frame does. Also when the program's picture
// reached the page's own canvas, when the screen canvas was drawn into,
// and the browser's own Event Timing of the key (to the frame presented,
// in steps of 8 ms; only from 16 ms).
await page.evaluate(() => {
  window.leximoraKeys = [];
  window.leximoraEventTimes = [];
  new PerformanceObserver(list => {
    for (const entry of list.getEntries()) {
      if (entry.name === 'keydown') window.leximoraEventTimes.push({at: entry.startTime, duration: entry.duration});
    }
  }).observe({type: 'event', durationThreshold: 16});
  let inFrame = false;
  const frame = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = callback => frame(at => {
    inFrame = true;
    try {
      callback(at);
    } finally {
      inFrame = false;
    }
  });
  const afterFrame = new MessageChannel();
  const ending = [];
  afterFrame.port1.onmessage = () => {
    const pressed = ending.shift();
    pressed.painted = performance.now();
    window.leximoraKeys.push(pressed);
  };
  let key = null;
  const drawn = () => {
    if (!key || key.screen !== null) return;
    const pressed = key;
    key = null;
    pressed.screen = performance.now();
    const end = () => {
      ending.push(pressed);
      afterFrame.port2.postMessage(null);
    };
    if (inFrame) end(); else frame(end);
  };
  const context = leximoraPage.view.getContext('2d');
  for (const name of ['drawImage', 'putImageData', 'fillRect']) {
    const original = context[name].bind(context);
    context[name] = (...rest) => {
      original(...rest);
      drawn();
    };
  }
  const draw = leximoraPage.draw.bind(leximoraPage);
  leximoraPage.draw = (...rest) => {
    draw(...rest);
    if (key && key.picture === null) key.picture = performance.now();
  };
  window.addEventListener('keydown', event => {
    key = {at: event.timeStamp, picture: null, screen: null, painted: null};
  }, true);
});
// The keys come as a person's would, not in step with the frames: each
// after the program waits again, at a random moment 20 to 60 ms later.
// (The tests' press() waits for the program in animation frames, which puts
// every key just after a frame began.)
for (let i = 0; i < 40; i++) {
  await page.waitForFunction(() => leximoraPage.waiter && leximoraPage.waiter.onKey && leximoraPage.keys.length === 0,
    null, {polling: 10});
  await page.waitForTimeout(20 + Math.random() * 40);
  await page.keyboard.press(i % 2 ? 'ArrowUp' : 'ArrowDown');
}
await page.waitForTimeout(500);
const {keys, eventTimes} = await page.evaluate(() => ({keys: window.leximoraKeys, eventTimes: window.leximoraEventTimes}));
const figure = (name, values) => `${name} median ${median(values).toFixed(1)} ms (${Math.min(...values).toFixed(1)}–` +
  `${Math.max(...values).toFixed(1)})`;
console.log(`key event to painted picture at the main menu: ${keys.length} menu moves at ${cpu}x CPU: ` +
  figure('painted', keys.map(k => k.painted - k.at)));
console.log(`  of which: ${figure('picture in the page', keys.map(k => k.picture - k.at))}, ` +
  `${figure('screen canvas drawn', keys.map(k => k.screen - k.at))}`);
// An entry's start is its event's time stamp. Keys under 16 ms have no
// entry: they count as less than any that has.
const timed = keys.map(k => (eventTimes.find(e => Math.abs(e.at - k.at) < 0.5) || {duration: 0}).duration);
const timedMedian = median(timed);
console.log(`  Event Timing (to the frame presented, in 8 ms steps): median ` +
  `${timedMedian ? `${timedMedian} ms` : 'under 16 ms'}, ${timed.filter(t => t > 0).length} of ${keys.length} keys ` +
  'at 16 ms or more');

// Let the menu's sounds end and the audio be suspended, then count.
await page.waitForFunction(() => !leximoraPage.audio || leximoraPage.audio.state === 'suspended', null,
  {timeout: 20000});
const before = await page.evaluate(() => ({...window.leximoraFired, audio: leximoraPage.stats.audioCallbacks,
  draws: leximoraPage.stats.draws}));
await page.waitForTimeout(idleSeconds * 1000);
const after = await page.evaluate(() => ({...window.leximoraFired, audio: leximoraPage.stats.audioCallbacks,
  draws: leximoraPage.stats.draws, state: leximoraPage.audio && leximoraPage.audio.state,
  output: leximoraPage.stats.audioOutput}));
console.log(`idle at the main menu for ${idleSeconds} s: ${after.timeouts - before.timeouts} timeouts, ` +
  `${after.intervals - before.intervals} intervals, ${after.frames - before.frames} animation frames, ` +
  `${after.audio - before.audio} audio blocks (${after.output}, audio ${after.state}), ${after.draws - before.draws} draws`);
await browser.close();
