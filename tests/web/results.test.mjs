// The page's results in a real browser: Keep results (off at first, then
// remembered) keeps a Spell test's rows, Results shows them and downloads
// the desktop's CSV, Make a review list adds REVIEW.DTA, Clear results
// deletes them, and Print's view holds a list's three sheets.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, describe, it} from 'node:test';
import {openStarted, press, startBrowser} from './support.mjs';

// Build a two-word list PETS and save it; at the menu, Spell it: cat right,
// dog missed; then the score and back to the menu.
const BUILD = ' n' + '{Enter}' + 'cat{Enter}a small pet{F1}' + 'dog{Enter}it barks, "woof"{F1}' + '{F2}y' +
  'pets{Enter}' + 'n';
const ANSWERS = 'scat{Enter}n' + 'sdgo{Enter}n' + 'q';
const HEADING = 'time,pupil,list,word,definition,result\r\n';
const TIME = /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d$/;

let browser;
let page;
let work;

// The rows of the desktop's results file for that test, its time aside.
function rowsWithout(csv) {
  return csv.split('\r\n').filter(line => line !== '').map(line => {
    const comma = line.indexOf(',');
    return {time: line.slice(0, comma), rest: line.slice(comma + 1)};
  });
}

function pdfPages(pdf) {
  const pages = execFileSync('pdftotext', [pdf, '-']).toString().split('\f').filter(text => text.trim() !== '');
  return pages.map(text => text.replace(/\s+/g, ' '));
}

describe('results in the page', () => {
  before(async () => {
    work = mkdtempSync(join(tmpdir(), 'leximora-web-results-'));
    browser = await startBrowser();
    page = await openStarted(browser, {init: () => { window.print = () => { window.printed = true; }; }});
    page.on('dialog', dialog => dialog.accept());
  });
  after(async () => {
    await browser?.close();
    rmSync(work, {recursive: true, force: true});
  });

  it('keeps a Spell test only with Keep results on, and downloads the desktop\'s CSV', async () => {
    assert.equal(await page.isChecked('#keep-results'), false);
    await press(page, BUILD + '{Down}{Down}{Down}{Enter}' + ANSWERS);
    assert.deepEqual(await page.evaluate(() => leximoraResults.tests()), []);

    await page.check('#keep-results');
    await page.fill('#pupil', 'Zoë, 3b');
    await page.dispatchEvent('#pupil', 'change');
    await page.focus('#screen');
    // Spell is still highlighted at the menu.
    await press(page, '{Enter}' + ANSWERS);

    await page.click('#results');
    const cells = await page.$$eval('#results-table tbody td', tds => tds.map(td => td.textContent));
    assert.deepEqual(cells.slice(1), ['Zoë, 3b', 'PETS', '1 of 2', 'dog']);
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#results-download')]);
    assert.equal(download.suggestedFilename(), 'results.csv');
    const csv = readFileSync(await download.path(), 'utf8');
    assert.ok(csv.startsWith(HEADING), csv);
    const rows = rowsWithout(csv.slice(HEADING.length));
    for (const row of rows) assert.match(row.time, TIME);
    assert.deepEqual(rows.map(row => row.rest), [
      '"Zoë, 3b",PETS,cat,a small pet,right',
      '"Zoë, 3b",PETS,dog,"it barks, ""woof""",missed',
    ]);
  });

  it('makes a review list of the missed words, and asks before replacing it', async () => {
    await page.click('#results-review');
    await page.waitForFunction(() => /REVIEW\.DTA/.test(document.getElementById('status').textContent));
    const review = await page.evaluate(async () => Array.from(await leximoraLists.read('REVIEW.DTA')));
    assert.equal(review.length, 4224);
    assert.equal(review[0], 1);
    assert.equal(Buffer.from(review.slice(42, 45)).toString(), 'dog');
    // Again: the replace question (accepted here) comes first.
    await page.evaluate(() => leximoraPage.say(''));
    const [question] = await Promise.all([page.waitForEvent('dialog'), page.click('#results-review')]);
    assert.match(question.message(), /^Replace REVIEW\.DTA/);
    await page.waitForFunction(() => /REVIEW\.DTA/.test(document.getElementById('status').textContent));
  });

  it('remembers the switch and the results over a reload, and Clear results deletes them', async () => {
    await page.reload();
    await page.waitForFunction(() => typeof leximoraResults !== 'undefined');
    assert.equal(await page.isChecked('#keep-results'), true);
    assert.equal(await page.inputValue('#pupil'), 'Zoë, 3b');
    assert.equal((await page.evaluate(() => leximoraResults.tests())).length, 1);
    await page.click('#results');
    await page.click('#results-clear');
    assert.deepEqual(await page.evaluate(() => leximoraResults.tests()), []);
    assert.equal(await page.evaluate(() => localStorage.getItem('leximora.results')), null);
    assert.equal(await page.isVisible('#results-none'), true);
    await page.click('#results-dialog button[value=close]');
  });

  it('prints a list\'s word list, test sheet and answer key', async () => {
    await page.waitForFunction(() => leximoraPage.ready);
    await page.click('#print');
    await page.selectOption('#print-choice', 'PETS.DTA');
    await page.click('#print-ok');
    await page.waitForFunction(() => window.printed === true);
    const pdf = join(work, 'print.pdf');
    writeFileSync(pdf, await page.pdf({format: 'A4'}));
    const [list, test, key, more] = pdfPages(pdf);
    assert.equal(more, undefined);
    for (const [text, title] of [[list, 'Word list: PETS'], [test, 'Spelling test: PETS'], [key, 'Answer key: PETS']]) {
      assert.ok(text.includes(title), text);
      assert.ok(text.includes('a small pet') && text.includes('it barks, "woof"'), text);
    }
    for (const word of ['cat', 'dog']) {
      assert.ok(list.includes(word) && key.includes(word), word);
      assert.ok(!test.includes(word), test);
    }
  });
});
