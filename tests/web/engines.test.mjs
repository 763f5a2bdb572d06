// The page in the other engines: Debian's Firefox ESR, driven over WebDriver
// BiDi with puppeteer-core, and WebKit (WebKitGTK's MiniBrowser through
// WebKitWebDriver under Xvfb) with selenium-webdriver. Each takes the
// session test's walk key by key, and every screen must be the headless
// backend's to the pixel, as Chromium's screens are in the session test;
// the list it saves must be the same file.
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import {cpSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {createServer} from 'node:net';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, describe, it} from 'node:test';
import puppeteer from 'puppeteer-core';
import {Builder, Capabilities, Key} from 'selenium-webdriver';
import {serve} from '../../tools/web-serve.mjs';
import {differences, headlessScreen, paintedAsWhole, scriptTokens, WEB_DIR} from './support.mjs';

// The session test's walk: build a two-word list and save it, then Spell
// it with a right and a wrong answer.
const SESSION = ' n' + '{Enter}' + 'cat{Enter}a small pet{F1}' + 'dog{Enter}{F1}' + '{F2}y' + 'pets{Enter}' + 'n' +
  '{Down}{Down}{Down}{Enter}' + 'scat{Enter}' + 'sdgo{Enter}';

const FIREFOX = process.env.FIREFOX || '/usr/bin/firefox-esr';
const WEBKIT_DRIVER = '/usr/bin/WebKitWebDriver';
const MINIBROWSER = process.env.MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const XVFB = '/usr/bin/Xvfb';

let work;
let server;
let url;
// The headless backend's screen after each prefix of the walk, shared by
// the engines.
const headless = new Map();

before(async () => {
  work = mkdtempSync(join(tmpdir(), 'leximora-web-engines-'));
  // The page keeps its lists where the headless runs keep theirs, so that
  // the screens showing the directory match: a copy of the folder whose
  // page says so before its script runs (not every driver can add a script
  // to a page).
  const site = join(work, 'site');
  cpSync(WEB_DIR, site, {recursive: true});
  const index = join(site, 'index.html');
  writeFileSync(index, readFileSync(index, 'utf8').replace('<script src="page.js">',
    `<script>window.leximoraListsDir = ${JSON.stringify(join(work, 'lists'))};</script><script src="page.js">`));
  // Its compressed copies would be served instead.
  for (const packed of ['.br', '.gz']) rmSync(index + packed, {force: true});
  server = await serve(site, 0);
  url = `http://127.0.0.1:${server.address().port}/`;
});
after(() => {
  server?.close();
  rmSync(work, {recursive: true, force: true});
});

function headlessAfter(script) {
  if (!headless.has(script)) headless.set(script, headlessScreen(script, work));
  return headless.get(script);
}

// Once the page has painted its last picture onto the screen canvas.
const painted = () => !leximoraPage.paintPending;

// What the walk needs of a driven browser: run a function in the page,
// wait until one returns true, press a key (named as the session scripts
// name the page's keys) and click the picture.
async function walk(browser) {
  const ready = () => typeof leximoraPage !== 'undefined' && leximoraPage.platform !== 0 &&
    leximoraPage.stats.draws > 0;
  const idle = () => leximoraPage.waiter && leximoraPage.waiter.onKey && leximoraPage.keys.length === 0;
  await browser.waitFor(ready);
  await browser.clickPicture();
  await browser.waitFor(() => leximoraPage.started);
  let sofar = '';
  await browser.waitFor(idle);
  const shown = async () => new Uint8Array(Buffer.from(await browser.evaluate(() => {
    const pixels = leximoraPage.source.getContext('2d').getImageData(0, 0, 640, 350).data;
    let text = '';
    for (let i = 0; i < pixels.length; i += 4) text += String.fromCharCode(pixels[i], pixels[i + 1], pixels[i + 2]);
    return btoa(text);
  }), 'base64'));
  assert.equal(differences(await shown(), headlessAfter('').rgb).count, 0, 'the opening screen');
  for (const token of scriptTokens(SESSION)) {
    await browser.press(token.key);
    await browser.waitFor(idle);
    sofar += token.script;
    const diff = differences(await shown(), headlessAfter(sofar).rgb);
    assert.equal(diff.count, 0, `after keys "${sofar}": ${diff.count} pixels differ, first at ${JSON.stringify(diff.first)}`);
    await browser.waitFor(painted);
    assert.equal(await browser.evaluate(paintedAsWhole), 0, `after keys "${sofar}": the screen canvas as painted whole`);
  }
  const saved = Buffer.from(await browser.evaluate(async () => Array.from(await leximoraLists.read('PETS.DTA'))));
  assert.deepEqual(saved, readFileSync(join(headlessAfter(SESSION).dir, 'PETS.DTA')));
}

describe('Firefox ESR over WebDriver BiDi', () => {
  let firefox;
  before(async () => {
    if (!existsSync(FIREFOX)) return;
    firefox = await puppeteer.launch({browser: 'firefox', executablePath: FIREFOX, headless: true,
      protocol: 'webDriverBiDi', extraPrefsFirefox: {'media.autoplay.default': 0}});
  });
  after(async () => { await firefox?.close(); });

  it('shows every screen of the session as Chromium does, and saves the same list file', async t => {
    if (!firefox) return t.skip(`no ${FIREFOX}`);
    const page = await firefox.newPage();
    await page.setViewport({width: 1024, height: 600});
    await page.goto(url);
    await walk({
      evaluate: fn => page.evaluate(fn),
      waitFor: fn => page.waitForFunction(fn, {timeout: 30000}),
      press: key => page.keyboard.press(key === ' ' ? 'Space' : key),
      clickPicture: () => page.click('#screen'),
    });
  });
});

// A free TCP port for the driver to listen on.
function freePort() {
  return new Promise((resolve, reject) => {
    const probe = createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const {port} = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// Xvfb on a display it picks itself (-displayfd); resolves with its name.
function startXvfb() {
  const xvfb = spawn(XVFB, ['-displayfd', '3', '-screen', '0', '1280x800x24', '-nolisten', 'tcp'],
    {stdio: ['ignore', 'ignore', 'ignore', 'pipe']});
  return new Promise((resolve, reject) => {
    let text = '';
    xvfb.once('error', reject);
    xvfb.stdio[3].on('data', chunk => {
      text += chunk;
      if (text.includes('\n')) resolve({process: xvfb, display: ':' + text.trim()});
    });
  });
}

// The driver reports the key as a PC keyboard names it: Selenium's keys.
const WEBDRIVER_KEYS = {Enter: Key.ENTER, Escape: Key.ESCAPE, Backspace: Key.BACK_SPACE, ArrowUp: Key.ARROW_UP,
  ArrowDown: Key.ARROW_DOWN, ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT, F1: Key.F1, F2: Key.F2};

describe('WebKit through WebKitWebDriver', () => {
  let xvfb;
  let driverProcess;
  let driver;
  let why = '';
  before(async () => {
    const missing = [WEBKIT_DRIVER, MINIBROWSER, XVFB].filter(path => !existsSync(path));
    if (missing.length > 0) {
      why = `no ${missing.join(', ')}`;
      return;
    }
    xvfb = await startXvfb();
    const port = await freePort();
    driverProcess = spawn(WEBKIT_DRIVER, [`--port=${port}`], {env: {...process.env, DISPLAY: xvfb.display},
      stdio: 'ignore'});
    const capabilities = new Capabilities();
    capabilities.set('browserName', 'MiniBrowser');
    capabilities.set('webkitgtk:browserOptions', {binary: MINIBROWSER, args: ['--automation']});
    // The driver takes a moment to listen.
    for (let attempt = 0; !driver; attempt++) {
      try {
        driver = await new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities(capabilities).build();
      } catch (error) {
        if (attempt >= 50) throw error;
        await new Promise(done => setTimeout(done, 100));
      }
    }
  });
  after(async () => {
    await driver?.quit();
    driverProcess?.kill();
    xvfb?.process.kill();
  });

  it('shows every screen of the session as Chromium does, and saves the same list file', async t => {
    if (!driver) return t.skip(why);
    await driver.manage().window().setRect({width: 1024, height: 600});
    await driver.get(url);
    // Scripts run as function bodies; the page's promises are awaited.
    const evaluate = fn => driver.executeAsyncScript(
      `const done = arguments[arguments.length - 1]; Promise.resolve((${fn})()).then(done);`);
    await walk({
      evaluate,
      waitFor: fn => driver.wait(async () => Boolean(await evaluate(fn)), 30000),
      press: key => driver.actions().sendKeys(WEBDRIVER_KEYS[key] || key).perform(),
      clickPicture: async () => driver.findElement({id: 'screen'}).click(),
    });
  });
});
