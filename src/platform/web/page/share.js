// Lists that travel to other pupils' pages: the Share panel (a link that
// carries a list in its fragment, with its QR code), the question a page
// opened with such a link asks, and the class folder a school serves beside
// the page (lists/index.json and the list files, made by leximora-list
// publish). The fragment never reaches a server: a list goes from one
// browser to the other and nowhere else.
'use strict';

const leximoraShare = (() => {
  const LIST_BYTES = 4224;
  const MAX_WORDS = 20;
  // The most a QR code holds as bytes (version 40, level L).
  const QR_MAX_BYTES = 2953;
  const QR_QUIET_MODULES = 4;
  const CLASS_INDEX = 'lists/index.json';
  // The digest each list of the class folder had when it came to this
  // browser, by list file: {"SOLAR.DTA": "8d1f..."}.
  const ORIGINS = 'leximora.classLists';
  // A list's name: 1 to 8 characters DOS allowed in a file name.
  const LIST_NAME = /^[A-Z0-9!#$%&'()@^_`{}~-]{1,8}$/;
  const DIGEST = /^[0-9a-f]{64}$/;

  const $ = id => document.getElementById(id);
  let runtime = null;
  const runtimeReady = new Promise(resolve => { runtime = resolve; });
  let shownLink = '';

  // The program's own code ----------------------------------------------------

  function withBytes(bytes, work) {
    const pointer = Module._malloc(Math.max(bytes.length, 1));
    Module.HEAPU8.set(bytes, pointer);
    try {
      return work(pointer);
    } finally {
      Module._free(pointer);
    }
  }

  function takeString(pointer) {
    const text = Module.UTF8ToString(pointer);
    Module._free(pointer);
    return text;
  }

  const sha256 = bytes => withBytes(bytes, pointer => takeString(Module._leximora_sha256(pointer, bytes.length)));

  // This page's address, without a fragment: where a link sends its list.
  const pageAddress = () => location.href.split('#')[0];

  // The same link leximora-list link gives for the file.
  function linkFor(name, bytes) {
    const address = leximoraPage.newString(pageAddress());
    const base = leximoraPage.newString(name);
    try {
      return withBytes(bytes, pointer => takeString(Module._leximora_list_link(address, base, pointer, bytes.length)));
    } finally {
      Module._free(address);
      Module._free(base);
    }
  }

  // The lists folder ----------------------------------------------------------

  // The page's lists folder (list-store.js), once the runtime is up (the
  // program checks what is added) and the first visit's lists are in.
  async function listsReady() {
    await runtimeReady;
    await leximoraLists.ready;
    await leximoraPage.listsReady;
  }

  const store = {
    names: () => leximoraLists.names(),
    read: file => leximoraLists.read(file),
    // {result: "added" | "exists" | "refused", name, lines}, as Add lists
    // gives it: Load's checks, the 50-list limit.
    add: (fileName, bytes, replace) => leximoraLists.add(fileName, bytes, {replace}),
  };

  // Adds a list the user has agreed to take, asking before it replaces one
  // of that name; the lines to tell the user.
  async function addAsked(fileName, bytes, from) {
    let added = await store.add(fileName, bytes, false);
    if (added.result === 'exists') {
      if (!window.confirm(`Replace ${added.name} with ${from}?`)) {
        return [`${fileName}: left alone, ${added.name} is already there`];
      }
      added = await store.add(fileName, bytes, true);
    }
    return added.lines;
  }

  // The list file of the current list ("SOLAR.DTA"), or "".
  function currentList() {
    if (!leximoraPage.program) return '';
    return takeString(Module._leximora_current_list(leximoraPage.program));
  }

  // Share ---------------------------------------------------------------------

  async function openPanel() {
    await listsReady();
    const names = await store.names();
    if (names.length === 0) {
      leximoraPage.say('There is no list here to share.');
      return;
    }
    const current = currentList();
    if (names.includes(current)) names.unshift(...names.splice(names.indexOf(current), 1));
    $('share-choice').replaceChildren(...names.map(name => {
      const option = document.createElement('option');
      option.value = name;
      option.textContent = name === current ? `${name} (current list)` : name;
      return option;
    }));
    await show(names[0]);
    $('share-dialog').showModal();
  }

  // The QR code maker, fetched when the panel first needs it, so the start
  // does not wait for it (the service worker keeps it for use offline).
  let codeMaker = null;
  function codeMakerLoaded() {
    if (!codeMaker) {
      codeMaker = new Promise(done => {
        const script = document.createElement('script');
        script.src = 'qrcode.js';
        script.onload = () => done();
        script.onerror = () => {
          codeMaker = null;
          script.remove();
          done();
        };
        document.head.append(script);
      });
    }
    return codeMaker;
  }

  async function show(file) {
    const [bytes] = await Promise.all([store.read(file), codeMakerLoaded()]);
    $('share-copied').textContent = '';
    if (!bytes) {
      $('share-link').value = '';
      shownLink = '';
      return;
    }
    shownLink = linkFor(file.replace(/\.DTA$/, ''), bytes);
    $('share-link').value = shownLink;
    drawCode(shownLink);
  }

  // The link's QR code: level M where it fits, else L (as the list tool
  // makes it), drawn with whole pixels per module for a sharp picture.
  function drawCode(link) {
    const canvas = $('share-code');
    const why = $('share-no-code');
    let code = null;
    if (typeof qrcode === 'function' && link.length <= QR_MAX_BYTES) {
      for (const level of ['M', 'L']) {
        try {
          code = qrcode(0, level);
          code.addData(link, 'Byte');
          code.make();
          break;
        } catch (error) {
          code = null;
        }
      }
    }
    if (!code) {
      canvas.hidden = true;
      why.hidden = false;
      why.textContent = typeof qrcode === 'function'
        ? `No QR code: the link has ${link.length} characters, more than one QR code holds (${QR_MAX_BYTES}). ` +
          'Copy the link and send it instead.'
        : 'No QR code: the page could not load its QR code maker. Copy the link and send it instead.';
      return;
    }
    const modules = code.getModuleCount() + 2 * QR_QUIET_MODULES;
    const scale = Math.max(2, Math.floor(720 / modules));
    canvas.width = canvas.height = modules * scale;
    const context = canvas.getContext('2d');
    context.fillStyle = '#fff';
    context.fillRect(0, 0, canvas.width, canvas.height);
    context.fillStyle = '#000';
    for (let row = 0; row < code.getModuleCount(); row++) {
      for (let column = 0; column < code.getModuleCount(); column++) {
        if (code.isDark(row, column)) {
          context.fillRect((column + QR_QUIET_MODULES) * scale, (row + QR_QUIET_MODULES) * scale, scale, scale);
        }
      }
    }
    canvas.dataset.modules = String(code.getModuleCount());
    canvas.hidden = false;
    why.hidden = true;
  }

  async function copyLink() {
    try {
      await navigator.clipboard.writeText(shownLink);
    } catch (error) {
      // Without the clipboard API (no https, or refused): the selection.
      $('share-link').select();
      if (!document.execCommand('copy')) {
        $('share-copied').textContent = 'Select the link and copy it with Ctrl-C.';
        return;
      }
    }
    $('share-copied').textContent = 'Link copied.';
  }

  // A link opened -------------------------------------------------------------

  // The list a fragment carries: {name, bytes}; throws an Error saying what
  // is wrong with a damaged one.
  async function decode(fragment) {
    const fields = new URLSearchParams(fragment.replace(/^#/, ''));
    const data = fields.get('list') || '';
    const name = (fields.get('name') || '').toUpperCase();
    if (!LIST_NAME.test(name)) throw new Error('the link names no list (1 to 8 letters or digits)');
    if (!/^[A-Za-z0-9_-]+$/.test(data) || data.length % 4 === 1) throw new Error('the link is cut off or damaged');
    if (typeof DecompressionStream !== 'function') throw new Error('this browser cannot open list links');
    const packed = Uint8Array.from(atob(data.replace(/-/g, '+').replace(/_/g, '/')), c => c.charCodeAt(0));
    const reader = new Blob([packed]).stream().pipeThrough(new DecompressionStream('deflate-raw')).getReader();
    const bytes = new Uint8Array(LIST_BYTES);
    let length = 0;
    try {
      for (;;) {
        const {done, value} = await reader.read();
        if (done) break;
        if (length + value.length > LIST_BYTES) {
          reader.cancel().catch(() => {});
          throw new Error(`the link holds more than a list file's ${LIST_BYTES} bytes`);
        }
        bytes.set(value, length);
        length += value.length;
      }
    } catch (error) {
      throw error.message.startsWith('the link') ? error : new Error('the link is cut off or damaged');
    }
    if (length !== LIST_BYTES) throw new Error(`the link holds ${length} bytes, not a list file's ${LIST_BYTES}`);
    const words = bytes[0] | bytes[1] << 8;
    if (words > MAX_WORDS) throw new Error(`the link's list says it has ${words} words (at most ${MAX_WORDS})`);
    return {name, bytes, words};
  }

  const carriesList = fragment => /^#(.*&)?list=/.test(fragment);

  // Asks whether to add the list of the address's fragment; the fragment is
  // then taken off the address, so that a reload does not ask again.
  async function openLink() {
    // One question at a time: a link opened while one is asked is left.
    if (!carriesList(location.hash) || $('incoming-dialog').open) return;
    const fragment = location.hash;
    const forget = () => {
      if (location.hash === fragment) history.replaceState(history.state, '', pageAddress());
    };
    await listsReady();
    let shared;
    try {
      shared = await decode(fragment);
    } catch (error) {
      forget();
      leximoraPage.say(`The list of the link was not added: ${error.message}.`);
      return;
    }
    const words = shared.words === 1 ? '1 word' : `${shared.words} words`;
    $('incoming-question').textContent = `Add the list ${shared.name} (${words}) to your lists?`;
    const dialog = $('incoming-dialog');
    dialog.returnValue = '';
    const answer = new Promise(resolve => dialog.addEventListener('close', () => resolve(dialog.returnValue), {once: true}));
    dialog.showModal();
    if (await answer !== 'add') {
      forget();
      leximoraPage.say(`The list ${shared.name} of the link was not added.`);
      return;
    }
    const lines = await addAsked(`${shared.name}.DTA`, shared.bytes, `the list ${shared.name} of the link`);
    forget();
    leximoraPage.say(lines.join('\n'));
    if (leximoraPage.view) leximoraPage.view.focus();
  }

  // The class folder ----------------------------------------------------------

  function origins() {
    try {
      const kept = JSON.parse(window.localStorage.getItem(ORIGINS) || '{}');
      return kept && typeof kept === 'object' ? kept : {};
    } catch (error) {
      return {};
    }
  }

  function keepOrigins(kept) {
    try {
      window.localStorage.setItem(ORIGINS, JSON.stringify(kept));
    } catch (error) {}
  }

  async function fetchList(file) {
    const response = await fetch('lists/' + encodeURIComponent(file), {cache: 'no-cache'});
    if (!response.ok) return null;
    return new Uint8Array(await response.arrayBuffer());
  }

  // Reads the class folder beside the page, when there is one and the
  // network is there: adds the lists this browser lacks, brings a list the
  // teacher changed up to date where the pupil's copy is still the one that
  // came, and leaves every other list alone. Returns the notes it showed.
  async function readClassFolder() {
    if (!navigator.onLine) return [];
    let index;
    try {
      const response = await fetch(CLASS_INDEX, {cache: 'no-cache'});
      if (!response.ok) return [];
      index = await response.json();
    } catch (error) {
      return [];
    }
    if (!index || !Array.isArray(index.lists)) return [];
    await listsReady();
    const kept = origins();
    const notes = [];
    const added = [];
    for (const entry of index.lists) {
      const name = entry && typeof entry.name === 'string' ? entry.name.toUpperCase() : '';
      if (!LIST_NAME.test(name) || !DIGEST.test(entry.sha256)) continue;
      const file = `${name}.DTA`;
      const mine = await store.read(file);
      if (mine && kept[file] === entry.sha256) continue;
      if (mine) {
        const digest = sha256(mine);
        if (digest === entry.sha256) {
          kept[file] = digest;  // the same list, however it came
          continue;
        }
        if (kept[file] === undefined) {
          notes.push(`${file} of the class folder not taken: you have a list of your own with that name`);
          continue;
        }
        if (digest !== kept[file]) {
          notes.push(`${file} changed in the class folder; your copy has changes of yours, so it is kept`);
          continue;
        }
      }
      let bytes = null;
      try {
        bytes = await fetchList(file);
      } catch (error) {}
      // Half copied, or changed since the index was written: next start.
      if (!bytes || bytes.length !== LIST_BYTES || sha256(bytes) !== entry.sha256) continue;
      const outcome = await store.add(file, bytes, Boolean(mine));
      if (outcome.result === 'added') {
        kept[file] = entry.sha256;
        added.push(mine ? `${file} (updated)` : file);
      } else {
        notes.push(...outcome.lines);
      }
    }
    keepOrigins(kept);
    if (added.length) notes.unshift(`From the class folder: ${added.join(', ')}`);
    const note = $('class-note');
    note.textContent = notes.join('\n');
    note.hidden = notes.length === 0;
    return notes;
  }

  // Setting up ----------------------------------------------------------------

  function setUp() {
    $('share').addEventListener('click', () => openPanel());
    $('share-choice').addEventListener('change', event => show(event.target.value));
    $('share-copy').addEventListener('click', () => copyLink());
    $('share-dialog').addEventListener('close', () => {
      if (leximoraPage.view) leximoraPage.view.focus();
    });
    window.addEventListener('hashchange', () => { leximoraShare.linkOpened = openLink(); });
    // Both wait for the program's runtime; neither holds the page up.
    leximoraShare.classFolder = readClassFolder();
    leximoraShare.linkOpened = openLink();
  }

  return {
    // The page calls this once the program's runtime is up.
    runtimeReady: () => runtime(),
    // Promises for the tests: the class folder read (its notes), and the
    // link of the address answered.
    classFolder: null,
    linkOpened: null,
    setUp,
    // A list file's bytes as the page keeps them, or null (for the tests).
    readList: file => store.read(file),
  };
})();

leximoraShare.setUp();
