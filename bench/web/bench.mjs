#!/usr/bin/env node
// The page's benchmark: node bench/web/bench.mjs --site build-web/site [--runs 3]
// Prints JSON: the site's size gzipped (target <= 8 MB), navigation to the first title frame
// (median of fresh visits, target <= 2 s), and the game's own time per frame (performance.now()
// around each frame) over a replay of stage 46 from its track, median and 95th percentile
// (target p95 <= 4 ms). Chromium draws with SwiftShader here, so the frame times include a
// software GPU's share of the drawing.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { SiteServer, launchBrowser, newTab, parseArgs, waitForFirstFrame } from '../../tests/web/harness.mjs';

const args = parseArgs(process.argv.slice(2));
if (!args.site) {
  console.error('bench.mjs: --site is missing');
  process.exit(2);
}
const runs = Number(args.runs || 3);
const siteDir = path.resolve(args.site);

function siteBytes(dir) {
  let raw = 0;
  let gzipped = 0;
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const file = path.join(dir, entry.name);
    if (entry.isDirectory()) {
      if (entry.name === 'tracks') continue;  // test material, not part of what a player loads
      const inner = siteBytes(file);
      raw += inner.raw;
      gzipped += inner.gzipped;
    } else {
      const data = fs.readFileSync(file);
      raw += data.length;
      gzipped += zlib.gzipSync(data, { level: 9 }).length;
    }
  }
  return { raw, gzipped };
}

function quantile(sorted, q) {
  if (sorted.length === 0) return null;
  const at = Math.min(sorted.length - 1, Math.max(0, Math.ceil(q * sorted.length) - 1));
  return sorted[at];
}

const server = await new SiteServer(siteDir).start();
const browser = await launchBrowser();
const firstFrames = [];
for (let i = 0; i < runs; ++i) {
  const context = await browser.createBrowserContext();
  const page = await newTab(context);
  await page.goto(server.url());
  await waitForFirstFrame(page);
  firstFrames.push(await page.evaluate(() => window.pelmora.firstFrameAt));
  await context.close();
}

const context = await browser.createBrowserContext();
const page = await newTab(context);
await page.goto(server.url('?stage=46&input=tracks/stage_46.input'));
await waitForFirstFrame(page);
await page.evaluate(() => { window.pelmora.drawEveryFrame(true); window.pelmora.frameTimes(true); });
await page.waitForFunction(() => window.pelmora.scriptOver(), { timeout: 1800000, polling: 1000 });
const frames = (await page.evaluate(() => window.pelmora.frameTimes(false))).sort((a, b) => a - b);
const final = await page.evaluate(() => window.pelmora.report());
await context.close();
await browser.close();
await server.stop();

const size = siteBytes(siteDir);
const sortedFirst = [...firstFrames].sort((a, b) => a - b);
const result = {
  siteBytes: size.raw,
  siteGzipBytes: size.gzipped,
  siteGzipMB: Number((size.gzipped / 1e6).toFixed(3)),
  firstTitleFrameMs: Number(quantile(sortedFirst, 0.5).toFixed(1)),
  firstTitleFrameRunsMs: firstFrames.map((t) => Number(t.toFixed(1))),
  stage46Frames: frames.length,
  stage46Scene: final.scene,
  frameMedianMs: Number(quantile(frames, 0.5).toFixed(3)),
  frameP95Ms: Number(quantile(frames, 0.95).toFixed(3)),
  frameMaxMs: Number(frames[frames.length - 1].toFixed(3)),
};
console.log(JSON.stringify(result, null, 2));
