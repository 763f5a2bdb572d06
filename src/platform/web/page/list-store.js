// The lists folder in the browser's storage: one IndexedDB record per list
// file, keyed by its name ("SOLAR.DTA"). A write or a removal touches that
// one record and nothing else, so tabs open at once never undo each other's
// work. Every reading of the folder goes to the storage afresh; writes are
// serialised across tabs (Web Locks where the browser has them; IndexedDB's
// own transactions keep each write whole in any case) and told to the other
// tabs (BroadcastChannel), so that their toolbars follow.
//
// The page's program and its toolbar, and any panel of the page, use the
// global leximoraLists (see the functions' comments). When the browser
// refuses the page its storage, the folder lives in this tab's memory only
// and `kept` is false.
'use strict';

const leximoraLists = (() => {
  const DATABASE = 'leximora-lists';
  const LISTS = 'lists';
  const MARKS = 'marks';
  const LOCK = 'leximora-lists';
  // A directory holds at most this many list files for new lists.
  const LIMIT = 50;
  const NAME = /^[^.\s/\\]{1,8}\.DTA$/;

  const events = new EventTarget();
  const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(DATABASE) : null;
  // The folder as this tab last read it: name -> bytes (in memory only,
  // the folder itself, when there is no storage).
  const folder = new Map();
  let database = null;
  let pending = 0;
  let askedToKeep = false;

  // The outcome of a write or removal that went wrong: "full" (the storage
  // is full), "missing" (no such list) or "failed" (any other fault).
  class StoreError extends Error {
    constructor(code, cause) {
      super(`list storage: ${code}${cause ? ` (${cause.name || cause})` : ''}`);
      this.code = code;
    }
  }
  const failure = error => new StoreError(error && error.name === 'QuotaExceededError' ? 'full' : 'failed', error);

  const done = request => new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });

  // Runs work(stores) in one transaction; resolves with work's result once
  // the transaction has committed, rejects with the store's error when any
  // step fails (nothing of it is then kept).
  function transaction(names, mode, work) {
    return new Promise((resolve, reject) => {
      let result;
      let tx;
      try {
        tx = database.transaction(names, mode);
        const stores = names.map(name => tx.objectStore(name));
        Promise.resolve(work(...stores)).then(value => { result = value; }, error => {
          try { tx.abort(); } catch (ignored) {}
          reject(error);
        });
      } catch (error) {
        reject(failure(error));
        return;
      }
      tx.oncomplete = () => resolve(result);
      tx.onabort = () => reject(failure(tx.error));
      tx.onerror = event => event.preventDefault();
    });
  }

  function open() {
    return new Promise(resolve => {
      let request;
      try {
        request = indexedDB.open(DATABASE, 1);
      } catch (error) {
        resolve(null);
        return;
      }
      request.onupgradeneeded = () => {
        request.result.createObjectStore(LISTS);
        request.result.createObjectStore(MARKS);
      };
      request.onsuccess = () => {
        const db = request.result;
        // A newer page in another tab wants the database: let it have it.
        db.onversionchange = () => db.close();
        resolve(db);
      };
      request.onerror = () => resolve(null);
      request.onblocked = () => resolve(null);
    });
  }

  const opening = open().then(db => {
    database = db;
    api.kept = db !== null;
    if (db && navigator.storage && navigator.storage.persisted) {
      navigator.storage.persisted().then(granted => {
        api.persisted = granted;
        askedToKeep = granted;
        events.dispatchEvent(new CustomEvent('persisted', {detail: {granted}}));
      }, () => {});
    }
    return api.kept;
  });

  // Writes serialised across tabs, and counted while they run.
  async function exclusive(work) {
    pending++;
    try {
      if (navigator.locks && navigator.locks.request) return await navigator.locks.request(LOCK, work);
      return await work();
    } finally {
      pending--;
    }
  }

  function changed(name, removed, here) {
    const detail = {name, removed, here};
    if (here && channel) channel.postMessage({name, removed});
    events.dispatchEvent(new CustomEvent('change', {detail}));
  }
  if (channel) channel.onmessage = event => changed(event.data.name, event.data.removed, false);

  // Asks the browser, once, to keep the storage rather than clear it when
  // it runs short or the site goes unvisited.
  function askToKeep() {
    if (askedToKeep || !database || !navigator.storage || !navigator.storage.persist) return;
    askedToKeep = true;
    navigator.storage.persist().then(granted => {
      api.persisted = granted;
      events.dispatchEvent(new CustomEvent('persisted', {detail: {granted}}));
    }, () => {});
  }

  // The program makes a chosen file into a list file: {name, image, lines}
  // (image null when it refuses the file, lines then say why).
  function prepare(fileName, bytes) {
    if (typeof leximoraPage === 'undefined' || !leximoraPage.ready) {
      return {name: '', image: null, lines: [`${fileName}: not added: the page is still starting`]};
    }
    const size = Module.lengthBytesUTF8(fileName) + 1;
    const namePointer = Module._malloc(size);
    Module.stringToUTF8(fileName, namePointer, size);
    const data = Module._malloc(Math.max(bytes.length, 1));
    Module.HEAPU8.set(bytes, data);
    const image = Module._malloc(4224);
    const answerPointer = Module._leximora_prepare_list(namePointer, data, bytes.length, image);
    const [head, ...rest] = Module.UTF8ToString(answerPointer).split('\n');
    const made = head.startsWith('ok ') ? Module.HEAPU8.slice(image, image + 4224) : null;
    for (const pointer of [namePointer, data, image, answerPointer]) Module._free(pointer);
    return {name: made ? head.slice(3) : '', image: made, lines: rest.filter(line => line)};
  }

  const api = {
    LIMIT,
    // Whether the lists outlast the page (false: the browser gave no
    // storage); known once `ready` has resolved.
    kept: false,
    // Whether the browser has granted storage that it will not clear by
    // itself; null until known.
    persisted: null,
    // Resolves with `kept` once the storage is open (or refused).
    ready: opening,
    StoreError,

    // Whether name is a list file's name as the folder keeps it: 1 to 8
    // DOS characters in capitals, then .DTA. Capitals as the program makes
    // them: a..z fold, letters beyond ASCII (é, ü) stay as they were typed.
    isListName: name => NAME.test(name) && !/[a-z]/.test(name),

    // The list files' names, sorted, read afresh from the storage.
    async names() {
      await opening;
      if (database) {
        const keys = await transaction([LISTS], 'readonly', store => done(store.getAllKeys()));
        for (const name of [...folder.keys()]) if (!keys.includes(name)) folder.delete(name);
        for (const name of keys) if (!folder.has(name)) folder.set(name, null);
      }
      return [...folder.keys()].sort();
    },

    // Every list file's bytes, read afresh: a Map name -> Uint8Array.
    async readAll() {
      await opening;
      if (database) {
        const [keys, values] = await transaction([LISTS], 'readonly', store =>
          Promise.all([done(store.getAllKeys()), done(store.getAll())]));
        folder.clear();
        keys.forEach((name, i) => folder.set(name, new Uint8Array(values[i])));
      }
      return new Map([...folder.entries()].sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0)));
    },

    // A list file's bytes read afresh (a Uint8Array), or null when there is
    // no such list.
    async read(name) {
      await opening;
      if (!database) return folder.has(name) ? new Uint8Array(folder.get(name)) : null;
      const value = await transaction([LISTS], 'readonly', store => done(store.get(name)));
      if (value === undefined) {
        folder.delete(name);
        return null;
      }
      const bytes = new Uint8Array(value);
      folder.set(name, bytes);
      return bytes;
    },

    // Whether the folder held name when this tab last read it (names(),
    // readAll(), read()); no storage access.
    knows: name => folder.has(name),

    // Writes one list file. Without replace an existing list of that name is
    // left alone and the answer is "exists"; with limit, a new list is
    // refused with "full-folder" when the folder already holds LIMIT lists
    // (a list replaced is not limited). Otherwise resolves "ok"; rejects
    // with a StoreError ("full": the browser's storage is full; nothing was
    // changed).
    async write(name, bytes, {replace = false, limit = false} = {}) {
      if (!api.isListName(name)) throw new StoreError('failed', `bad name ${name}`);
      await opening;
      const copy = new Uint8Array(bytes);
      const answer = await exclusive(async () => {
        if (!database) {
          if (folder.has(name) && !replace) return 'exists';
          if (!folder.has(name) && limit && folder.size >= LIMIT) return 'full-folder';
          folder.set(name, copy);
          return 'ok';
        }
        return transaction([LISTS], 'readwrite', store => new Promise((resolve, reject) => {
          const keys = store.getAllKeys();
          keys.onerror = () => reject(failure(keys.error));
          keys.onsuccess = () => {
            const there = keys.result.includes(name);
            if (there && !replace) return resolve('exists');
            if (!there && limit && keys.result.length >= LIMIT) return resolve('full-folder');
            try {
              const put = store.put(copy.buffer, name);
              put.onsuccess = () => resolve('ok');
              put.onerror = () => reject(failure(put.error));
            } catch (error) {
              reject(failure(error));
            }
          };
        }));
      });
      if (answer === 'ok') {
        folder.set(name, copy);
        changed(name, false, true);
        askToKeep();
      }
      return answer;
    },

    // Removes one list file; resolves true, or false when there was none.
    async remove(name) {
      await opening;
      const removed = await exclusive(async () => {
        if (!database) return folder.delete(name);
        return transaction([LISTS], 'readwrite', store => new Promise((resolve, reject) => {
          const count = store.count(name);
          count.onerror = () => reject(failure(count.error));
          count.onsuccess = () => {
            if (count.result === 0) return resolve(false);
            const removal = store.delete(name);
            removal.onsuccess = () => resolve(true);
            removal.onerror = () => reject(failure(removal.error));
          };
        }));
      });
      folder.delete(name);
      if (removed) changed(name, true, true);
      return removed;
    },

    // The first visit finds these lists ({name: bytes}) in the folder: put
    // once for the browser, never again (a list the user deleted stays
    // deleted).
    async seed(lists) {
      await opening;
      if (!database) {
        for (const [name, bytes] of Object.entries(lists)) if (!folder.has(name)) folder.set(name, bytes);
        return;
      }
      await exclusive(() => transaction([LISTS, MARKS], 'readwrite', (store, marks) => new Promise((resolve, reject) => {
        const mark = marks.get('seeded');
        mark.onerror = () => reject(failure(mark.error));
        mark.onsuccess = () => {
          if (mark.result) return resolve();
          marks.put(true, 'seeded');
          for (const [name, bytes] of Object.entries(lists)) store.add(new Uint8Array(bytes).buffer, name).onerror =
            event => event.preventDefault();  // already there: kept as it is
          resolve();
        };
      })));
    },

    // Add lists, as the toolbar does it: the file (its name and bytes) made
    // into a list file by the program (Load's checks, or the list tool's
    // import for a text list) and written under its name. Resolves
    // {result, name, lines}: result "added", "exists" (nothing written: ask,
    // then add again with replace) or "refused"; name the list file's name
    // ("SOLAR.DTA"); lines what to tell the user, each naming the file. A
    // new list is refused when the folder holds LIMIT lists already.
    async add(fileName, bytes, {replace = false} = {}) {
      const prepared = prepare(fileName, bytes);
      if (!prepared.image) return {result: 'refused', name: '', lines: prepared.lines};
      let answer;
      try {
        answer = await api.write(prepared.name, prepared.image, {replace, limit: true});
      } catch (error) {
        const why = error.code === 'full' ? 'the browser\'s storage for this page is full' : 'the browser\'s storage failed';
        return {result: 'refused', name: prepared.name, lines: [`${fileName}: ${prepared.name} not added: ${why}`]};
      }
      if (answer === 'exists') return {result: 'exists', name: prepared.name, lines: []};
      if (answer === 'full-folder') {
        return {result: 'refused', name: prepared.name,
          lines: [`${fileName}: not added: the lists folder holds ${LIMIT} lists, the most it may hold`]};
      }
      return {result: 'added', name: prepared.name, lines: [`Added ${prepared.name}`, ...prepared.lines]};
    },

    // Adds the files (File objects) one after the other as add() does;
    // replace(name, fileName) answers whether a list of that name may be
    // replaced (true/false, or a promise of it). Resolves with every line to
    // tell the user.
    async addFiles(files, replace) {
      const lines = [];
      for (const file of files) {
        const bytes = new Uint8Array(await file.arrayBuffer());
        let added = await api.add(file.name, bytes);
        if (added.result === 'exists') {
          if (!await replace(added.name, file.name)) {
            lines.push(`${file.name}: left alone, ${added.name} is already there`);
            continue;
          }
          added = await api.add(file.name, bytes, {replace: true});
        }
        lines.push(...added.lines);
      }
      return lines;
    },

    // Writes not yet finished in this tab (the page asks before it closes).
    pendingWrites: () => pending,

    // listener({detail: {name, removed, here}}) after every write or removal
    // of a list file, in this tab (here) or another; 'persisted' events
    // ({detail: {granted}}) when the browser has answered the request to
    // keep the storage.
    addEventListener: (type, listener) => events.addEventListener(type, listener),
    removeEventListener: (type, listener) => events.removeEventListener(type, listener),
  };
  return api;
})();
