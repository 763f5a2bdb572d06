// The speaker's output in the audio thread: it plays the blocks the
// program renders ahead on the page's thread and posts here, and asks for
// the next one each time it has taken one, so that the page renders at the
// pace the device plays, as the window's audio callback does. A block that
// has not come in time is silence, never a repeat.
'use strict';

class Speaker extends AudioWorkletProcessor {
  constructor(options) {
    super();
    // Blocks kept on hand: the one playing and the next.
    this.ahead = options.processorOptions.ahead;
    this.queue = [];
    this.at = 0;
    this.asked = 0;
    this.port.onmessage = event => {
      this.asked--;
      this.queue.push(event.data);
    };
    this.ask();
  }

  ask() {
    while (this.queue.length + this.asked < this.ahead) {
      this.asked++;
      this.port.postMessage(0);
    }
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    let i = 0;
    while (i < out.length && this.queue.length > 0) {
      const block = this.queue[0];
      const n = Math.min(out.length - i, block.length - this.at);
      out.set(block.subarray(this.at, this.at + n), i);
      i += n;
      this.at += n;
      if (this.at === block.length) {
        this.queue.shift();
        this.at = 0;
      }
    }
    out.fill(0, i);
    this.ask();
    return true;
  }
}

registerProcessor('leximora-speaker', Speaker);
