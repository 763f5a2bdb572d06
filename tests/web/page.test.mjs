// The page's own parts in a real browser: the key bytes real key presses
// give (and that the browser does not act on them), lists dropped on the
// page, the picture's placement at 4:3 and full screen.
import assert from 'node:assert/strict';
import {after, before, describe, it} from 'node:test';
import {idle, openStarted, startBrowser} from './support.mjs';

let browser;
let page;

describe('the page around the program', () => {
  before(async () => {
    browser = await startBrowser();
    page = await openStarted(browser);
    // Every byte the page queues for the program, and whether the browser
    // was kept from acting on the key.
    await page.evaluate(() => {
      window.queued = [];
      const keys = leximoraPage.keys;
      const push = keys.push.bind(keys);
      keys.push = (...bytes) => {
        window.queued.push(...bytes);
        return push(...bytes);
      };
      window.kept = [];
      window.addEventListener('keydown', event => window.kept.push(event.defaultPrevented));
    });
  });
  after(async () => { await browser?.close(); });

  it('gives each key the bytes of the PC keyboard', async () => {
    const cases = [
      {key: 'Enter', bytes: [13]},
      {key: 'Backspace', bytes: [8]},
      {key: 'Tab', bytes: [9]},
      {key: 'Shift+Tab', bytes: [0, 15]},
      {key: 'F1', bytes: [0, 59]},
      {key: 'F2', bytes: [0, 60]},
      {key: 'Shift+F1', bytes: [0, 84]},
      {key: 'Alt+F10', bytes: [0, 113]},
      {key: 'F12', bytes: [0, 134]},
      {key: 'ArrowUp', bytes: [0, 72]},
      {key: 'ArrowDown', bytes: [0, 80]},
      {key: 'Control+Home', bytes: [0, 119]},
      {key: 'Delete', bytes: [0, 83]},
      {key: 'Alt+a', bytes: [0, 30]},
      {key: 'Alt+z', bytes: [0, 44]},
      {key: 'Alt+1', bytes: [0, 120]},
      {key: 'Control+b', bytes: [2]},
      {key: 'Control+BracketRight', bytes: [29]},
      {key: 'a', bytes: [97]},
      {key: 'Shift+A', bytes: [65]},
      {key: 'Space', bytes: [32]},
      // Letters of other layouts, as their keys send them (a French é on
      // the 2, a German ü left of the Enter key).
      {key: 'é', code: 'Digit2', bytes: [130]},
      {key: 'ü', code: 'BracketLeft', bytes: [129]},
      {key: 'Shift', bytes: []},
    ];
    for (const c of cases) {
      await idle(page);
      await page.evaluate(() => { window.queued.length = 0; window.kept.length = 0; });
      if (c.code) {
        await page.dispatchEvent('#screen', 'keydown', {key: c.key, code: c.code, bubbles: true, cancelable: true});
      } else {
        await page.keyboard.press(c.key);
      }
      const {queued, kept} = await page.evaluate(() => ({queued: [...window.queued], kept: [...window.kept]}));
      assert.deepEqual(queued, c.bytes, c.key);
      // The last key down is the key itself, after its modifiers.
      if (c.bytes.length > 0) assert.ok(kept[kept.length - 1], `${c.key} is kept from the browser`);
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
    const size = await page.evaluate(() => Module.FS.stat(leximoraPage.listsDir + '/SKY.DTA').size);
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

  it('goes full screen with the picture alone', async () => {
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement !== null);
    assert.equal(await page.evaluate(() => document.fullscreenElement.id), 'picture');
    // The keys go to the picture again.
    await page.waitForFunction(() => document.activeElement.id === 'screen');
    await page.evaluate(() => document.exitFullscreen());
  });
});
