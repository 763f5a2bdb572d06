// The page's results: the toolbar's Keep results switch and the pupil's
// name, the Spell tests' results kept in this browser's storage (only while
// the switch is on), the Results panel with Download results, Clear results
// and Make a review list, and Print (a list's three sheets for the
// browser's own print dialog). The program hands each test over through
// leximoraResults.keep once its score is shown.
'use strict';

const leximoraResults = (() => {
  const $ = id => document.getElementById(id);
  // Where the page keeps the switch, the name and the results (one JSON
  // array of tests, each with its CSV rows).
  const KEEP_SETTING = 'leximora.keepResults';
  const PUPIL_SETTING = 'leximora.pupil';
  const RESULTS_KEY = 'leximora.results';
  // The heading row of the desktop's results file.
  const HEADING = 'time,pupil,list,word,definition,result\r\n';
  const LIST_BYTES = 4224;
  const MAX_NAME = 64;

  const storage = (() => {
    try {
      return window.localStorage;
    } catch (error) {
      return null;  // no storage for this page: nothing can be kept
    }
  })();

  // The tests kept, oldest first; null when what is stored cannot be read
  // (it is then left alone rather than written over).
  function stored() {
    if (!storage) return [];
    try {
      const tests = JSON.parse(storage.getItem(RESULTS_KEY) || '[]');
      return Array.isArray(tests) ? tests : null;
    } catch (error) {
      return null;
    }
  }

  const results = {
    keeping() { return $('keep-results').checked; },

    // The name the next rows carry: no control characters, at most 64.
    pupil() {
      return Array.from($('pupil').value.replace(/[\u0000-\u001f\u007f]/g, '').trim()).slice(0, MAX_NAME).join('');
    },

    tests() { return stored() || []; },

    // One test from the program: {time, pupil, list, right, asked, missed,
    // rows}. Written whole, or not at all (a full storage keeps the old).
    keep(test) {
      const tests = stored();
      if (!storage || tests === null) {
        leximoraPage.say('The results of this test were not kept: this browser keeps nothing for the page.');
        return;
      }
      tests.push(test);
      try {
        storage.setItem(RESULTS_KEY, JSON.stringify(tests));
      } catch (error) {
        leximoraPage.say('The results of this test were not kept: the browser\'s storage is full.');
        return;
      }
      if ($('results-dialog').open) this.show();
    },

    // The same CSV as the desktop's results file.
    csv() { return HEADING + this.tests().map(test => test.rows).join(''); },

    show() {
      const tests = this.tests();
      const body = $('results-table').tBodies[0];
      body.replaceChildren(...tests.slice().reverse().map(test => {
        const row = document.createElement('tr');
        const time = test.time.replace('T', ' ').slice(0, 16);
        for (const text of [time, test.pupil, test.list, `${test.right} of ${test.asked}`,
          test.missed.join(', ')]) {
          const cell = document.createElement('td');
          cell.textContent = text;
          row.append(cell);
        }
        return row;
      }));
      $('results-table').hidden = tests.length === 0;
      $('results-none').hidden = tests.length !== 0;
    },

    open() {
      this.show();
      $('results-dialog').showModal();
    },

    download() {
      leximoraPage.save(new Blob([this.csv()], {type: 'text/csv;charset=utf-8'}), 'results.csv');
    },

    clear() {
      if (!window.confirm('Delete every result kept in this browser?')) return;
      try {
        if (storage) storage.removeItem(RESULTS_KEY);
      } catch (error) {}
      this.show();
      leximoraPage.say('The results kept in this browser are deleted.');
    },

    // The words missed most often (by the pupil named, or by anyone when no
    // name is given) as REVIEW.DTA in the folder, with Add lists' question
    // before an older one is replaced.
    async makeReview() {
      if (!leximoraPage.ready) {
        leximoraPage.say('Make a review list: the page is still starting.');
        return;
      }
      const csv = leximoraPage.newString(this.csv());
      const pupil = leximoraPage.newString(this.pupil());
      const image = Module._malloc(LIST_BYTES);
      const pointer = Module._leximora_review_list(csv, pupil, image);
      const answer = Module.UTF8ToString(pointer);
      const bytes = Module.HEAPU8.slice(image, image + LIST_BYTES);
      for (const p of [pointer, csv, pupil, image]) Module._free(p);
      if (answer === 'none') {
        leximoraPage.say('No word was missed in the results kept: no review list made.');
        return;
      }
      if (!answer.startsWith('ok ')) {
        leximoraPage.say(answer.split('\n').slice(1).join('\n'));
        return;
      }
      const name = 'REVIEW.DTA';
      let added = await leximoraLists.add(name, bytes);
      if (added.result === 'exists' && window.confirm(`Replace ${name} with the new review list?`)) {
        added = await leximoraLists.add(name, bytes, {replace: true});
      }
      leximoraPage.say(added.result === 'exists' ? `${name} kept as it was.` : added.lines.join('\n'));
    },

    async choosePrint() {
      const {names, current} = await leximoraPage.listFiles();
      if (names.length === 0) {
        leximoraPage.say('There is no list here to print.');
        return;
      }
      $('print-choice').replaceChildren(...names.map(name => {
        const option = document.createElement('option');
        option.value = name;
        option.textContent = name === current ? `${name} (current list)` : name;
        return option;
      }));
      $('print-dialog').showModal();
    },

    // The list's entries [{word, definition}], read by the program's own
    // code; null when the file is no list.
    entries(bytes) {
      const data = Module._malloc(bytes.length);
      Module.HEAPU8.set(bytes, data);
      const pointer = Module._leximora_list_entries(data, bytes.length);
      const text = Module.UTF8ToString(pointer);
      Module._free(pointer);
      Module._free(data);
      if (text === '') return null;
      return text.split('\n').filter(line => line !== '').map(line => {
        const tab = line.indexOf('\t');
        return {word: line.slice(0, tab), definition: line.slice(tab + 1)};
      });
    },

    // The three sheets of the list in the print view: the words with their
    // definitions, the spelling test (definitions and lines, no words) and
    // the answer key.
    buildSheets(title, entries) {
      const sheet = (heading, items) => {
        const section = document.createElement('section');
        section.className = 'sheet';
        const h = document.createElement('h1');
        h.textContent = heading;
        const list = document.createElement('ol');
        list.append(...items);
        section.append(h, list);
        return section;
      };
      const item = (word, definition, line) => {
        const li = document.createElement('li');
        if (word) {
          const b = document.createElement('b');
          b.textContent = word;
          li.append(b);
        }
        const p = document.createElement('p');
        p.textContent = definition || (line ? '(no definition)' : '');
        li.append(p);
        if (line) {
          const answer = document.createElement('div');
          answer.className = 'answer-line';
          li.append(answer);
        }
        return li;
      };
      const test = sheet(`Spelling test: ${title}`, entries.map(e => item('', e.definition, true)));
      const name = document.createElement('p');
      name.className = 'name-line';
      name.textContent = 'Name: ______________________    Date: ______________';
      test.insertBefore(name, test.querySelector('ol'));
      $('print-view').replaceChildren(
        sheet(`Word list: ${title}`, entries.map(e => item(e.word, e.definition, false))), test,
        sheet(`Answer key: ${title}`, entries.map(e => item(e.word, e.definition, false))));
    },

    async print(name) {
      const bytes = await leximoraLists.read(name);
      const entries = bytes && leximoraPage.ready ? this.entries(bytes) : null;
      if (!entries) {
        leximoraPage.say(`${name} cannot be printed: it is no longer there, or no list.`);
        return;
      }
      this.buildSheets(name.replace(/\.DTA$/i, ''), entries);
      document.body.classList.add('printing');
      window.print();
    },

    setUp() {
      const box = $('keep-results');
      const pupil = $('pupil');
      try {
        box.checked = storage !== null && storage.getItem(KEEP_SETTING) === 'on';
        pupil.value = (storage && storage.getItem(PUPIL_SETTING)) || '';
      } catch (error) {
        box.checked = false;
      }
      box.addEventListener('change', () => {
        try {
          storage.setItem(KEEP_SETTING, box.checked ? 'on' : 'off');
        } catch (error) {}
        leximoraPage.say(box.checked ? 'The Spell tests\' results are kept in this browser.'
          : 'Results are no longer kept; those kept stay until Clear results.');
        if (leximoraPage.view) leximoraPage.view.focus();
      });
      pupil.addEventListener('change', () => {
        try {
          storage.setItem(PUPIL_SETTING, pupil.value);
        } catch (error) {}
      });
      // Enter in the name field goes back to the program.
      pupil.addEventListener('keydown', event => {
        if (event.key === 'Enter' && leximoraPage.view) leximoraPage.view.focus();
      });
      $('results').addEventListener('click', () => this.open());
      $('results-download').addEventListener('click', () => this.download());
      $('results-clear').addEventListener('click', () => this.clear());
      $('results-review').addEventListener('click', () => this.makeReview());
      $('results-dialog').addEventListener('close', () => leximoraPage.view && leximoraPage.view.focus());
      $('print').addEventListener('click', () => this.choosePrint());
      $('print-dialog').addEventListener('close', () => {
        if ($('print-dialog').returnValue === 'print') this.print($('print-choice').value);
        else if (leximoraPage.view) leximoraPage.view.focus();
      });
      window.addEventListener('afterprint', () => {
        document.body.classList.remove('printing');
        if (leximoraPage.view) leximoraPage.view.focus();
      });
    },
  };
  results.setUp();
  return results;
})();
