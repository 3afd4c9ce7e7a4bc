// Browser test of the installed page: the manifest and the service worker
// register; after one load over the network the page starts again and
// reaches the title with its server stopped (also from a link that starts a
// game); a changed build replaces the cached one at the next start and the
// old cache is gone.
//   node tests/web/offline_test.mjs [build-web] [vastaron-server]
// With the game server's program, the page is served by it (each file under
// a name of its content), else by a plain static server as
// tools/serve-web.sh serves it.
import { chromium } from 'playwright-core';
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import net from 'node:net';
import { execFileSync, spawn } from 'node:child_process';

const built = path.resolve(process.argv[2] || 'build-web');
const gameServer = process.argv[3] ? path.resolve(process.argv[3]) : null;
const source = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};
// The page's files as the build installs them, in a folder the test may change.
const pageFiles = ['index.html', 'vastaron-page.js', 'vastaron.js', 'vastaron.wasm', 'vastaron.data',
  'manifest.webmanifest', 'vastaron-192.png', 'vastaron-512.png', 'vastaron-worker.js'];
const site = fs.mkdtempSync(path.join(os.tmpdir(), 'vastaron-site-'));
for (const name of pageFiles) fs.copyFileSync(path.join(built, name), path.join(site, name));

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try { return execFileSync('which', [name]).toString().trim(); } catch (e) { /* next */ }
  }
  throw new Error('no chromium on PATH (set CHROMIUM)');
}

// A plain static server of the site, as tools/serve-web.sh is.
function serve(port) {
  const server = http.createServer((req, res) => {
    let file = decodeURIComponent(req.url.split('?')[0]);
    if (file === '/') file = '/index.html';
    const full = path.join(site, path.normalize(file));
    if (!full.startsWith(site) || !fs.existsSync(full)) { res.writeHead(404); res.end(); return; }
    res.writeHead(200, { 'Content-Type': types[path.extname(full)] || 'application/octet-stream' });
    res.end(fs.readFileSync(full));
  });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}
function stopStatic(server) {
  server.closeAllConnections();
  return new Promise((resolve) => server.close(resolve));
}

// The game server's program on the site's files, started again for each build.
const serverData = fs.mkdtempSync(path.join(os.tmpdir(), 'vastaron-server-data-'));
function freePort() {
  return new Promise((resolve) => {
    const probe = net.createServer().listen(0, '127.0.0.1', () => {
      const port = probe.address().port;
      probe.close(() => resolve(port));
    });
  });
}
async function startGameServer(port) {
  if (!port) port = await freePort();
  const child = spawn(gameServer, ['--listen', `127.0.0.1:${port}`, '--web', site, '--data', serverData],
                      { stdio: ['ignore', 'ignore', 'inherit'] });
  await waitFor('the game server to listen', () => new Promise((resolve) => {
    const probe = net.connect(port, '127.0.0.1', () => { probe.end(); resolve(true); });
    probe.on('error', () => resolve(false));
  }), 10000);
  return { child, port };
}
function stopGameServer(server) {
  return new Promise((resolve) => {
    server.child.on('exit', resolve);
    server.child.kill('SIGTERM');
  });
}
const start = (port) => gameServer ? startGameServer(port) : serve(port).then((s) => ({ s, port: s.address().port }));
const stop = (server) => gameServer ? stopGameServer(server) : stopStatic(server.s);

// The build's own step writes the worker again for the changed files.
function rewriteWorker() {
  execFileSync('cmake', [`-DTEMPLATE=${source}/web/vastaron-worker.js`, `-DOUT=${site}/vastaron-worker.js`,
    `-DDIR=${site}`, `-DFILES=${pageFiles.filter((f) => f !== 'vastaron-worker.js').join(';')}`,
    '-P', `${source}/cmake/WebWorker.cmake`]);
}
const buildOf = () => /const BUILD = '([0-9a-f]+)'/.exec(fs.readFileSync(path.join(site, 'vastaron-worker.js'), 'utf8'))[1];

const screenText = (page) => page.evaluate(() => Module.UTF8ToString(Module._vastaron_screen_text()));
async function waitForTitle(page, what) {
  const until = Date.now() + 20000;
  for (;;) {
    let screen = '';
    try { screen = await screenText(page); } catch (e) { /* the module is still loading */ }
    if (screen.includes('Press any key to continue...')) return;
    if (Date.now() > until) throw new Error(`${what}: the title never came; screen was:\n${screen}`);
    await page.waitForTimeout(50);
  }
}
async function waitFor(what, check, timeout = 20000) {
  const until = Date.now() + timeout;
  while (!(await check())) {
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}
// The caches the page's origin holds, with the names of the files in each.
const cachesOf = (page) => page.evaluate(async () => {
  const out = {};
  for (const name of await caches.keys())
    out[name] = (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname).sort();
  return out;
});

let server = await start(0);
const port = server.port;
const url = `http://127.0.0.1:${port}/`;
const userData = fs.mkdtempSync(path.join(os.tmpdir(), 'vastaron-offline-'));
const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];
const browser = await chromium.launchPersistentContext(userData, { executablePath: findChromium(), headless: true, args });
let failed = false;
try {
  const page = await browser.newPage();
  page.on('pageerror', (e) => console.log('page error:', e.message));
  await page.goto(url);
  await waitForTitle(page, 'the first load');

  // The manifest: installable as an app of its own, with icons that are the
  // pictures they say they are.
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    const m = await (await fetch(link.href)).json();
    const icons = [];
    for (const icon of m.icons) {
      const image = new Image();
      image.src = new URL(icon.src, link.href).href;
      await image.decode();
      icons.push({ sizes: icon.sizes, size: `${image.naturalWidth}x${image.naturalHeight}` });
    }
    return { display: m.display, orientation: m.orientation, name: m.name, start: m.start_url, icons };
  });
  if (manifest.display !== 'standalone' || manifest.orientation !== 'any' || manifest.name !== 'Vastaron' ||
      manifest.start !== './')
    throw new Error('the manifest is not an installable app: ' + JSON.stringify(manifest));
  const sizes = manifest.icons.map((i) => i.sizes);
  if (!sizes.includes('192x192') || !sizes.includes('512x512') || manifest.icons.some((i) => i.size !== i.sizes))
    throw new Error('the manifest\'s icons are not what they say: ' + JSON.stringify(manifest.icons));

  // The worker is in charge of the page and keeps every file of this build.
  await waitFor('the worker to control the page', () => page.evaluate(() => !!navigator.serviceWorker.controller));
  const first = buildOf();
  // A game server names each file by its content: vastaron.1a2b3c4d.js.
  const plain = (name) => name.replace(/\.[0-9a-f]{8}(\.[a-z]+)$/, '$1');
  const want = ['/', ...pageFiles.filter((f) => f !== 'vastaron-worker.js' && f !== 'index.html').map((f) => '/' + f)]
    .sort();
  let kept = await cachesOf(page);
  if (JSON.stringify(Object.keys(kept)) !== JSON.stringify([`vastaron-${first}`]) ||
      JSON.stringify(kept[`vastaron-${first}`].map(plain).sort()) !== JSON.stringify(want))
    throw new Error(`the cache is not this build's files ${JSON.stringify(want)}: ${JSON.stringify(kept)}`);

  // Offline: the server is gone, the page starts again, also from a link.
  await stop(server);
  server = null;
  for (const address of [url, url + '?computer=2']) {
    await page.goto(address);
    await waitForTitle(page, `offline at ${address}`);
  }
  console.log('offline: the page reached the title with its server stopped');

  // A new build: the page that starts next still plays the cached one while
  // the new worker takes in the new files; the start after that is the new
  // build, and the old cache is gone.
  const index = path.join(site, 'index.html');
  fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('</head>', '<meta name="build" content="next">\n</head>'));
  rewriteWorker();
  const second = buildOf();
  if (second === first) throw new Error('a changed file did not change the build\'s hash');
  server = await start(port);
  await page.goto(url);
  await waitForTitle(page, 'the start after the new build');
  await waitFor('the new build\'s cache alone', async () => {
    kept = await cachesOf(page);
    return JSON.stringify(Object.keys(kept)) === JSON.stringify([`vastaron-${second}`]);
  });
  await page.goto(url);
  await waitForTitle(page, 'the second start after the new build');
  if (!(await page.evaluate(() => !!document.querySelector('meta[name="build"]'))))
    throw new Error('the page did not become the new build at its next start');
  await stop(server);
  server = null;
  await page.goto(url);
  await waitForTitle(page, 'the new build offline');
  console.log(`a new build replaced the cached one (${first} -> ${second})`);
} catch (e) {
  failed = true;
  console.error(e.stack || e);
} finally {
  await browser.close();
  if (server) await stop(server).catch(() => {});
  fs.rmSync(serverData, { recursive: true, force: true });
  fs.rmSync(userData, { recursive: true, force: true });
  fs.rmSync(site, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
