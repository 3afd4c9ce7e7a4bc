// The page's figures on a phone: what its first load brings over the wire
// (gzip, as a static server that compresses or the game server sends it;
// counted as the bytes its server sends, headers included),
// what the second brings (the service worker's cache), and the time from
// navigation to the title on a phone's profile (390x844, touch, the CPU four
// times slower), the median of several runs. Prints figures; judges nothing.
//   node tests/web/web_bench.mjs [build-web] [runs]
import { chromium } from 'playwright-core';
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { execFileSync } from 'node:child_process';

const root = path.resolve(process.argv[2] || 'build-web');
const runs = Number(process.argv[3] || 7);
const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try { return execFileSync('which', [name]).toString().trim(); } catch (e) { /* next */ }
  }
  throw new Error('no chromium on PATH (set CHROMIUM)');
}

// The build's files, each compressed once with gzip -9 as a server would,
// with the date they were changed, so a browser that has a file asks again
// only whether it changed (as tools/serve-web.sh answers). `wire` counts the
// bytes of what it sends, by file.
const packed = new Map();
const wire = { total: 0, byFile: new Map() };
function send(res, file, status, headers, body) {
  res.writeHead(status, headers);
  res.end(body);
  const n = (body ? body.length : 0) + Object.entries(headers).reduce((a, [k, v]) => a + k.length + String(v).length + 4, 16);
  wire.total += n;
  wire.byFile.set(file, (wire.byFile.get(file) || 0) + n);
}
function serve() {
  const server = http.createServer((req, res) => {
    let file = decodeURIComponent(req.url.split('?')[0]);
    if (file === '/') file = '/index.html';
    const full = path.join(root, path.normalize(file));
    if (!full.startsWith(root) || !fs.existsSync(full)) { send(res, file, 404, {}, null); return; }
    const changed = new Date(Math.floor(fs.statSync(full).mtimeMs / 1000) * 1000);
    const since = Date.parse(req.headers['if-modified-since'] || '');
    if (since >= changed.getTime()) { send(res, file, 304, {}, null); return; }
    if (!packed.has(full)) packed.set(full, zlib.gzipSync(fs.readFileSync(full), { level: 9 }));
    const gzip = /\bgzip\b/.test(req.headers['accept-encoding'] || '');
    send(res, file, 200, { 'Content-Type': types[path.extname(full)] || 'application/octet-stream',
      'Last-Modified': changed.toUTCString(), ...(gzip ? { 'Content-Encoding': 'gzip' } : {}) },
      gzip ? packed.get(full) : fs.readFileSync(full));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Records, from the page's own clock (0 = the navigation's start), when its
// screen first shows the title's prompt.
const watchForTitle = () => {
  const look = setInterval(() => {
    try {
      if (!Module._vastaron_screen_text) return;
      if (!Module.UTF8ToString(Module._vastaron_screen_text()).includes('Press any key to continue...')) return;
      window.vastaronTitleAt = performance.now();
      clearInterval(look);
    } catch (e) { /* the module is still loading */ }
  }, 5);
};

async function titleTime(page) {
  const until = Date.now() + 30000;
  for (;;) {
    const at = await page.evaluate(() => window.vastaronTitleAt);
    if (at !== undefined) return at;
    if (Date.now() > until) throw new Error('the title never came');
    await page.waitForTimeout(20);
  }
}

const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const kb = (n) => (n / 1024).toFixed(1) + ' KB';

const server = await serve();
const url = `http://127.0.0.1:${server.address().port}/`;
const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];
const browser = await chromium.launch({ executablePath: findChromium(), headless: true, args });
try {
  // The wire: a first visit, then the worker's own fetch of its files, then
  // a second start.
  {
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    await page.addInitScript(watchForTitle);
    wire.total = 0;
    wire.byFile.clear();
    await page.goto(url);
    await titleTime(page);
    await page.waitForFunction(async () => {
      const names = await caches.keys();
      return !!navigator.serviceWorker.controller && names.length === 1;
    }, null, { timeout: 30000 });
    const first = wire.total;
    const files = [...wire.byFile].map(([f, n]) => `${f} ${kb(n)}`).join(', ');
    wire.total = 0;
    wire.byFile.clear();
    await page.goto(url);
    await titleTime(page);
    await page.waitForTimeout(500);
    console.log(`first load over the wire (gzip), the page and its worker's cache: ${kb(first)} (goal at most 320 KB)`);
    console.log(`  ${files}`);
    console.log(`second load over the wire: ${kb(wire.total)}${wire.byFile.size ? ' (' + [...wire.byFile.keys()].join(', ') + ')' : ''}`);
    await context.close();
  }
  // The time to the title on a phone, a first visit and a start from the cache.
  const cold = [];
  const warm = [];
  for (let i = 0; i < runs; ++i) {
    const context = await browser.newContext(phone);
    await context.addInitScript(watchForTitle);
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    await page.goto(url);
    cold.push(await titleTime(page));
    await page.waitForFunction(() => !!navigator.serviceWorker.controller, null, { timeout: 30000 });
    await page.goto(url);
    warm.push(await titleTime(page));
    await context.close();
  }
  const ms = (xs) => `${median(xs).toFixed(0)} ms (runs: ${xs.map((x) => x.toFixed(0)).join(' ')})`;
  console.log(`navigation to the title, phone 390x844, CPU 4x slower, median of ${runs}:`);
  console.log(`  first visit: ${ms(cold)} (goal at most 1000 ms)`);
  console.log(`  from the cache: ${ms(warm)}`);
} finally {
  await browser.close();
  server.close();
}
