// The lists folder in the browser's storage, with the page open in several
// tabs of one browser as in a classroom: each save writes its one list and
// each deletion removes its one list, whatever the other tabs hold; a tab
// sees what the others did; Add lists keeps the 50-list limit; a full or
// refused storage loses nothing. After every step each tab is reloaded and
// the folder compared byte for byte with what it must hold, the saved lists
// with the headless backend's files for the same keys.
import assert from 'node:assert/strict';
import {execFileSync, spawnSync} from 'node:child_process';
import {mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, describe, it} from 'node:test';
import {differences, headlessScreen, idle, NATIVE_BUILD, openStarted, press, shownNotice, shownRgb,
  startBrowser} from './support.mjs';

const SEEDS = Object.fromEntries(['COMPUTER.DTA', 'SOLAR.DTA'].map(name =>
  [name, readFileSync(join(NATIVE_BUILD, 'examples', name))]));
// From the start to the main menu.
const MENU = ' n';
// From the main menu: Build one word and save it under name (the last
// 'n' answers "build another?"), or Delete the list at index of the
// catalogue and leave.
const build = (word, name) => `{Enter}${word}{Enter}{F1}{F2}y${name}{Enter}`;
const save = (word, name) => build(word, name) + 'n';
const remove = index => '{Down}'.repeat(6) + '{Enter}' + '{Down}'.repeat(index) + '{Enter}yq';

let browser;
let work;

// The list file the headless backend saves for the keys, from the example
// lists' folder.
function savedByHeadless(script, name) {
  return readFileSync(join(headlessScreen(script, work).dir, name));
}

// The folder as the page reads it from the browser's storage.
async function folder(page) {
  const entries = await page.evaluate(async () => [...await leximoraLists.readAll()].map(([name, bytes]) => {
    let text = '';
    for (const byte of bytes) text += String.fromCharCode(byte);
    return [name, btoa(text)];
  }));
  return Object.fromEntries(entries.map(([name, text]) => [name, Buffer.from(text, 'base64')]));
}

// Reloads every tab (none is started again) and checks that each finds
// exactly want in the folder; a new tab must find it too.
async function expectFolder(tabs, want, step) {
  const extra = await openStarted(browser, {tab: true, start: false});
  for (const tab of [...tabs, extra]) {
    await tab.reload();
    await shownNotice(tab);
    assert.deepEqual(Object.keys(await folder(tab)), Object.keys(want).sort(), step);
    assert.deepEqual(await folder(tab), want, step);
  }
  await extra.close();
}

// The example lists alone, as at a first visit.
async function resetFolder(page) {
  await page.evaluate(async seeds => {
    for (const name of await leximoraLists.names()) await leximoraLists.remove(name);
    for (const [name, bytes] of Object.entries(seeds)) await leximoraLists.write(name, new Uint8Array(bytes));
  }, Object.fromEntries(Object.entries(SEEDS).map(([name, bytes]) => [name, [...bytes]])));
}

// Starts the program and goes to the main menu; the first key cuts the
// start-up tune short, as a key pressed during a tune does, and then
// passes the opening screen.
async function started(page) {
  await page.click('#screen');
  await page.waitForFunction(() => leximoraPage.started);
  await page.keyboard.press(MENU[0]);
  await press(page, MENU.slice(1));
}

describe('the lists folder in several tabs', () => {
  let one;
  let two;
  before(async () => {
    work = mkdtempSync(join(tmpdir(), 'leximora-web-storage-'));
    browser = await startBrowser();
    one = await openStarted(browser, {start: false});
  });
  after(async () => {
    await browser?.close();
    rmSync(work, {recursive: true, force: true});
  });

  async function twoTabs({startSecond = true} = {}) {
    await resetFolder(one);
    for (const tab of browser.context.pages()) if (tab !== one) await tab.close();
    await one.reload();
    await shownNotice(one);
    two = await openStarted(browser, {tab: true, start: false});
    await started(one);
    if (startSecond) await started(two);
  }

  it('keeps a list saved in one tab when a tab opened before saves another', async () => {
    await twoTabs();
    await press(one, save('ant', 'lista'));
    await press(two, save('bee', 'listb'));
    await expectFolder([one, two], {...SEEDS, 'LISTA.DTA': savedByHeadless(MENU + save('ant', 'lista'), 'LISTA.DTA'),
      'LISTB.DTA': savedByHeadless(MENU + save('bee', 'listb'), 'LISTB.DTA')}, 'two saves');
  });

  it('writes nothing when a tab waiting at the start notice is started', async () => {
    await twoTabs({startSecond: false});
    await press(one, save('ant', 'lista'));
    const writes = await two.evaluate(() => {
      window.writes = 0;
      for (const method of ['put', 'add', 'delete', 'clear']) {
        const original = IDBObjectStore.prototype[method];
        IDBObjectStore.prototype[method] = function (...args) {
          window.writes++;
          return original.apply(this, args);
        };
      }
    });
    await started(two);
    assert.equal(await two.evaluate(() => window.writes), 0, writes);
    await expectFolder([one, two], {...SEEDS, 'LISTA.DTA': savedByHeadless(MENU + save('ant', 'lista'), 'LISTA.DTA')},
      'a save, then a start');
  });

  it('keeps a list deleted in one tab deleted when another tab saves', async () => {
    await twoTabs();
    // SOLAR is the second name of the catalogue.
    await press(one, remove(1));
    await press(two, save('bee', 'listb'));
    await expectFolder([one, two], {'COMPUTER.DTA': SEEDS['COMPUTER.DTA'],
      'LISTB.DTA': savedByHeadless(MENU + save('bee', 'listb'), 'LISTB.DTA')}, 'a deletion, then a save');
  });

  it('asks to overwrite when another tab has just saved the same name', async () => {
    await twoTabs();
    await press(one, save('ant', 'same'));
    const first = savedByHeadless(MENU + save('ant', 'same'), 'SAME.DTA');
    await press(two, build('bee', 'same'));
    const asked = headlessScreen(MENU + build('bee', 'same'), work, {'SAME.DTA': first});
    const diff = differences(await shownRgb(two), asked.rgb);
    assert.equal(diff.count, 0, `the overwrite question: ${diff.count} pixels differ, first at ${JSON.stringify(diff.first)}`);
    await press(two, 'yn');
    const replaced = headlessScreen(MENU + build('bee', 'same') + 'yn', work, {'SAME.DTA': first});
    await expectFolder([one, two], {...SEEDS, 'SAME.DTA': readFileSync(join(replaced.dir, 'SAME.DTA'))}, 'overwritten');
  });

  it('adds lists up to the folder\'s 50 and refuses the rest by name, whole', async () => {
    await twoTabs({startSecond: false});
    const files = join(work, 'many');
    mkdirSync(files, {recursive: true});
    const names = [];
    for (let i = 1; i <= 51; i++) {
      names.push(`w${String(i).padStart(2, '0')}.txt`);
      writeFileSync(join(files, names[i - 1]), `word${i}\nDefinition ${i}\n`);
    }
    await one.setInputFiles('#chooser', names.map(name => join(files, name)));
    await one.waitForFunction(() => document.getElementById('status').textContent.includes('w51.txt'));
    const status = (await one.textContent('#status')).split('\n');
    // Two example lists and 48 added make 50.
    assert.equal(status.filter(line => line.startsWith('Added ')).length, 48);
    assert.deepEqual(status.slice(48), ['w49.txt', 'w50.txt', 'w51.txt'].map(name =>
      `${name}: not added: the lists folder holds 50 lists, the most it may hold`));
    const want = {...SEEDS};
    for (const name of names.slice(0, 48)) {
      const target = join(files, name.replace('.txt', '.DTA').toUpperCase());
      execFileSync(join(NATIVE_BUILD, 'leximora-list'), ['import', join(files, name), target]);
      want[name.replace('.txt', '.DTA').toUpperCase()] = readFileSync(target);
    }
    await expectFolder([one], want, '51 added');
    // Build is refused in the other tab, which started with two lists.
    await started(two);
    await press(two, '{Enter}');
    const refused = headlessScreen(MENU + '{Enter}', work, Object.fromEntries(Object.entries(want)
      .filter(([name]) => !(name in SEEDS))));
    assert.equal(differences(await shownRgb(two), refused.rgb).count, 0, 'Build refused at 50 lists');
  });

  it('refuses a text\'s foreign characters with the plain forms the list tool suggests', async () => {
    await twoTabs({startSecond: false});
    const files = join(work, 'foreign');
    mkdirSync(files, {recursive: true});
    const texts = {'cafe.txt': 'Café\nA drink “hot”\nÅngström\n', 'sun.txt': 'Sun\nHot ☀\n'};
    const told = [];
    for (const [name, text] of Object.entries(texts)) {
      writeFileSync(join(files, name), text);
      const tool = spawnSync(join(NATIVE_BUILD, 'leximora-list'), ['import', name, 'OUT.DTA'], {cwd: files, encoding: 'utf8'});
      assert.equal(tool.status, 1, tool.stderr);
      told.push(...tool.stderr.split('\n').filter(line => line.includes(`${name}:`)).map(line => line.replace('leximora-list: ', '')));
    }
    await one.setInputFiles('#chooser', Object.keys(texts).map(name => join(files, name)));
    await one.waitForFunction(() => document.getElementById('status').textContent.includes('sun.txt'));
    const status = (await one.textContent('#status')).split('\n');
    for (const line of told) assert.ok(status.includes(line), `${line}\nnot in\n${status.join('\n')}`);
    await expectFolder([one], SEEDS, 'nothing added');
  });

  it('downloads every list in one .zip that unzips to the folder\'s bytes', async () => {
    await twoTabs({startSecond: false});
    await started(one);
    await press(one, save('ant', 'lista'));
    const [download] = await Promise.all([one.waitForEvent('download'), one.click('#download-all')]);
    const zip = join(work, 'all.zip');
    await download.saveAs(zip);
    execFileSync('unzip', ['-tq', zip]);
    const out = join(work, 'unzipped');
    rmSync(out, {recursive: true, force: true});
    execFileSync('unzip', ['-q', zip, '-d', out]);
    const want = await folder(one);
    assert.deepEqual(Object.fromEntries(readdirSync(out).sort().map(name => [name, readFileSync(join(out, name))])), want);
  });
});

describe('a storage that fails', () => {
  before(async () => {
    work = mkdtempSync(join(tmpdir(), 'leximora-web-storage-'));
    browser = await startBrowser();
  });
  after(async () => {
    await browser?.close();
    rmSync(work, {recursive: true, force: true});
  });

  it('fails a save into a full storage with the error line and keeps every list', async () => {
    // The storage's writes fail as a full one's do, once asked to.
    const page = await openStarted(browser, {init: () => {
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (...args) {
        if (window.storageFull) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
        return put.apply(this, args);
      };
    }});
    await press(page, MENU + save('ant', 'lista'));
    const before = await folder(page);
    await page.evaluate(() => { window.storageFull = true; });
    // Overwrite LISTA: the write fails.
    await press(page, build('bee', 'lista') + 'y');
    // The window's error line for a save that fails, here at once because
    // LISTA.DTA is a directory (error 05); a full disk differs only in its
    // number, 39 (row 24, columns 10 and 11).
    const denied = headlessScreen(MENU + build('bee', 'lista'), work, {'LISTA.DTA': null}).rgb;
    const full = await shownRgb(page);
    const outside = [];
    let inside = 0;
    for (let i = 0; i < full.length; i += 3) {
      if (full[i] === denied[i] && full[i + 1] === denied[i + 1] && full[i + 2] === denied[i + 2]) continue;
      const x = (i / 3) % 640;
      const y = Math.floor(i / 3 / 640);
      if (y >= 336 && x >= 80 && x < 96) inside++;
      else outside.push({x, y});
    }
    assert.deepEqual(outside.slice(0, 3), [], 'the error line');
    assert.ok(inside > 0, 'the error number');
    await press(page, '{Enter}n');
    await page.evaluate(() => { window.storageFull = false; });
    assert.deepEqual(await folder(page), before);
    await page.reload();
    await shownNotice(page);
    assert.deepEqual(await folder(page), before);
  });

  it('asks the browser to keep its storage when it first keeps a list, and shows the answer', async () => {
    const page = await openStarted(browser, {tab: true, start: false, init: () => {
      window.persistAsked = 0;
      navigator.storage.persisted = async () => false;
      navigator.storage.persist = async () => {
        window.persistAsked++;
        return true;
      };
    }});
    await page.waitForFunction(() => document.getElementById('storage').textContent !== '');
    assert.equal(await page.textContent('#storage'), 'Lists kept (the browser may clear them)');
    await started(page);
    assert.equal(await page.evaluate(() => window.persistAsked), 0, 'nothing kept yet');
    await press(page, save('ant', 'keepa') + save('bee', 'keepb'));
    // The question goes to the browser once the first write has ended, which
    // the program's next key wait need not wait for.
    await page.waitForFunction(() => document.getElementById('storage').textContent === 'Lists kept for good');
    assert.equal(await page.evaluate(() => window.persistAsked), 1);
    await page.close();
  });

  it('runs with its lists in memory when the browser refuses the storage, and says so once', async () => {
    const context = browser.context;
    const page = await context.newPage();
    await page.addInitScript(() => {
      IDBFactory.prototype.open = () => { throw new DOMException('No storage here.', 'SecurityError'); };
    });
    await page.goto(browser.url);
    await shownNotice(page);
    await started(page);
    await press(page, save('ant', 'lista'));
    assert.equal(await page.textContent('#status'),
      'This browser keeps no lists for this page: lists last only until the page is closed.');
    assert.equal(await page.textContent('#storage'), 'Lists kept until the page closes');
    assert.deepEqual(Object.keys(await folder(page)), ['COMPUTER.DTA', 'LISTA.DTA', 'SOLAR.DTA']);
    await page.reload();
    await shownNotice(page);
    assert.deepEqual(await folder(page), SEEDS);
  });
});

describe('the start notice', () => {
  before(async () => {
    work = mkdtempSync(join(tmpdir(), 'leximora-web-storage-'));
    browser = await startBrowser();
  });
  after(async () => {
    await browser?.close();
    rmSync(work, {recursive: true, force: true});
  });

  it('takes the key that passes it: Esc, Ctrl-X and Enter start the program as a click does', async () => {
    const opening = headlessScreen('', work).rgb;
    const page = await openStarted(browser, {start: false, capture: true});
    for (const key of ['Escape', 'Control+x', 'Enter']) {
      await page.reload();
      await shownNotice(page);
      await page.focus('#screen');
      await page.keyboard.press(key);
      await idle(page);
      const state = await page.evaluate(() => ({ended: leximoraPage.ending, tones: leximoraPage.capture.tones.length}));
      assert.equal(state.ended, false, key);
      // The start-up tune was played whole: the opening screen's wait is
      // the program's first.
      assert.ok(state.tones > 96, `${key}: ${state.tones} tone switches`);
      assert.equal(differences(await shownRgb(page), opening).count, 0, `${key}: the opening screen`);
    }
  });
});
