// The page's speaker: the samples its synthesiser renders into Web Audio for
// the start-up run, measured by the same check as the window's rendering
// (leximora-wav-check): 96 rising tones, each one tick long to within a
// sample, back to back, each at its frequency to within 0.1 %. Through the
// AudioWorklet on a secure page, and through the ScriptProcessorNode that a
// page served over plain HTTP falls back to.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, it} from 'node:test';
import {wavBytes} from './png.mjs';
import {NATIVE_BUILD, openStarted, startBrowser} from './support.mjs';

let work;

before(async () => { work = mkdtempSync(join(tmpdir(), 'leximora-web-sound-')); });
after(async () => { rmSync(work, {recursive: true, force: true}); });

for (const [plainHttp, output] of [[false, 'worklet'], [true, 'script-processor']]) {
  it(`renders the start-up run through the ${output} with the timing and frequencies of the window`, async () => {
    const browser = await startBrowser({plainHttp});
    try {
      await startupRun(browser, output);
    } finally {
      await browser.close();
    }
  });
}

async function startupRun(browser, output) {
  const page = await openStarted(browser, {capture: true});
  // The run is the start-up tune: as many tones as the window's rendering
  // of it has (the opening screen's next sound may follow at once).
  const windowEvents = join(work, 'window.events');
  spawnSync(join(NATIVE_BUILD, 'leximora-wav'), ['--events', windowEvents, '--out', join(work, 'window.wav'),
    'startup']);
  const runLength = readFileSync(windowEvents, 'utf8').split('\n').filter(line => line.startsWith('tone ')).length;
  // Each switch on lasts until the next switch; wait until the run's last
  // tone has ended and the stream has been rendered past it.
  await page.waitForFunction(length => {
    const {tones, samples} = leximoraPage.capture;
    let ons = 0;
    const end = tones.findIndex(tone => tone.on && ++ons === length) + 1;
    const rendered = samples.reduce((n, block) => n + block.length, 0);
    return end > 0 && end < tones.length && rendered > tones[end].sample + 8192;
  }, runLength, {timeout: 20000});
  const {rate, samples, tones} = await page.evaluate(() => {
    const capture = leximoraPage.capture;
    const all = [];
    for (const block of capture.samples) all.push(...block);
    return {rate: leximoraPage.audioRate(), samples: all, tones: capture.tones};
  });
  const lines = [`# rate ${rate}`, '# kind first_sample end_sample divisor'];
  for (let i = 0; i + 1 < tones.length && lines.length - 2 < runLength; i++) {
    if (tones[i].on) lines.push(`tone ${tones[i].sample} ${tones[i + 1].sample} ${tones[i].divisor}`);
  }
  const wav = join(work, 'startup.wav');
  const events = join(work, 'startup.events');
  // The sound after the run is not the run's.
  const runEnd = Number(lines[lines.length - 1].split(' ')[2]);
  writeFileSync(wav, wavBytes(samples.slice(0, runEnd), rate));
  writeFileSync(events, lines.join('\n') + '\n');
  const check = spawnSync(join(NATIVE_BUILD, 'leximora-wav-check'), ['--events', events, wav], {encoding: 'utf8'});
  assert.equal(check.status, 0, check.stdout + check.stderr);
  assert.equal(await page.evaluate(() => leximoraPage.stats.audioOutput), output);
}
