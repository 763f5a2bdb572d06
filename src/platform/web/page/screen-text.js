// The screen's text for assistive technology: the 25 rows of the shown page
// in a region that is not seen but read, the picture labelled with the
// screen's name (its title bar), and the rows that changed since the last
// key wait announced politely, unless the toolbar's Announce switch is off.
'use strict';

const leximoraScreenText = {
  // Where the page keeps the Announce switch.
  SETTING: 'leximora.announce',
  rows: [],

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
      if (match.index + match[0].length <= first) start = match.index + match[0].length;
      else if (match.index > last) {
        end = match.index;
        break;
      }
    }
    return row.slice(start, end);
  },

  announcing() { return document.getElementById('announce').checked; },

  // rows: the 25 rows as text, blanks kept.
  show(rows) {
    const trimmed = rows.map(row => row.replace(/\s+$/, ''));
    // One paragraph a row that is not blank. Only the paragraphs whose text
    // changed are touched: most keys change a row or two, and the browser
    // lays out again only what was touched.
    const region = document.getElementById('screen-rows');
    const lines = trimmed.filter(row => row !== '');
    const shown = region.children;
    lines.forEach((row, i) => {
      if (i >= shown.length) {
        const line = document.createElement('p');
        line.textContent = row;
        region.append(line);
      } else if (shown[i].textContent !== row) {
        shown[i].textContent = row;
      }
    });
    while (shown.length > lines.length) shown[shown.length - 1].remove();
    const title = (trimmed[0] || '').trim();
    const label = title && title !== 'LEXIMORA' ? `LEXIMORA: ${title}` : 'LEXIMORA';
    const screen = document.getElementById('screen');
    if (screen.getAttribute('aria-label') !== label) screen.setAttribute('aria-label', label);
    // A new screen (its title changed) is read whole; otherwise what
    // changed in each row, widened to the text around it up to a gap of
    // blanks (rows often hold two panels side by side).
    const before = this.rows;
    const newScreen = before.length === 0 || (before[0] || '') !== (trimmed[0] || '');
    const changed = trimmed.map((row, i) => newScreen ? row : this.changedPart(before[i] || '', row))
      .filter(part => part.trim() !== '');
    this.rows = trimmed;
    if (this.announcing() && changed.length > 0) {
      document.getElementById('screen-news').textContent = changed.map(row => row.trim()).join('\n');
    }
  },
};

leximoraScreenText.setUp();
