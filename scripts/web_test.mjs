// Plays the browser build in headless Chromium as a phone would (390 x 844, touch) and follows
// what the game prints with `?events`: the menu, Play, a drag that steers, a hidden tab that
// pauses and a tap that resumes, a WebGL context lost and given back, the end of the level and
// Keep, a reload that starts on the saved level, (with --replay/--hash) a desktop recording
// replayed in the page to the same hash, and replay names that are no plain file beside the page
// refused.
// Run through scripts/web_test, which installs puppeteer-core and checks the machine first.
//
//   node scripts/web_test.mjs BUILD_WEB_DIR [--out DIR] [--replay FILE --hash HASH] [--scale N]
//
// Every step has a time limit; a failing one says which step, why, and the last console lines,
// and leaves a screenshot fail-<step>.png beside the others.
import {createRequire} from 'node:module';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

const require = createRequire(new URL('./web_driver/package.json', import.meta.url));
const puppeteer = require('puppeteer-core');

const usage =
    'usage: web_test.mjs BUILD_WEB_DIR [--out DIR] [--replay FILE --hash HASH] [--scale N]';
const opts = {web: '', out: 'build/web-test', replay: '', hash: '', scale: 2};
for (let i = 2; i < process.argv.length; i++) {
    const arg = process.argv[i];
    const value = () => {
        if (i + 1 >= process.argv.length) bail(`${arg} needs a value`);
        return process.argv[++i];
    };
    if (arg === '--out') opts.out = value();
    else if (arg === '--replay') opts.replay = value();
    else if (arg === '--hash') opts.hash = value().toLowerCase();
    else if (arg === '--scale') opts.scale = Number(value());
    else if (!arg.startsWith('--') && !opts.web) opts.web = arg;
    else bail(`unknown argument ${arg}`);
}
if (!opts.web) bail('no BUILD_WEB_DIR');
if (!!opts.replay !== !!opts.hash) bail('--replay and --hash go together');
if (opts.hash && !/^[0-9a-f]{16}$/.test(opts.hash)) bail(`--hash ${opts.hash} is not 16 hex`);
if (![1, 2, 3].includes(opts.scale)) bail('--scale is 1, 2 or 3');

function bail(message) {
    console.error(`web_test: ${message}\n${usage}`);
    process.exit(2);
}

const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const levelMs = 180_000;  // software GL may run the ~27 s level well below real time

// --- the page's console, and waiting on it ---------------------------------------------------

const lines = [];
let page = null;
function watch(p) {
    p.on('console', (msg) => {
        const type = msg.type();
        lines.push(type === 'log' || type === 'info' ? msg.text() : `[${type}] ${msg.text()}`);
    });
    p.on('pageerror', (err) => lines.push(`[pageerror] ${err.message}`));
    p.on('crash', () => lines.push('[crash] the page crashed'));
}

class StepError extends Error {}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Waits for a console line matching `re` at index `from` or later; returns {index, line, match}.
// A line matching `unless` before it fails the wait at once.
// A page that has stopped (its status an error) fails the wait at once too.
async function waitLine(re, from, ms, what = String(re), unless = null) {
    const end = Date.now() + ms;
    for (let i = from, polls = 0;; await sleep(50)) {
        for (; i < lines.length; i++) {
            const match = re.exec(lines[i]);
            if (match) return {index: i, line: lines[i], match};
            if (unless?.test(lines[i])) throw new StepError(`"${lines[i].trim()}" before ${what}`);
        }
        if (++polls % 20 === 0) {
            const status = await page.evaluate(() => String(window.puplineStatus));
            if (status.startsWith('error')) throw new StepError(`waiting for ${what}: ${status}`);
        }
        if (Date.now() > end) throw new StepError(`no ${what} line within ${ms / 1000} s`);
    }
}

// Polls `fn` in the page until it gives something other than null/undefined/false.
async function waitPage(fn, arg, ms, what) {
    const end = Date.now() + ms;
    for (;; await sleep(100)) {
        const value = await page.evaluate(fn, arg);
        if (value !== null && value !== undefined && value !== false) return value;
        if (Date.now() > end) throw new StepError(`${what} within ${ms / 1000} s`);
    }
}

async function waitRunning(ms) {
    const status = await waitPage(
        () => {
            const s = window.puplineStatus;
            return typeof s === 'string' && (s === 'running' || s.startsWith('error')) ? s : null;
        },
        null, ms, 'window.puplineStatus did not become "running"');
    if (status !== 'running') throw new StepError(`the page says: ${status}`);
}

// Two animation frames between press and release, so the game's frame sees the finger down.
const frames = (n) => page.evaluate(
    (count) => new Promise((resolve) => {
        const next = () => (count-- > 0 ? requestAnimationFrame(next) : resolve());
        next();
    }),
    n);
async function tap(x, y) {
    const touch = await page.touchscreen.touchStart(x, y);
    await frames(2);
    await touch.end();
}

async function button(label, ms) {
    const at = await waitPage(
        (l) => (typeof window.puplineButton === 'function' ? window.puplineButton(l) : null), label,
        ms, `no "${label}" button showed`);
    await tap(at.x, at.y);
    return at;
}

async function canvasBox() {
    const box = await (await page.$('#canvas'))?.boundingBox();
    if (!box || box.width < 10 || box.height < 10) throw new StepError('no visible #canvas');
    return box;
}

// Drags across most of the canvas, `points` given as fractions of its width, and waits for the
// smoothing to hand on the last of it. Across 0.8 of the screen the runner goes further than the
// track is wide (at 60 frames a second; further still at fewer), so the track's edge, not the
// frame rate, says where it ends.
async function drag(points) {
    const box = await canvasBox();
    const y = box.y + box.height * 0.8, at = (f) => box.x + f * box.width;
    const touch = await page.touchscreen.touchStart(at(points[0]), y);
    for (let p = 1; p < points.length; p++) {
        for (let i = 1; i <= 6; i++) {
            await touch.move(at(points[p - 1] + ((points[p] - points[p - 1]) * i) / 6), y);
            await frames(2);
        }
    }
    await frames(20);
    await touch.end();
}
// A finger resting on the game: a press alone does not steer.
async function rest() {
    const box = await canvasBox();
    await page.touchscreen.touchStart(box.x + box.width / 2, box.y + box.height / 2);
}

const shot = (name) => page.screenshot({path: path.join(opts.out, name)});
const fmt = (s) => s ? `${s.frames} frames, work median ${s.workMsMedian?.toFixed(2)} ms / p95 ` +
        `${s.workMsP95?.toFixed(2)} ms, interval median ${s.intervalMsMedian?.toFixed(2)} ms` :
                       'none';

// --- serving the build --------------------------------------------------------------------

const types = {
    '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
    '.data': 'application/octet-stream', '.json': 'application/json', '.png': 'image/png',
};
function serve(dir) {
    const server = http.createServer((req, res) => {
        const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
        if (name === '/favicon.ico') {
            res.writeHead(204).end();  // not a failed load in the console
            return;
        }
        // Normalised from the root, the path cannot climb out of the served folder.
        const file = path.join(dir, path.posix.normalize(name === '/' ? '/index.html' : name));
        if (!fs.statSync(file, {throwIfNoEntry: false})?.isFile()) {
            res.writeHead(404).end();
            return;
        }
        res.writeHead(200, {
            'Content-Type': types[path.extname(file)] || 'application/octet-stream',
            'Cache-Control': 'no-store',
        });
        fs.createReadStream(file).pipe(res);
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// --- the steps -------------------------------------------------------------------------------

const results = [];
const notes = [];
async function step(name, ms, fn) {
    const began = Date.now();
    let timer;
    try {
        await Promise.race([
            fn(),
            new Promise((_, reject) => {
                timer = setTimeout(() => reject(new StepError(`took over ${ms / 1000} s`)), ms);
            }),
        ]);
    } catch (err) {
        const why = err instanceof StepError ? err.message : err.stack || String(err);
        console.error(`web_test: step "${name}" FAILED: ${why}`);
        console.error(`--- last console lines:\n${lines.slice(-20).join('\n') || '(none)'}`);
        await page?.screenshot({path: path.join(opts.out, `fail-${name}.png`)}).catch(() => {});
        err.reported = true;
        throw err;
    } finally {
        clearTimeout(timer);
    }
    results.push(`  ok  ${name} (${((Date.now() - began) / 1000).toFixed(1)} s)`);
}

async function main() {
    const web = path.resolve(opts.web);
    fs.mkdirSync(opts.out, {recursive: true});
    const server = await serve(web);
    const base = `http://127.0.0.1:${server.address().port}/index.html`;
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pupline-web-test-'));
    const replayName = `web-test-${process.pid}.replay`;
    let browser = null;
    try {
        browser = await puppeteer.launch({
            executablePath: chromium,
            headless: true,
            userDataDir: profile,  // a fresh profile: an empty localStorage
            protocolTimeout: 60_000,
            args: [
                '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
                '--disable-backgrounding-occluded-windows',
            ],
        });
        page = await browser.newPage();
        watch(page);
        await page.setViewport({
            width: 390, height: 844, deviceScaleFactor: opts.scale, isMobile: true, hasTouch: true,
        });
        let firstFrameMs = NaN;
        let runStats = null;

        await step('menu', 180_000, async () => {
            await page.goto(`${base}?events`, {waitUntil: 'load', timeout: 120_000});
            await waitRunning(120_000);
            await waitLine(/\bstate name=Menu\b/, 0, 60_000, '"state name=Menu"');
            const times = await page.evaluate(() => window.puplineTimes);
            firstFrameMs = times?.firstFrame;
            if (!Number.isFinite(firstFrameMs)) {
                throw new StepError('no window.puplineTimes.firstFrame');
            }
            notes.push(`first frame ${firstFrameMs.toFixed(0)} ms after navigation ` +
                       `(the game's start at ${times.start?.toFixed(0)} ms)`);
            await shot('01-menu.png');
        });

        let mark = 0;
        await step('play', 60_000, async () => {
            mark = lines.length;
            await button('Play', 30_000);
            await waitLine(/\bstate name=InGame\b/, mark, 20_000, '"state name=InGame"');
            await waitLine(/\brace_start\b/, mark, 20_000, '"race_start"');
            await shot('02-run.png');
        });

        // The run keeps to the edges of the track, where the gates are, along the route that wins
        // level 1: the left lane, then the right one after the left's +150 (for its +700), then
        // the left again (for the +2000). The middle would be safe too, but no steering brings
        // the runner back there exactly at every frame rate.
        await step('steer', 90_000, async () => {
            mark = lines.length;
            await drag([0.5, 0.6, 0.4, 0.05]);
            await waitLine(/\s(gate|pickup)\s.*\bside=left\b/, mark, 60_000, 'left gate or pickup');
            await shot('03-steer.png');
            await rest();
        });

        await step('pause', 60_000, async () => {
            await page.touchscreen.touchEnd();  // a hidden tab takes the finger away too
            mark = lines.length;
            // Another tab in front hides the game's, as going to another app does on a phone. A
            // hidden page draws no frames: the game hears of it on its first frame back.
            const other = await browser.newPage();
            await other.bringToFront();
            await page.waitForFunction(() => document.visibilityState === 'hidden',
                                       {timeout: 10_000});
            await page.bringToFront();
            await other.close();
            await waitLine(/\bpaused\b/, mark, 20_000, '"paused"');
            await frames(5);  // a tab just brought back may show its last frame from before
            await shot('04-paused.png');
            if (lines.slice(mark).some((l) => /\bresumed\b/.test(l))) {
                throw new StepError('the game went on by itself when the tab showed again');
            }
            // A phone may take the WebGL context away and give it back empty: the game draws
            // again on a renderer made anew.
            const lost = lines.length;
            await page.evaluate(() => {
                const gl = document.getElementById('canvas').getContext('webgl2');
                const lose = gl.getExtension('WEBGL_lose_context');
                lose.loseContext();
                setTimeout(() => lose.restoreContext(), 300);
            });
            await waitLine(/WebGL context came back/, lost, 20_000, 'context restored');
            await frames(5);
            await shot('04-restored.png');
            const box = await canvasBox();
            mark = lines.length;
            await tap(box.x + box.width / 2, box.y + box.height / 2);
            await waitLine(/\bresumed\b/, mark, 20_000, '"resumed"');
            await page.evaluate(() => window.puplineFrameStats());  // counts from here on
            await rest();
        });

        await step('end', levelMs + 90_000, async () => {
            const failed = /\blevel_end reason=fail\b/;
            for (const [amount, points] of [[150, [0.1, 0.9]], [700, [0.9, 0.1]]]) {
                const cue = new RegExp(`\\sgate\\s.*\\bamount=${amount}\\b`);
                mark = (await waitLine(cue, mark, levelMs, `the route's "gate ... amount=${amount}"`,
                                       failed)).index + 1;
                await page.touchscreen.touchEnd();
                await drag(points);
                await rest();
            }
            await waitLine(/\btrack_end\b/, mark, levelMs, '"track_end"', failed);
            runStats = await page.evaluate(() => window.puplineFrameStats());
            await page.touchscreen.touchEnd();
            mark = lines.length;
            await button('Keep', 60_000);
            await waitLine(/\blevel_end reason=win\b/, mark, 20_000, '"level_end reason=win"');
            await waitLine(/\blevel_start\b.*\blevel_number=1\b/, mark, 30_000,
                           '"level_start ... level_number=1"');
            await shot('05-end.png');
            notes.push(`frame stats from the resume to the track's end: ${fmt(runStats)}`);
        });

        await step('reload', 180_000, async () => {
            const keys = await page.evaluate(
                () => Object.keys(localStorage).filter((k) => k.startsWith('pupline')).length);
            if (!keys) throw new StepError('nothing saved in localStorage (no "pupline..." key)');
            mark = lines.length;
            await page.reload({waitUntil: 'load', timeout: 120_000});
            await waitRunning(120_000);
            const start = await waitLine(/\blevel_start\b/, mark, 60_000, '"level_start"');
            if (!/\blevel_number=1\b/.test(start.line)) {
                throw new StepError(`the reloaded page is not on the saved level: ${start.line}`);
            }
            await waitLine(/\bstate name=Menu\b/, mark, 60_000, '"state name=Menu"');
            await waitPage(() => window.puplineButton('Play'), null, 30_000, 'no "Play" showed');
            await shot('06-reloaded.png');
        });

        if (opts.replay) {
            await step('replay', 240_000, async () => {
                fs.copyFileSync(opts.replay, path.join(web, replayName));
                // Its own context: the replay starts from an empty save, as the recording did.
                await page.close();  // its lines would mix with the replay's
                const context = await browser.createBrowserContext();
                page = await context.newPage();
                watch(page);
                mark = lines.length;
                const url = `${base}?replay=${encodeURIComponent(replayName)}`;
                await page.goto(url, {waitUntil: 'load', timeout: 120_000});
                const end = await waitLine(/\bgame_state hash=([0-9a-f]{16})\b/, mark, 180_000,
                                           '"game_state hash="');
                if (end.match[1] !== opts.hash) {
                    throw new StepError(
                        `the replay ends in hash ${end.match[1]}, the desktop run in ${opts.hash}`);
                }
            });
        } else {
            results.push('  --  replay (skipped: no --replay FILE --hash HASH)');
        }

        await step('refused replay name', 120_000, async () => {
            const answer = async (query) => {
                await page.goto(`${base}?${query}`, {waitUntil: 'load', timeout: 30_000});
                return waitPage(() => {
                    const s = window.puplineStatus;
                    return typeof s === 'string' && s !== 'loading' ? s : null;
                }, null, 60_000, `no answer to ?${query}`);
            };
            // A name that is no plain file beside the page reaches neither a fetch nor the game.
            const refused = /^error: the replay .* is not the name of a file beside this page$/;
            for (const name of ['../index.html', 'data:,x', '']) {
                const status = await answer(`replay=${encodeURIComponent(name)}`);
                if (!refused.test(status)) {
                    throw new StepError(`the replay name "${name}": the page says: ${status}`);
                }
            }
            // A seed without a value does not take the replay's place: the page still plays the
            // replay (here one that is not there), not the game without its save's lock.
            const status = await answer('seed&replay=no-such.replay');
            if (!status.startsWith('error: the replay /replay/no-such.replay could not be played')) {
                throw new StepError(`?seed&replay=no-such.replay: the page says: ${status}`);
            }
        });
    } finally {
        fs.writeFileSync(path.join(opts.out, 'console.txt'), lines.join('\n') + '\n');
        await browser?.close().catch(() => {});
        server.close();
        fs.rmSync(path.join(web, replayName), {force: true});
        fs.rmSync(profile, {recursive: true, force: true});
    }
}

main().then(
    () => {
        console.log(`web_test: passed (viewport 390x844 at ${opts.scale}x, shots in ${opts.out})`);
        console.log([...results, ...notes.map((n) => `  ${n}`)].join('\n'));
        process.exit(0);
    },
    (err) => {
        if (!err.reported) console.error(err);
        console.error(['web_test: FAILED', ...results, ...notes.map((n) => `  ${n}`)].join('\n'));
        process.exit(1);
    });
