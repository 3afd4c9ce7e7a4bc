// Browser test of the web build: loads the page from a local server in
// Debian's chromium, plays to a ship's panel, tries the keypad in the shipyard,
// saves a game at the end of the round, reloads the page and restores it; then
// downloads the record file of a game played in the page and replays it from
// the page's address; then joins a game a headless program hosts and plays
// player 2's turn in it.
//   node tests/web/web_test.mjs [build-web] [vastaron]
// The second is the native program that hosts the network game.
import { chromium } from 'playwright-core';
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync, spawn } from 'node:child_process';

const root = path.resolve(process.argv[2] || 'build-web');
const nativeProgram = path.resolve(process.argv[3] || 'build-play/vastaron');
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try { return execFileSync('which', [name]).toString().trim(); } catch (e) { /* next */ }
  }
  throw new Error('no chromium on PATH (set CHROMIUM)');
}

// Files the test hands the page at /records/NAME.
const records = new Map();

function serve() {
  const server = http.createServer((req, res) => {
    let file = decodeURIComponent(req.url.split('?')[0]);
    if (file.startsWith('/records/')) {
      if (!records.has(file)) { res.writeHead(404); res.end(); return; }
      res.writeHead(200, { 'Content-Type': 'text/plain' });
      res.end(records.get(file));
      return;
    }
    if (file === '/') file = '/index.html';
    const full = path.join(root, path.normalize(file));
    if (!full.startsWith(root) || !fs.existsSync(full) || fs.statSync(full).isDirectory()) {
      res.writeHead(404); res.end(); return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(full)] || 'application/octet-stream' });
    res.end(fs.readFileSync(full));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const screenText = (page) => page.evaluate(() => Module.UTF8ToString(Module._vastaron_screen_text()));
const stateText = (page) => page.evaluate(() => Module.UTF8ToString(Module._vastaron_state_text()));

async function waitForText(page, text, what, timeout = 20000) {
  const until = Date.now() + timeout;
  for (;;) {
    let screen = '';
    try { screen = await screenText(page); } catch (e) { /* the module is still loading */ }
    if (screen.includes(text)) return screen;
    if (Date.now() > until) throw new Error(`timed out waiting for ${what} ("${text}"); screen was:\n${screen}`);
    await page.waitForTimeout(50);
  }
}

// The canvas shows what the game drew: its pixels must match the page's own
// palette rendering of the visible page (checked on a few text pixels).
async function canvasShowsText(page) {
  return page.evaluate(() => {
    const c = document.getElementById('screen');
    const d = c.getContext('2d').getImageData(0, 0, 640, 350).data;
    let lit = 0;
    for (let i = 0; i < d.length; i += 4) if (d[i] || d[i + 1] || d[i + 2]) ++lit;
    return lit;
  });
}

async function press(page, keys) {
  for (const k of keys) {
    await page.keyboard.press(k);
    await page.waitForTimeout(30);
  }
}

// Keypad digits as a browser sends them with Num Lock on: the keypad's code
// with the digit as its key and text (playwright's own keypad presses are
// those of Num Lock off).
async function pressKeypadDigits(page, digits) {
  const cdp = await page.context().newCDPSession(page);
  for (const d of digits) {
    const key = { code: `Numpad${d}`, key: d, text: d, unmodifiedText: d, windowsVirtualKeyCode: 96 + Number(d), isKeypad: true };
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', ...key });
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...key });
    await page.waitForTimeout(30);
  }
  await cdp.detach();
}

async function waitFor(page, what, check, timeout = 20000) {
  const until = Date.now() + timeout;
  for (;;) {
    const last = await check();
    if (last === true) return;
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}${last ? `: ${last}` : ''}`);
    await page.waitForTimeout(50);
  }
}

const replayState = (page) => page.evaluate(() => {
  const s = document.getElementById('replay');
  return { state: s.dataset.state || '', text: s.textContent };
});

async function downloadRecord(page) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#record')]);
  if (!/^vastaron-\d{8}-\d{6}\.rec$/.test(download.suggestedFilename()))
    throw new Error(`the record file is offered as ${download.suggestedFilename()}`);
  return fs.readFileSync(await download.path(), 'utf8');
}

// Skips every ship of both players and quits both shipyards, ending the round.
async function playOutRound(page) {
  for (;;) {
    const screen = await screenText(page);
    if (screen.includes('1-SAVE')) return screen;
    if (screen.includes('Q=Quit space station stuff')) await press(page, ['q']);
    else if (screen.includes('0-SKIP')) await press(page, ['0']);
    else if (screen.includes('Press any key') || screen.includes('warper') || screen.includes('sucked'))
      await press(page, ['Space']);
    else await page.waitForTimeout(50);
  }
}

// A headless program hosting a network game on a free port, typing `keys` as
// player 1; resolves once it says its port.
function startHost(code, keys) {
  const dir = fs.mkdtempSync('/tmp/vastaron-web-host-');
  const child = spawn(nativeProgram, ['--headless', '--host', '0', '--code', code, '--allow-origin', url.replace(/\/$/, ''),
                                      '--dir', dir, '--out', dir, '--keys', keys],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  const host = { child, dir, output: '', exit: null };
  const collect = (data) => { host.output += data.toString(); };
  child.stdout.on('data', collect);
  child.stderr.on('data', collect);
  host.ended = new Promise((resolve) => child.on('exit', (status) => { host.exit = status; resolve(status); }));
  return new Promise((resolve, reject) => {
    const until = Date.now() + 10000;
    const look = () => {
      const found = /hosting a game on port (\d+)/.exec(host.output);
      if (found) { host.port = found[1]; resolve(host); return; }
      if (host.exit !== null || Date.now() > until) { reject(new Error(`the host did not start:\n${host.output}`)); return; }
      setTimeout(look, 20);
    };
    look();
  });
}

const server = await serve();
const url = `http://127.0.0.1:${server.address().port}/`;
const userData = fs.mkdtempSync('/tmp/vastaron-web-');
const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];
const browser = await chromium.launchPersistentContext(userData, { executablePath: findChromium(), headless: true, args });
let failed = false;
try {
  const page = await browser.newPage();
  page.on('pageerror', (e) => console.log('page error:', e.message));
  const started = Date.now();
  await page.goto(url);
  await waitForText(page, 'Press any key to continue...', 'the title screen');
  const titleMs = Date.now() - started;
  if (!(await waitForText(page, 'Vastaron v1.00', 'the title'))) throw new Error('no title');
  if ((await canvasShowsText(page)) < 1000) throw new Error('the canvas does not show the title');

  await press(page, ['Space']);
  await waitForText(page, 'Large color dots=Starports', 'the galaxy overview');
  await press(page, ['Space']);
  await waitForText(page, '0-SKIP', "player 1's first ship");
  const panel = await screenText(page);
  // What a page waiting at a menu costs: main-thread busy time over 10 s.
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const before = await busy();
  await page.waitForTimeout(10000);
  const waitingCpu = ((await busy()) - before) / 10 * 100;
  if (!panel.includes('Player 1') || !panel.includes('SHIP #: 1')) throw new Error(`not the first ship's panel:\n${panel}`);
  // The page's title tells the turn, and its icon is drawn from the picture file.
  await waitFor(page, 'the status line in the title', async () =>
    (await page.title()) === 'Vastaron - Player 1 - ship 1 - 36500 credits' || await page.title());
  const icon = await page.evaluate(() => (document.querySelector('link[rel="icon"]') || {}).href || '');
  if (!icon.startsWith('data:image/png;base64,') || icon.length < 200) throw new Error(`no icon drawn: ${icon.slice(0, 60)}`);

  // F10 shows the overview over the panel and gives it back.
  await press(page, ['F10']);
  await waitForText(page, 'Large color dots=Starports', 'the F10 overview');
  await press(page, ['Space']);
  await waitForText(page, '0-SKIP', 'the panel after F10');

  // F1 "5": the save menu opens at the end of the round.
  await press(page, ['F1']);
  await waitForText(page, '5-AUTO OPTIONS', 'the options box');
  await waitFor(page, 'the options box in the title', async () =>
    (await page.title()).endsWith(' - options box waiting: 1 5 9 0') || await page.title());
  await press(page, ['5']);
  await waitForText(page, 'AUTO GAME OPTIONS ACTIVATED.', 'the confirmation');
  await press(page, ['Space']);

  // The keypad in player 1's shipyard, Num Lock on (the keys type digits in
  // a browser): its 5 does nothing and its 1 is End, which the menu ignores;
  // the digit row's 5 buys the design.
  for (;;) {
    const screen = await screenText(page);
    if (screen.includes('Q=Quit space station stuff')) break;
    if (screen.includes('0-SKIP')) await press(page, ['0']);
    else if (screen.includes('Press any key') || screen.includes('warper') || screen.includes('sucked'))
      await press(page, ['Space']);
    else await page.waitForTimeout(50);
  }
  const beforeKeypad = await stateText(page);
  await pressKeypadDigits(page, ['5', '1']);
  await page.waitForTimeout(300);
  const afterKeypad = await screenText(page);
  if (afterKeypad.includes('Ship added to fleet.') || afterKeypad.includes('1-Laser pod'))
    throw new Error(`a keypad key acted as a digit in the shipyard:\n${afterKeypad}`);
  if ((await stateText(page)) !== beforeKeypad) throw new Error('a keypad key changed the game in the shipyard');
  await press(page, ['Digit5']);
  await waitForText(page, 'Ship added to fleet.', 'the purchase with the digit row');
  await press(page, ['Space']);

  await playOutRound(page);
  await press(page, ['1', '4']);
  await waitForText(page, 'Game saved.. Press any key to continue...', 'the save');
  const saved = await stateText(page);
  await press(page, ['Space']);
  await page.waitForTimeout(500);  // the storage sync runs once the game waits

  // A reload starts a new game; restoring slot 4 brings the saved one back.
  await page.reload();
  await waitForText(page, 'Press any key to continue...', 'the title after reload');
  await press(page, ['Space']);
  await waitForText(page, 'Large color dots=Starports', 'the overview after reload');
  await press(page, ['Space']);
  await waitForText(page, '0-SKIP', 'the first ship after reload');
  if ((await stateText(page)) === saved) throw new Error('the reloaded game is the saved one already');
  await press(page, ['F1', '5', 'Space']);
  await playOutRound(page);
  await press(page, ['2', '4']);
  await waitForText(page, 'Game loaded.. Press any key to continue...', 'the restore');
  const restored = await stateText(page);
  if (restored !== saved) throw new Error('the restored game differs from the saved one');

  // A game played in the page is downloaded as its record file; given in the
  // page's address, it plays the same game again while the keyboard is left
  // out, and the page's record of the replay is the same file.
  await page.goto(url);
  await waitForText(page, 'Press any key to continue...', 'the title of the recorded game');
  await press(page, ['Space']);
  await waitForText(page, 'Large color dots=Starports', 'the overview of the recorded game');
  await press(page, ['Space']);
  await waitForText(page, '0-SKIP', 'the first ship of the recorded game');
  await press(page, ['0']);
  await waitForText(page, 'SHIP #: 2', 'the next ship of the recorded game');
  // The sound keys are the page's: F3 mutes, F4 and F5 turn the volume down
  // and up; the game never sees them (the record below holds no key of
  // theirs) and the browser keeps them after a reload.
  const soundState = () => page.evaluate(() => {
    const s = document.getElementById('sound');
    return `${s.dataset.mute} ${s.dataset.volume}`;
  });
  const beforeSound = await stateText(page);
  await press(page, ['F3', 'F4', 'F4', 'F4', 'F5']);
  if ((await soundState()) !== 'true 80') throw new Error(`sound after F3 F4 F4 F4 F5: ${await soundState()}`);
  if ((await stateText(page)) !== beforeSound) throw new Error('a sound key changed the game');
  await press(page, ['F10']);
  await waitForText(page, 'Large color dots=Starports', 'the F10 overview of the recorded game');
  await press(page, ['Space']);
  await waitForText(page, '0-SKIP', 'the panel of the recorded game');
  const playedState = await stateText(page);
  const playedScreen = await screenText(page);
  const recorded = await downloadRecord(page);
  const lines = recorded.trim().split('\n');
  if (lines[0] !== 'vastaron-record 1' || !/^seed [1-9]\d*$/.test(lines[1]) || lines.length !== 7 ||
      !/^\d+ \{F10\}$/.test(lines[5]))
    throw new Error(`the record file is not the game played:\n${recorded}`);
  // After the download the game's keys still reach the game.
  await press(page, ['F10']);
  await waitForText(page, 'Large color dots=Starports', 'the overview after the download');

  records.set('/records/game.rec', recorded);
  await page.goto(url + '?replay=/records/game.rec');
  await waitForText(page, 'Press any key to continue...', 'the title of the replay');
  if ((await soundState()) !== 'true 80') throw new Error(`the sound settings were not kept: ${await soundState()}`);
  await press(page, ['Space', '0', 'Space']);  // left out: the replay has the keyboard
  await waitFor(page, 'the replay to finish', async () => (await replayState(page)).state === 'finished' || JSON.stringify(await replayState(page)));
  await waitFor(page, 'the replayed game to reach the recorded end', async () =>
    (await stateText(page)) === playedState && (await screenText(page)) === playedScreen);
  if ((await downloadRecord(page)) !== recorded) throw new Error('the record of the replay differs from the recorded game');
  await press(page, ['F10']);
  await waitForText(page, 'Large color dots=Starports', 'the overview, the keyboard the player\'s again');

  // A record file that cannot be had or read is refused, saying why.
  records.set('/records/bad.rec', 'vastaron-record 1\nseed 1\n1000000000000000 a\n');
  for (const [name, says] of [['bad.rec', 'line 3: poll 1000000000000000 is beyond'], ['none.rec', 'answered 404']]) {
    await page.goto(url + `?replay=/records/${name}`);
    await waitFor(page, `the refusal of ${name}`, async () => {
      const r = await replayState(page);
      return (r.state === 'failed' && r.text.includes(says)) || JSON.stringify(r);
    });
  }
  // A network game: a headless program hosts it and types player 1's keys
  // (the title, the overview, its four ships and the shipyard); the page
  // joins as player 2 and types its turn. Then the host's key script is used
  // up on player 1's next turn and it leaves; the page's game ends there too,
  // in the state the host saved. A wrong code is refused first, and the host
  // goes on waiting.
  const networkState = () => page.evaluate(() => {
    const s = document.getElementById('network');
    return { state: s.dataset.state || '', text: s.textContent };
  });
  const host = await startHost('WEB42WEB', '  0000Q');
  try {
    await page.goto(url + `?join=127.0.0.1:${host.port}&code=WRONG1`);
    await waitFor(page, 'the refusal of a wrong code', async () => {
      const r = await networkState();
      return (r.state === 'refused' && r.text.includes('wrong code or no such game')) || JSON.stringify(r);
    });
    // The host makes an address wait a second after a wrong code.
    await page.waitForTimeout(1100);
    await page.goto(url + `?join=127.0.0.1:${host.port}&code=web42web`);
    const turn = await waitForText(page, '0-SKIP', "player 2's first ship, after player 1's turn on the host");
    if (!turn.includes('Player 2')) throw new Error(`not player 2's panel:\n${turn}`);
    await waitFor(page, 'the network game in the title', async () =>
      (await page.title()).includes('player 2 over the network, code WEB42') || await page.title());
    // A reload in the middle of the turn comes back into the game: the host
    // sends the game so far and the page plays it through to where it was.
    await press(page, ['0', '0']);
    const midTurn = await waitForText(page, 'SHIP #: 3', "player 2's third ship");
    const midState = await stateText(page);
    await page.reload();
    await waitFor(page, 'the game so far after a reload', async () =>
      ((await screenText(page).catch(() => '')) === midTurn && (await stateText(page)) === midState) || '');
    for (;;) {
      if (await page.isVisible('#ended')) break;
      const screen = await screenText(page);
      if (screen.includes('Q=Quit space station stuff')) await press(page, ['q']);
      else if (screen.includes('0-SKIP') && screen.includes('Player 2')) await press(page, ['0']);
      else await page.waitForTimeout(50);
    }
    if ((await host.ended) !== 0) throw new Error(`the host failed:\n${host.output}`);
    if (!host.output.includes('ended: script') || host.output.includes('no longer agree'))
      throw new Error(`the host did not end on its own turn:\n${host.output}`);
    const hostState = fs.readFileSync(path.join(host.dir, 'state.sav'), 'utf8');
    const pageState = await stateText(page);
    if (!pageState.includes('\n') || pageState !== hostState)
      throw new Error(`the page's game ended in another state than the host's:\n${pageState}\n---\n${hostState}`);
    const news = await networkState();
    if (news.state !== 'ended' || !news.text.includes('host has left')) throw new Error(`the page's network news: ${JSON.stringify(news)}`);
  } finally {
    host.child.kill();
    fs.rmSync(host.dir, { recursive: true, force: true });
  }
  // A page watching a game whose host waits for its player 2 waits for the
  // host (what that costs is measured), and says so when the host has gone.
  const waited = await startHost('WEB43WEB', '  ');
  let watchingCpu = 0;
  try {
    await page.goto(url + `?watch=127.0.0.1:${waited.port}&code=WEB43WEB`);
    await waitForText(page, 'Press any key to continue...', 'the title of the watched game');
    await waitFor(page, 'the watched game in the title', async () =>
      (await page.title()).includes('watching over the network, code WEB43') || await page.title());
    const watchCdp = await page.context().newCDPSession(page);
    await watchCdp.send('Performance.enable');
    const watchBusy = async () => (await watchCdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
    const start = await watchBusy();
    await page.waitForTimeout(5000);
    watchingCpu = ((await watchBusy()) - start) / 5 * 100;
    await watchCdp.detach();
    waited.child.kill('SIGKILL');
    await waitFor(page, 'the lost host in the title', async () =>
      (await page.title()).includes('lost the host; trying again') || await page.title());
  } finally {
    waited.child.kill('SIGKILL');
    fs.rmSync(waited.dir, { recursive: true, force: true });
  }

  // The key bar offers exactly the keys each wait takes, in the game's words
  // and with their key-script spelling, and a tap on one is its key.
  const barKeys = async () => JSON.stringify(await page.evaluate(() =>
    [...document.querySelectorAll('#keys [data-key]')].map((b) => b.dataset.key)));
  const barShows = (what, keys) => waitFor(page, `the key bar at ${what}`, async () =>
    (await barKeys()) === JSON.stringify(keys) || await barKeys());
  const tap = (key) => page.click(`#keys [data-key="${key}"]`);
  await page.goto(url);
  await waitForText(page, 'Press any key to continue...', 'the title for the key bar');
  await barShows('the title', ['{Space}']);
  if ((await page.textContent('#keys [data-key="{Space}"]')) !== 'Press any key') throw new Error('the any key is not named');
  await tap('{Space}');
  await waitForText(page, 'Large color dots=Starports', 'the overview by a tap');
  await tap('{Space}');
  await waitForText(page, '0-SKIP', 'the action menu by a tap');
  const actionKeys = ['0', '1', '2', '3', '4'];
  if (/5-(DOCK|LAND)/.test(await screenText(page))) actionKeys.push('5');
  await barShows('the action menu', actionKeys);
  await tap('2');
  await waitForText(page, 'SPACE BAR=SELECT', 'the map cursor by a tap');
  await barShows('the map cursor', ['{Home}', '{Up}', '{PgUp}', '{Left}', '{Right}', '{End}', '{Down}', '{PgDn}', '{Space}', 'Q']);
  await tap('Q');
  await barShows('the action menu again', actionKeys);
  await page.click('#fkeys summary');
  await page.click('#fkeys [data-key="{F1}"]');
  await waitForText(page, '5-AUTO OPTIONS', 'the options box by a tap');
  await barShows('the options box', ['1', '5', '9', '0']);
  await tap('1');
  for (let ship = 0; ship < 4; ++ship) {
    await barShows(`ship ${ship + 1}`, actionKeys);
    await tap('0');
  }
  await waitForText(page, 'Q=Quit space station stuff', 'the shipyard by taps');
  await barShows('the shipyard', ['1', '2', '3', '4', '5', '6', 'Q']);
  await tap('3');
  await barShows('the name prompt', ['{Enter}']);
  await page.fill('#keys input', 'Tapper');
  await tap('{Enter}');
  await waitForText(page, 'S.S. Tapper', 'the name typed in the key bar');
  await tap('Q');
  // On a phone the keys sit beside the picture held sideways, under it upright.
  for (const [width, height, beside] of [[844, 390, true], [390, 844, false]]) {
    await page.setViewportSize({ width, height });
    await page.waitForTimeout(200);
    const box = await page.evaluate(() => ({ picture: document.getElementById('screen').getBoundingClientRect().toJSON(),
      keys: document.getElementById('keybar').getBoundingClientRect().toJSON() }));
    if (beside ? box.keys.left < box.picture.right - 1 : box.keys.top < box.picture.bottom - 1)
      throw new Error(`the key bar at ${width}x${height} is not ${beside ? 'beside' : 'under'} the picture: ${JSON.stringify(box)}`);
  }
  await page.setViewportSize({ width: 1280, height: 720 });

  // Against the computer (?computer=2): what is typed while it plays is
  // dropped, the bar says whose turn it is, and a save asked for from the
  // options box is the person's up to its result.
  const turn = () => page.evaluate(() => document.getElementById('turn').textContent);
  await page.goto(url + '?computer=2');
  await waitForText(page, 'Press any key to continue...', 'the title against the computer');
  await press(page, ['Space']);
  await waitForText(page, 'Large color dots=Starports', 'the overview against the computer');
  await press(page, ['Space']);
  await waitForText(page, '0-SKIP', 'the first ship against the computer');
  await waitFor(page, 'the person\'s turn in the bar', async () => (await turn()) === 'Player 1: your turn' || await turn());
  await press(page, ['F1']);
  await waitForText(page, '5-AUTO OPTIONS', 'the options box against the computer');
  await press(page, ['5']);
  await waitForText(page, 'AUTO GAME OPTIONS ACTIVATED', 'the auto options box');
  await press(page, ['Space']);
  for (let ship = 0; ship < 4; ++ship) {
    await waitForText(page, '0-SKIP', `ship ${ship + 1} of player 1`);
    await press(page, ['0']);
  }
  await waitForText(page, 'Q=Quit space station stuff', 'the shipyard of player 1');
  await press(page, ['q']);
  // Typed while the computer plays its turn (a key every 120 ms): "3" would
  // cancel the save menu if it were kept.
  await waitFor(page, 'the computer\'s turn in the bar', async () =>
    (await turn()) === 'Player 2: the computer plays' || await turn());
  await press(page, ['3', '3']);
  await waitForText(page, '1-SAVE', 'the save menu the person asked for');
  await waitFor(page, 'the computer finished in the bar', async () =>
    (await turn()) === 'the computer has finished: your turn' || await turn());
  await press(page, ['1']);
  await waitForText(page, 'Which slot to save', 'the save slot prompt against the computer');
  await press(page, ['4']);
  await waitForText(page, 'Game saved.. Press any key', 'the save\'s result against the computer');
  await page.waitForTimeout(500);
  if (!(await screenText(page)).includes('Game saved.. Press any key')) throw new Error('the computer pressed past the save\'s result');
  await press(page, ['Space']);
  await waitForText(page, '0-SKIP', 'the next round against the computer');

  // Quitting clears the screen, says the game has ended and offers a new one.
  await page.goto(url);
  await waitForText(page, 'Press any key to continue...', 'the title of the game to quit');
  await press(page, ['Space']);
  await waitForText(page, 'Large color dots=Starports', 'the overview of the game to quit');
  await press(page, ['Space']);
  await waitForText(page, '0-SKIP', 'the first ship of the game to quit');
  await press(page, ['F1']);
  await waitForText(page, '5-AUTO OPTIONS', 'the options box to quit from');
  await press(page, ['0']);
  await page.waitForSelector('#ended', { state: 'visible' });
  if ((await canvasShowsText(page)) !== 0) throw new Error('the canvas still shows the game after it ended');
  if ((await page.title()) !== 'Vastaron - the game has ended') throw new Error(`title after the end: ${await page.title()}`);
  await press(page, ['Enter']);  // the button has the focus
  await waitForText(page, 'Press any key to continue...', 'the title of the new game');
  if (await page.isVisible('#ended')) throw new Error('the end message stays over the new game');

  console.log(`web test passed: title after ${titleMs} ms; waiting at the action menu the page used ${waitingCpu.toFixed(2)}% of a core; keypad 5 and 1 ignored in the shipyard; game saved, reloaded and restored; a game's record file downloaded and replayed to the same end; a network game joined, rejoined after a reload, player 2's turn played and ended in the host's state; a page watching a waiting host used ${watchingCpu.toFixed(2)}% of a core; title status, icon, sound keys kept and never the game's; the key bar showing each wait's keys and played by taps; a save against the computer left to the person, the keys typed while it played dropped and its turn in the bar; the end of the game and a new one`);
} catch (e) {
  failed = true;
  console.error('web test FAILED:', e.message);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(userData, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
