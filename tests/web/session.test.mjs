// The browser edition in a real browser: a scripted session whose every
// screen must be pixel for pixel the headless backend's, its list kept in
// the browser's storage over a reload, lists added and downloaded through
// the toolbar, and the end of the program.
import assert from 'node:assert/strict';
import {execFileSync, spawnSync} from 'node:child_process';
import {copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, describe, it} from 'node:test';
import {differences, headlessScreen, idle, NATIVE_BUILD, openStarted, press, scriptTokens, shownRgb,
  SOURCE_DIR, startBrowser} from './support.mjs';

// Build a two-word list and save it, then Spell it with a right and a wrong
// answer; the words are asked in order.
const SESSION = ' n' + '{Enter}' + 'cat{Enter}a small pet{F1}' + 'dog{Enter}{F1}' + '{F2}y' + 'pets{Enter}' + 'n' +
  '{Down}{Down}{Down}{Enter}' + 'scat{Enter}' + 'sdgo{Enter}';

let browser;
let page;
let work;

async function readListFile(name) {
  return Buffer.from(await page.evaluate(async n => Array.from(await leximoraLists.read(n)), name));
}

// Runs script key by key in the page and compares each screen with the
// headless backend's after the same keys (from `done` on).
async function sameScreens(done, script) {
  let sofar = done;
  for (const token of scriptTokens(script)) {
    await press(page, token.script);
    sofar += token.script;
    const want = headlessScreen(sofar, work);
    const got = await shownRgb(page);
    const diff = differences(got, want.rgb);
    assert.equal(diff.count, 0, `after keys "${sofar}": ${diff.count} pixels differ, first at ` +
      JSON.stringify(diff.first));
  }
  return sofar;
}

describe('the page', () => {
  before(async () => {
    work = mkdtempSync(join(tmpdir(), 'leximora-web-test-'));
    browser = await startBrowser();
    page = await openStarted(browser, {listsDir: join(work, 'lists')});
  });
  after(async () => {
    await browser?.close();
    rmSync(work, {recursive: true, force: true});
  });

  it('shows every screen of a session as the headless backend does, and saves the same list file', async () => {
    await idle(page);
    const opening = headlessScreen('', work);
    assert.equal(differences(await shownRgb(page), opening.rgb).count, 0, 'the opening screen');
    const script = await sameScreens('', SESSION);
    const headless = headlessScreen(script, work);
    const saved = await readListFile('PETS.DTA');
    assert.equal(saved.length, 4224);
    assert.deepEqual(saved, readFileSync(join(headless.dir, 'PETS.DTA')));
  });

  it('keeps the lists over a reload, and Load finds the saved list', async () => {
    // Back to the menu, then give the page a moment to write its storage.
    await press(page, '{Esc}');
    await page.reload();
    await page.waitForFunction(() => leximoraPage.platform !== 0 && leximoraPage.stats.draws > 0);
    await page.click('#screen');
    const names = await page.evaluate(() => leximoraLists.names());
    assert.deepEqual(names, ['COMPUTER.DTA', 'PETS.DTA', 'SOLAR.DTA']);
    // The headless folder holds the saved list from the session's own run.
    const pets = readFileSync(join(headlessScreen(SESSION, work).dir, 'PETS.DTA'));
    const loaded = headlessScreen(' n{Down}{Enter}{Down}{Enter}{Enter}', work, {'PETS.DTA': pets}).rgb;
    await press(page, ' n{Down}{Enter}{Down}{Enter}{Enter}');
    assert.equal(differences(await shownRgb(page), loaded).count, 0, 'the loaded list on the screen');
  });

  it('adds list files and text lists through the chooser as the list tool makes them, with its notes and problems, and refuses a damaged file by name', async () => {
    const files = join(work, 'add');
    mkdirSync(files, {recursive: true});
    copyFileSync(join(NATIVE_BUILD, 'examples', 'SOLAR.DTA'), join(files, 'planets.dta'));
    // Each text list in a format of its own, with what makes it hard:
    // quotes inside quotes, a definition over two lines, a separator in a
    // quoted field, a heading.
    const texts = {
      'fruit.csv': 'word,definition\napple,"A round fruit, ""red"" or green"\npear,"Sweet,\nsoft"\nfig,\n',
      'semi.csv': 'cat;A small pet\ndog;"A pet; it barks"\n',
      'notes.tsv': 'owl\tA bird of the night\nbat\tIt flies too\n',
      'words.txt': '# my words\n\nsun\nThe star we see by day\n\nmoon\n',
      // A flash-card program's export: its settings, HTML and a tags column.
      'deck.txt': '#separator:Semicolon\n#html:true\n#tags column:3\napple ;"A fruit&nbsp;&amp; a tree<br>Red";food\n',
      // More notes than the toolbar shows of a file.
      'spaced.txt': ' sun\nHot\n\nmoon \nCold\n\n star \nFar\n\n\tsky\nBlue\n',
    };
    for (const [name, text] of Object.entries(texts)) writeFileSync(join(files, name), text);
    // A text the tool refuses, with a note besides.
    writeFileSync(join(files, 'bad.csv'), 'cat,A pet,extra\n dog ,A pet\n');
    writeFileSync(join(files, 'BROKEN.DTA'), Buffer.alloc(100, 65));
    // A spreadsheet's own file (a ZIP container, made by hand) is no text.
    writeFileSync(join(files, 'marks.xlsx'), Buffer.from('PK\x03\x04\x14\x00\x06\x00[Content_Types].xml', 'latin1'));
    const chosen = ['planets.dta', ...Object.keys(texts), 'bad.csv', 'marks.xlsx', 'BROKEN.DTA'];
    await page.setInputFiles('#chooser', chosen.map(n => join(files, n)));
    await page.waitForFunction(() => document.getElementById('status').textContent.includes('BROKEN'));
    const status = await page.textContent('#status');
    assert.match(status, /^BROKEN\.DTA: /m);
    assert.match(status, /^marks\.xlsx: is a spreadsheet \(\.xlsx or \.ods\) in its program's own format, not text; save it as CSV UTF-8 /m);
    assert.deepEqual(await readListFile('PLANETS.DTA'), readFileSync(join(files, 'planets.dta')));
    // Of each text the toolbar tells what the list tool's import does, the
    // problems before the notes, at most three lines and then how many more.
    const more = {'spaced.txt': ['spaced.txt: and 1 more note'], 'bad.csv': ['bad.csv: not added']};
    const lines = status.split('\n');
    for (const name of [...Object.keys(texts), 'bad.csv']) {
      const target = name.split('.')[0].toUpperCase() + '.DTA';
      const tool = spawnSync(join(NATIVE_BUILD, 'leximora-list'), ['import', name, target], {cwd: files, encoding: 'utf8'});
      const told = tool.stderr.split('\n').filter(line => line.startsWith(`leximora-list: ${name}:`))
        .map(line => line.replace('leximora-list: ', ''));
      const notes = told.filter(line => line.includes(': note: '));
      const problems = told.filter(line => !notes.includes(line));
      assert.deepEqual(lines.filter(line => line.startsWith(`${name}:`)),
        [...problems, ...notes].slice(0, 3).concat(more[name] ?? []), name);
      if (problems.length > 0) {
        assert.equal(tool.status, 1, name);
        continue;
      }
      assert.equal(tool.status, 0, tool.stderr);
      assert.ok(lines.includes(`Added ${target}`), name);
      assert.deepEqual(await readListFile(target), readFileSync(join(files, target)), name);
    }
    // The notes of the files are there to see: deck.txt's two, spaced.txt's.
    assert.ok(lines.includes('deck.txt:4: note: column 3 (the tags) is ignored: a list keeps a word and its definition'), status);
    assert.ok(lines.some(line => line.startsWith('spaced.txt:1: note: the blanks around the word')), status);
    // The toolbar with the batch's message, to look at.
    mkdirSync(join(SOURCE_DIR, 'build', 'web-test'), {recursive: true});
    await page.locator('#toolbar').screenshot({path: join(SOURCE_DIR, 'build', 'web-test', 'add-lists.png')});
    const names = await page.evaluate(() => leximoraLists.names());
    assert.ok(!names.includes('BROKEN.DTA'));
    // The README's picture of the page.
    await page.screenshot({path: join(SOURCE_DIR, 'build', 'web-test', 'page.png')});
  });

  it('downloads the current list as its 4,224 bytes', async () => {
    await page.click('#download');
    await page.waitForSelector('#download-dialog[open]');
    const choice = await page.inputValue('#download-choice');
    assert.equal(choice, 'PETS.DTA');
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download-ok')]);
    assert.equal(download.suggestedFilename(), 'PETS.DTA');
    const path = join(work, 'downloaded.DTA');
    await download.saveAs(path);
    const bytes = readFileSync(path);
    assert.equal(bytes.length, 4224);
    assert.deepEqual(bytes, await readListFile('PETS.DTA'));
  });

  it('ends on Ctrl-X with the page\'s notice, and starts again', async () => {
    await page.focus('#screen');
    await idle(page);
    await page.keyboard.press('Control+x');
    await page.waitForSelector('#ended:not([hidden])');
    assert.equal(await page.textContent('#ended p'), 'LEXIMORA has ended');
    assert.equal(await page.evaluate(() => leximoraPage.stats.exitStatus), 3);
    await Promise.all([page.waitForEvent('load'), page.click('#restart')]);
    await page.waitForFunction(() => leximoraPage.platform !== 0 && leximoraPage.stats.draws > 0);
    assert.equal(await page.evaluate(() => leximoraPage.started), false);
  });

  it('asks before the page is closed with words in no file, and only then', async () => {
    await page.click('#screen');
    await page.waitForFunction(() => leximoraPage.started);
    const asked = [];
    page.on('dialog', dialog => {
      asked.push(dialog.type());
      dialog.dismiss();
    });
    // At the menu nothing is unsaved: leaving needs no question.
    await press(page, ' n');
    assert.equal(await page.evaluate(() => leximoraPage.unsavedWork), false);
    // A word typed into Build and taken is in no file.
    await press(page, '{Enter}owl{Enter}a bird{F1}');
    assert.equal(await page.evaluate(() => leximoraPage.unsavedWork), true);
    await page.close({runBeforeUnload: true});
    await new Promise(done => setTimeout(done, 500));
    assert.deepEqual(asked, ['beforeunload']);
    assert.equal(page.isClosed(), false);
  });
});

