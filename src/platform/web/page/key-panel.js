// On-screen keys, for tablets and other devices without a keyboard: the
// main block of a PC keyboard (US layout, with Shift and Caps Lock) and the
// program's keys. Each tap hands the program, through the same key table,
// exactly the key event the physical key gives. The panel never focuses a
// text field, so no system keyboard, autocorrect or word prediction shows;
// a held key does not repeat. Shown by itself where the main pointer is
// coarse or at the first touch, and by the toolbar's Keys switch.
'use strict';

const leximoraKeyPanel = (() => {
  // A character key: its KeyboardEvent.code, what it types plain and with
  // Shift.
  const c = (code, plain, shifted) => ({code, plain, shifted});
  // A key that types nothing: its code and its name.
  const k = (code, name, units = 1.5) => ({code, name, units});
  const letters = word => [...word].map(l => c('Key' + l.toUpperCase(), l, l.toUpperCase()));
  const ROWS = [
    [c('Backquote', '`', '~'), ...[...'1234567890'].map((d, i) => c('Digit' + d, d, ')!@#$%^&*('[(i + 1) % 10])),
      c('Minus', '-', '_'), c('Equal', '=', '+'), k('Backspace', 'Backspace', 2)],
    [...letters('qwertyuiop'), c('BracketLeft', '[', '{'), c('BracketRight', ']', '}'), c('Backslash', '\\', '|'),
      k('Delete', 'Delete', 2)],
    [k('CapsLock', 'Caps Lock', 1.75), ...letters('asdfghjkl'), c('Semicolon', ';', ':'), c('Quote', "'", '"'),
      k('Enter', 'Enter', 2.25)],
    [k('ShiftLeft', 'Shift', 2.25), ...letters('zxcvbnm'), c('Comma', ',', '<'), c('Period', '.', '>'),
      c('Slash', '/', '?'), k('ShiftRight', 'Shift', 2.75)],
    [k('Escape', 'Esc'), k('F1', 'F1'), k('F2', 'F2'), k('Insert', 'Insert'), k('Space', 'Space', 5),
      k('ArrowLeft', 'Left', 1), k('ArrowUp', 'Up', 1), k('ArrowDown', 'Down', 1), k('ArrowRight', 'Right', 1)],
  ];
  // What the keys that type nothing show.
  const CAPS = {Backspace: '\u232b', 'Caps Lock': 'Caps', Insert: 'Ins', Delete: 'Del', Enter: 'Enter \u21b5',
    Left: '\u2190', Up: '\u2191', Down: '\u2193', Right: '\u2192'};
  const PRESS_MS = 150;

  const panel = {
    shift: false,
    capsLock: false,
    buttons: [],

    setUp() {
      const root = document.getElementById('key-panel');
      for (const row of ROWS) {
        const line = document.createElement('div');
        line.className = 'key-row';
        for (const key of row) line.append(this.button(key));
        root.append(line);
      }
      root.addEventListener('pointerdown', event => {
        // The focus stays where it was (the picture), and a touch is no
        // start of a text selection.
        if (event.target.closest('button')) event.preventDefault();
      });
      const box = document.getElementById('keys-switch');
      box.addEventListener('change', () => this.setShown(box.checked));
      const coarse = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
      if (coarse) this.setShown(true);
      window.addEventListener('pointerdown', event => {
        if (event.pointerType === 'touch' && !this.touched) {
          this.touched = true;
          this.setShown(true);
        }
      }, true);
      this.refresh();
    },

    button(key) {
      const button = document.createElement('button');
      button.type = 'button';
      button.className = 'key';
      button.style.flexGrow = String(key.units || 1);
      button.dataset.code = key.code;
      button.addEventListener('click', () => this.tap(key, button));
      this.buttons.push({key, button});
      return button;
    },

    setShown(shown) {
      document.getElementById('key-panel').hidden = !shown;
      document.getElementById('keys-switch').checked = shown;
      document.getElementById('app').classList.toggle('keys-shown', shown);
      if (typeof leximoraPanes !== 'undefined') leximoraPanes.arrange();
    },

    // What a character key types now: Caps Lock changes letters only, and
    // Shift with it gives the small letter, as on a PC.
    typed(key) {
      const letter = key.plain >= 'a' && key.plain <= 'z';
      return (letter && this.capsLock) !== this.shift ? key.shifted : key.plain;
    },

    // The labels follow Shift and Caps Lock; each button's name is the key's
    // name, or the character it types.
    refresh() {
      for (const {key, button} of this.buttons) {
        if (key.name) {
          button.textContent = CAPS[key.name] || key.name;
          button.setAttribute('aria-label', key.name);
          if (key.name === 'Shift') button.setAttribute('aria-pressed', String(this.shift));
          if (key.name === 'Caps Lock') button.setAttribute('aria-pressed', String(this.capsLock));
        } else {
          button.textContent = this.typed(key);
          button.setAttribute('aria-label', this.typed(key));
        }
      }
    },

    tap(key, button) {
      button.classList.add('down');
      setTimeout(() => button.classList.remove('down'), PRESS_MS);
      const page = leximoraPage;
      // Before the program runs a tap is the start gesture, as a click is.
      if (!page.started) {
        if (page.startNow) page.startNow({type: 'click', preventDefault() {}});
        return;
      }
      if (key.name === 'Shift') {
        this.shift = !this.shift;
      } else if (key.name === 'Caps Lock') {
        this.capsLock = !this.capsLock;
      } else {
        const modifiers = this.shift ? 1 : 0;
        if (key.name) {
          page.pressKey(key.code, modifiers, key.code === 'Space' ? ' ' : '', key.code === 'Space' ? ' ' : '');
        } else {
          page.pressKey(key.code, modifiers, key.plain, this.typed(key));
        }
        this.shift = false;
      }
      this.refresh();
    },
  };
  return panel;
})();

leximoraKeyPanel.setUp();
