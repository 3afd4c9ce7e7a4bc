// The guide's pictures of the page on a phone (docs/pictures/phone.txt:
// upright and held sideways), with touch: the game of the guide's own pictures (seed
// 1043) replayed to player 1's first ship, whose keys stand in the key bar.
//   node tests/web/phone_pictures.mjs BUILD-WEB RECORD OUT-DIR
// RECORD is the record file of that game's first keys, made by the native
// program (tools/make-guide-pictures.sh makes it).
import { chromium } from 'playwright-core';
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';

const [root, recordFile, out] = process.argv.slice(2).map((a) => path.resolve(a));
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

function serve() {
  const server = http.createServer((req, res) => {
    let file = decodeURIComponent(req.url.split('?')[0]);
    if (file === '/guide.rec') { res.writeHead(200, { 'Content-Type': 'text/plain' }); res.end(fs.readFileSync(recordFile)); return; }
    if (file === '/') file = '/index.html';
    const full = path.join(root, path.normalize(file));
    if (!full.startsWith(root) || !fs.existsSync(full)) { res.writeHead(404); res.end(); return; }
    res.writeHead(200, { 'Content-Type': types[path.extname(full)] || 'application/octet-stream' });
    res.end(fs.readFileSync(full));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const screenText = (page) => page.evaluate(() => Module.UTF8ToString(Module._vastaron_screen_text()));
async function waitForShip(page) {
  const until = Date.now() + 30000;
  for (;;) {
    let screen = '';
    try { screen = await screenText(page); } catch (e) { /* the module is still loading */ }
    const buttons = await page.locator('#keys button[data-key]').count();
    if (screen.includes('0-SKIP') && buttons > 0 &&
        (await page.evaluate(() => document.getElementById('replay').dataset.state)) === 'finished')
      return;
    if (Date.now() > until) throw new Error(`the ship's turn never came; screen was:\n${screen}`);
    await page.waitForTimeout(50);
  }
}

const server = await serve();
const url = `http://127.0.0.1:${server.address().port}/?replay=/guide.rec`;
const browser = await chromium.launch({ executablePath: findChromium(), headless: true,
  args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update'] });
try {
  const phones = fs.readFileSync(path.join(path.dirname(new URL(import.meta.url).pathname), '../../docs/pictures/phone.txt'), 'utf8')
    .split('\n').filter((l) => l.trim() && !l.startsWith('#'))
    .map((l) => { const [name, size] = l.split('|').map((c) => c.trim()); return [name, ...size.split('x').map(Number)]; });
  for (const [name, width, height] of phones) {
    const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 1, isMobile: true,
      hasTouch: true, serviceWorkers: 'block' });
    const page = await context.newPage();
    await page.goto(url);
    await waitForShip(page);
    // The replay's note says the keyboard is the player's now; the picture is of play.
    await page.evaluate(() => { document.getElementById('replay').textContent = ''; });
    const fits = await page.evaluate(() => {
      const r = document.getElementById('screen').getBoundingClientRect();
      return document.documentElement.scrollWidth <= innerWidth && r.left >= 0 && r.right <= innerWidth &&
             r.top >= 0 && r.bottom <= innerHeight;
    });
    if (!fits) throw new Error(`${name}: the picture does not fit the page: ` + await page.evaluate(() => JSON.stringify([document.getElementById("screen").getBoundingClientRect(), document.documentElement.scrollWidth, innerWidth, innerHeight])));
    await page.waitForTimeout(300);
    await page.screenshot({ path: path.join(out, `${name}.png`) });
    console.log(`${name}.png  (${width}x${height})`);
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
