// The web build's pages in headless Chromium, served from 127.0.0.1:
// skyblaze's first frame equals the desktop's, the mouse turns the gun, a
// click fires and Escape ends the loop; blokspin's cubes move; lumora shows a
// picked picture as the desktop viewer does and plays a FLIC. Prints each
// page's weight, start-up time and cost of a turn.
//
// Usage: node run_pages.js SITE_DIR REFERENCE_DIR
//   REFERENCE_DIR holds skyblaze-first.ppm, picture.pcx and picture.ppm (what
//   lumora shows for it), made by the desktop build.
'use strict';

const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const puppeteer = require('puppeteer-core');

const [siteDir, referenceDir] = process.argv.slice(2);
if (!siteDir || !referenceDir) {
  console.error('usage: node run_pages.js SITE_DIR REFERENCE_DIR');
  process.exit(2);
}

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.css': 'text/css',
  '.data': 'application/octet-stream' };

function serve(root) {
  const server = http.createServer((request, response) => {
    const name = path.join(root, decodeURIComponent(new URL(request.url, 'http://x').pathname));
    if (!name.startsWith(path.resolve(root)) || !fs.existsSync(name) || fs.statSync(name).isDirectory()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(name)] || 'application/octet-stream' });
    fs.createReadStream(name).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function findChromium() {
  if (process.env.PALETTE8_CHROMIUM) return process.env.PALETTE8_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch (e) { /* not this one */ }
  }
  throw new Error('no chromium on PATH (scripts/install-deps --web installs it), or set PALETTE8_CHROMIUM');
}

function readPpm(file) {
  const bytes = fs.readFileSync(file);
  const header = bytes.toString('latin1', 0, 64).match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  if (!header) throw new Error(`${file}: not a PPM`);
  return { width: +header[1], height: +header[2], rgb: bytes.subarray(header[0].length) };
}

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures += 1;
}

// Waits for a condition on the page, a bounded number of times.
async function waitFor(page, condition, what, seconds = 20) {
  try {
    await page.waitForFunction(condition, { timeout: seconds * 1000, polling: 50 });
    return true;
  } catch (e) {
    check(false, `${what} (waited ${seconds} s)`);
    return false;
  }
}

// How many pixels of the page's first frame (or of what it shows now) differ
// from a PPM, and the first.
async function compareFrame(page, reference, now = false) {
  const frame = await page.evaluate((now) => {
    if (!now) return window.palette8FirstFrame;
    const canvas = document.getElementById('palette8-1');
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    return { width: canvas.width, height: canvas.height, data: Array.from(pixels.data) };
  }, now);
  if (!frame || frame.width !== reference.width || frame.height !== reference.height) {
    return { wrong: -1, note: `size ${frame && frame.width}x${frame && frame.height}` };
  }
  let wrong = 0, first = '';
  for (let i = 0, j = 0; i < frame.width * frame.height; ++i, j += 3) {
    const same = frame.data[4 * i] === reference.rgb[j] && frame.data[4 * i + 1] === reference.rgb[j + 1] &&
      frame.data[4 * i + 2] === reference.rgb[j + 2];
    if (!same && wrong++ === 0) {
      first = ` first at (${i % frame.width}, ${Math.floor(i / frame.width)})`;
    }
  }
  return { wrong, note: first };
}

const canvasPixels = (page, x, y, w, h) => page.evaluate((x, y, w, h) => {
  const canvas = document.getElementById('palette8-1');
  return Array.from(canvas.getContext('2d').getImageData(x, y, w, h).data);
}, x, y, w, h);

const differs = (a, b) => a.length !== b.length || a.some((v, i) => v !== b[i]);

// A point of the canvas in page pixels, for the mouse.
async function pagePoint(page, x, y) {
  return page.evaluate((x, y) => {
    const canvas = document.getElementById('palette8-1');
    const box = canvas.getBoundingClientRect();
    return { x: box.left + (x + 0.5) * box.width / canvas.width, y: box.top + (y + 0.5) * box.height / canvas.height };
  }, x, y);
}

function weight(program) {
  let total = 0;
  for (const ext of ['.js', '.wasm', '.data']) {
    const file = path.join(siteDir, program + ext);
    if (fs.existsSync(file)) total += fs.statSync(file).size;
  }
  return total;
}

async function figures(page, program, opened) {
  const turns = await page.evaluate(() => ({ turns: window.palette8Turns || 0, ms: window.palette8TurnMs || 0 }));
  const perTurn = turns.turns ? (turns.ms / turns.turns).toFixed(3) : 'n/a';
  console.log(`     ${program}: ${(weight(program) / 1024).toFixed(0)} KiB (js + wasm + data), first frame ` +
    `${opened} ms after the page was asked for, ${turns.turns} turns at ${perTurn} ms each`);
}

// A small FLI: two frames, one all colour 1 (red), one all colour 2 (blue),
// each a colour chunk and a byte-run picture.
function twoFrameFli(width, height) {
  const frame = (colour) => {
    const colours = Buffer.alloc(2 + 2 + 3 * 3);
    colours.writeUInt16LE(1, 0);
    colours[2] = 0; colours[3] = 3;  // skip none, three colours
    Buffer.from([0, 0, 0, 63, 0, 0, 0, 0, 63]).copy(colours, 4);
    const rows = [];
    for (let y = 0; y < height; ++y) {
      const row = [0];
      for (let left = width; left > 0; left -= 127) {
        const n = Math.min(127, left);
        row[0] += 1;
        row.push(n, colour);
      }
      rows.push(Buffer.from(row));
    }
    const picture = Buffer.concat(rows);
    const chunk = (type, data) => {
      const head = Buffer.alloc(6);
      const padded = data.length % 2 ? Buffer.concat([data, Buffer.alloc(1)]) : data;
      head.writeUInt32LE(6 + padded.length, 0);
      head.writeUInt16LE(type, 4);
      return Buffer.concat([head, padded]);
    };
    const chunks = Buffer.concat([chunk(11, colours), chunk(15, picture)]);
    const head = Buffer.alloc(16);
    head.writeUInt32LE(16 + chunks.length, 0);
    head.writeUInt16LE(0xF1FA, 4);
    head.writeUInt16LE(2, 6);
    return Buffer.concat([head, chunks]);
  };
  const frames = Buffer.concat([frame(1), frame(2)]);
  const header = Buffer.alloc(128);
  header.writeUInt32LE(128 + frames.length, 0);
  header.writeUInt16LE(0xAF11, 4);
  header.writeUInt16LE(2, 6);
  header.writeUInt16LE(width, 8);
  header.writeUInt16LE(height, 10);
  header.writeUInt16LE(8, 12);
  header.writeUInt16LE(35, 16);  // half a second a frame, in 1/70 s
  return Buffer.concat([header, frames]);
}

// A game pad the page's Gamepad API shows, in the standard layout, that the
// test moves by hand.
function fakePad() {
  const pad = { id: 'palette8 test pad', index: 0, connected: true, mapping: 'standard', timestamp: 0,
    axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
  window.palette8TestPad = pad;
  navigator.getGamepads = () => [pad, null, null, null];
}

async function skyblaze(browser, base) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(fakePad);
  const asked = Date.now();
  await page.goto(`${base}/skyblaze.html`);
  if (!await waitFor(page, () => window.palette8Frames >= 1, 'skyblaze presents a frame')) return;
  const opened = Date.now() - asked;
  const compared = await compareFrame(page, readPpm(path.join(referenceDir, 'skyblaze-first.ppm')));
  check(compared.wrong === 0, `skyblaze's first frame equals the desktop's (${compared.wrong} pixels differ${compared.note})`);
  // The gun stands at the bottom centre and turns with the crosshair.
  const gunArea = [220, 380, 200, 100];
  await waitFor(page, () => window.palette8Frames >= 10, 'skyblaze runs ten frames');
  const before = await canvasPixels(page, ...gunArea);
  const left = await pagePoint(page, 40, 200);
  await page.mouse.move(left.x, left.y, { steps: 5 });
  await page.waitForFunction((n) => window.palette8Frames >= n, { timeout: 10000 },
    (await page.evaluate(() => window.palette8Frames)) + 10);
  const turned = await canvasPixels(page, ...gunArea);
  check(differs(before, turned), 'moving the mouse to the left turns the gun');
  // A bullet leaves the muzzle: the area above the gun changes within a few frames.
  const above = [0, 200, 640, 200];
  const still = await canvasPixels(page, ...above);
  await page.mouse.down();
  await page.mouse.up();
  let fired = false;
  for (let i = 0; i < 40 && !fired; ++i) {
    await new Promise((resolve) => setTimeout(resolve, 25));
    fired = differs(still, await canvasPixels(page, ...above));
  }
  check(fired, 'a click fires a bullet');
  // The left stick of a pad turns the gun too.
  const beforeStick = await canvasPixels(page, ...gunArea);
  await page.evaluate(() => { window.palette8TestPad.axes[0] = 1; window.palette8TestPad.timestamp += 1; });
  await new Promise((resolve) => setTimeout(resolve, 600));
  await page.evaluate(() => { window.palette8TestPad.axes[0] = 0; window.palette8TestPad.timestamp += 1; });
  await page.waitForFunction((n) => window.palette8Frames >= n, { timeout: 10000 },
    (await page.evaluate(() => window.palette8Frames)) + 5);
  check(differs(beforeStick, await canvasPixels(page, ...gunArea)), 'the pad\'s left stick turns the gun');
  check(await page.evaluate(() => window.palette8Audio != null), 'the game opened its sound through Web Audio');
  // F11 makes the canvas cover the screen, and F11 again gives back 640 x 480.
  await page.keyboard.press('F11');
  const full = await waitFor(page, () => {
    const canvas = document.getElementById('palette8-1');
    return document.fullscreenElement === canvas && canvas.width === window.screen.width;
  }, 'F11 makes the game fullscreen at the screen\'s size', 10);
  if (full) check(true, 'F11 makes the game fullscreen at the screen\'s size');
  await page.keyboard.press('F11');
  const back = await waitFor(page, () => {
    const canvas = document.getElementById('palette8-1');
    return !document.fullscreenElement && canvas.width === 640 && canvas.height === 480;
  }, 'F11 again gives back the 640 x 480 window', 10);
  if (back) check(true, 'F11 again gives back the 640 x 480 window');
  await page.keyboard.press('Escape');
  await waitFor(page, () => window.palette8LoopDone === true, 'Escape ends the game loop', 10);
  check(await page.evaluate(() => window.palette8LoopDone === true), 'skyblaze ended on Escape');
  await figures(page, 'skyblaze', opened);
  await page.close();
}

async function blokspin(browser, base) {
  const page = await browser.newPage();
  const asked = Date.now();
  await page.goto(`${base}/blokspin.html`);
  if (!await waitFor(page, () => window.palette8Frames >= 1, 'blokspin presents a frame')) return;
  const opened = Date.now() - asked;
  let moved = false;
  // Cubes come out of the distance at random moments within a few seconds.
  let last = await canvasPixels(page, 0, 0, 512, 384);
  for (let i = 0; i < 100 && !moved; ++i) {
    await new Promise((resolve) => setTimeout(resolve, 100));
    const now = await canvasPixels(page, 0, 0, 512, 384);
    moved = differs(last, now);
    last = now;
  }
  check(moved, 'blokspin\'s picture changes as cubes move');
  await page.keyboard.press('Escape');
  await waitFor(page, () => window.palette8LoopDone === true, 'Escape ends blokspin', 10);
  await figures(page, 'blokspin', opened);
  await page.close();
}

async function lumora(browser, base) {
  const page = await browser.newPage();
  const asked = Date.now();
  await page.goto(`${base}/lumora.html`);
  await waitFor(page, () => typeof Module !== 'undefined' && Module.calledRun === true, 'lumora\'s module is ready');
  const input = await page.$('#palette8-file');
  await input.uploadFile(path.join(referenceDir, 'picture.pcx'));
  if (await waitFor(page, () => window.palette8Frames >= 1, 'lumora shows the picked picture')) {
    // The viewer draws its picture once and then only answers paint requests.
    const reference = readPpm(path.join(referenceDir, 'picture.ppm'));
    let compared = { wrong: -1 };
    for (let i = 0; i < 40 && compared.wrong !== 0; ++i) {
      await new Promise((resolve) => setTimeout(resolve, 50));
      compared = await compareFrame(page, reference, true);
    }
    check(compared.wrong === 0, `lumora shows the picture as the desktop viewer does (${compared.wrong} pixels differ${compared.note})`);
    // The viewer goes on showing it, between the browser's frames, until Escape.
    await new Promise((resolve) => setTimeout(resolve, 500));
    check(await page.evaluate(() => window.palette8LoopDone !== true), 'lumora goes on running after showing a picture');
    await page.keyboard.press('Escape');
    await waitFor(page, () => window.palette8LoopDone === true, 'Escape closes lumora', 10);
    check(await page.evaluate(() => window.palette8LoopDone === true), 'lumora closed on Escape');
    await figures(page, 'lumora', Date.now() - asked);
  }
  await page.close();

  const player = await browser.newPage();
  await player.goto(`${base}/lumora.html`);
  await waitFor(player, () => typeof Module !== 'undefined' && Module.calledRun === true, 'lumora is ready again');
  const fli = path.join(os.tmpdir(), `palette8-two-frames-${process.pid}.fli`);
  fs.writeFileSync(fli, twoFrameFli(64, 48));
  await (await player.$('#palette8-file')).uploadFile(fli);
  const colours = new Set();
  for (let i = 0; i < 60 && colours.size < 2; ++i) {
    await new Promise((resolve) => setTimeout(resolve, 50));
    if (!await player.evaluate(() => window.palette8Frames >= 1)) continue;
    const [r, g, b] = await canvasPixels(player, 32, 24, 1, 1);
    colours.add(r > 128 && b < 64 ? 'red' : b > 128 && r < 64 ? 'blue' : `other ${r},${g},${b}`);
  }
  check(colours.has('red') && colours.has('blue'), `lumora plays a FLIC (saw ${[...colours].join(', ')})`);
  fs.unlinkSync(fli);
  await player.close();
}

(async () => {
  const server = await serve(siteDir);
  const base = `http://127.0.0.1:${server.address().port}`;
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args,
    userDataDir: fs.mkdtempSync(path.join(os.tmpdir(), 'palette8-chromium-')) });
  try {
    for (const test of [skyblaze, blokspin, lumora]) {
      try {
        await test(browser, base);
      } catch (e) {
        check(false, `${test.name}: ${e.message}`);
      }
    }
  } finally {
    await browser.close();
    server.close();
  }
  console.log(failures === 0 ? 'all page tests passed' : `${failures} page checks failed`);
  process.exit(failures === 0 ? 0 : 1);
})();
