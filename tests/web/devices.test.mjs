// The page on every school device: a tablet with no keyboard (touch and the
// on-screen keys), the four window sizes and a 200 % zoom, the keyboard
// alone, a screen reader's view of the page, and a list file whose name is
// no list name.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, describe, it} from 'node:test';
import {differences, headlessScreen, idle, launchChromium, NATIVE_BUILD, openPage, press, shownRgb, SOURCE_DIR}
  from './support.mjs';

let chromium;
let work;

before(async () => {
  work = mkdtempSync(join(tmpdir(), 'leximora-web-devices-'));
  chromium = await launchChromium();
});
after(async () => {
  await chromium?.close();
  rmSync(work, {recursive: true, force: true});
});

// Records whether a text field ever had the focus (a system keyboard, with
// its autocorrect, would open for one).
function watchTextFocus() {
  window.textFieldFocused = [];
  document.addEventListener('focusin', event => {
    if (event.target.matches('textarea, [contenteditable], input:not([type=checkbox]):not([type=file])')) {
      window.textFieldFocused.push(event.target.id || event.target.tagName);
    }
  });
}

// The on-screen keys a key script's tokens are, tapped one by one when the
// program waits: Shift first for a character that needs it.
const PANEL_NAMES = {Enter: 'Enter', Esc: 'Esc', BS: 'Backspace', Up: 'Up', Down: 'Down', Left: 'Left',
  Right: 'Right', Ins: 'Insert', Del: 'Delete', F1: 'F1', F2: 'F2', Caps: 'Caps Lock'};
const SHIFTED = '~!@#$%^&*()_+{}|:"<>?';

function panelTokens(script) {
  const tokens = [];
  for (let i = 0; i < script.length; i++) {
    if (script[i] === '{') {
      const end = script.indexOf('}', i);
      tokens.push(PANEL_NAMES[script.slice(i + 1, end)]);
      i = end;
    } else {
      tokens.push(script[i] === ' ' ? 'Space' : script[i]);
    }
  }
  return tokens;
}

async function tapKey(page, name) {
  await page.getByRole('button', {name, exact: true}).first().tap();
}

// Taps the script's keys; capsLock says which letters Caps Lock types.
async function tapScript(page, script, {capsLock = false} = {}) {
  for (const name of panelTokens(script)) {
    await idle(page);
    if (name === 'Caps Lock') {
      capsLock = !capsLock;
      await tapKey(page, name);
      continue;
    }
    const letter = /^[a-zA-Z]$/.test(name);
    const needsShift = letter ? (name === name.toUpperCase()) !== capsLock : SHIFTED.includes(name);
    if (needsShift) await tapKey(page, 'Shift');
    await tapKey(page, name);
  }
  await idle(page);
}

// The picture's rectangle in the window (CSS pixels) as the page draws it
// into its canvas, and the key panel's.
async function placement(page) {
  return page.evaluate(() => {
    // As the page paints it, in a canvas of the view's size in the
    // screen's pixels.
    const view = leximoraPage.view;
    const box = view.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    const out = Module._malloc(24);
    Module._leximora_layout(Math.round(view.clientWidth * ratio), Math.round(view.clientHeight * ratio), out);
    const [x, y, w, h] = Module.HEAP32.subarray(out >> 2, (out >> 2) + 4);
    Module._free(out);
    const panel = document.getElementById('key-panel');
    return {
      picture: {left: box.left + view.clientLeft + x / ratio, top: box.top + view.clientTop + y / ratio,
        width: w / ratio, height: h / ratio},
      devicePixels: {width: w, height: h},
      panel: panel.hidden ? null : panel.getBoundingClientRect().toJSON(),
      window: {width: window.innerWidth, height: window.innerHeight},
      scrolls: document.documentElement.scrollHeight > window.innerHeight ||
        document.documentElement.scrollWidth > window.innerWidth,
    };
  });
}

function within(box, window, label) {
  assert.ok(box.left >= -0.5 && box.top >= -0.5 && box.left + box.width <= window.width + 0.5 &&
    box.top + box.height <= window.height + 0.5, `${label}: ${JSON.stringify(box)} in ${JSON.stringify(window)}`);
}

describe('a tablet without a keyboard', () => {
  let context;
  let page;
  before(async () => {
    context = await chromium.newContext({viewport: {width: 768, height: 1024}, hasTouch: true});
    await context.addInitScript(watchTextFocus);
    page = await openPage(context, chromium.url, {capture: true, listsDir: join(work, 'lists')});
  });
  after(async () => { await context?.close(); });

  // Build a list with the keys of the panel: capitals by Shift and by Caps
  // Lock, punctuation, the definition editor's keys, F1 and F2, a name.
  const BUILD = ' n{Enter}Cat{Enter}a pet{Left}{Left}{Ins}{Del}, it\'s "small"!{F1}{Caps}DOG{Caps}{Enter}{F1}' +
    '{F2}ypets{Enter}';

  it('starts with a tap, plays the tune, and builds a list on the on-screen keys as typed on a keyboard', async () => {
    await page.tap('#screen');
    await page.waitForFunction(() => leximoraPage.started);
    // The tune plays: the page's audio renders the speaker's sound.
    await page.waitForFunction(() => leximoraPage.capture.samples.some(block => block.some(s => s !== 0)));
    assert.equal(await page.isVisible('#key-panel'), true, 'the panel is shown at the first touch');
    await tapScript(page, BUILD);
    const keyboard = headlessScreen(BUILD.replaceAll('{Caps}', ''), work);
    assert.equal(differences(await shownRgb(page), keyboard.rgb).count, 0, 'the screen after the save');
    const saved = Buffer.from(await page.evaluate(async () => Array.from(await leximoraLists.read('PETS.DTA'))));
    assert.deepEqual(saved, readFileSync(join(keyboard.dir, 'PETS.DTA')));
    assert.deepEqual(await page.evaluate(() => window.textFieldFocused), [], 'no text field had the focus');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'the picture keeps the focus');
    // The README's picture of the page on a tablet.
    mkdirSync(join(SOURCE_DIR, 'build', 'web-test'), {recursive: true});
    await page.screenshot({path: join(SOURCE_DIR, 'build', 'web-test', 'tablet.png')});
  });

  it('names each key as the PC keyboard does, and gives each tap the physical key\'s event', async () => {
    await page.evaluate(() => {
      window.queued = [];
      const keys = leximoraPage.keys;
      const push = keys.push.bind(keys);
      keys.push = (...events) => {
        window.queued.push(...events);
        return push(...events);
      };
    });
    const EXTENDED = 256;
    const cases = [
      {taps: ['Enter'], keys: [13]}, {taps: ['Esc'], keys: [27]}, {taps: ['Backspace'], keys: [8]},
      {taps: ['Up'], keys: [72 + EXTENDED]}, {taps: ['Down'], keys: [80 + EXTENDED]},
      {taps: ['Left'], keys: [75 + EXTENDED]}, {taps: ['Right'], keys: [77 + EXTENDED]},
      {taps: ['Insert'], keys: [82 + EXTENDED]}, {taps: ['Delete'], keys: [83 + EXTENDED]},
      {taps: ['F1'], keys: [59 + EXTENDED]}, {taps: ['F2'], keys: [60 + EXTENDED]},
      {taps: ['Shift', 'F1'], keys: [84 + EXTENDED]}, {taps: ['Space'], keys: [32]},
      {taps: ['q'], keys: [113]}, {taps: ['Shift', 'Q'], keys: [81]}, {taps: ['Shift', '?'], keys: [63]},
      {taps: ['Caps Lock', 'Q', 'Shift', 'q', 'Caps Lock'], keys: [81, 113]},
      {taps: ['7', 'Shift', '&', '-', '\''], keys: [55, 38, 45, 39]},
    ];
    // Back at the menu, where none of these keys leads anywhere but Esc,
    // which is not let through: the queue is read before the program takes it.
    await page.evaluate(() => { leximoraPage.started = true; });
    for (const c of cases) {
      await page.evaluate(() => {
        window.queued.length = 0;
        // Kept from the program, so that no key acts.
        leximoraPage.queueKeyBefore = leximoraPage.queueKey;
        leximoraPage.queueKey = key => window.queued.push(key & 0x1FF);
      });
      for (const name of c.taps) await tapKey(page, name);
      const queued = await page.evaluate(() => {
        leximoraPage.queueKey = leximoraPage.queueKeyBefore;
        return [...window.queued];
      });
      assert.deepEqual(queued, c.keys, c.taps.join(' '));
    }
  });
});

describe('a screen reader', () => {
  let context;
  let page;
  before(async () => {
    context = await chromium.newContext({viewport: {width: 1024, height: 600}});
    page = await openPage(context, chromium.url, {listsDir: join(work, 'reader')});
    await page.click('#screen');
    await page.waitForFunction(() => leximoraPage.started);
  });
  after(async () => { await context?.close(); });

  const news = () => page.textContent('#screen-news');
  // The lines of the screen reader region, one a box of a row.
  const rowLines = () => page.locator('#screen-rows p').allTextContents();

  it('finds the main menu\'s items and the highlighted item\'s help in the accessibility tree', async () => {
    await press(page, ' n');
    const tree = await page.locator('body').ariaSnapshot();
    for (const item of ['Build', 'Load', 'Edit', 'Spell', 'Study', 'Change Directory', 'Delete', 'Setup Sound', 'Quit']) {
      assert.match(tree, new RegExp(`\\b${item}\\b`), item);
    }
    assert.match(tree, /BUILD: This function allows you to create/);
    assert.match(tree, /img "LEXIMORA"/);
    // The highlighted item is read as selected, on a line of its own: the
    // menu's rows hold the item and the help panel side by side.
    assert.ok((await rowLines()).includes('Build, selected'), await rowLines());
    // The next item and its help are announced when it is highlighted.
    await press(page, '{Down}');
    assert.match(await news(), /^Load, selected\nLOAD: This function will read a previously/);
    assert.doesNotMatch(await page.locator('body').ariaSnapshot(), /BUILD: This function|Build, selected/);
    assert.ok((await rowLines()).includes('Load, selected'));
  });

  it('tells which sound switch is on and announces a switch that flips', async () => {
    // From Load down to Setup Sound, and back to Load at the end.
    await press(page, '{Down}{Down}{Down}{Down}{Down}{Down}');
    assert.match(await news(), /^Setup Sound, selected\nSETUP SOUND: /);
    await press(page, '{Enter}');
    const on = 'Error sound ----- the natural PC beep          (On, selected/Off)';
    assert.ok((await rowLines()).includes(on), await rowLines());
    assert.ok((await page.locator('body').ariaSnapshot()).includes(on.replace(/ +/g, ' ')));
    await press(page, 'e');
    assert.equal(await news(), 'Error sound: Off, selected');
    assert.ok((await rowLines()).includes('Error sound ----- the natural PC beep          (On/Off, selected)'));
    await press(page, 'e');
    assert.equal(await news(), 'Error sound: On, selected');
    // Each switch named by the words before its dashes.
    for (const [key, name] of [['p', 'Page Attention'], ['s', 'Spelling Sounds']]) {
      await press(page, key);
      assert.equal(await news(), `${name}: Off, selected`);
      await press(page, key);
    }
    await press(page, 'q{Up}{Up}{Up}{Up}{Up}{Up}');
    assert.match(await news(), /^Load, selected$/m);
  });

  it('reads Spell\'s question, the typed answer and, after a wrong answer, the right word', async () => {
    // Load SOLAR, then Spell: the first question's definition is read.
    await press(page, '{Enter}{Down}{Enter}{Enter}');
    await press(page, '{Down}{Down}{Enter}');
    assert.match(await page.getAttribute('#screen', 'aria-label'), /^LEXIMORA: THE SPELL PROCESS$/);
    const rows = await page.textContent('#screen-rows');
    const word = await page.evaluate(async () => {
      const list = await leximoraLists.read('SOLAR.DTA');
      const length = list[2];
      return String.fromCharCode(...list.slice(42, 42 + length));
    });
    assert.ok(rows.includes('DEFINITION'), rows);
    // The options line's switches, named by what they switch.
    assert.ok((await rowLines()).some(line => line.includes('Graphics (On, selected/Off)')), await rowLines());
    await press(page, 'g');
    assert.equal(await news(), 'Graphics: Off, selected');
    await press(page, 'g');
    assert.equal(await news(), 'Graphics: On, selected');
    await press(page, 'sx');
    assert.match(await news(), /^x$/m, 'the typed letter');
    await press(page, '{Enter}');
    const tree = await page.locator('body').ariaSnapshot();
    assert.match(tree, /Sorry, you missed it\./);
    const spaced = [...word].join(' ');
    assert.ok(tree.includes(spaced), `the right word ${spaced} in ${tree}`);
    assert.ok((await news()).includes(spaced), 'and announced');
  });

  it('announces nothing once the Announce switch is off', async () => {
    await page.click('#announce');
    await page.focus('#screen');
    await press(page, 'n');
    assert.equal(await news(), '');
    await page.click('#announce');
    await page.focus('#screen');
  });
});

describe('a list file of any name', () => {
  it('adds it under a list name made of its letters and digits, says so, and asks before replacing', async () => {
    const context = await chromium.newContext({viewport: {width: 1024, height: 600}});
    const page = await openPage(context, chromium.url, {listsDir: join(work, 'named')});
    await page.click('#screen');
    await page.waitForFunction(() => leximoraPage.started);
    await idle(page);
    const files = join(work, 'named-files');
    mkdirSync(files, {recursive: true});
    const long = join(files, 'My Spelling List Week 3.txt');
    writeFileSync(long, 'sun\nThe star we see by day\n\nmoon\n');
    const none = join(files, '--- .txt');
    writeFileSync(none, 'sun\n');
    const status = () => page.textContent('#status');
    await page.setInputFiles('#chooser', [long, none]);
    await page.waitForFunction(() => document.getElementById('status').textContent.includes('---'));
    assert.equal(await status(), 'Added MYSPELLI.DTA\n' +
      'My Spelling List Week 3.txt: added as MYSPELLI.DTA, as a list name has at most 8 letters and digits\n' +
      '--- .txt: a list name needs a letter or a digit');
    execFileSync(join(NATIVE_BUILD, 'leximora-list'), ['import', long, join(files, 'MYSPELLI.DTA')]);
    const stored = () => page.evaluate(async () => Array.from(await leximoraLists.read('MYSPELLI.DTA')));
    assert.deepEqual(Buffer.from(await stored()), readFileSync(join(files, 'MYSPELLI.DTA')));
    // The name is taken now: it asks, and a No leaves the list alone.
    writeFileSync(long, 'star\nA sun far away\n');
    const asked = [];
    page.once('dialog', dialog => {
      asked.push(dialog.message());
      dialog.dismiss();
    });
    await page.setInputFiles('#chooser', [long]);
    await page.waitForFunction(() => document.getElementById('status').textContent.includes('left alone'));
    assert.deepEqual(asked, ['Replace MYSPELLI.DTA with My Spelling List Week 3.txt?']);
    assert.deepEqual(Buffer.from(await stored()), readFileSync(join(files, 'MYSPELLI.DTA')));
    await context.close();
  });

});

describe('every window size', () => {
  it('fits the picture and the key panel in the window at the four sizes and at 200 % zoom', async () => {
    const sizes = [
      {width: 768, height: 1024}, {width: 1024, height: 768}, {width: 1366, height: 768}, {width: 360, height: 640},
    ];
    const sizesOf = {};
    for (const zoom of [1, 2]) {
      for (const size of sizes) {
        const viewport = {width: Math.round(size.width / zoom), height: Math.round(size.height / zoom)};
        const context = await chromium.newContext({viewport, deviceScaleFactor: zoom, hasTouch: true});
        const page = await openPage(context, chromium.url);
        for (const keys of [false, true]) {
          await page.evaluate(shown => leximoraKeyPanel.setShown(shown), keys);
          const label = `${size.width}x${size.height} at ${zoom * 100} %${keys ? ' with the keys' : ''}`;
          const at = await placement(page);
          assert.equal(at.scrolls, false, `${label}: no scrolling`);
          within(at.picture, at.window, `${label}: the picture`);
          if (keys) within(at.panel, at.window, `${label}: the key panel`);
          // Picture and panel side by side or one above the other, apart.
          if (keys) {
            const apart = at.panel.left >= at.picture.left + at.picture.width - 0.5 ||
              at.panel.top >= at.picture.top + at.picture.height - 0.5;
            assert.ok(apart, `${label}: the panel beside or below the picture`);
          }
          // The toolbar's one row above the picture where the window is upright.
          if (size.width < size.height && zoom === 1) {
            const toolbar = await page.evaluate(() => document.getElementById('toolbar').getBoundingClientRect().toJSON());
            assert.ok(toolbar.bottom <= at.picture.top + 0.5, `${label}: the toolbar above the picture`);
          }
          sizesOf[label] = at.devicePixels.width;
        }
        await context.close();
      }
    }
    console.log(JSON.stringify(sizesOf));
    // Zoomed in, the picture keeps nearly its size in the screen's own
    // pixels: only the toolbar's larger letters take some.
    for (const size of sizes) {
      for (const keys of ['', ' with the keys']) {
        const plain = sizesOf[`${size.width}x${size.height} at 100 %${keys}`];
        const zoomed = sizesOf[`${size.width}x${size.height} at 200 %${keys}`];
        assert.ok(zoomed >= 0.9 * plain, `${size.width}x${size.height}${keys}: ${zoomed} at 200 %, ${plain} at 100 %`);
      }
    }
  });
});

describe('the keyboard alone', () => {
  // A page started with a key, waiting at the program's first key wait.
  async function startedByKeyboard(viewport) {
    const context = await chromium.newContext({viewport});
    const page = await openPage(context, chromium.url);
    await page.keyboard.press('Space');
    await page.waitForFunction(() => leximoraPage.started);
    await idle(page);
    return {context, page};
  }

  it('moves with F6 to the toolbar, goes through every control with Tab, back with Esc; leaves F5 to the browser', async () => {
    const {context, page} = await startedByKeyboard({width: 1024, height: 600});
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
    const ring = await page.evaluate(() => getComputedStyle(document.getElementById('picture')).backgroundColor);
    assert.equal(ring, 'rgb(255, 255, 85)', 'the picture shows that it has the focus');
    await page.keyboard.press('F6');
    const controls = await page.evaluate(() => [...document.querySelectorAll('#toolbar button, #toolbar input')]
      .filter(control => control.getClientRects().length > 0).map(control => control.id));
    const reached = [];
    for (let i = 0; i < controls.length; i++) {
      const focused = await page.evaluate(() => {
        const element = document.activeElement;
        const style = getComputedStyle(element);
        return {id: element.id, outline: style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2};
      });
      assert.ok(focused.outline, `${focused.id} shows its focus`);
      reached.push(focused.id);
      if (i + 1 < controls.length) await page.keyboard.press('Tab');
    }
    assert.deepEqual(reached, controls);
    await page.keyboard.press('Shift+Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), controls[controls.length - 2]);
    // Esc goes back to the picture and is not the program's (which would
    // end it at the opening screen).
    await page.keyboard.press('Escape');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
    await page.keyboard.press('F6');
    await page.keyboard.press('F6');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'F6 from the toolbar');
    assert.equal(await page.evaluate(() => leximoraPage.ending), false);
    // The browser's keys are the browser's: nothing reaches the program.
    await page.evaluate(() => {
      window.browserKeys = [];
      window.addEventListener('keydown', event => {
        if (!['Control', 'Shift'].includes(event.key)) window.browserKeys.push(event.defaultPrevented);
      });
    });
    const queuedBefore = await page.evaluate(() => leximoraPage.keys.length);
    // (Key presses sent to a page do not reach the browser's own shortcuts:
    // that the page leaves them alone is what can be seen here.)
    for (const key of ['F5', 'Control+r', 'Control+l', 'Control+f', 'Control+p']) await page.keyboard.press(key);
    assert.deepEqual(await page.evaluate(() => window.browserKeys), [false, false, false, false, false]);
    assert.equal(await page.evaluate(() => leximoraPage.keys.length), queuedBefore);
    await context.close();
  });

  it('opens the folded toolbar of a small window from its Toolbar button', async () => {
    const context = await chromium.newContext({viewport: {width: 512, height: 384}, deviceScaleFactor: 2});
    const page = await openPage(context, chromium.url);
    await page.keyboard.press('Space');
    await page.waitForFunction(() => leximoraPage.started);
    assert.equal(await page.evaluate(() => document.getElementById('app').classList.contains('folded')), true);
    await page.keyboard.press('F6');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'toolbar-fold');
    assert.equal(await page.isVisible('#add'), false);
    await page.keyboard.press('Enter');
    assert.equal(await page.getAttribute('#toolbar-fold', 'aria-expanded'), 'true');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'add');
    await page.keyboard.press('Escape');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
    assert.equal(await page.isVisible('#add'), false, 'folded again');
    await context.close();
  });

  it('leaves full screen when the program ends there', async () => {
    const {context, page} = await startedByKeyboard({width: 1024, height: 600});
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement !== null);
    await page.waitForFunction(() => document.activeElement.id === 'screen');
    await idle(page);
    await page.keyboard.press('Control+x');
    await page.waitForSelector('#ended:not([hidden])');
    await page.waitForFunction(() => document.fullscreenElement === null);
    await context.close();
  });
});
