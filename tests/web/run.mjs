#!/usr/bin/env node
// The page in headless chromium, as a player and a phone would meet it:
//   node tests/web/run.mjs --site build-web/site --page web/page --build build-web/game
//                          --resources build/resources --desktop build/pelmora
// A copy of the site is served locally. Each check runs in its own browser profile (context) and
// says what it found; the run fails when any check fails.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {
  PHONE, SiteServer, button, launchBrowser, newTab, parseArgs, report, scratchDir, tapButton, tapDesign,
  waitForFirstFrame, waitForReport,
} from './harness.mjs';

const args = parseArgs(process.argv.slice(2));
for (const need of ['site', 'page', 'build', 'resources', 'desktop']) {
  if (!args[need]) {
    console.error('run.mjs: --' + need + ' is missing');
    process.exit(2);
  }
}
const here = path.dirname(new URL(import.meta.url).pathname);
const root = path.resolve(here, '..', '..');
const site = scratchDir('pelmora-site');
fs.cpSync(path.resolve(args.site), site, { recursive: true });
const server = await new SiteServer(site).start();
const browser = await launchBrowser();

const results = [];
async function check(name, body) {
  const context = await browser.createBrowserContext();
  const started = Date.now();
  try {
    const note = await body(context);
    results.push({ name, ok: true });
    console.log('ok   ' + name + (note ? ' (' + note + ')' : '') + ' [' + ((Date.now() - started) / 1000).toFixed(1) + ' s]');
  } catch (error) {
    results.push({ name, ok: false });
    console.log('FAIL ' + name + ': ' + (error && error.stack ? error.stack : error));
    for (const page of context.pages ? await context.pages() : []) {
      const lines = page.consoleLines || [];
      if (lines.length) console.log('  console of ' + page.url() + ':\n    ' + lines.slice(-25).join('\n    '));
    }
  } finally {
    await context.close().catch(() => {});
  }
}

function expect(condition, what) {
  if (!condition) throw new Error(what);
}

// Stage 1's committed track, at the phone's own frame (the track presses its buttons by name).
const TRACK = 'stage=1&input=tracks/stage_01.input';

// The mean difference (0..1 a channel) between two PNGs scaled to the same small size in the page,
// and between the first and a black picture of that size.
async function compareImages(page, pngA, pngB) {
  return page.evaluate(async (a, b) => {
    const load = (data) => new Promise((resolve, reject) => {
      const image = new Image();
      image.onload = () => resolve(image);
      image.onerror = () => reject(new Error('cannot decode a picture'));
      image.src = 'data:image/png;base64,' + data;
    });
    const pixels = (image) => {
      const canvas = document.createElement('canvas');
      canvas.width = 45;
      canvas.height = 97;
      const g = canvas.getContext('2d');
      g.drawImage(image, 0, 0, canvas.width, canvas.height);
      return g.getImageData(0, 0, canvas.width, canvas.height).data;
    };
    const first = pixels(await load(a));
    const second = pixels(await load(b));
    let diff = 0;
    let dark = 0;
    let n = 0;
    for (let i = 0; i < first.length; i += 4) {
      for (let c = 0; c < 3; ++c) {
        diff += Math.abs(first[i + c] - second[i + c]);
        dark += first[i + c];
        ++n;
      }
    }
    return { difference: diff / n / 255, fromBlack: dark / n / 255 };
  }, pngA.toString('base64'), pngB.toString('base64'));
}

await check('the title shows on the canvas like the desktop draws it', async (context) => {
  // The desktop game's picture of its title at the same device frame is the reference.
  const frame = PHONE.width * PHONE.deviceScaleFactor + 'x' + PHONE.height * PHONE.deviceScaleFactor;
  const work = scratchDir('pelmora-reference');
  const reference = path.join(work, 'title.png');
  execFileSync(path.resolve(args.desktop), ['--headless', '--frames', '120', '--frame', frame, '--writable', work,
                                            '--screenshot', reference], { env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' }, stdio: 'ignore' });
  const page = await newTab(context);
  await page.goto(server.url());
  await waitForFirstFrame(page);
  const r = await waitForReport(page, (x) => x.frame >= 120);
  expect(r.scene === 'TitleLayer', 'the page shows ' + r.scene + ', not the title');
  const shot = await page.screenshot({ type: 'png' });
  const { difference, fromBlack } = await compareImages(page, shot, fs.readFileSync(reference));
  expect(fromBlack > 0.15, 'the canvas is nearly black (' + fromBlack.toFixed(3) + ')');
  expect(difference < 0.06, 'the canvas differs from the desktop title by ' + difference.toFixed(3));
  return 'difference ' + difference.toFixed(3) + ', brightness ' + fromBlack.toFixed(3);
});

await check('touch at 390 x 844, DPR 3: title, stage select, stage 1, hint, items, play; sound unlocks; hidden pauses', async (context) => {
  const page = await newTab(context);
  await page.goto(server.url());
  await waitForFirstFrame(page);
  const size = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { w: c.width, h: c.height, css: c.getBoundingClientRect().width, scrollable: document.scrollingElement.scrollHeight > innerHeight };
  });
  expect(size.w === 1170 && size.h === 2532, 'the canvas has ' + size.w + ' x ' + size.h + ' pixels, not the screen\'s 1170 x 2532');
  expect(!size.scrollable, 'the page scrolls');
  let r = await waitForReport(page, (x) => x.scene === 'TitleLayer');
  const before = await page.evaluate(() => window.pelmora.audioState());
  expect(before === 'suspended', 'the sound is "' + before + '" before any touch, not locked');

  await tapButton(page, r, 'title_btn_start.png');
  await page.waitForFunction(() => window.pelmora.audioState() === 'running', { timeout: 10000 })
    .catch(async () => { throw new Error('the sound is "' + await page.evaluate(() => window.pelmora.audioState()) + '" after the first touch'); });
  r = await waitForReport(page, (x) => x.scene === 'SelectStageLayer');
  r = await waitForReport(page, (x) => x.buttons.some((b) => b.frame === 'main_select_stage_1.png'));
  await new Promise((resolve) => setTimeout(resolve, 1500));  // the screen's entrance settles
  r = await report(page);
  await tapButton(page, r, 'main_select_stage_1.png');
  r = await waitForReport(page, (x) => x.scene === 'GameScene' && x.pictures.includes('help_help.png'));
  await new Promise((resolve) => setTimeout(resolve, 800));
  await tapDesign(page, 160, 240);  // the hint goes with a tap anywhere
  r = await waitForReport(page, (x) => x.buttons.some((b) => b.frame === 'main_popup_btn_play.png'));
  await new Promise((resolve) => setTimeout(resolve, 800));
  r = await report(page);
  await tapButton(page, r, 'main_popup_btn_play.png');
  r = await waitForReport(page, (x) => x.world && x.world.status !== 'Waiting' && x.isGameStart);
  const playing = await waitForReport(page, (x) => x.time > 0.5);
  expect(!playing.paused, 'the play is paused before the page was hidden');

  // Away and back, as a phone's home button or another tab would.
  const away = await browser.newPage();
  await away.bringToFront();
  let hidden = await page.evaluate(() => document.visibilityState);
  let how = 'another tab in front';
  if (hidden !== 'hidden') {
    // This browser build does not hide a tab behind another: say so to the page the way it would.
    how = 'visibility set on the page';
    await page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    hidden = await page.evaluate(() => document.visibilityState);
  }
  expect(hidden === 'hidden', 'the page could not be hidden');
  await new Promise((resolve) => setTimeout(resolve, 300));
  await away.close();
  await page.bringToFront();
  if (how !== 'another tab in front') {
    await page.evaluate(() => {
      delete document.visibilityState;
      delete document.hidden;
      document.dispatchEvent(new Event('visibilitychange'));
    });
  }
  await new Promise((resolve) => setTimeout(resolve, 500));
  r = await report(page);
  expect(r.paused === true, 'the play is not paused after the page came back (scene ' + r.scene + ')');
  const timeAfter = (await new Promise((resolve) => setTimeout(resolve, 500)), await report(page)).time;
  expect(Math.abs(timeAfter - r.time) < 1e-6, 'the clock runs on while paused');
  return how;
});

await check('stage 1 cleared from its track through the page; the tab closed at once keeps the progress', async (context) => {
  const page = await newTab(context);
  await page.goto(server.url('?' + TRACK));
  await waitForFirstFrame(page);
  await page.waitForFunction(() => window.pelmora.scriptOver(), { timeout: 120000, polling: 'raf' });
  const cleared = await report(page);
  await page.close();  // at once: no time for anything but what was already saved
  expect(cleared.scene === 'ClearLayer', 'the track ended on ' + cleared.scene + ', not the result of a clear');
  expect(cleared.unlockedStage >= 2 && cleared.coins > 0 && cleared.best > 0,
         'the clear left unlocked ' + cleared.unlockedStage + ', coins ' + cleared.coins + ', best ' + cleared.best);

  const again = await newTab(context);
  await again.goto(server.url('?stage=1'));
  await waitForFirstFrame(again);
  const reopened = await report(again);
  expect(reopened.coins === cleared.coins, 'coins ' + reopened.coins + ' after reopening, ' + cleared.coins + ' at the clear');
  expect(reopened.unlockedStage === cleared.unlockedStage, 'unlocked stage ' + reopened.unlockedStage + ', was ' + cleared.unlockedStage);
  expect(reopened.best === cleared.best, 'best score ' + reopened.best + ', was ' + cleared.best);
  return 'coins ' + cleared.coins + ', unlocked ' + cleared.unlockedStage + ', best ' + cleared.best;
});

await check('a second tab waits while the first plays and then starts from its progress', async (context) => {
  const first = await newTab(context);
  await first.goto(server.url('?' + TRACK));
  await waitForFirstFrame(first);
  const second = await newTab(context);
  await second.goto(server.url());
  await second.waitForFunction(() => window.pelmora && window.pelmora.waiting === true, { timeout: 20000 });
  const said = await second.evaluate(() => document.getElementById('notice').textContent);
  expect(/already open in another tab/.test(said), 'the second tab says "' + said + '"');
  expect(await second.evaluate(() => window.pelmora.firstFrameAt === null), 'the second tab started a game');
  await first.bringToFront();  // a tab behind another gets no animation frames
  await first.waitForFunction(() => window.pelmora.scriptOver(), { timeout: 120000, polling: 'raf' });
  const cleared = await report(first);
  await first.close();
  await waitForFirstFrame(second);
  const r = await report(second);
  expect(r.coins === cleared.coins && r.unlockedStage === cleared.unlockedStage,
         'the second tab has coins ' + r.coins + ' and stage ' + r.unlockedStage + ', the first saved ' + cleared.coins + ' and ' + cleared.unlockedStage);
});

await check('offline from the cached copy; a rebuild is served on the next visit', async (context) => {
  const page = await newTab(context);
  await page.goto(server.url());
  await waitForFirstFrame(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => !!navigator.serviceWorker.controller, { timeout: 30000 }).catch(async () => {
    await page.reload();
    await waitForFirstFrame(page);
  });
  const build = await page.evaluate(() => window.pelmora.build);
  await server.stop();
  try {
    await page.reload();
    await waitForFirstFrame(page);
    const r = await waitForReport(page, (x) => x.scene === 'TitleLayer');
    expect(r.frame > 0, 'the cached page runs no frames');
  } finally {
    await server.start();
  }
  execFileSync('python3', [path.join(root, 'web', 'assemble_site.py'), '--build', path.resolve(args.build),
                           '--page', path.resolve(args.page), '--resources', path.resolve(args.resources),
                           '--site', site, '--note', 'rebuilt ' + Date.now()], { stdio: 'ignore' });
  const rebuilt = /const BUILD = '([0-9a-f]+)'/.exec(fs.readFileSync(path.join(site, 'page.js'), 'utf8'))[1];
  expect(rebuilt !== build, 'the rebuild has the same name');
  await page.reload();
  await page.waitForFunction((want) => window.pelmora && window.pelmora.build === want, { timeout: 60000 }, rebuilt)
    .catch(async () => { throw new Error('the page still runs build ' + await page.evaluate(() => window.pelmora && window.pelmora.build) + ', not ' + rebuilt); });
  await waitForFirstFrame(page);
  return 'build ' + build + ' offline, then ' + rebuilt;
});

await browser.close();
await server.stop();
const failed = results.filter((r) => !r.ok).length;
console.log((failed ? 'FAILED: ' + failed + ' of ' : 'passed: all ') + results.length + ' browser checks');
process.exit(failed ? 1 : 0);
