// Lists that travel between pages: Share gives the list tool's own link
// and a QR code that zbarimg reads back as it; a fresh browser opened with
// the link asks before it adds the list byte for byte, and forgets the
// fragment; damaged links are refused; the class folder made by
// leximora-list publish and served beside the page adds and updates lists,
// and leaves a pupil's changes alone.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, describe, it} from 'node:test';
import {chromium} from 'playwright-core';
import {serve} from '../../tools/web-serve.mjs';
import {CHROMIUM_ARGS, NATIVE_BUILD, SOURCE_DIR, WEB_DIR, differences, headlessScreen, press, shownRgb} from './support.mjs';

const TOOL = join(NATIVE_BUILD, 'leximora-list');
const EXAMPLES = join(NATIVE_BUILD, 'examples');
const tool = (...args) => execFileSync(TOOL, args, {encoding: 'utf8', env: {...process.env, LEXIMORA_PAGE: ''}});

let browser;
let work;
let plain;  // the page alone
let school;  // the page with a class folder beside it
const servers = [];

const addressOf = server => `http://127.0.0.1:${server.address().port}/`;

async function freshPage(options = {}) {
  const context = await browser.newContext({viewport: {width: 1280, height: 900}, ...options});
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', error => page.errors.push(error));
  return page;
}

// Waits until the page has answered the link of its address (or had none).
async function linkAnswered(page) {
  await page.waitForFunction(() => typeof leximoraShare !== 'undefined' && leximoraShare.linkOpened);
  await page.evaluate(() => leximoraShare.linkOpened);
}

const listBytes = (page, file) => page.evaluate(async name => {
  const bytes = await leximoraShare.readList(name);
  return bytes ? Array.from(bytes) : null;
}, file);

const status = page => page.locator('#status').textContent();

// A list made from text with the list tool, in the work folder.
function makeList(folder, name, text) {
  mkdirSync(join(work, folder), {recursive: true});
  writeFileSync(join(work, folder, `${name}.txt`), text);
  const file = join(work, folder, `${name}.DTA`);
  tool('import', '--force', join(work, folder, `${name}.txt`), file);
  return file;
}

before(async () => {
  work = mkdtempSync(join(tmpdir(), 'leximora-share-'));
  plain = await serve(WEB_DIR, 0);
  cpSync(WEB_DIR, join(work, 'site'), {recursive: true});
  school = await serve(join(work, 'site'), 0);
  servers.push(plain, school);
  browser = await chromium.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args: CHROMIUM_ARGS});
});

after(async () => {
  await browser?.close();
  for (const server of servers) server.close();
  if (work) rmSync(work, {recursive: true, force: true});
});

describe('Share', () => {
  it('gives the list tool\'s link, and a QR code that reads back as the link', async () => {
    const page = await freshPage({permissions: ['clipboard-read', 'clipboard-write']});
    await page.goto(addressOf(plain));
    await page.waitForFunction(() => typeof leximoraPage !== 'undefined' && leximoraPage.platform !== 0 &&
      leximoraPage.stats.draws > 0);
    await page.click('#screen');
    await page.waitForFunction(() => leximoraPage.started);
    // SOLAR loaded is the current list, offered first.
    await press(page, ' n{Down}{Enter}{Down}{Enter}{Enter}');
    await page.click('#share');
    await page.waitForFunction(() => document.getElementById('share-dialog').open);
    assert.equal(await page.locator('#share-choice').inputValue(), 'SOLAR.DTA');
    assert.equal(await page.locator('#share-choice option').first().textContent(), 'SOLAR.DTA (current list)');
    const link = await page.locator('#share-link').inputValue();
    assert.equal(link, tool('link', '--base', addressOf(plain), join(EXAMPLES, 'SOLAR.DTA')).trim());

    const shot = join(work, 'code.png');
    writeFileSync(shot, await page.locator('#share-code').screenshot());
    assert.equal(execFileSync('zbarimg', ['--quiet', '--raw', shot], {encoding: 'utf8'}).trim(), link);
    // The code of the same size as the list tool's.
    const svg = join(work, 'solar.svg');
    tool('link', '--base', addressOf(plain), '--qr', svg, join(EXAMPLES, 'SOLAR.DTA'));
    const side = Number(/viewBox="0 0 (\d+) /.exec(readFileSync(svg, 'utf8'))[1]);
    assert.equal(Number(await page.locator('#share-code').getAttribute('data-modules')), side - 8);

    await page.click('#share-copy');
    await page.waitForFunction(() => document.getElementById('share-copied').textContent === 'Link copied.');
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), link);
    if (process.env.LEXIMORA_SCREENSHOTS) {
      await page.screenshot({path: join(SOURCE_DIR, 'docs/images/share.png')});
    }

    // Another list of the folder, chosen in the panel.
    await page.selectOption('#share-choice', 'COMPUTER.DTA');
    await page.waitForFunction(old => document.getElementById('share-link').value !== old, link);
    assert.equal(await page.locator('#share-link').inputValue(),
      tool('link', '--base', addressOf(plain), join(EXAMPLES, 'COMPUTER.DTA')).trim());
    // A list whose link no QR code holds: the link, and why there is no code.
    await page.evaluate(async () => {
      const noise = new Uint8Array(await (await fetch('leximora.wasm')).arrayBuffer()).slice(1000, 1000 + 4224);
      noise.set([1, 0, 5], 0);  // one word of five letters, the rest as it happens to be
      await leximoraLists.write('NOISE.DTA', noise);
    });
    await page.click('#share-dialog button[value=close]');
    await page.click('#share');
    await page.selectOption('#share-choice', 'NOISE.DTA');
    await page.waitForFunction(() => !document.getElementById('share-no-code').hidden);
    assert.match(await page.locator('#share-no-code').textContent(),
      /^No QR code: the link has \d+ characters, more than one QR code holds \(2953\)\./);
    assert.equal(await page.locator('#share-code').isVisible(), false);
    assert.ok((await page.locator('#share-link').inputValue()).includes('&name=NOISE'));
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });
});

describe('a shared link', () => {
  let weather;
  let weatherLink;
  before(() => {
    weather = join(work, 'weather', 'WEATHER.DTA');
    mkdirSync(join(work, 'weather'));
    tool('import', join(SOURCE_DIR, 'tests/tools/fixtures/weather.txt'), weather);
    weatherLink = tool('link', '--base', addressOf(plain), weather).trim();
  });

  it('asks, adds the list byte for byte and forgets the fragment', async () => {
    const page = await freshPage();
    await page.goto(weatherLink);
    await page.waitForFunction(() => document.getElementById('incoming-dialog').open);
    assert.equal(await page.locator('#incoming-question').textContent(),
      'Add the list WEATHER (20 words) to your lists?');
    await page.click('#incoming-add');
    await linkAnswered(page);
    assert.deepEqual(await listBytes(page, 'WEATHER.DTA'), Array.from(readFileSync(weather)));
    assert.equal(await status(page), 'Added WEATHER.DTA');
    assert.equal(page.url(), addressOf(plain));

    await page.reload();
    await linkAnswered(page);
    assert.equal(await page.evaluate(() => document.getElementById('incoming-dialog').open), false);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  it('adds nothing on Cancel', async () => {
    const page = await freshPage();
    await page.goto(weatherLink);
    await page.waitForFunction(() => document.getElementById('incoming-dialog').open);
    await page.click('#incoming-cancel');
    await linkAnswered(page);
    assert.equal(await listBytes(page, 'WEATHER.DTA'), null);
    assert.equal(page.url(), addressOf(plain));
    await page.context().close();
  });

  it('refuses a damaged link, saying why', async () => {
    const page = await freshPage();
    const data = weatherLink.slice(weatherLink.indexOf('#list=') + 6, weatherLink.indexOf('&name='));
    const cases = [
      {fragment: `#list=${data.slice(0, 600)}&name=WEATHER`, says: 'cut off or damaged'},
      {fragment: `#list=${data.replace(/^..../, 'AAAA')}&name=WEATHER`, says: 'damaged'},
      {fragment: `#list=${data}&name=TOO-LONG-NAME`, says: 'names no list'},
      {fragment: '#list=S0lNAAA&name=WEATHER', says: 'not a list file\'s 4224'},
    ];
    for (const c of cases) {
      // The first opens the page, the others change only its fragment.
      await page.goto(addressOf(plain) + c.fragment);
      await page.waitForFunction(says => document.getElementById('status').textContent.includes(says), c.says);
      await linkAnswered(page);
      assert.equal(await page.evaluate(() => document.getElementById('incoming-dialog').open), false, c.fragment);
      assert.match(await status(page), /^The list of the link was not added: /);
      assert.equal(page.url(), addressOf(plain));
    }
    assert.equal(await listBytes(page, 'WEATHER.DTA'), null);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  it('keeps to the limit of 50 lists', async () => {
    const page = await freshPage();
    await page.goto(addressOf(plain));
    await page.evaluate(async () => {
      await leximoraPage.listsReady;
      const bytes = await leximoraLists.read('SOLAR.DTA');
      for (let i = (await leximoraLists.names()).length; i < leximoraLists.LIMIT; i++) {
        await leximoraLists.write(`FULL${i}.DTA`, bytes);
      }
    });
    await page.goto(weatherLink);
    await page.waitForFunction(() => document.getElementById('incoming-dialog').open);
    await page.click('#incoming-add');
    await linkAnswered(page);
    assert.equal(await status(page), 'WEATHER.DTA: not added: the lists folder holds 50 lists, the most it may hold');
    assert.equal(await listBytes(page, 'WEATHER.DTA'), null);
    await page.context().close();
  });

  it('asks before it replaces a list of the same name', async () => {
    // Another SOLAR than the one the page starts with.
    const other = join(work, 'other', 'SOLAR.DTA');
    mkdirSync(join(work, 'other'));
    cpSync(weather, other);
    const page = await freshPage();
    const questions = [];
    page.on('dialog', dialog => {
      questions.push(dialog.message());
      dialog.accept();
    });
    await page.goto(tool('link', '--base', addressOf(plain), other).trim());
    await page.waitForFunction(() => document.getElementById('incoming-dialog').open);
    await page.click('#incoming-add');
    await linkAnswered(page);
    assert.deepEqual(questions, ['Replace SOLAR.DTA with the list SOLAR of the link?']);
    assert.deepEqual(await listBytes(page, 'SOLAR.DTA'), Array.from(readFileSync(other)));
    await page.context().close();
  });
});

describe('the class folder', () => {
  const publish = (...files) => tool('publish', '-o', join(work, 'site', 'lists'), ...files);
  const definition = word => `${word}\nA word of this week's list, ${word}.\n\n`;

  it('adds its lists to a fresh browser, updates untouched copies and leaves edited ones', async () => {
    const week = makeList('week1', 'WEEK', definition('apple') + definition('pear'));
    const extra = makeList('week1', 'EXTRA', definition('plum'));
    const solar = makeList('week1', 'SOLAR', definition('sun'));
    publish(week, extra, solar);

    const page = await freshPage();
    await page.goto(addressOf(school));
    let notes = await page.evaluate(() => leximoraShare.classFolder);
    assert.deepEqual(await listBytes(page, 'WEEK.DTA'), Array.from(readFileSync(week)));
    assert.deepEqual(await listBytes(page, 'EXTRA.DTA'), Array.from(readFileSync(extra)));
    // The SOLAR the page starts with is the pupil's, not the folder's.
    assert.deepEqual(await listBytes(page, 'SOLAR.DTA'), Array.from(readFileSync(join(EXAMPLES, 'SOLAR.DTA'))));
    assert.deepEqual(notes, ['From the class folder: EXTRA.DTA, WEEK.DTA',
      'SOLAR.DTA of the class folder not taken: you have a list of your own with that name']);

    // The program's catalogue shows them: Load's screen is the one the
    // headless backend shows in a folder of these lists.
    await page.click('#screen');
    await page.waitForFunction(() => leximoraPage.started);
    await press(page, ' n{Down}{Enter}');
    const expected = headlessScreen(' n{Down}{Enter}', work, {'WEEK.DTA': readFileSync(week), 'EXTRA.DTA': readFileSync(extra)});
    assert.equal(differences(await shownRgb(page), expected.rgb).count, 0);

    // The pupil changes EXTRA (as Edit's Replace would); the teacher changes both.
    const edited = readFileSync(week);
    await page.evaluate(async bytes => {
      await leximoraLists.write('EXTRA.DTA', Uint8Array.from(bytes), {replace: true});
    }, Array.from(edited));
    const week2 = makeList('week2', 'WEEK', definition('apple') + definition('cherry'));
    const extra2 = makeList('week2', 'EXTRA', definition('grape'));
    publish(week2, extra2);
    await page.reload();
    notes = await page.evaluate(() => leximoraShare.classFolder);
    assert.deepEqual(await listBytes(page, 'WEEK.DTA'), Array.from(readFileSync(week2)));
    assert.deepEqual(await listBytes(page, 'EXTRA.DTA'), Array.from(edited));
    assert.deepEqual(notes, ['From the class folder: WEEK.DTA (updated)',
      'EXTRA.DTA changed in the class folder; your copy has changes of yours, so it is kept']);
    assert.equal(await page.locator('#class-note').isVisible(), true);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  it('changes nothing where there is no class folder', async () => {
    const page = await freshPage();
    await page.goto(addressOf(plain));
    assert.deepEqual(await page.evaluate(() => leximoraShare.classFolder), []);
    assert.equal(await page.locator('#class-note').isVisible(), false);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });
});
