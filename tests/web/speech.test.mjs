// The toolbar's "Speak the words" switch in a real browser: the words Spell
// hands to the browser's voice, the switch kept over a reload, and a browser
// without a voice. speechSynthesis.speak is replaced only to see what it is
// given; cancel is watched and still called.
import assert from 'node:assert/strict';
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, describe, it} from 'node:test';
import {differences, headlessScreen, idle, openStarted, press, shownRgb, startBrowser} from './support.mjs';

// Past the title to the menu, Load's first list (COMPUTER), then Spell's
// first question; n asks the next word.
const TO_SPELL = ' n{Down}{Enter}{Enter}{Enter}{Down}{Down}{Enter}';

// What the page asked of the voice, in order: the text of each word said,
// and 'cancel' for each word cut off.
async function voiceCalls(page) {
  return page.evaluate(() => [...window.voiceCalls]);
}

function watchVoice() {
  window.voiceCalls = [];
  const synthesis = window.speechSynthesis;
  if (!synthesis) return;
  synthesis.speak = utterance => { window.voiceCalls.push(utterance.text); };
  const cancel = synthesis.cancel.bind(synthesis);
  synthesis.cancel = () => {
    window.voiceCalls.push('cancel');
    cancel();
  };
}

// A reload, past the start notice again.
async function reloadStarted(page) {
  await page.reload();
  await page.waitForFunction(() => leximoraPage.platform !== 0 && leximoraPage.stats.draws > 0);
  await page.click('#screen');
  await page.waitForFunction(() => leximoraPage.started);
}

async function setSwitch(page, on) {
  await idle(page);
  await page.setChecked('#speak', on);
  // The switch hands the keys back to the picture.
  await page.waitForFunction(() => document.activeElement === leximoraPage.view);
}

describe('spoken words in the page', () => {
  let browser;
  let page;
  before(async () => {
    browser = await startBrowser();
    const first = browser.context.pages()[0] || await browser.context.newPage();
    await first.addInitScript(watchVoice);
    page = await openStarted(browser);
  });
  after(async () => { await browser?.close(); });

  it('says nothing while the switch is off, as it is at first', async () => {
    assert.equal(await page.isChecked('#speak'), false);
    await press(page, TO_SPELL + 'n');
    assert.deepEqual(await voiceCalls(page), []);
  });

  it('keeps the switch over a reload, and Spell then says each question\'s word, cutting off the one before',
    async () => {
      await setSwitch(page, true);
      await reloadStarted(page);
      assert.equal(await page.isChecked('#speak'), true);
      const steps = [
        {keys: TO_SPELL, calls: ['cancel', 'computer']},
        {keys: 'n', calls: ['cancel', 'computer', 'cancel', 'keyboard']},
        // Spell's Audio switch silences the words with the spelling sounds.
        {keys: 'an', calls: ['cancel', 'computer', 'cancel', 'keyboard']},
        {keys: 'an', calls: ['cancel', 'computer', 'cancel', 'keyboard', 'cancel', 'mouse']},
      ];
      for (const step of steps) {
        await press(page, step.keys);
        assert.deepEqual(await voiceCalls(page), step.calls, `after ${step.keys}`);
      }
    });

  it('stops at once when switched off, and stays off over a reload', async () => {
    const earlier = (await voiceCalls(page)).length;
    await setSwitch(page, false);
    await press(page, 'n');
    // Switching off cuts off the word being said; no word follows.
    assert.deepEqual((await voiceCalls(page)).slice(earlier), ['cancel']);
    await reloadStarted(page);
    assert.equal(await page.isChecked('#speak'), false);
    await press(page, TO_SPELL + 'n');
    assert.deepEqual(await voiceCalls(page), []);
  });
});

describe('the switch in a browser without a voice', () => {
  let browser;
  let page;
  let work;
  before(async () => {
    work = mkdtempSync(join(tmpdir(), 'leximora-web-speech-'));
    browser = await startBrowser();
    const first = browser.context.pages()[0] || await browser.context.newPage();
    await first.addInitScript(() => {
      Object.defineProperty(window, 'speechSynthesis', {value: undefined, configurable: true});
      window.localStorage.setItem('leximora.speakWords', 'on');
      // Each time the status line is given a text.
      window.statusTexts = [];
      new MutationObserver(changes => {
        const status = document.getElementById('status');
        if (status && changes.some(change => status.contains(change.target))) window.statusTexts.push(status.textContent);
      }).observe(document, {childList: true, characterData: true, subtree: true});
    });
    page = await openStarted(browser);
  });
  after(async () => {
    await browser?.close();
    rmSync(work, {recursive: true, force: true});
  });

  it('says once that there is no voice, and the program runs on as without the switch', async () => {
    const script = TO_SPELL + 'nn';
    await press(page, script);
    assert.equal(await page.isChecked('#speak'), true);
    assert.equal(await page.textContent('#status'), 'This browser has no voice to speak the words.');
    const texts = await page.evaluate(() => window.statusTexts);
    assert.deepEqual(texts.filter(text => text.includes('no voice')).length, 1, JSON.stringify(texts));
    // Spell went on to its third question, as without the switch.
    const diff = differences(await shownRgb(page), headlessScreen(script, work).rgb);
    assert.equal(diff.count, 0, `${diff.count} pixels differ, first at ${JSON.stringify(diff.first)}`);
  });
});
