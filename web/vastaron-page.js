// The page side of the browser host: draws the game's visible page into the
// canvas, turns key events into the game's keys, plays its tones, offers the
// game's record file for download and tells how a replay goes.
'use strict';

var Module = (function () {
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d');
  const image = context.createImageData(640, 350);
  // The 16 colours of the screen, as red, green, blue.
  const palette = [
    [0, 0, 0], [0, 0, 170], [0, 170, 0], [0, 170, 170], [170, 0, 0], [170, 0, 170], [170, 85, 0], [170, 170, 170],
    [85, 85, 85], [85, 85, 255], [85, 255, 85], [85, 255, 255], [255, 85, 85], [255, 85, 255], [255, 255, 85], [255, 255, 255],
  ];

  // Keys are queued as 1-255 for a typed character and 256 + scan code for an
  // extended key, the way the game's keyboard reads them.
  const EXTENDED = 256;
  const extendedKeys = {
    Home: 71, ArrowUp: 72, PageUp: 73, ArrowLeft: 75, ArrowRight: 77, End: 79, ArrowDown: 80, PageDown: 81,
    Insert: 82, Delete: 83, F1: 59, F2: 60, F3: 61, F4: 62, F5: 63, F6: 64, F7: 65, F8: 66, F9: 67, F10: 68,
  };
  // The numeric keypad always steers like the cursor keys, in its own layout.
  // Its centre, 5, has no cursor meaning and does nothing, Num Lock on or off.
  const keypad = {
    Numpad7: 71, Numpad8: 72, Numpad9: 73, Numpad4: 75, Numpad6: 77, Numpad1: 79, Numpad2: 80, Numpad3: 81,
    Numpad0: 82, NumpadDecimal: 83,
  };
  const deadKeys = new Set(['Numpad5']);
  const plainKeys = { Enter: 13, NumpadEnter: 13, Backspace: 8, Tab: 9, Escape: 27 };
  // Function keys the browser keeps for itself (fullscreen, tools).
  const browserKeys = new Set(['F11', 'F12']);
  // The page's own sound keys, never the game's: F3 sound off and on, F4
  // quieter, F5 louder (Ctrl+R still reloads the page).
  const soundKeys = { F3: 'mute', F4: -10, F5: 10 };

  let gameEnded = false;  // the game is over: the keys are the page's again

  const module = {
    canvas: canvas,
    vastaronKeys: [],
    vastaronWake: null,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  };

  function keyCode(event) {
    if (deadKeys.has(event.code)) return -1;
    if (event.code in keypad) return EXTENDED + keypad[event.code];
    if (event.code in plainKeys) return plainKeys[event.code];
    if (event.key in plainKeys) return plainKeys[event.key];
    if (event.key in extendedKeys && !browserKeys.has(event.key)) return EXTENDED + extendedKeys[event.key];
    if (event.key.length === 1) {
      const c = event.key.charCodeAt(0);
      if (c >= 32 && c < 256) return c;
    }
    return -1;
  }

  function gameUsesDefault(code) {
    // Plain characters other than the space bar keep no browser behaviour worth
    // keeping; the space bar would scroll, Backspace would go back, the cursor
    // keys would scroll and F1/F10 open help or the menu bar.
    return code >= EXTENDED || code === 8 || code === 9 || code === 13 || code === 32;
  }

  window.addEventListener('keydown', (event) => {
    if (event.ctrlKey || event.metaKey || event.altKey || gameEnded) return;
    if (event.target instanceof HTMLInputElement) return;  // the key bar's line, sent as a whole
    if (event.key in soundKeys) {
      event.preventDefault();
      if (!event.repeat || soundKeys[event.key] !== 'mute') changeSound(soundKeys[event.key]);
      return;
    }
    const code = keyCode(event);
    if (code < 0) return;
    if (gameUsesDefault(code)) event.preventDefault();
    startAudio();
    module.vastaronKeys.push(code);
    if (module.vastaronWake) module.vastaronWake();
  });
  canvas.addEventListener('mousedown', () => { startAudio(); canvas.focus(); });

  module.vastaronPresent = function (pixels, width, height) {
    const data = image.data;
    for (let i = 0, j = 0; i < width * height; ++i, j += 4) {
      const rgb = palette[pixels[i] & 15];
      data[j] = rgb[0]; data[j + 1] = rgb[1]; data[j + 2] = rgb[2]; data[j + 3] = 255;
    }
    context.putImageData(image, 0, 0);
  };

  // The status line the host makes: whose turn, the ship, the credits, and
  // what the game waits for when its screen does not say.
  module.vastaronTitle = function (title) { if (!gameEnded) document.title = title; };
  // Whose turn it is and who is at the keyboard, in the bar.
  const turnStatus = document.getElementById('turn');
  module.vastaronTurn = function (turn) { if (!gameEnded) turnStatus.textContent = turn; };

  // The icon the host draws from the picture file.
  module.vastaronIcon = function (rgba, size) {
    const icon = document.createElement('canvas');
    icon.width = icon.height = size;
    const pixels = icon.getContext('2d').createImageData(size, size);
    pixels.data.set(rgba);
    icon.getContext('2d').putImageData(pixels, 0, 0);
    let link = document.querySelector('link[rel="icon"]');
    if (!link) {
      link = document.createElement('link');
      link.rel = 'icon';
      document.head.appendChild(link);
    }
    link.type = 'image/png';
    link.href = icon.toDataURL('image/png');
  };

  // ---- the sound's settings, kept in the browser's storage -----------------
  const soundStatus = document.getElementById('sound');
  const sound = { mute: false, volume: 100 };
  try {
    const kept = JSON.parse(localStorage.getItem('vastaron.sound') || '{}');
    if (typeof kept.mute === 'boolean') sound.mute = kept.mute;
    if (Number.isInteger(kept.volume) && kept.volume >= 0 && kept.volume <= 100) sound.volume = kept.volume - kept.volume % 10;
  } catch (e) { /* no storage, or not ours: the defaults */ }
  function showSound() {
    soundStatus.textContent = sound.mute ? 'Sound off (F3)' : 'Volume ' + sound.volume + '% (F4 F5)';
    soundStatus.dataset.mute = sound.mute;
    soundStatus.dataset.volume = sound.volume;
  }
  function changeSound(change) {
    if (change === 'mute') sound.mute = !sound.mute;
    else sound.volume = Math.max(0, Math.min(100, sound.volume + change));
    try { localStorage.setItem('vastaron.sound', JSON.stringify(sound)); } catch (e) { /* kept for this visit only */ }
    showSound();
  }
  showSound();

  // ---- tones: square waves, each starting when the one before it ends ------
  let audio = null;
  let nextToneAt = 0;
  function startAudio() {
    if (audio) { if (audio.state === 'suspended') audio.resume(); return; }
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    audio = new Context();
  }
  module.vastaronTone = function (frequency, seconds) {
    if (!audio || !(seconds > 0)) return;
    const start = Math.max(audio.currentTime, nextToneAt);
    nextToneAt = start + seconds;
    if (!(frequency >= 20 && frequency <= 20000)) return;  // silent, but it still takes its time
    const oscillator = audio.createOscillator();
    const gain = audio.createGain();
    oscillator.type = 'square';
    oscillator.frequency.setValueAtTime(frequency, start);
    gain.gain.setValueAtTime(sound.mute ? 0 : 0.08 * sound.volume / 100, start);
    oscillator.connect(gain).connect(audio.destination);
    oscillator.start(start);
    oscillator.stop(start + seconds);
  };

  module.vastaronTextMode = function () {
    context.fillStyle = '#000';
    context.fillRect(0, 0, 640, 350);
  };
  // After the game: a clear screen that says so, and a button for a new game
  // (a replay's address is left, so it is a game of the player's own).
  module.vastaronEnded = function () {
    gameEnded = true;
    context.fillStyle = '#000';
    context.fillRect(0, 0, 640, 350);
    document.title = 'Vastaron - the game has ended';
    turnStatus.textContent = '';
    keysBar.replaceChildren();
    keyBar.style.display = 'none';
    document.getElementById('ended').style.display = 'flex';
    document.getElementById('again').focus();
  };
  document.getElementById('again').addEventListener('click', () => { location.assign(location.pathname); });

  // ---- the record file and replays -----------------------------------------
  const recordLink = document.getElementById('record');
  recordLink.addEventListener('click', (event) => {
    const text = module._vastaron_record_text ? module.UTF8ToString(module._vastaron_record_text()) : '';
    if (!text) { event.preventDefault(); return; }
    if (recordLink.href.startsWith('blob:')) URL.revokeObjectURL(recordLink.href);
    recordLink.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    const stamp = new Date().toISOString().replace(/[-:]/g, '').replace('T', '-').slice(0, 15);
    recordLink.download = 'vastaron-' + stamp + '.rec';
    setTimeout(() => canvas.focus(), 0);  // the game's keys go on to the game
  });
  const replayStatus = document.getElementById('replay');
  module.vastaronReplay = function (state, text) {
    if (state === 'playing') replayStatus.textContent = 'Replaying a recorded game; the keyboard is yours when it is over.';
    else if (state === 'finished') replayStatus.textContent = 'Replay finished: the keyboard is yours.';
    else {
      recordLink.style.display = 'none';  // no game, nothing to record
      replayStatus.textContent = 'The replay cannot be played: ' + text + ' ';
      const plain = document.createElement('a');
      plain.href = location.pathname;
      plain.textContent = 'Play without it';
      replayStatus.appendChild(plain);
    }
    replayStatus.dataset.state = state;
  };

  // ---- network games (?join=HOST:PORT&code=CODE, ?watch=...) ---------------
  const networkStatus = document.getElementById('network');
  module.vastaronNetwork = function (state, text) {
    networkStatus.textContent = text;
    if (state === 'refused') {
      recordLink.style.display = 'none';  // no game, nothing to record
      networkStatus.textContent = 'The network game cannot be joined: ' + text + ' ';
      const plain = document.createElement('a');
      plain.href = location.pathname;
      plain.textContent = 'Play on this page alone';
      networkStatus.appendChild(plain);
    }
    networkStatus.dataset.state = state;
  };

  // ---- the key bar: one button per key the game's wait takes ---------------
  // The host sends the wait's keys from the game's own table whenever they
  // change: each with its words, its key in the key-script spelling (data-key)
  // and its code; none while the computer or a replay has the keyboard.
  const keyBar = document.getElementById('keybar');
  const keysBar = document.getElementById('keys');
  function pressCode(code) {
    if (gameEnded) return;
    startAudio();
    module.vastaronKeys.push(code);
    if (module.vastaronWake) module.vastaronWake();
    if (navigator.vibrate) navigator.vibrate(10);
  }
  function keyButton(key) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = key.label;
    button.dataset.key = key.key;
    button.setAttribute('aria-label', key.label);
    return button;
  }
  // A cursor key repeats while it is held, as a keyboard's would.
  function holdToRepeat(button, code) {
    let timer = null;
    const stop = () => { clearTimeout(timer); clearInterval(timer); timer = null; };
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      stop();
      pressCode(code);
      timer = setTimeout(() => { timer = setInterval(() => pressCode(code), 110); }, 400);
    });
    for (const end of ['pointerup', 'pointerleave', 'pointercancel']) button.addEventListener(end, stop);
    // Enter or Space on a focused button (no pointer) presses once.
    button.addEventListener('click', (event) => { if (event.detail === 0) pressCode(code); });
  }
  // The eight directions in the keypad's layout, then the keys that end the move.
  const padOrder = ['{Home}', '{Up}', '{PgUp}', '{Left}', '', '{Right}', '{End}', '{Down}', '{PgDn}'];
  function showPad(keys) {
    const pad = document.createElement('div');
    pad.className = 'pad';
    pad.setAttribute('role', 'group');
    pad.setAttribute('aria-label', 'Map cursor');
    for (const name of padOrder) {
      const key = keys.find((k) => k.key === name);
      if (!key) { pad.appendChild(document.createElement('span')); continue; }
      const button = keyButton(key);
      button.textContent = { '{Home}': '\u2196', '{Up}': '\u2191', '{PgUp}': '\u2197', '{Left}': '\u2190',
        '{Right}': '\u2192', '{End}': '\u2199', '{Down}': '\u2193', '{PgDn}': '\u2198' }[name];
      holdToRepeat(button, key.code);
      pad.appendChild(button);
    }
    keysBar.appendChild(pad);
    for (const key of keys) {
      if (padOrder.includes(key.key)) continue;
      const button = keyButton(key);
      button.addEventListener('click', () => pressCode(key.code));
      keysBar.appendChild(button);
    }
  }
  // A typed line (a ship's name, an amount): the phone's own keyboard in a
  // text field, sent with Enter.
  function showLine(keys) {
    const input = document.createElement('input');
    input.type = 'text';
    input.maxLength = 255;
    input.setAttribute('enterkeyhint', 'send');
    input.setAttribute('aria-label', 'The line to type');
    const enter = keys.find((k) => k.key === '{Enter}') || { label: 'Enter', key: '{Enter}', code: 13 };
    const send = keyButton(enter);
    const submit = () => {
      for (const c of input.value) {
        const code = c.charCodeAt(0);
        if (code >= 32 && code < 256) pressCode(code);
      }
      pressCode(enter.code);
      input.value = '';
    };
    input.addEventListener('keydown', (event) => { if (event.key === 'Enter') { event.preventDefault(); submit(); } });
    send.addEventListener('click', submit);
    keysBar.append(input, send);
    // On a touch screen the phone's keyboard opens at once; a desktop's
    // keyboard goes on typing into the game itself.
    if (window.matchMedia('(pointer: coarse)').matches) input.focus();
  }
  module.vastaronKeyBar = function (json) {
    const bar = JSON.parse(json);
    keysBar.replaceChildren();
    keysBar.dataset.wait = bar.wait;
    keysBar.dataset.takes = bar.takes;
    if (gameEnded) return;
    if (bar.takes === 'line') showLine(bar.keys);
    else if (bar.cursor) showPad(bar.keys);
    else for (const key of bar.keys) {
      const button = keyButton(key);
      button.addEventListener('click', () => pressCode(key.code));
      keysBar.appendChild(button);
    }
    fit();
  };
  // A button clicked with a pointer hands the keyboard back to the game, so
  // Space or Enter typed next is the game's, not a second press of the button.
  keyBar.addEventListener('click', (event) => {
    if (event.target instanceof HTMLButtonElement && event.detail > 0) canvas.focus({ preventScroll: true });
  });
  for (const button of document.querySelectorAll('#fkeys button')) {
    button.addEventListener('click', () => {
      if (button.dataset.sound) changeSound(button.dataset.sound);
      else pressCode(Number(button.dataset.code));
    });
  }

  // Keep the 4:3 shape at the largest size the window allows beside the bars.
  const bar = document.getElementById('bar');
  function fit() {
    const beside = getComputedStyle(keyBar).flexDirection === 'column';
    // The layout's own size: a phone's browser that has zoomed out to show a
    // picture wider than the phone reports that wider view as innerWidth.
    const width = document.documentElement.clientWidth, height = document.documentElement.clientHeight;
    const w = beside ? Math.min(width - keyBar.offsetWidth, (height - bar.offsetHeight) * 4 / 3)
                     : Math.min(width, (height - bar.offsetHeight - keyBar.offsetHeight) * 4 / 3);
    canvas.style.width = Math.floor(w) + 'px';
    canvas.style.height = Math.floor(w * 3 / 4) + 'px';
  }
  window.addEventListener('resize', fit);
  fit();
  canvas.focus();

  // ---- installed and offline: the service worker keeps this build's files --
  // A newer build's worker, once it has all its files, takes over only when
  // this page has loaded all of its own, and the next start plays the new one.
  // The worker keeps one address from build to build (a game server that
  // names files by their content gives each its plain name too, and leaves
  // this one alone as it is not quoted whole), so the browser's check for a
  // newer worker finds the next build's.
  const workerName = document.currentScript && document.currentScript.dataset.worker;
  let started = false;
  let waitingWorker = null;
  function handOver() { if (started && waitingWorker) waitingWorker.postMessage('take-over'); }
  function watchInstall(registration, installing) {
    installing.addEventListener('statechange', () => {
      if (installing.state === 'installed' && registration.active) { waitingWorker = installing; handOver(); }
    });
  }
  if (workerName && 'serviceWorker' in navigator) {
    navigator.serviceWorker.register(workerName + '.js').then((registration) => {
      if (registration.waiting) waitingWorker = registration.waiting;
      if (registration.installing) watchInstall(registration, registration.installing);
      registration.addEventListener('updatefound', () => watchInstall(registration, registration.installing));
      handOver();
    }, (error) => console.warn('the page cannot be kept for offline play: ' + error));
  }
  const onStarted = module.onRuntimeInitialized;
  module.onRuntimeInitialized = function () {
    started = true;
    handOver();
    if (onStarted) onStarted();
  };
  return module;
})();
