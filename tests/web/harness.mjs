// What the browser tests and the benchmark share: a static server for a copy of the site (stopped
// and started again on the same port, so the origin and its storage stay), headless chromium with
// software WebGL, and helpers to open the game and read it through window.pelmora.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.png': 'image/png', '.webmanifest': 'application/manifest+json', '.input': 'text/plain', '.json': 'application/json',
};

export function parseArgs(argv) {
  const args = {};
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i].startsWith('--')) args[argv[i].slice(2)] = argv[i + 1] && !argv[i + 1].startsWith('--') ? argv[++i] : true;
  }
  return args;
}

export function scratchDir(name) {
  return fs.mkdtempSync(path.join(os.tmpdir(), name + '-'));
}

// Serves `root` on 127.0.0.1; stop() and start() again keep the port.
export class SiteServer {
  constructor(root) {
    this.root = root;
    this.port = 0;
    this.server = null;
    this.sockets = new Set();
  }

  start() {
    this.server = http.createServer((request, response) => {
      const url = new URL(request.url, 'http://localhost');
      let file = path.normalize(path.join(this.root, decodeURIComponent(url.pathname)));
      if (!file.startsWith(this.root)) {
        response.writeHead(403).end();
        return;
      }
      if (file.endsWith(path.sep)) file = path.join(file, 'index.html');
      fs.readFile(file, (error, data) => {
        if (error) {
          response.writeHead(404).end();
          return;
        }
        response.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                                  'Cache-Control': 'no-cache' });
        response.end(data);
      });
    });
    this.server.on('connection', (socket) => {
      this.sockets.add(socket);
      socket.on('close', () => this.sockets.delete(socket));
    });
    return new Promise((resolve) => this.server.listen(this.port, '127.0.0.1', () => {
      this.port = this.server.address().port;
      resolve(this);
    }));
  }

  stop() {
    for (const socket of this.sockets) socket.destroy();
    return new Promise((resolve) => this.server.close(() => resolve()));
  }

  url(rest) { return 'http://localhost:' + this.port + '/' + (rest || ''); }
}

export function launchBrowser() {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: scratchDir('pelmora-chromium'),
    protocolTimeout: 1800000,  // long waits (a whole replay) are one protocol call
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-dev-shm-usage',
           '--autoplay-policy=user-gesture-required', '--no-first-run', '--no-default-browser-check'],
  });
}

export const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// A new tab at the phone's size; its console is kept for the report of a failure.
export async function newTab(context, viewport = PHONE) {
  const page = await context.newPage();
  page.consoleLines = [];
  page.on('console', (m) => page.consoleLines.push(m.type() + ': ' + m.text()));
  page.on('pageerror', (e) => page.consoleLines.push('page error: ' + e.message));
  await page.setViewport(viewport);
  return page;
}

export async function waitForFirstFrame(page, timeout = 90000) {
  await page.waitForFunction(() => window.pelmora && window.pelmora.firstFrameAt !== null, { timeout });
}

export function report(page) { return page.evaluate(() => window.pelmora.report()); }

// Waits until `test(report)` holds, polling each animation frame; returns that report.
export async function waitForReport(page, test, timeout = 60000) {
  const source = test.toString();
  const handle = await page.waitForFunction((body) => {
    const r = window.pelmora.report();
    // eslint-disable-next-line no-new-func
    return new Function('return (' + body + ')')()(r) ? r : null;
  }, { timeout, polling: 'raf' }, source);
  return handle.jsonValue();
}

export function button(r, frame) {
  return (r.buttons || []).find((b) => b.frame === frame && b.enabled !== false);
}

// Touches the middle of a button with a real touch (down and up) through the browser's input.
export async function tapButton(page, r, frame) {
  const b = button(r, frame);
  if (!b) throw new Error('no button ' + frame + ' on ' + r.scene + ' (' + (r.buttons || []).map((x) => x.frame).join(', ') + ')');
  await tapDesign(page, b.x + b.w / 2, b.y + b.h / 2);
}

export async function tapDesign(page, x, y) {
  const [left, top] = await page.evaluate((px, py) => window.pelmora.designToPage(px, py), x, y);
  await page.touchscreen.tap(left, top);
}
