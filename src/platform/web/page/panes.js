// The page's panes: the picture, the toolbar and the key panel. Their
// arrangement is the one of a few that leaves the picture its largest 4:3
// fit in this window (toolbar beside the picture or one row above it; key
// panel below the picture or beside it). Where the toolbar's controls
// would take much of a small window (a phone, a page zoomed in), the row
// is folded into its Toolbar button, which opens it. F6 moves the focus
// from pane to pane as between a browser's panes; Esc in the toolbar or
// the key panel goes back to the picture.
'use strict';

const leximoraPanes = {
  LAYOUTS: {
    plain: ['side', 'top'],
    keys: ['side', 'top', 'beside'],
  },

  // The picture's scale in an arrangement: the largest 4:3 fit of its pane.
  fit() {
    const box = document.getElementById('picture').getBoundingClientRect();
    const fits = document.documentElement.scrollHeight <= window.innerHeight + 1 &&
      document.documentElement.scrollWidth <= window.innerWidth + 1;
    return fits ? Math.min(box.width / 4, box.height / 3) : -1;
  },

  // A folded toolbar must win by this much: open, it is easier to use.
  FOLD_GAIN: 1.04,

  arrange() {
    const app = document.getElementById('app');
    const open = document.getElementById('toolbar').classList.contains('open');
    const choices = this.LAYOUTS[app.classList.contains('keys-shown') ? 'keys' : 'plain'];
    let best = null;
    let bestFolded = null;
    for (const layout of choices) {
      for (const folded of layout === 'side' ? [false] : [false, true]) {
        app.dataset.layout = layout;
        app.classList.toggle('folded', folded);
        document.getElementById('toolbar').classList.remove('open');
        const fit = this.fit();
        if (folded && (!bestFolded || fit > bestFolded.fit)) bestFolded = {layout, fit, folded};
        if (!folded && (!best || fit > best.fit)) best = {layout, fit, folded};
      }
    }
    const chosen = bestFolded && bestFolded.fit > this.FOLD_GAIN * best.fit ? bestFolded : best;
    app.dataset.layout = chosen.layout;
    app.classList.toggle('folded', chosen.folded);
    this.setOpen(chosen.folded && open);
  },

  setOpen(open) {
    document.getElementById('toolbar').classList.toggle('open', open);
    document.getElementById('toolbar-fold').setAttribute('aria-expanded', String(open));
  },

  // The panes F6 goes through, in order; only those shown.
  panes() {
    const panes = [document.getElementById('screen'), document.getElementById('toolbar')];
    const keys = document.getElementById('key-panel');
    if (!keys.hidden) panes.push(keys);
    return panes;
  },

  focusPane(pane) {
    if (pane.id === 'screen') {
      pane.focus();
      return;
    }
    const first = [...pane.querySelectorAll('button, input, select')].find(control =>
      !control.hidden && !control.disabled && control.getClientRects().length > 0);
    if (first) first.focus();
  },

  onKeyDown(event) {
    if (event.defaultPrevented || document.querySelector('dialog[open]')) return;
    const panes = this.panes();
    const at = panes.findIndex(pane => pane.contains(document.activeElement));
    if (event.key === 'F6' && !event.ctrlKey && !event.altKey && !event.metaKey) {
      event.preventDefault();
      const step = event.shiftKey ? panes.length - 1 : 1;
      this.focusPane(panes[((at < 0 ? 0 : at) + step) % panes.length]);
    } else if (event.key === 'Escape' && at > 0) {
      event.preventDefault();
      if (document.getElementById('app').classList.contains('folded')) this.setOpen(false);
      panes[0].focus();
    }
  },

  setUp() {
    const fold = document.createElement('button');
    fold.type = 'button';
    fold.id = 'toolbar-fold';
    fold.textContent = 'Toolbar';
    fold.setAttribute('aria-controls', 'toolbar');
    fold.setAttribute('aria-expanded', 'false');
    fold.addEventListener('click', () => this.setOpen(!document.getElementById('toolbar').classList.contains('open')));
    document.getElementById('toolbar').prepend(fold);
    window.addEventListener('keydown', event => this.onKeyDown(event));
    window.addEventListener('resize', () => this.arrange());
    this.arrange();
  },
};

leximoraPanes.setUp();
