// The browser build, played in Chromium as a child on a tablet would: touch, sound, settings.
// Needs a built page (scripts/web --build-only) and the desktop game for the frame comparison.
//   SR_WEB_DIR   the page's folder (build/web)     SR_GAME  the desktop binary (build/ci/sunnyroad)
//   SR_CHROMIUM  the browser (chromium on PATH)    SR_ASSETS  the desktop build's assets
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { createServer as createSecureServer } from 'node:https';
import { execFileSync } from 'node:child_process';
import { readFileSync, statSync, mkdtempSync, rmSync, existsSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { tmpdir } from 'node:os';
import { join, extname, resolve } from 'node:path';
import { chromium } from 'playwright-core';

const root = resolve(new URL('../..', import.meta.url).pathname);
const pageDir = process.env.SR_WEB_DIR || join(root, 'build/web');
const assets = process.env.SR_ASSETS || join(root, 'build/ci/assets');
const game = process.env.SR_GAME || join(root, 'build/ci/sunnyroad');
const browserPath = process.env.SR_CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };

let server, base, browser, scratch;
// The promotion feed on another origin, as a real one is: the game's own feed, its links
// pointing back here, and every request it answered.
let feedServer, feed;
const feedSeen = [];
// The same feed over https (a certificate made for the run, which the browser is told to take),
// where /down/ sends the browser back to the plain http one.
let secureServer, secureFeed;

function serveFeed(req, res) {
  const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  feedSeen.push(path);
  const cors = { 'Access-Control-Allow-Origin': '*', 'Cache-Control': 'no-store' };
  if (path === '/ad/AdConfig.json') {
    const config = JSON.parse(readFileSync(join(assets, 'feed/ad/AdConfig.json'), 'utf8'));
    for (const item of config.ADItemMessages) item.GoogleAdd = `${feed}store/${item.AppID}`;
    res.writeHead(200, { ...cors, 'Content-Type': 'application/json' }).end(JSON.stringify(config));
  } else if (path.startsWith('/ad/Texture/') && /^[\w.]+$/.test(path.slice(12)) &&
             existsSync(join(assets, 'feed/ad/Texture', path.slice(12)))) {
    res.writeHead(200, cors).end(readFileSync(join(assets, 'feed/ad/Texture', path.slice(12))));
  } else if (path.startsWith('/store/')) {
    res.writeHead(200, { 'Content-Type': 'text/html' }).end('<title>store</title>The store');
  } else if (path === '/to-file/AdConfig.json') {
    // A redirect into the page's own files, which nothing may follow.
    res.writeHead(302, { ...cors, Location: 'file:///assets/feed/ad/AdConfig.json' }).end();
  } else {
    res.writeHead(404, cors).end();
  }
}

before(async () => {
  scratch = mkdtempSync(join(tmpdir(), 'sr-web-'));
  server = createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = resolve(pageDir, name);
    if (!file.startsWith(pageDir + '/') || !existsSync(file) || !statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    const headers = { 'Content-Type': types[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' };
    // A measured run is cross-origin isolated: there the browser's clock reads to 5 µs, not
    // 100 µs, and a frame of the game's work is well under a tenth of a millisecond.
    if (new URL(req.url, 'http://x').searchParams.get('stats') === '1') {
      headers['Cross-Origin-Opener-Policy'] = 'same-origin';
      headers['Cross-Origin-Embedder-Policy'] = 'require-corp';
    }
    res.writeHead(200, headers);
    res.end(readFileSync(file));
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  base = `http://127.0.0.1:${server.address().port}/`;
  feedServer = createServer(serveFeed);
  await new Promise((ok) => feedServer.listen(0, '127.0.0.1', ok));
  feed = `http://127.0.0.1:${feedServer.address().port}/`;
  execFileSync('openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-days', '1', '-subj', '/CN=127.0.0.1',
                           '-addext', 'subjectAltName=IP:127.0.0.1', '-keyout', join(scratch, 'key.pem'),
                           '-out', join(scratch, 'cert.pem')], { stdio: 'ignore' });
  secureServer = createSecureServer({ key: readFileSync(join(scratch, 'key.pem')), cert: readFileSync(join(scratch, 'cert.pem')) },
    (req, res) => {
      const path = new URL(req.url, 'https://x').pathname;
      if (!path.startsWith('/down/')) return serveFeed(req, res);
      feedSeen.push(path);
      res.writeHead(302, { 'Access-Control-Allow-Origin': '*', Location: `${feed}ad/${path.slice(6)}` }).end();
    });
  await new Promise((ok) => secureServer.listen(0, '127.0.0.1', ok));
  secureFeed = `https://127.0.0.1:${secureServer.address().port}/`;
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
                '--disable-sync', '--autoplay-policy=no-user-gesture-required'];
  browser = await chromium.launch({ executablePath: browserPath, args });
});

after(async () => {
  await browser?.close();
  server?.close();
  feedServer?.close();
  secureServer?.close();
  if (scratch) rmSync(scratch, { recursive: true, force: true });
});

// A tablet's page. `lines` gathers the game's trace (JSON lines on the console) as it comes.
async function openGame(context, query, { width = 1024, height = 768 } = {}) {
  const page = await context.newPage();
  await page.setViewportSize({ width, height });
  const trace = [];
  const waiters = [];
  page.on('console', (m) => {
    const text = m.text();
    if (!text.startsWith('{')) return;
    let line;
    try { line = JSON.parse(text); } catch { return; }
    trace.push(line);
    for (const w of waiters.slice()) if (w.match(line)) { waiters.splice(waiters.indexOf(w), 1); w.ok(line); }
  });
  page.on('pageerror', (e) => trace.push({ event: 'pageerror', text: e.message }));
  // The time of the first painted frame after the game's first scene, on the page's own clock
  // (which starts with the page).
  await page.addInitScript(() => {
    const log = console.log;
    console.log = function (text) {
      if (window.srFirstFrame === undefined && String(text).includes('"event":"scene"')) {
        window.srFirstFrame = null;
        requestAnimationFrame(() => { window.srFirstFrame = performance.now(); });
      }
      return log.apply(this, arguments);
    };
  });
  await page.goto(base + 'index.html?trace=1&' + query);
  const waitFor = (match, seconds) => {
    const seen = trace.find(match);
    if (seen) return Promise.resolve(seen);
    return new Promise((ok, fail) => {
      // A timer left running would keep the test process alive long after the last test.
      const timer = setTimeout(() => {
        waiters.splice(waiters.indexOf(w), 1);
        fail(new Error(`not seen within ${seconds} s; last lines: ` + JSON.stringify(trace.slice(-8))));
      }, seconds * 1000);
      const w = { match, ok: (line) => { clearTimeout(timer); ok(line); } };
      waiters.push(w);
    });
  };
  return { page, trace, waitFor };
}

const scene = (name) => (l) => l.event === 'scene' && l.name === name;

test('the page downloads under 25 MB compressed', () => {
  let total = 0;
  for (const f of ['index.html', 'sunnyroad.js', 'sunnyroad.wasm', 'sunnyroad.data']) {
    const size = gzipSync(readFileSync(join(pageDir, f)), { level: 9 }).length;
    console.log(`# download: ${f} ${(size / 1e6).toFixed(2)} MB compressed`);
    total += size;
  }
  console.log(`# download: ${(total / 1e6).toFixed(2)} MB in all`);
  assert.ok(total < 25e6, `${total} bytes`);
});

test('the title comes up, and a tap on play leads to the bus selection', async () => {
  const context = await browser.newContext({ hasTouch: true, isMobile: false });
  const { page, waitFor, trace } = await openGame(context, 'scene=title&lang=en');
  await waitFor(scene('title'), 30);
  const first = await page.waitForFunction(() => window.srFirstFrame, null, { timeout: 30000 });
  console.log(`# speed: the title's first frame ${(await first.jsonValue() / 1000).toFixed(2)} s after the page's start`);
  await page.waitForTimeout(3500);  // the play button wakes after three seconds
  // The play button: the big green round one at the right of the world, as a child sees it.
  await page.touchscreen.tap(860, 600);
  await waitFor(scene('selectbus'), 30);
  assert.ok(!trace.some((l) => l.event === 'pageerror'), JSON.stringify(trace.filter((l) => l.event === 'pageerror')));
  await context.close();
});

const withFeed = (rootUrl) => `set=${encodeURIComponent('App._AdUrlGlobal=' + rootUrl)}`;
const logLine = (pattern) => (l) => l.event === 'log' && pattern.test(l.text);
const seenByFeed = (path, seconds) => new Promise((ok, fail) => {
  const until = Date.now() + seconds * 1000;
  const look = () => {
    if (feedSeen.some((p) => (path instanceof RegExp ? path.test(p) : p === path))) ok();
    else if (Date.now() > until) fail(new Error(`the feed server never saw ${path}; it saw ${JSON.stringify(feedSeen)}`));
    else setTimeout(look, 50);
  };
  look();
});
const seenFeedPicture = () => seenByFeed(/^\/ad\/Texture\/\w+_button_en\.png$/, 30);

test("the title's promotion comes from a web server through the browser, over http and https", async () => {
  for (const root of [feed + 'ad/', secureFeed + 'ad/']) {
    feedSeen.length = 0;
    const context = await browser.newContext({ hasTouch: true, ignoreHTTPSErrors: true });
    const { waitFor, trace } = await openGame(context, `scene=title&lang=en&seed=3&${withFeed(root)}`);
    await waitFor(scene('title'), 30);
    await seenByFeed('/ad/AdConfig.json', 30);
    // The configuration was read: the featured game's button picture is asked for next.
    await seenFeedPicture();
    await new Promise((ok) => setTimeout(ok, 1000));  // the picture's answer, read or refused
    assert.deepEqual(trace.filter(logLine(/^AdButton:/)), [], root);
    await context.close();
  }
});

// The page fetches what the desktop build does: http and https, never another scheme, never
// an https answer that came back over plain http, and never a redirect into its own files.
test('addresses outside the allowed schemes are refused in the browser', async () => {
  const port = feedServer.address().port;
  const cases = [
    { root: `ftp://127.0.0.1:${port}/ad/`, says: /refused address "ftp:\/\/127\.0\.0\.1:\d+\/ad\/AdConfig\.json\?t=[\d.]+": only http, https and file addresses are fetched/, asks: [] },
    { root: `gopher://127.0.0.1:${port}/ad/`, says: /refused address "gopher:/, asks: [] },
    { root: `${feed}to-file/`, says: /^AdButton: no promotion configuration: http:\/\/127\.0\.0\.1:\d+\/to-file\/AdConfig\.json\?t=[\d.]+: the browser could not fetch it/,
      asks: ['/to-file/AdConfig.json'] },
    { root: `${secureFeed}down/`, says: /^AdButton: no promotion configuration: https:\/\/127\.0\.0\.1:\d+\/down\/AdConfig\.json\?t=[\d.]+: redirected from https to plain http; refused$/,
      asks: ['/down/AdConfig.json', '/ad/AdConfig.json'] },
  ];
  for (const c of cases) {
    feedSeen.length = 0;
    const context = await browser.newContext({ ignoreHTTPSErrors: true });
    const { waitFor, trace } = await openGame(context, `scene=title&lang=en&${withFeed(c.root)}`);
    await waitFor(logLine(c.says), 30);
    assert.deepEqual(feedSeen, c.asks, c.root);
    assert.ok(!trace.some(logLine(/AdButton: the promotion configuration/)), c.root);
    await context.close();
  }
});

// A grown-up's way out of the game: the promotion's panel, a game on it, the sum; a wrong
// answer (a child's guess) closes the gate and nothing opens; the right one opens the store
// in a new tab. Everything tapped is found where the labels and buttons are drawn.
test('the parental gate stands before a link out, and when answered opens a new tab', async () => {
  feedSeen.length = 0;
  const context = await browser.newContext({ hasTouch: true });
  const watches = ['AdButton.m_Listening', 'AdItem.m_HasMessage', 'UILabel.text'].map((w) => `watch=${w}`).join('&');
  const { page, waitFor, trace } = await openGame(context,
    `scene=title&lang=en&${withFeed(feed + 'ad/')}&${watches}&watch-every=0.2`);
  let opened = 0;
  context.on('page', () => { opened++; });
  const last = (match) => trace.filter(match).at(-1);
  const settled = () => page.waitForTimeout(1200);  // panels and the gate scale and slide in

  const button = await waitFor((l) => l.event === 'watch' && l.type === 'AdButton' && l.value === 'true' && 'x' in l, 30);
  await seenFeedPicture();
  await page.waitForTimeout(2000);  // the button's picture comes in with a bounce
  await page.touchscreen.tap(button.x, button.y);
  await waitFor((l) => l.event === 'watch' && l.type === 'AdItem' && 'x' in l, 30);
  await settled();

  // The gate's sum is the row with the plus sign; the answers are the numbers below it.
  async function openGate() {
    const t = last(() => true).t;
    const item = last((l) => l.event === 'watch' && l.type === 'AdItem' && 'x' in l && l.y > 100 && l.y < 700);
    await page.touchscreen.tap(item.x, item.y);
    await waitFor((l) => l.event === 'watch' && l.type === 'UILabel' && l.value === '+' && l.t > t, 30);
    await settled();
    const now = last(() => true).t;
    const labels = trace.filter((l) => l.event === 'watch' && l.type === 'UILabel' && 'x' in l && l.t > now - 0.3);
    const plus = labels.filter((l) => l.value === '+').at(-1);
    const numbers = new Map();
    for (const l of labels) if (/^\d+$/.test(l.value)) numbers.set(`${l.x},${l.y}`, l);
    const row = [...numbers.values()].filter((l) => Math.abs(l.y - plus.y) < 4);
    const answers = [...numbers.values()].filter((l) => l.y > plus.y + 20);
    assert.equal(row.length, 2, JSON.stringify(labels));
    assert.equal(answers.length, 3, JSON.stringify(labels));
    const sum = Number(row[0].value) + Number(row[1].value);
    return { right: answers.find((a) => Number(a.value) === sum), wrong: answers.find((a) => Number(a.value) !== sum) };
  }

  const first = await openGate();
  await page.touchscreen.tap(first.wrong.x, first.wrong.y);
  await page.waitForTimeout(2000);
  assert.equal(opened, 0, 'a wrong answer opened a page');
  assert.ok(!trace.some((l) => l.event === 'open_url'));

  const second = await openGate();
  const [tab] = await Promise.all([context.waitForEvent('page', { timeout: 15000 }),
                                   page.touchscreen.tap(second.right.x, second.right.y)]);
  await tab.waitForLoadState();
  assert.match(tab.url(), new RegExp(`^${feed}store/\\d+$`));
  assert.equal(await tab.title(), 'store');
  assert.equal(opened, 1);
  await context.close();
});

test("on a phone's wide screen the game draws at the page's own shape", async () => {
  const context = await browser.newContext({ hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
  const { page, waitFor } = await openGame(context, 'scene=title', { width: 844, height: 390 });
  await waitFor(scene('title'), 30);
  await page.waitForTimeout(500);
  const shape = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { width: c.width, height: c.height, shownWidth: r.width, shownHeight: r.height };
  });
  // Not a 4:3 picture stretched over a 21:9 page: the canvas is the page's size.
  assert.deepEqual(shape, { width: 844, height: 390, shownWidth: 844, shownHeight: 390 });
  await context.close();
});

test('a setting is kept across a reload', async () => {
  const context = await browser.newContext({ hasTouch: true });
  const first = await openGame(context, 'scene=title');
  const one = await first.waitFor((l) => l.event === 'setting' && l.key === 'RateInterval', 30);
  await first.page.waitForTimeout(1000);  // written back to IndexedDB after the game's write
  await first.page.reload();
  const again = await first.waitFor((l) => l.event === 'setting' && l.key === 'RateInterval' && l !== one &&
                                      l.value !== one.value, 30);
  assert.equal(Number(again.value), Number(one.value) + 1);
  await context.close();
});

// A damaged store: a folder stands where the game appends its analytics. The failed write is an
// exception inside the game, caught and said once as on the desktop; the game goes on.
test('a fault thrown inside the game is logged and play goes on', async () => {
  const context = await browser.newContext({ hasTouch: true });
  const { page, waitFor, trace } = await openGame(context, 'scene=title&lang=en');
  await waitFor(scene('title'), 30);
  await page.evaluate(() => new Promise((ok, fail) => {
    try { Module.FS.unlink('/prefs/analytics.jsonl'); } catch { /* not written yet */ }
    Module.FS.mkdir('/prefs/analytics.jsonl');
    Module.FS.syncfs(false, (err) => (err ? fail(err) : ok()));
  }));
  const stopped = [];
  page.on('console', (m) => { if (m.text().startsWith('Sunny Road stopped')) stopped.push(m.text()); });
  await page.reload();
  await waitFor(logLine(/^AnalyticsClient : analytics: cannot write \/prefs\/analytics\.jsonl/), 30);
  await page.waitForTimeout(3500);  // the play button wakes after three seconds
  await page.touchscreen.tap(860, 600);
  await waitFor(scene('selectbus'), 30);
  assert.deepEqual(stopped, []);
  assert.deepEqual(trace.filter((l) => l.event === 'pageerror'), []);
  assert.equal(trace.filter(logLine(/^AnalyticsClient : analytics: cannot write/)).length, 1);
  await context.close();
});

test("the page's frame matches the desktop build's", async () => {
  const at = 2.5;
  const desktopShot = join(scratch, 'desktop.png');
  execFileSync(game, ['--headless', '--step', '0.0166667', '--seed', '3', '--scene', 'title', '--lang', 'en',
                      '--size', '1024x768', '--screenshot', `${at}:${desktopShot}`, '--quit-after', String(at + 0.5),
                      '--prefs', join(scratch, 'prefs')], { stdio: 'ignore', env: { ...process.env, ALSOFT_DRIVERS: 'null' } });
  const context = await browser.newContext();
  const { page, waitFor } = await openGame(context, `scene=title&lang=en&seed=3&step=0.0166667&shot=${at}`);
  await waitFor(scene('title'), 60);
  // The game writes its picture within one frame; once the file is there it is whole.
  await page.waitForFunction(() => { try { Module.FS.stat('/shot.png'); return true; } catch { return false; } },
                             null, { timeout: 60000, polling: 100 });
  const webPng = Buffer.from(await page.evaluate(() => Array.from(Module.FS.readFile('/shot.png'))));
  const diff = await page.evaluate(async ([a, b]) => {
    const load = (src) => new Promise((ok) => { const i = new Image(); i.onload = () => ok(i); i.src = src; });
    const [ia, ib] = await Promise.all([load(a), load(b)]);
    const pixels = (img) => {
      const c = document.createElement('canvas');
      c.width = 1024; c.height = 768;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0, 1024, 768);
      return g.getImageData(0, 0, 1024, 768).data;
    };
    const pa = pixels(ia), pb = pixels(ib);
    let sum = 0, far = 0;
    for (let i = 0; i < pa.length; i += 4) {
      const d = (Math.abs(pa[i] - pb[i]) + Math.abs(pa[i + 1] - pb[i + 1]) + Math.abs(pa[i + 2] - pb[i + 2])) / 3;
      sum += d;
      if (d > 48) far++;
    }
    return { mean: sum / (pa.length / 4), far: far / (pa.length / 4), sizes: [ia.width, ia.height, ib.width, ib.height] };
  }, ['data:image/png;base64,' + readFileSync(desktopShot).toString('base64'), 'data:image/png;base64,' + webPng.toString('base64')]);
  console.log(`# frame: mean difference ${diff.mean.toFixed(2)} of 255, ${(100 * diff.far).toFixed(2)} % of pixels far apart`);
  assert.deepEqual(diff.sizes, [1024, 768, 1024, 768]);
  assert.ok(diff.mean < 4 && diff.far < 0.02, JSON.stringify(diff));
  await context.close();
});

// A fixed step a frame, as the desktop runs it in the tests: the same seed plays the same road,
// frames back to back on both (about half a minute here; a small page keeps the browser's
// software drawing cheap). Both measure the same thing: a frame's work, unpaced.
test('the demo player drives the meadow to its end and home', { timeout: 1500000 }, async () => {
  const context = await browser.newContext({ hasTouch: true });
  const { waitFor, trace } = await openGame(context, 'autoplay=1&bus=2&exp=exp_meadow&seed=5&stats=1&step=0.0166667',
                                            { width: 640, height: 480 });
  await waitFor(scene('exp_meadow'), 300);
  const victory = await waitFor((l) => l.event === 'autoplay' && l.step === 'see' && l.place === 'victory', 1200);
  await waitFor((l) => scene('title')(l) && l.t > victory.t, 60);
  await context.close();
  // The same run on the desktop build, drawing through OpenGL into SDL's off-screen window as
  // the page draws through WebGL, for the game's own work a frame in the meadow.
  const desktopTrace = join(scratch, 'meadow.jsonl');
  execFileSync(game, ['--step', '0.0166667', '--seed', '5', '--autoplay', '--autoplay-bus', '2', '--size', '640x480',
                      '--autoplay-exp', 'exp_meadow', '--frame-stats', '--quit-after', '200', '--trace', desktopTrace,
                      '--prefs', join(scratch, 'meadow-prefs')],
               { stdio: 'ignore', env: { ...process.env, ALSOFT_DRIVERS: 'null', SDL_VIDEODRIVER: 'offscreen' } });
  const meadow = (lines) => lines.find((l) => l.event === 'frame_stats' && l.scene === 'exp_meadow');
  const web = meadow(trace);
  const desk = meadow(readFileSync(desktopTrace, 'utf8').split('\n').filter(Boolean).map((l) => JSON.parse(l)));
  assert.ok(web && desk, 'both runs report the meadow\'s frames: ' +
            JSON.stringify([trace, desktopTrace].map((x) => typeof x === 'string' ? 'desktop' : x.filter((l) => l.event === 'frame_stats').map((l) => l.scene))));
  console.log(`# speed: meadow p50 ${web.p50} ms in the browser, ${desk.p50} ms on the desktop ` +
              `(${(web.p50 / desk.p50).toFixed(2)}x); p95 ${web.p95} against ${desk.p95} ms`);
});
