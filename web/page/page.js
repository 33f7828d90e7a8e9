// The page around the game: the loading notice, one tab at a time on the saves, the query
// (stage, input, frame) turned into the game's command line, sound unlocked by the first touch,
// the host's dialogs and new tabs, the offline cache, and window.pelmora for tests and tools.
(function () {
  'use strict';

  const BUILD = '__PELMORA_BUILD__';
  const notice = document.getElementById('notice');
  const noticeText = notice.querySelector('.text');
  const noticeBar = notice.querySelector('.bar');
  const noticeFill = noticeBar.firstElementChild;
  const canvas = document.getElementById('canvas');

  function say(text, progress) {
    notice.style.display = 'flex';
    noticeText.textContent = text;
    noticeBar.style.display = progress === undefined ? 'none' : 'block';
    if (progress !== undefined) noticeFill.style.width = Math.round(progress * 100) + '%';
  }

  // Calls into the game, once it runs.
  function game(name, result, types, args) {
    if (!window.Module || !Module.calledRun) return null;
    return Module.ccall(name, result, types || [], args || []);
  }

  let firstFrame;
  const ready = new Promise((resolve) => { firstFrame = resolve; });
  window.pelmora = {
    build: BUILD,
    ready,               // resolves with the time of the first frame the game drew
    firstFrameAt: null,  // performance.now() of that frame
    waiting: false,      // true while another tab has the saves
    // The game's state as the desktop's --report writes it.
    report() {
      const text = game('pelmora_report', 'string');
      return text ? JSON.parse(text) : null;
    },
    // True once a page playing an input script has run its last frame.
    scriptOver() { return game('pelmora_script_over', 'number') === 1; },
    // A page playing an input script draws every frame (true), one an animation frame, instead of
    // the last of several (false, the default): for measuring frames.
    drawEveryFrame(every) { game('pelmora_draw_every_frame', null, ['number'], [every ? 1 : 0]); },
    // Milliseconds each drawn game frame took, oldest first; `clear` forgets them.
    frameTimes(clear) {
      const text = game('pelmora_frame_times', 'string', ['number'], [clear ? 1 : 0]);
      return text ? JSON.parse(text) : [];
    },
    // Where design point (x, y) shows on the page, as [left, top] in CSS pixels.
    designToPage(x, y) {
      const text = game('pelmora_design_to_page', 'string', ['number', 'number'], [x, y]);
      return text ? JSON.parse(text) : null;
    },
    // The sound's state: "suspended" until the first touch, then "running" ("none" before the game opens it).
    audioState() {
      const context = audioContext();
      return context ? context.state : 'none';
    },
  };

  // Host calls from the game (game/bridge/web_host.cpp).
  const dialog = document.getElementById('dialog');
  const dialogs = [];
  function showNextDialog() {
    if (dialog.classList.contains('open') || dialogs.length === 0) return;
    const { title, message, video } = dialogs.shift();
    dialog.querySelector('h2').textContent = title;
    dialog.querySelector('p').textContent = message;
    const buttons = dialog.querySelector('.buttons');
    buttons.replaceChildren();
    const choices = video ? [['Watched', 1], ['Skipped', 0]] : [['OK', null]];
    choices.forEach(([label, answer], i) => {
      const button = document.createElement('button');
      button.textContent = label;
      if (i > 0) button.className = 'second';
      button.addEventListener('click', () => {
        dialog.classList.remove('open');
        if (answer !== null) game('pelmora_report_video', null, ['number'], [answer]);
        canvas.focus();
        showNextDialog();
      });
      buttons.appendChild(button);
    });
    dialog.classList.add('open');
    buttons.firstElementChild.focus();
  }
  window.pelmoraPage = {
    openAddress(address) {
      let url;
      try { url = new URL(address); } catch (e) { url = null; }
      if (!url || (url.protocol !== 'http:' && url.protocol !== 'https:')) {
        console.warn('host: refused to open', address);
        return;
      }
      window.open(url.href, '_blank', 'noopener,noreferrer');
    },
    dialog(title, message, video) {
      dialogs.push({ title, message, video });
      showNextDialog();
    },
  };

  // Sound waits for the player's first touch, click or key, as most browsers insist; the page
  // holds it back itself where a browser would let it start unasked, so every browser behaves alike.
  let touched = false;
  function audioContext() {
    return window.Module && Module.SDL2 && Module.SDL2.audioContext;
  }
  function holdAudio() {
    const context = audioContext();
    if (!touched && context && context.state === 'running') context.suspend();
  }
  function unlockAudio() {
    touched = true;
    const context = audioContext();
    if (context && context.state === 'suspended') context.resume();
  }
  ['pointerdown', 'touchstart', 'touchend', 'mousedown', 'keydown'].forEach((type) => {
    document.addEventListener(type, unlockAudio, { capture: true, passive: true });
  });
  // No long-press menu, pinch or double-tap zoom over the game.
  document.addEventListener('contextmenu', (e) => e.preventDefault());
  document.addEventListener('gesturestart', (e) => e.preventDefault());
  document.addEventListener('dblclick', (e) => e.preventDefault());

  // The device frame the game lays itself out for: the screen's own pixels when it is upright
  // (as on a phone), else the desktop's portrait frame, letterboxed.
  function defaultFrame() {
    const ratio = window.devicePixelRatio || 1;
    const width = Math.round(window.innerWidth * ratio);
    const height = Math.round(window.innerHeight * ratio);
    if (height >= width && width >= 320) return width + 'x' + height;
    return '720x1280';
  }

  const query = new URLSearchParams(location.search);
  const args = [];
  const stage = query.get('stage');
  if (stage !== null) {
    if (/^[0-9]{1,2}$/.test(stage)) args.push('--stage', stage);
    else console.warn('stage: not a stage number:', stage);
  }
  let frame = query.get('frame');
  if (frame !== null && !/^[0-9]{2,5}x[0-9]{2,5}$/.test(frame)) {
    console.warn('frame: not WIDTHxHEIGHT:', frame);
    frame = null;
  }
  args.push('--frame', frame || defaultFrame());

  // An input script is taken from this site only.
  function loadInput() {
    const input = query.get('input');
    if (input === null) return Promise.resolve(null);
    let url;
    try { url = new URL(input, location.href); } catch (e) { url = null; }
    if (!url || url.origin !== location.origin) {
      return Promise.reject(new Error('the input script must be on this site: ' + input));
    }
    return fetch(url.href).then((response) => {
      if (!response.ok) throw new Error('input script ' + url.pathname + ': HTTP ' + response.status);
      return response.text();
    });
  }

  function startGame(inputText) {
    if (inputText !== null) args.push('--input', '/input.txt');
    say('Loading Pelmora…', 0);
    window.Module = {
      canvas,
      arguments: args,
      preRun: [() => { if (inputText !== null) FS.writeFile('/input.txt', inputText); }],
      postRun: [() => {
        if (game('pelmora_started', 'number') !== 1) {
          say('Pelmora could not start on this browser.');
          return;
        }
        holdAudio();
        // The loop draws on the next animation frame; the one after it has been shown.
        requestAnimationFrame(() => requestAnimationFrame(() => {
          notice.style.display = 'none';
          window.pelmora.firstFrameAt = performance.now();
          firstFrame(window.pelmora.firstFrameAt);
          canvas.focus();
        }));
      }],
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      setStatus: (text) => {
        const m = /\(([0-9.]+)\/([0-9.]+)\)/.exec(text || '');
        if (m && Number(m[2]) > 0) say('Loading Pelmora…', Number(m[1]) / Number(m[2]));
      },
      onAbort: (what) => say('Pelmora stopped: ' + what),
    };
    const script = document.createElement('script');
    script.src = 'pelmora.js';
    script.onerror = () => say('Pelmora could not be loaded. Check the connection and reload.');
    document.body.appendChild(script);
  }

  function start() {
    loadInput().then(startGame, (error) => say('Pelmora cannot start: ' + error.message));
  }

  // One tab plays at a time: a second one says so and waits until the first closes, then starts
  // from the progress the first one saved, so neither overwrites the other.
  const WAITING = 'Pelmora is already open in another tab. It starts here when that tab is closed, ' +
                  'so that neither overwrites the other\u2019s progress.';
  function withTheSaves(run) {
    if (navigator.locks) {
      navigator.locks.request('pelmora-saves', { ifAvailable: true }, (lock) => {
        if (lock) {
          run();
          return new Promise(() => {});  // held for the page's life
        }
        window.pelmora.waiting = true;
        say(WAITING);
        navigator.locks.request('pelmora-saves', () => {
          window.pelmora.waiting = false;
          run();
          return new Promise(() => {});
        });
        return undefined;
      });
      return;
    }
    // Without Web Locks (plain http from another machine): ask the other tabs over a channel.
    const channel = 'BroadcastChannel' in window ? new BroadcastChannel('pelmora-saves') : null;
    if (!channel) {
      run();
      return;
    }
    let playing = false;
    let answered = false;
    channel.onmessage = (e) => {
      if (e.data === 'anyone?' && playing) channel.postMessage('playing');
      if (e.data === 'playing' && !playing) answered = true;
    };
    (function ask() {
      answered = false;
      channel.postMessage('anyone?');
      setTimeout(() => {
        if (answered) {
          window.pelmora.waiting = true;
          say(WAITING);
          setTimeout(ask, 1000);
        } else {
          window.pelmora.waiting = false;
          playing = true;
          run();
        }
      }, 300);
    }());
  }

  // The offline copy: the service worker keeps this build; a newer build takes over on the next
  // visit and the page reloads into it once.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    const hadController = !!navigator.serviceWorker.controller;
    let reloading = false;
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (hadController && !reloading) {
        reloading = true;
        location.reload();
      }
    });
    navigator.serviceWorker.register('service-worker.js').catch((e) => console.warn('offline copy unavailable:', e));
  }

  withTheSaves(start);
}());
