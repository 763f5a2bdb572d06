// The screen's text for assistive technology: the 25 rows of the shown page
// in a region that is not seen but read, each row split into its boxes (the
// runs of cells on one fill) so that two panels side by side read apart,
// the highlighted item and the choices in force (which the picture shows by
// colour alone) followed by ", selected", the picture labelled with the
// screen's name (its title bar), and what changed since the last key wait
// announced politely, a newly selected item first, unless the toolbar's
// Announce switch is off.
'use strict';

const leximoraScreenText = {
  // Where the page keeps the Announce switch.
  SETTING: 'leximora.announce',
  rows: [],
  // The marked runs at the last key wait, as row:column:text.
  selected: [],

  setUp() {
    const box = document.getElementById('announce');
    try {
      box.checked = window.localStorage.getItem(this.SETTING) !== 'off';
    } catch (error) {
      box.checked = true;
    }
    box.addEventListener('change', () => {
      try {
        window.localStorage.setItem(this.SETTING, box.checked ? 'on' : 'off');
      } catch (error) {}
      if (!box.checked) document.getElementById('screen-news').textContent = '';
    });
  },

  changedPart(old, row) {
    if (old === row) return '';
    let first = 0;
    while (first < row.length && row[first] === old[first]) first++;
    let last = Math.max(row.length, old.length) - 1;
    while (last > first && row[last] === old[last]) last--;
    const gap = /\s{2,}/g;
    let start = 0;
    let end = row.length;
    for (const match of row.matchAll(gap)) {
      // A gap before the change, or the blanks it starts in.
      if (match.index <= first) start = match.index + match[0].length;
      else if (match.index > last) {
        end = match.index;
        break;
      }
    }
    return row.slice(start, end);
  },

  announcing() { return document.getElementById('announce').checked; },

  // A row's boxes: {start, stop, first, end} of each run of cells on one
  // fill, [start, stop), that holds text in [first, end) (its blanks at
  // either end left off). look: the row's cell looks, a letter a cell, a capital for a
  // marked cell (a row without looks is one box).
  boxes(row, look) {
    const paper = i => (look[i] || 'a').toLowerCase();
    const found = [];
    let start = 0;
    for (let i = 1; i <= row.length; i++) {
      if (i < row.length && paper(i) === paper(start)) continue;
      let first = start;
      let last = i;
      while (first < last && row[first] === ' ') first++;
      while (last > first && row[last - 1] === ' ') last--;
      if (first < last) found.push({start, stop: i, first, end: last, paper: paper(start)});
      start = i;
    }
    return found;
  },

  // The boxes of all rows in reading order: a box that goes on from the
  // one in the row above (the same fill from the same column) belongs to
  // its block, and the blocks are read whole, by their first row and then
  // from the left, so that the panels of a row side by side (the main
  // menu's items and its help) each read on their own.
  blocks(rows, looks) {
    const blocks = [];
    let open = new Map();
    rows.forEach((row, r) => {
      const next = new Map();
      for (const box of this.boxes(row, looks[r] || '')) {
        const key = `${box.paper}:${box.start}`;
        let block = open.get(key);
        if (!block) {
          block = {row: r, column: box.start, boxes: []};
          blocks.push(block);
        }
        block.boxes.push({row: r, ...box});
        next.set(key, block);
      }
      open = next;
    });
    blocks.sort((a, b) => a.row - b.row || a.column - b.column);
    return blocks.flatMap(block => block.boxes);
  },

  // The marked runs in [first, end) of a row: marked cells in a row, a
  // single blank between two of them included ("Setup Sound").
  markedRuns(row, look, first, end) {
    const marked = i => i < end && look[i] !== undefined && look[i] !== look[i].toLowerCase();
    const runs = [];
    for (let i = first; i < end; i++) {
      if (!marked(i)) continue;
      const start = i;
      while (marked(i) || (row[i] === ' ' && marked(i + 1))) i++;
      runs.push([start, i]);
    }
    return runs;
  },

  // What a marked run is a choice of, when it is one of alternatives in
  // brackets, as in "Error sound ----- the natural PC beep  (On/Off)" or
  // "Display word(Auto/Manual)": the name before the brackets, without
  // what follows a dash and without the options before it.
  choiceName(before) {
    if (!/[(/]$/.test(before)) return '';
    const bracket = before.lastIndexOf('(');
    if (bracket < 0) return '';
    const parts = before.slice(0, bracket).trimEnd().split(/\s{2,}/);
    return parts[parts.length - 1].split(/\s+-+\s|\s*-{2,}/)[0].trim();
  },

  // rows: the 25 rows as text, blanks kept; looks: how their cells look.
  show(rows, looks = []) {
    const title = (rows[0] || '').trim();
    const before = this.rows;
    const newScreen = before.length === 0 || (before[0] || '').trim() !== title;
    const lines = [];
    const selected = [];
    const changed = [];
    for (const {row: r, start: boxStart, stop, first, end} of this.blocks(rows, looks)) {
      const row = rows[r];
      // What changed in the box since the last key wait.
      changed.push(this.changedPart((before[r] || '').slice(boxStart, stop), row.slice(boxStart, stop)));
      const look = looks[r] || '';
      const line = document.createElement('p');
      let at = first;
      for (const [from, to] of this.markedRuns(row, look, first, end)) {
        if (from > at) line.append(row.slice(at, from));
        const chosen = document.createElement('span');
        chosen.className = 'selected';
        chosen.textContent = row.slice(from, to);
        line.append(chosen, ', selected');
        const name = this.choiceName(row.slice(first, from));
        selected.push({key: `${r}:${from}:${chosen.textContent}`,
          said: `${name ? `${name}: ` : ''}${chosen.textContent}, selected`});
        at = to;
      }
      if (end > at) line.append(row.slice(at, end));
      lines.push(line);
    }
    // Only the paragraphs that changed are put in: most keys change a line
    // or two, and the browser lays out again only what was touched.
    const region = document.getElementById('screen-rows');
    const shown = region.children;
    lines.forEach((line, i) => {
      if (i >= shown.length) region.append(line);
      else if (!shown[i].isEqualNode(line)) shown[i].replaceWith(line);
    });
    while (shown.length > lines.length) shown[shown.length - 1].remove();
    const label = title && title !== 'LEXIMORA' ? `LEXIMORA: ${title}` : 'LEXIMORA';
    const screen = document.getElementById('screen');
    if (screen.getAttribute('aria-label') !== label) screen.setAttribute('aria-label', label);
    // A new screen (its title changed) is read whole; otherwise a newly
    // selected item or choice, then what changed in each box, widened to
    // the text around it up to a gap of blanks.
    const selectedBefore = new Set(this.selected);
    const news = (newScreen ? lines.map(line => line.textContent) : [
      ...selected.filter(item => !selectedBefore.has(item.key)).map(item => item.said),
      ...changed,
    ]).filter(part => part.trim() !== '');
    this.rows = rows;
    this.selected = selected.map(item => item.key);
    if (this.announcing() && news.length > 0) {
      document.getElementById('screen-news').textContent = news.map(row => row.trim()).join('\n');
    }
  },
};

leximoraScreenText.setUp();
