// The page's own parts in a real browser: the key events real key presses
// give (and that the browser does not act on them), lists dropped on the
// page, the picture's placement at 4:3 and full screen.
import assert from 'node:assert/strict';
import {after, before, describe, it} from 'node:test';
import {idle, openStarted, paintedAsWhole, press, startBrowser} from './support.mjs';

let browser;
let page;

describe('the page around the program', () => {
  before(async () => {
    browser = await startBrowser();
    page = await openStarted(browser);
    // Every key event the page queues for the program, and whether the
    // browser was kept from acting on the key.
    await page.evaluate(() => {
      window.queued = [];
      const keys = leximoraPage.keys;
      const push = keys.push.bind(keys);
      keys.push = (...events) => {
        window.queued.push(...events);
        return push(...events);
      };
      window.kept = [];
      window.addEventListener('keydown', event => window.kept.push(event.defaultPrevented));
    });
  });
  after(async () => { await browser?.close(); });

  // A key event as the page queues it: the code, and 256 for an extended key.
  const EXTENDED = 256;

  it('gives each key the key event of the PC keyboard', async () => {
    const cases = [
      {key: 'Enter', keys: [13]},
      {key: 'Backspace', keys: [8]},
      {key: 'Tab', keys: [9]},
      {key: 'Shift+Tab', keys: [15 + EXTENDED]},
      {key: 'F1', keys: [59 + EXTENDED]},
      {key: 'F2', keys: [60 + EXTENDED]},
      {key: 'Shift+F1', keys: [84 + EXTENDED]},
      {key: 'Alt+F10', keys: [113 + EXTENDED]},
      {key: 'F12', keys: [134 + EXTENDED]},
      {key: 'ArrowUp', keys: [72 + EXTENDED]},
      {key: 'ArrowDown', keys: [80 + EXTENDED]},
      {key: 'Control+Home', keys: [119 + EXTENDED]},
      {key: 'Delete', keys: [83 + EXTENDED]},
      {key: 'Alt+a', keys: [30 + EXTENDED]},
      {key: 'Alt+z', keys: [44 + EXTENDED]},
      {key: 'Alt+1', keys: [120 + EXTENDED]},
      {key: 'Control+b', keys: [2]},
      {key: 'Control+BracketRight', keys: [29]},
      {key: 'a', keys: [97]},
      {key: 'Shift+A', keys: [65]},
      {key: 'Space', keys: [32]},
      // Letters of other layouts, as their keys send them (a French é on
      // the 2, a German ü left of the Enter key).
      {key: 'é', code: 'Digit2', keys: [130]},
      {key: 'ü', code: 'BracketLeft', keys: [129]},
      // AltGr types a layout's third character (the German @ on Q), though
      // the browser reports Ctrl and Alt with it.
      {key: '@', code: 'KeyQ', init: {ctrlKey: true, altKey: true, modifierAltGraph: true}, keys: [64]},
      {key: 'Shift', keys: []},
    ];
    for (const c of cases) {
      await idle(page);
      await page.evaluate(() => { window.queued.length = 0; window.kept.length = 0; });
      if (c.code) {
        await page.dispatchEvent('#screen', 'keydown',
          {key: c.key, code: c.code, bubbles: true, cancelable: true, ...c.init});
      } else {
        await page.keyboard.press(c.key);
      }
      const {queued, kept} = await page.evaluate(() => ({queued: [...window.queued], kept: [...window.kept]}));
      assert.deepEqual(queued, c.keys, c.key);
      // The last key down is the key itself, after its modifiers.
      if (c.keys.length > 0) assert.ok(kept[kept.length - 1], `${c.key} is kept from the browser`);
    }
  });

  it('adds a list dropped on the page', async () => {
    await page.evaluate(() => {
      const transfer = new DataTransfer();
      transfer.items.add(new File(['sun\nThe star we see by day\n\nmoon\n'], 'sky.txt', {type: 'text/plain'}));
      document.getElementById('app').dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, bubbles: true,
        cancelable: true}));
    });
    await page.waitForFunction(() => document.getElementById('status').textContent.includes('SKY'));
    assert.equal(await page.textContent('#status'), 'Added SKY.DTA');
    const size = await page.evaluate(async () => (await leximoraLists.read('SKY.DTA')).length);
    assert.equal(size, 4224);
  });

  it('names a dropped list with letters beyond ASCII as the file system does', async () => {
    await page.evaluate(() => {
      const transfer = new DataTransfer();
      transfer.items.add(new File(['sun\nThe star\n'], 'müll.txt', {type: 'text/plain'}));
      document.getElementById('app').dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, bubbles: true,
        cancelable: true}));
    });
    // Only a..z turn into capitals, as the program's name input does.
    await page.waitForFunction(() => document.getElementById('status').textContent.includes('MüLL'));
    assert.equal(await page.textContent('#status'), 'Added MüLL.DTA');
    const size = await page.evaluate(async () => (await leximoraLists.read('MüLL.DTA')).length);
    assert.equal(size, 4224);
  });

  it('places the picture at 4:3 in the middle, on black, at any size', async () => {
    for (const viewport of [{width: 1024, height: 600}, {width: 700, height: 900}, {width: 1600, height: 700}]) {
      await page.setViewportSize(viewport);
      await page.waitForTimeout(100);
      const shot = await page.evaluate(() => {
        const view = leximoraPage.view;
        const pixels = view.getContext('2d').getImageData(0, 0, view.width, view.height).data;
        const at = (x, y) => pixels[4 * (y * view.width + x)] + pixels[4 * (y * view.width + x) + 1] +
          pixels[4 * (y * view.width + x) + 2];
        // The picture's extent: rows and columns that are not all black.
        let top = -1, bottom = -1, left = -1, right = -1;
        for (let y = 0; y < view.height; y++) {
          for (let x = 0; x < view.width; x += 4) {
            if (at(x, y) > 0) {
              if (top < 0) top = y;
              bottom = y;
            }
          }
        }
        const middle = Math.floor((top + bottom) / 2);
        for (let x = 0; x < view.width; x++) {
          if (at(x, middle) > 0) {
            if (left < 0) left = x;
            right = x;
          }
        }
        return {width: view.width, height: view.height, top, bottom, left, right};
      });
      const pictureWidth = shot.right - shot.left + 1;
      const pictureHeight = shot.bottom - shot.top + 1;
      const label = JSON.stringify({viewport, shot});
      assert.ok(Math.abs(pictureWidth * 3 - pictureHeight * 4) <= 8, `4:3 ${label}`);
      assert.ok(pictureWidth === shot.width || pictureHeight === shot.height, `as large as fits ${label}`);
      assert.ok(Math.abs(shot.left - (shot.width - 1 - shot.right)) <= 1, `centred across ${label}`);
      assert.ok(Math.abs(shot.top - (shot.height - 1 - shot.bottom)) <= 1, `centred down ${label}`);
    }
  });

  it('paints only what a key changed, to the pixel as a paint of the whole picture', async () => {
    const second = await startBrowser();
    try {
      const other = await openStarted(second);
      await press(other, ' n');
      // Enlarged by 1x1, 2x3 and made smaller: the smoothing alone, the
      // sharp copy with it, and the smoothing's halved copies; menu moves,
      // then into Build and a word typed.
      const viewports = [{width: 1024, height: 600}, {width: 1920, height: 1080}, {width: 480, height: 400}];
      for (const [i, viewport] of viewports.entries()) {
        await other.setViewportSize(viewport);
        await other.waitForTimeout(100);
        const keys = ['{Down}', '{Down}', '{Up}', '{Up}'];
        if (i === viewports.length - 1) keys.push('{Enter}', 'c', 'a');
        for (const key of keys) {
          await press(other, key);
          await other.waitForFunction(() => !leximoraPage.paintPending);
          const differing = await other.evaluate(paintedAsWhole);
          const place = await other.evaluate(() => leximoraPage.place);
          assert.equal(differing, 0, `${key} in ${JSON.stringify(place)}`);
        }
      }
    } finally {
      await second.close();
    }
  });

  it('goes full screen with the picture alone', async () => {
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement !== null);
    assert.equal(await page.evaluate(() => document.fullscreenElement.id), 'picture');
    // The keys go to the picture again.
    await page.waitForFunction(() => document.activeElement.id === 'screen');
    await page.evaluate(() => document.exitFullscreen());
  });

  it('refuses a save outside the lists folder instead of losing it at the next visit', async () => {
    await page.reload();
    await page.waitForFunction(() => leximoraPage.platform !== 0 && leximoraPage.stats.draws > 0);
    await page.click('#screen');
    // Change Directory to /tmp, then Build a word and save it as OWLS.
    await press(page, ' n{Down}{Down}{Down}{Down}{Down}{Enter}/tmp{Enter}' + '{Up}{Up}{Up}{Up}{Up}{Enter}' +
      'owl{Enter}{F1}{F2}y' + 'owls{Enter}');
    const where = await page.evaluate(() => ({cwd: leximoraPage.currentDirectory(), tmp: Module.FS.readdir('/tmp'),
      unsaved: leximoraPage.unsavedWork}));
    assert.deepEqual(where, {cwd: '/tmp', tmp: ['.', '..'], unsaved: true});
  });

  it('keeps a Ctrl-X typed behind a full queue and ends the program at the next key wait', async () => {
    // A hundred keys and then Ctrl-X, faster than the program reads them.
    await idle(page);
    await page.evaluate(() => {
      const screen = document.getElementById('screen');
      const down = init => screen.dispatchEvent(new KeyboardEvent('keydown', {bubbles: true, cancelable: true, ...init}));
      for (let i = 0; i < 100; i++) down({key: 'a', code: 'KeyA'});
      down({key: 'x', code: 'KeyX', ctrlKey: true});
    });
    await page.waitForSelector('#ended:not([hidden])');
    const after = await page.evaluate(() => ({status: leximoraPage.stats.exitStatus, left: leximoraPage.keys.length}));
    // Read first: the 64 keys the queue holds were never taken.
    assert.deepEqual(after, {status: 3, left: 64});
  });
});
