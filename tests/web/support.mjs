// What the browser tests share: the built page served from build/web/,
// Debian's Chromium driven headless through playwright-core, and hooks to
// read what the page shows.
import {execFileSync} from 'node:child_process';
import {copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import {chromium} from 'playwright-core';
import {serve} from '../../tools/web-serve.mjs';
import {readRgbPng} from './png.mjs';

export const SOURCE_DIR = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const WEB_DIR = process.env.LEXIMORA_WEB_DIR || join(SOURCE_DIR, 'build/web');
export const NATIVE_BUILD = process.env.LEXIMORA_NATIVE_BUILD || join(SOURCE_DIR, 'build/release');

export const CHROMIUM_ARGS = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--autoplay-policy=user-gesture-required'];

// A served page and a browser with a fresh profile; close() ends both.
// With plainHttp the page is reached by a name of its own over HTTP, as a
// school's server may serve it: no secure context. dir is the folder
// served (the built page at first).
export async function startBrowser({plainHttp = false, args = [], dir = WEB_DIR} = {}) {
  const server = await serve(dir, 0);
  const host = plainHttp ? 'leximora-school.test' : '127.0.0.1';
  const url = `http://${host}:${server.address().port}/`;
  const profile = mkdtempSync(join(tmpdir(), 'leximora-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: [...CHROMIUM_ARGS, ...args, ...(plainHttp ? [`--host-resolver-rules=MAP ${host} 127.0.0.1`] : [])],
    viewport: {width: 1024, height: 600},
    acceptDownloads: true,
  });
  return {
    url, context,
    async close() {
      await context.close();
      server.close();
      rmSync(profile, {recursive: true, force: true});
    },
  };
}

// Opens the page and passes the start notice with a click (unless start is
// false). With listsDir the page keeps its lists at that path, so that the
// screens showing the directory match a headless run there; with tab, in a
// page (tab) of its own; init runs in the page before its scripts.
export async function openStarted(browser, {capture = false, listsDir = null, tab = false, start = true,
  init = null} = {}) {
  const page = (!tab && browser.context.pages()[0]) || await browser.context.newPage();
  if (capture) await page.addInitScript(() => { window.leximoraCaptureSound = true; });
  if (listsDir) await page.addInitScript(dir => { window.leximoraListsDir = dir; }, listsDir);
  if (init) await page.addInitScript(init);
  await page.goto(browser.url);
  await shownNotice(page);
  if (start) {
    await page.click('#screen');
    await page.waitForFunction(() => leximoraPage.started);
  }
  return page;
}

// Waits until the page shows its start notice.
export async function shownNotice(page) {
  await page.waitForFunction(() => typeof leximoraPage !== 'undefined' && leximoraPage.platform !== 0 &&
    leximoraPage.stats.draws > 0);
}

// Resolves once the program waits for a key with none left to read, and
// the page shows that screen's text.
export async function idle(page) {
  await page.waitForFunction(() => leximoraPage.waiter && leximoraPage.waiter.onKey && leximoraPage.keys.length === 0 &&
    !leximoraPage.textPending);
}

// Presses the keys of a script one by one, each when the program waits.
// The page is brought to the front first, as a pupil's typing is: a tab
// behind another gets an animation frame about once a second, and the
// page shows a key's screen text after the frame that paints it.
export async function press(page, script) {
  await page.bringToFront();
  for (const token of scriptTokens(script)) {
    await idle(page);
    await page.keyboard.press(token.key);
  }
  await idle(page);
}

// The shown page as 640x350 RGB bytes, read back from the canvas the page
// draws it into.
export async function shownRgb(page) {
  const data = await page.evaluate(() => {
    const pixels = leximoraPage.source.getContext('2d').getImageData(0, 0, 640, 350).data;
    let text = '';
    for (let i = 0; i < pixels.length; i += 4) {
      text += String.fromCharCode(pixels[i], pixels[i + 1], pixels[i + 2]);
    }
    return btoa(text);
  });
  return new Uint8Array(Buffer.from(data, 'base64'));
}

// How two RGB pictures differ: the number of pixels and the first of them.
export function differences(a, b) {
  let count = 0;
  let first = null;
  for (let i = 0; i < a.length; i += 3) {
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) {
      count++;
      if (first === null) first = {x: (i / 3) % 640, y: Math.floor(i / 3 / 640)};
    }
  }
  return {count, first};
}

// The pixels of the screen canvas that differ from a paint of the whole
// picture: the page paints only the areas that changed. (Run in the page.)
export function paintedAsWhole() {
  const view = leximoraPage.view;
  const context = view.getContext('2d');
  const shown = context.getImageData(0, 0, view.width, view.height).data;
  leximoraPage.paint(true);
  const whole = context.getImageData(0, 0, view.width, view.height).data;
  let count = 0;
  for (let i = 0; i < whole.length; i += 4) {
    if (shown[i] !== whole[i] || shown[i + 1] !== whole[i + 1] || shown[i + 2] !== whole[i + 2]) count++;
  }
  return count;
}

// Key scripts as the headless backend reads them, and the same keys for the
// page: each token is one key press.
const KEY_NAMES = {
  Enter: 'Enter', Esc: 'Escape', Tab: 'Tab', BS: 'Backspace', Backspace: 'Backspace', Up: 'ArrowUp',
  Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight', Home: 'Home', End: 'End', Del: 'Delete',
  F1: 'F1', F2: 'F2', 'Ctrl-X': 'Control+x',
};

export function scriptTokens(script) {
  const tokens = [];
  for (let i = 0; i < script.length; i++) {
    if (script[i] === '{') {
      const end = script.indexOf('}', i);
      const name = script.slice(i + 1, end);
      if (!KEY_NAMES[name]) throw new Error(`no page key for {${name}}`);
      tokens.push({script: script.slice(i, end + 1), key: KEY_NAMES[name]});
      i = end;
    } else {
      tokens.push({script: script[i], key: script[i]});
    }
  }
  return tokens;
}

// The screen the headless backend shows when the program waits for a key
// after script, run in work/lists on a fresh copy of the example lists and
// the files of extra ({name: bytes}, a directory where bytes is null); and
// the folder it ran in.
export function headlessScreen(script, work, extra = {}) {
  const dir = join(work, 'lists');
  rmSync(dir, {recursive: true, force: true});
  mkdirSync(dir);
  for (const name of ['SOLAR.DTA', 'COMPUTER.DTA']) copyFileSync(join(NATIVE_BUILD, 'examples', name), join(dir, name));
  for (const [name, bytes] of Object.entries(extra)) {
    if (bytes === null) mkdirSync(join(dir, name));
    else writeFileSync(join(dir, name), bytes);
  }
  const out = join(work, 'screen.png');
  execFileSync(join(NATIVE_BUILD, 'leximora-snap'), ['--dir', dir, '--keys', script, '--out', out]);
  return {rgb: readRgbPng(readFileSync(out)).rgb, dir};
}

// One Chromium for a file whose tests each need a context of their own (a
// window size, touch, a zoom): newContext(options) opens one on the served
// page's address; close() ends the browser and the server.
export async function launchChromium() {
  const server = await serve(WEB_DIR, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: CHROMIUM_ARGS,
  });
  return {
    url, browser,
    newContext(options = {}) { return browser.newContext({acceptDownloads: true, ...options}); },
    async close() {
      await browser.close();
      server.close();
    },
  };
}

// Opens the page in a context and waits until the program draws its start
// notice.
export async function openPage(context, url, {capture = false, listsDir = null} = {}) {
  const page = await context.newPage();
  if (capture) await page.addInitScript(() => { window.leximoraCaptureSound = true; });
  if (listsDir) await page.addInitScript(dir => { window.leximoraListsDir = dir; }, listsDir);
  await page.goto(url);
  await page.waitForFunction(() => typeof leximoraPage !== 'undefined' && leximoraPage.platform !== 0 &&
    leximoraPage.stats.draws > 0);
  return page;
}
