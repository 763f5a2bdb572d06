// The page around LEXIMORA: the canvas the shown page is drawn into, the
// keys, the speaker in Web Audio, the lists folder (kept in the browser's
// storage by list-store.js) and the toolbar. The program (leximora.js) calls in through the leximoraPage
// object; the page calls the program through its exported functions.
'use strict';

// The lists folder; a test may put it where its own runs keep their lists.
const LISTS_DIR = window.leximoraListsDir || '/lists';
const SEED_DIR = '/seed';
const WIDTH = 640;
const HEIGHT = 350;
// Key presses not yet read, as the PC's type-ahead buffer; more are dropped.
// Ctrl-X is kept aside from them: never dropped, read first, and it ends a
// timed wait of the program at once.
const TYPE_AHEAD = 64;
const CTRL_X = 24;
const AUDIO_RATE = 48000;
const AUDIO_BLOCK = 1024;
// Where a part of the picture painted under a clip has the pixels of the
// whole: in Chromium's engine any rectangle; in Firefox's, rows across the
// whole width (at the side of a clip it smooths the last column as at the
// picture's edge); WebKit rounds a clipped part one level differently, so
// there the picture is painted whole each time.
const BLINK = /Chrome\//.test(navigator.userAgent);
const PAINTS_PART = BLINK || !/AppleWebKit/.test(navigator.userAgent);
const PAINTS_COLUMNS = BLINK;
// Where the page keeps its "Speak the words" switch.
const SPEAK_SETTING = 'leximora.speakWords';

// USB HID usage ids (keyboard page) of KeyboardEvent.code values.
const HID = (() => {
  const table = {
    Enter: 0x28, Escape: 0x29, Backspace: 0x2A, Tab: 0x2B, Space: 0x2C, Minus: 0x2D, Equal: 0x2E,
    BracketLeft: 0x2F, BracketRight: 0x30, Backslash: 0x31, IntlHash: 0x32, Semicolon: 0x33, Quote: 0x34,
    Backquote: 0x35, Comma: 0x36, Period: 0x37, Slash: 0x38, CapsLock: 0x39,
    PrintScreen: 0x46, ScrollLock: 0x47, Pause: 0x48, Insert: 0x49, Home: 0x4A, PageUp: 0x4B,
    Delete: 0x4C, End: 0x4D, PageDown: 0x4E, ArrowRight: 0x4F, ArrowLeft: 0x50, ArrowDown: 0x51,
    ArrowUp: 0x52, NumLock: 0x53, NumpadDivide: 0x54, NumpadMultiply: 0x55, NumpadSubtract: 0x56,
    NumpadAdd: 0x57, NumpadEnter: 0x58, Numpad0: 0x62, NumpadDecimal: 0x63, IntlBackslash: 0x64,
  };
  for (let i = 0; i < 26; i++) table['Key' + String.fromCharCode(65 + i)] = 0x04 + i;
  for (let i = 1; i <= 9; i++) table['Digit' + i] = 0x1E + i - 1;
  table.Digit0 = 0x27;
  for (let i = 1; i <= 12; i++) table['F' + i] = 0x3A + i - 1;
  for (let i = 1; i <= 9; i++) table['Numpad' + i] = 0x59 + i - 1;
  return table;
})();

// Keys the browser would act on that the program uses, kept from it while
// the picture has the focus even when they give no bytes.
const KEPT = new Set(['Tab', 'Backspace', 'Space', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'PageUp',
  'PageDown', 'Home', 'End', 'F1', 'F2', 'F3', 'F4', 'F7', 'F8', 'F9', 'F10', 'F12', 'Escape']);

// Keys the program has no use for that stay the browser's: reload, the
// address bar, find and print. (F6 moves between the page's parts.)
function browserKeeps(event) {
  if (event.altKey || event.metaKey) return false;
  if (event.code === 'F5' || event.code === 'F6') return !event.ctrlKey;
  return event.ctrlKey && ['KeyR', 'KeyL', 'KeyF', 'KeyP'].includes(event.code);
}

const $ = id => document.getElementById(id);

// Runs paint with context clipped to a rectangle.
function clipped(context, x, y, width, height, paint) {
  context.save();
  context.beginPath();
  context.rect(x, y, width, height);
  context.clip();
  paint();
  context.restore();
}

// The rows of areas across the whole width, those that overlap or meet
// joined: each row is painted once.
function wholeRows(areas) {
  const rows = [];
  for (const [top, bottom] of [...areas].sort((a, b) => a[0] - b[0])) {
    const last = rows[rows.length - 1];
    if (last && top <= last[1]) last[1] = Math.max(last[1], bottom);
    else rows.push([top, bottom, 0, WIDTH]);
  }
  return rows;
}

const leximoraPage = {
  ready: false,  // the program's runtime is up
  listsDir: LISTS_DIR,
  platform: 0,
  program: 0,
  keys: [],  // code | extended << 8 of each key press not yet read
  ctrlX: false,  // a Ctrl-X not yet read
  layout: null,  // the keyboard's layout map, where the browser gives one
  started: false,
  ending: false,
  unsavedWork: false,
  // Test and measuring hooks: what the page did, and when.
  stats: {
    draws: 0, frames: 0, firstPicture: null, keyToCanvas: [], timers: 0, audioCallbacks: 0, waits: 0, keyWaits: 0,
  },
  // {samples: [], tones: []} records the speaker's stream for the tests.
  capture: window.leximoraCaptureSound ? {samples: [], tones: []} : null,

  view: null,
  source: null,
  sourceContext: null,
  sharp: null,
  image: null,
  pixels: null,
  palette: null,
  keyPressedAt: null,
  paintPending: false,
  textPending: null,  // the program's copy of the screen text, not yet shown
  afterFrame: null,  // a channel whose messages run after a frame
  place: null,  // where the picture goes in the screen canvas, as last laid out
  viewSize: null,  // the screen canvas's size in CSS pixels, as last laid out
  changed: [],  // the areas of the source changed since the last paint, [top, bottom, left, right)

  audio: null,
  audioNode: null,

  waiter: null,
  gateEvent: null,  // the key press that opened the start notice
  listsReady: null,  // resolves once the lists folder is ready for the program
  noStorageSaid: false,

  attach(platform) { this.platform = platform; },

  // A copy of text in the program's memory, which the program frees.
  newString(text) {
    const size = Module.lengthBytesUTF8(text) + 1;
    const pointer = Module._malloc(size);
    Module.stringToUTF8(text, pointer, size);
    return pointer;
  },

  // The program's current directory.
  currentDirectory() {
    if (!this.platform) return this.listsDir;
    const pointer = Module._leximora_current_directory(this.platform);
    const path = Module.UTF8ToString(pointer);
    Module._free(pointer);
    return path;
  },
  attachProgram(program) { this.program = program; },

  // Picture ------------------------------------------------------------------

  setUpPicture() {
    this.view = $('screen');
    this.source = document.createElement('canvas');
    this.source.width = WIDTH;
    this.source.height = HEIGHT;
    this.sourceContext = this.source.getContext('2d');
    this.sharp = document.createElement('canvas');
    this.image = this.sourceContext.createImageData(WIDTH, HEIGHT);
    this.pixels = new Uint32Array(this.image.data.buffer);
    // Its size read here, where the layout is done: read in a frame's
    // callback it would have the browser lay out the page there first.
    new ResizeObserver(() => {
      this.viewSize = [this.view.clientWidth, this.view.clientHeight];
      this.paint();
    }).observe(this.view);
    this.afterFrame = new MessageChannel();
    this.afterFrame.port1.onmessage = () => this.showText();
  },

  // The page's 640x350 colour numbers into the source canvas, then onto the
  // screen. Called only when the shown page has changed, once for each run
  // of rows that did: rows top to bottom - 1, columns left to right - 1.
  draw(pointer, top = 0, bottom = HEIGHT, left = 0, right = WIDTH) {
    if (!this.palette) {
      const colours = Module.HEAPU32.subarray(Module._leximora_palette() >> 2, (Module._leximora_palette() >> 2) + 16);
      // ImageData is bytes R, G, B, A: as a little-endian word 0xAABBGGRR.
      this.palette = Uint32Array.from(colours, c => 0xFF000000 | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF));
    }
    const page = Module.HEAPU8.subarray(pointer, pointer + WIDTH * HEIGHT);
    const pixels = this.pixels;
    const palette = this.palette;
    for (let row = top; row < bottom; row++) {
      for (let i = row * WIDTH + left, end = row * WIDTH + right; i < end; i++) pixels[i] = palette[page[i] & 15];
    }
    this.sourceContext.putImageData(this.image, 0, 0, left, top, right - left, bottom - top);
    this.changed.push([top, bottom, left, right]);
    // Many areas before a paint (a hidden page has no frames): one that
    // holds them.
    if (this.changed.length > 32) {
      const edge = (i, pick) => pick(...this.changed.map(area => area[i]));
      this.changed = [[edge(0, Math.min), edge(1, Math.max), edge(2, Math.min), edge(3, Math.max)]];
    }
    // The screen shows it at the next frame the browser paints; scaling it
    // there keeps the program's waits (and its tunes) on time.
    if (!this.paintPending) {
      this.paintPending = true;
      this.stats.frames++;
      requestAnimationFrame(() => {
        this.paintPending = false;
        this.paint(false);
        if (this.stats.firstPicture === null) this.stats.firstPicture = performance.now();
        // A task posted now runs once this frame's work is done.
        if (this.textPending !== null) this.afterFrame.port2.postMessage(null);
      });
    }
    this.stats.draws++;
    const now = performance.now();
    if (this.keyPressedAt !== null) {
      this.stats.keyToCanvas.push(now - this.keyPressedAt);
      this.keyPressedAt = null;
    }
  },

  // The source onto the screen canvas at 4:3, centred on black: enlarged
  // by whole numbers with sharp pixels, then smoothly for the last fraction.
  // Unless whole, only the rows the program changed since the last paint
  // are painted again (with the few around them that the smoothing mixes
  // in): on a slow machine the browser's scaling of the whole picture is
  // most of the time from a key to its picture.
  paint(whole = true) {
    if (!this.view || !this.ready) return;
    if (!PAINTS_PART) whole = true;
    const ratio = window.devicePixelRatio || 1;
    const [shownWidth, shownHeight] = this.viewSize || [this.view.clientWidth, this.view.clientHeight];
    const width = Math.max(1, Math.round(shownWidth * ratio));
    const height = Math.max(1, Math.round(shownHeight * ratio));
    if (this.view.width !== width || this.view.height !== height) {
      this.view.width = width;
      this.view.height = height;
      whole = true;
    }
    let place = this.place;
    if (!place || place.width !== width || place.height !== height) {
      const out = Module._malloc(24);
      Module._leximora_layout(width, height, out);
      const [x, y, w, h, scaleX, scaleY] = Module.HEAP32.subarray(out >> 2, (out >> 2) + 6);
      Module._free(out);
      place = this.place = {width, height, x, y, w, h, scaleX, scaleY};
      whole = true;
    }
    let areas = PAINTS_COLUMNS ? this.changed : wholeRows(this.changed);
    this.changed = [];
    const context = this.view.getContext('2d');
    context.fillStyle = '#000';
    if (whole) {
      areas = [[0, HEIGHT, 0, WIDTH]];
      context.fillRect(0, 0, width, height);
    }
    const {x, y, w, h, scaleX, scaleY} = place;
    if (w <= 0 || areas.length === 0) return;
    // At 1x1 the sharp copy would be the source itself.
    let picture = this.source;
    if (scaleX !== 1 || scaleY !== 1) {
      if (this.sharp.width !== WIDTH * scaleX || this.sharp.height !== HEIGHT * scaleY) {
        this.sharp.width = WIDTH * scaleX;
        this.sharp.height = HEIGHT * scaleY;
        areas = [[0, HEIGHT, 0, WIDTH]];
      }
      const sharp = this.sharp.getContext('2d');
      sharp.imageSmoothingEnabled = false;
      for (const [top, bottom, left, right] of areas) {
        clipped(sharp, left * scaleX, top * scaleY, (right - left) * scaleX, (bottom - top) * scaleY,
          () => sharp.drawImage(this.source, 0, 0, this.sharp.width, this.sharp.height));
      }
      picture = this.sharp;
    }
    // The smoothing reads a few pixels each side of a pixel: two when it
    // enlarges (a pixel's centre between the second and third of four),
    // and when it makes smaller, levels of halved copies whose pixels each
    // stand for up to twice the reduction. span maps the sharp copy's
    // [from, to) along one axis to the screen canvas's.
    const span = (from, to, size, start, length) => {
      const margin = 2 + (length < size ? 1 + Math.ceil(8 * size / length) : 0);
      return [Math.max(start, Math.floor(start + (from - margin) * length / size)),
        Math.min(start + length, Math.ceil(start + (to + margin) * length / size))];
    };
    context.imageSmoothingEnabled = true;
    context.imageSmoothingQuality = 'high';
    // Each area on black, as the whole picture is (some engines' smoothing
    // leaves pixels not quite opaque), one after the other: where the
    // areas with their margins overlap, the last paints the same pixels
    // again. (One clip of several rectangles is not pixel-exact in every
    // engine where they meet.)
    for (const [top, bottom, left, right] of areas) {
      const [x0, x1] = span(left * scaleX, right * scaleX, WIDTH * scaleX, x, w);
      const [y0, y1] = span(top * scaleY, bottom * scaleY, HEIGHT * scaleY, y, h);
      clipped(context, x0, y0, x1 - x0, y1 - y0, () => {
        if (!whole) context.fillRect(x0, y0, x1 - x0, y1 - y0);
        context.drawImage(picture, x, y, w, h);
      });
    }
  },

  // Keys ---------------------------------------------------------------------

  onKeyDown(event) {
    // The key that passed the start notice only starts the program.
    if (!this.started || this.ending || event.isComposing || event === this.gateEvent || browserKeeps(event)) return;
    const usage = HID[event.code] || 0;
    const chars = [...event.key];
    const typed = chars.length === 1 ? chars[0].codePointAt(0) : 0;
    // What the layout puts on the key unmodified: the browser's layout map
    // where it has one, else the typed letter in lower case.
    const unmodified = (this.layout && this.layout.get(event.code)) || (typed ? chars[0].toLowerCase() : '');
    const character = [...unmodified].length === 1 ? unmodified.codePointAt(0) : 0;
    const modifiers = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
      (event.getModifierState('NumLock') ? 8 : 0) | (event.getModifierState('AltGraph') ? 16 : 0);
    const key = Module._leximora_key(usage, modifiers, character, typed);
    if (key || KEPT.has(event.code) || event.ctrlKey || event.altKey) event.preventDefault();
    if (key) this.queueKey(key);
  },

  // The key event of a key the page presses itself (the on-screen keys):
  // code as KeyboardEvent.code names the key, character what it types
  // unmodified and typed what it types with these modifiers (bits as for
  // the program's leximora_key). Queued as a key press; false when the
  // program is not there to take it.
  pressKey(code, modifiers, character, typed) {
    if (!this.started || this.ending) return false;
    const key = Module._leximora_key(HID[code] || 0, modifiers, character ? character.codePointAt(0) : 0,
      typed ? typed.codePointAt(0) : 0);
    if (key) this.queueKey(key);
    return true;
  },

  queueKey(key) {
    if ((key & 0x1FF) === CTRL_X) {
      this.ctrlX = true;
    } else {
      if (this.keys.length >= TYPE_AHEAD) return;
      this.keys.push(key & 0x1FF);
    }
    this.keyPressedAt = performance.now();
    this.wake(true);
  },

  // The keys not yet read, a waiting Ctrl-X among them.
  keyCount() {
    return this.keys.length + (this.ctrlX ? 1 : 0);
  },

  takeKey() {
    if (this.ctrlX) {
      this.ctrlX = false;
      return CTRL_X;
    }
    return this.keys.shift();
  },

  // Waits --------------------------------------------------------------------

  // The program's wait: until ms have passed (ms < 0: no end) or, with
  // onKey, a key has come. Nothing runs in the meantime.
  wait(ms, onKey) {
    this.stats.waits++;
    if (onKey) this.stats.keyWaits++;
    return new Promise(resolve => {
      let timer = null;
      const done = () => {
        if (timer !== null) clearTimeout(timer);
        this.waiter = null;
        resolve();
      };
      this.waiter = {onKey: Boolean(onKey), done};
      if (ms >= 0) {
        this.stats.timers++;
        timer = setTimeout(done, ms);
      }
    });
  },

  wake(byKey) {
    if (this.waiter && (!byKey || this.waiter.onKey || this.ctrlX)) this.waiter.done();
  },

  // The start notice waits for a key, a click or a tap: only then may the page
  // start its sound, so the start-up run is heard. The key is not the
  // program's: Esc, Ctrl-X or Enter there start it as a click does.
  waitForStart() {
    this.view.focus();
    return new Promise(resolve => {
      const start = event => {
        if (event.type === 'keydown') {
          if (['Shift', 'Control', 'Alt', 'Meta', 'AltGraph', 'CapsLock'].includes(event.key)) return;
          if (browserKeeps(event)) return;
          event.preventDefault();
          this.gateEvent = event;
        }
        // Every engine takes a click or the end of a touch as the gesture
        // that may start sound (some not a pointerdown); no click follows
        // a touch that started.
        if (event.type === 'touchend') event.preventDefault();
        this.startNow = null;
        window.removeEventListener('keydown', start, true);
        this.view.removeEventListener('click', start);
        this.view.removeEventListener('touchend', start);
        const running = this.startAudio();
        this.started = true;
        this.view.focus();
        // The program's clock starts once the sound runs, so the start-up
        // run's first notes are not squeezed by the audio starting up.
        Promise.all([Promise.race([running, new Promise(done => setTimeout(done, 500))]), this.listsReady])
          .then(() => resolve());
      };
      // The on-screen keys pass the notice too.
      this.startNow = start;
      window.addEventListener('keydown', start, true);
      this.view.addEventListener('click', start);
      this.view.addEventListener('touchend', start);
    });
  },

  // Sound --------------------------------------------------------------------

  // Starts the sound; resolves when it runs. The speaker's samples go to an
  // AudioWorklet, which browsers offer only to secure pages (HTTPS, or
  // this machine); a page served over plain HTTP keeps the deprecated
  // ScriptProcessorNode, which pulls the same blocks.
  startAudio() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return Promise.resolve();
    try {
      // The rate the window asks its audio device for.
      this.audio = new Context({latencyHint: 'interactive', sampleRate: AUDIO_RATE});
    } catch (error) {
      this.audio = null;
      return Promise.resolve();
    }
    const running = this.audio.resume().catch(() => {});
    const audio = this.audio;
    const output = audio.audioWorklet && typeof AudioWorkletNode === 'function'
      ? audio.audioWorklet.addModule('audio-worklet.js').then(() => this.startWorklet(audio),
        () => this.startScriptProcessor(audio))
      : Promise.resolve(this.startScriptProcessor(audio));
    return Promise.all([running, output.catch(() => {})]);
  },

  startWorklet(audio) {
    if (audio !== this.audio) return;
    const node = new AudioWorkletNode(audio, 'leximora-speaker', {numberOfInputs: 0, numberOfOutputs: 1,
      outputChannelCount: [1], processorOptions: {ahead: 2}});
    node.port.onmessage = () => {
      const block = new Float32Array(AUDIO_BLOCK);
      this.renderAudio(block);
      node.port.postMessage(block, [block.buffer]);
    };
    node.connect(audio.destination);
    this.audioNode = node;
    this.stats.audioOutput = 'worklet';
  },

  startScriptProcessor(audio) {
    if (audio !== this.audio) return;
    this.audioNode = audio.createScriptProcessor(AUDIO_BLOCK, 0, 1);
    this.audioNode.onaudioprocess = event => this.renderAudio(event.outputBuffer.getChannelData(0));
    this.audioNode.connect(audio.destination);
    this.stats.audioOutput = 'script-processor';
  },

  audioRate() { return this.audio ? this.audio.sampleRate : 0; },
  audioBlock() { return AUDIO_BLOCK; },

  renderAudio(out) {
    this.stats.audioCallbacks++;
    const pointer = this.platform ? Module._leximora_render(this.platform, out.length) : 0;
    if (!pointer) {
      out.fill(0);
      return;
    }
    const samples = Module.HEAPF32.subarray(pointer >> 2, (pointer >> 2) + out.length);
    out.set(samples);
    if (this.capture) this.capture.samples.push(Int16Array.from(samples, s => Math.round(s * 32768)));
  },

  audioSuspend() {
    if (this.audio) this.audio.suspend();
  },

  audioResume() {
    if (this.audio) this.audio.resume();
  },

  toneLog(on, sample, divisor, bell) {
    if (this.capture) this.capture.tones.push({on: on !== 0, sample, divisor, bell: bell !== 0});
  },

  // Spoken words --------------------------------------------------------------

  noVoiceSaid: false,

  speakingOn() { return $('speak').checked; },

  setUpSpeech() {
    const box = $('speak');
    try {
      box.checked = window.localStorage.getItem(SPEAK_SETTING) === 'on';
    } catch (error) {
      box.checked = false;  // no storage for the page: the switch starts off
    }
    box.addEventListener('change', () => {
      try {
        window.localStorage.setItem(SPEAK_SETTING, box.checked ? 'on' : 'off');
      } catch (error) {}
      if (!box.checked && window.speechSynthesis) window.speechSynthesis.cancel();
      if (box.checked && !window.speechSynthesis) this.noVoice();
      if (this.view) this.view.focus();
    });
    if (box.checked && !window.speechSynthesis) this.noVoice();
  },

  // Said once; the program goes on as without the switch.
  noVoice() {
    if (this.noVoiceSaid) return;
    this.noVoiceSaid = true;
    this.say('This browser has no voice to speak the words.');
  },

  // The program's word, said while it goes on: a new word cuts off the one
  // before. Returns at once.
  speak(text) {
    if (!this.speakingOn() || !text) return;
    const synthesis = window.speechSynthesis;
    if (!synthesis || typeof SpeechSynthesisUtterance === 'undefined') {
      this.noVoice();
      return;
    }
    synthesis.cancel();
    const utterance = new SpeechSynthesisUtterance(text);
    utterance.lang = 'en';
    utterance.onerror = event => {
      // A word cut off by the next is no fault.
      if (event.error !== 'interrupted' && event.error !== 'canceled') this.noVoice();
    };
    synthesis.speak(utterance);
  },

  // Lists in the browser's storage ------------------------------------------

  // The first visit finds the example lists in the folder; resolves when the
  // folder is ready for the program.
  async seedLists() {
    const seeds = {};
    for (const name of Module.FS.readdir(SEED_DIR)) {
      if (name !== '.' && name !== '..') seeds[name] = Module.FS.readFile(SEED_DIR + '/' + name);
    }
    Module.ENV.HOME = LISTS_DIR;
    this.keepOthersReadOnly('/');
    if (!await leximoraLists.ready) this.noStorage();
    try {
      await leximoraLists.seed(seeds);
    } catch (error) {
      this.say('The example lists could not be put in the browser\'s storage.');
    }
    this.showStorage();
  },

  // Said once; the page runs on with its lists in memory.
  noStorage() {
    if (this.noStorageSaid) return;
    this.noStorageSaid = true;
    this.say('This browser keeps no lists for this page: lists last only until the page is closed.');
  },

  // The toolbar's line on how long the lists are kept.
  showStorage() {
    const line = $('storage');
    if (!line) return;
    if (!leximoraLists.kept) {
      line.textContent = 'Lists kept until the page closes';
    } else if (leximoraLists.persisted === true) {
      line.textContent = 'Lists kept for good';
    } else {
      line.textContent = 'Lists kept (the browser may clear them)';
    }
  },

  // Only the lists folder is kept in the browser's storage: every other
  // directory is made read-only, so that a list saved after Change
  // Directory is refused as on a write-protected disk, not lost at the
  // next visit.
  keepOthersReadOnly(path) {
    if (path === LISTS_DIR || path === '/dev' || path === '/proc') return;
    for (const name of Module.FS.readdir(path)) {
      if (name === '.' || name === '..') continue;
      const full = (path === '/' ? '' : path) + '/' + name;
      if (Module.FS.isDir(Module.FS.stat(full).mode)) this.keepOthersReadOnly(full);
    }
    Module.FS.chmod(path, 0o555);
  },

  // Toolbar ------------------------------------------------------------------

  // A new message is read from its start, however far the last one was
  // scrolled.
  say(text) {
    const status = $('status');
    status.textContent = text;
    status.scrollTop = 0;
  },

  // At a key wait where the shown page's text rows or how their cells look
  // changed: the screen reader region (screen-text.js) shows them, read
  // from the program's copy (shown) then. While a picture waits for its
  // frame they are shown once that frame is done: on a slow machine their
  // work and layout held the picture back.
  screenText(shown) {
    if (typeof leximoraScreenText === 'undefined') return;
    this.textPending = shown;
    if (!this.paintPending) this.showText();
  },

  showText() {
    if (this.textPending === null) return;
    const shown = this.textPending;
    this.textPending = null;
    const read = looks => {
      const pointer = Module._leximora_shown_text(shown, looks);
      const text = Module.UTF8ToString(pointer);
      Module._free(pointer);
      return text.split('\n').slice(0, 25);
    };
    leximoraScreenText.show(read(0), read(1));
    // Laid out now, not in the next frame: after a layout under the
    // pointer the browser finds again what the pointer is over, at the
    // start of the next frame, and that frame is the next key's.
    void $('screen').offsetHeight;
  },

  async addFiles(files) {
    const lines = await leximoraLists.addFiles(files,
      (name, fileName) => window.confirm(`Replace ${name} with ${fileName}?`));
    this.say(lines.join('\n'));
    this.view.focus();
  },

  // The folder's list files, the current list's first.
  async listFiles() {
    const names = await leximoraLists.names();
    let current = '';
    if (this.program) {
      const pointer = Module._leximora_current_list(this.program);
      current = Module.UTF8ToString(pointer);
      Module._free(pointer);
    }
    const at = names.indexOf(current);
    if (at > 0) names.unshift(...names.splice(at, 1));
    return {names, current: at >= 0 ? current : ''};
  },

  async chooseDownload() {
    const {names, current} = await this.listFiles();
    if (names.length === 0) {
      this.say('There is no list here to download.');
      return;
    }
    const choice = $('download-choice');
    choice.replaceChildren(...names.map(name => {
      const option = document.createElement('option');
      option.value = name;
      option.textContent = name === current ? `${name} (current list)` : name;
      return option;
    }));
    $('download-dialog').showModal();
  },

  async download(name) {
    const bytes = await leximoraLists.read(name);
    if (bytes) this.save(new Blob([bytes], {type: 'application/octet-stream'}), name);
    else this.say(`${name} is no longer there.`);
    this.view.focus();
  },

  // Every list of the folder in one .zip.
  async downloadAll() {
    const lists = await leximoraLists.readAll();
    if (lists.size === 0) {
      this.say('There is no list here to download.');
    } else {
      this.save(new Blob([leximoraZip(lists)], {type: 'application/zip'}), 'LEXIMORA-LISTS.zip');
    }
    this.view.focus();
  },

  save(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  },

  async toggleFullScreen() {
    if (document.fullscreenElement) {
      await document.exitFullscreen();
      return;
    }
    try {
      await $('picture').requestFullscreen({navigationUI: 'hide'});
      // Esc belongs to the program; holding it needs the Keyboard Lock API.
      if (navigator.keyboard && navigator.keyboard.lock) await navigator.keyboard.lock(['Escape']);
    } catch (error) {
      this.say('Full screen is not available here.');
    }
    this.view.focus();
  },

  // Leaving ------------------------------------------------------------------

  ended(status) {
    // The last screen's text, while the program's copy is there.
    this.showText();
    this.ending = true;
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    this.platform = 0;
    if (this.audio) this.audio.close();
    this.audio = null;
    $('ended').hidden = false;
    $('restart').focus();
    this.stats.exitStatus = status;
  },

  setUp() {
    this.setUpPicture();
    this.setUpSpeech();
    window.addEventListener('keydown', event => {
      if (document.activeElement === this.view) this.onKeyDown(event);
    });
    this.view.addEventListener('pointerdown', () => this.view.focus());
    $('add').addEventListener('click', () => $('chooser').click());
    $('chooser').addEventListener('change', event => {
      const files = [...event.target.files];
      event.target.value = '';
      this.addFiles(files);
    });
    const toolbar = $('app');
    toolbar.addEventListener('dragover', event => {
      event.preventDefault();
      $('toolbar').classList.add('dropping');
    });
    toolbar.addEventListener('dragleave', () => $('toolbar').classList.remove('dropping'));
    toolbar.addEventListener('drop', event => {
      event.preventDefault();
      $('toolbar').classList.remove('dropping');
      this.addFiles([...event.dataTransfer.files]);
    });
    $('download').addEventListener('click', () => this.chooseDownload());
    $('download-all').addEventListener('click', () => this.downloadAll());
    leximoraLists.addEventListener('persisted', () => this.showStorage());
    $('download-dialog').addEventListener('close', () => {
      if ($('download-dialog').returnValue === 'download') this.download($('download-choice').value);
      this.view.focus();
    });
    $('fullscreen').addEventListener('click', () => this.toggleFullScreen());
    document.addEventListener('fullscreenchange', () => {
      if (!document.fullscreenElement && navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
    });
    $('restart').addEventListener('click', () => location.reload());
    window.addEventListener('beforeunload', event => {
      if ((this.unsavedWork && !this.ending) || leximoraLists.pendingWrites() > 0) {
        event.preventDefault();
        event.returnValue = '';
      }
    });
    if (navigator.keyboard && navigator.keyboard.getLayoutMap) {
      navigator.keyboard.getLayoutMap().then(map => { this.layout = map; }).catch(() => {});
    }
    if ('serviceWorker' in navigator && window.isSecureContext) {
      navigator.serviceWorker.addEventListener('message', event => {
        if (event.data && event.data.updated) this.say('A new version of LEXIMORA is ready: it starts when the page is next opened.');
      });
      // Once the page is loaded: the worker's first fetches must not slow
      // down the first visit's.
      const register = () => navigator.serviceWorker.register('sw.js').catch(() => {});
      if (document.readyState === 'complete') register(); else window.addEventListener('load', register);
    }
  },
};

var Module = {
  preRun: [() => Module.FS.mkdirTree(LISTS_DIR)],
  onRuntimeInitialized: () => {
    leximoraPage.ready = true;
    leximoraPage.listsReady = leximoraPage.seedLists();
    leximoraShare.runtimeReady();
  },
  print: text => console.log(text),
  printErr: text => console.warn(text),
};

leximoraPage.setUp();
