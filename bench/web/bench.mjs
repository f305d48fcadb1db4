// The web page's figures, measured in one run of headless Chromium against the page served on
// loopback with gzip (as a host would serve it):
//   - gzipped transfer of everything the page loads;
//   - navigation to the first drawn frame, less the same browser's time to its first frame on an
//     empty WebGL 2 page (the browser's own context start-up is not the game's);
//   - the frame rate at 540x960 on a level-12 board, as a share of the empty page's animation-frame
//     rate in the same run.
// A benchmark, not a test: it prints figures and the budgets beside them, and fails nothing.
//
//   node bench/web/bench.mjs [PAGE_DIR]        (default build/web/page)
import path from "node:path";
import { fileURLToPath } from "node:url";
import { launchBrowser, STORE_PREFIX } from "../../tests/web/browser.mjs";
import { startServer } from "../../tests/web/server.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const pageDir = path.resolve(process.argv[2] || path.join(here, "../../build/web/page"));
const RUNS = 5;
const RATE_SECONDS = 5;

// The smallest page that shows a WebGL 2 frame: a context, a clear, the first animation frame.
const EMPTY = `<!doctype html><html><body style="margin:0"><canvas id="c" style="width:100vw;height:100vh;display:block"></canvas>
<script>
const c = document.getElementById("c");
c.width = innerWidth * devicePixelRatio; c.height = innerHeight * devicePixelRatio;
const gl = c.getContext("webgl2");
window.frames_ = 0;
function frame() {
  gl.clearColor(0.9, 0.91, 0.93, 1); gl.clear(gl.COLOR_BUFFER_BIT);
  if (window.frames_++ === 0) { gl.finish(); window.firstFrameMs = performance.now(); }
  requestAnimationFrame(frame);
}
requestAnimationFrame(frame);
</script></body></html>`;

const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

const server = await startServer({ root: pageDir, extra: { "/empty.html": { type: "text/html", body: EMPTY } } });
const browser = await launchBrowser();
const viewport = { width: 540, height: 960 };

async function fresh(level) {
  const context = await browser.newContext({ viewport, deviceScaleFactor: 1 });
  if (level)
    await context.addInitScript(([p, l]) => {
      localStorage.setItem(p + "user_gdpr_accepted", "1");
      localStorage.setItem(p + "user_level", String(l));
    }, [STORE_PREFIX, level]);
  return { context, page: await context.newPage() };
}

async function emptyFirstFrame() {
  const { context, page } = await fresh();
  await page.goto(server.url + "empty.html");
  const ms = await page.waitForFunction(() => window.firstFrameMs).then((h) => h.jsonValue());
  await context.close();
  return ms;
}

async function gameFirstFrame() {
  const { context, page } = await fresh(1);
  await page.goto(server.url);
  const ms = await page.waitForFunction(() => window.tsPage && window.tsPage.firstFrameMs).then((h) => h.jsonValue());
  const bytes = await page.evaluate(() =>
    performance.getEntriesByType("navigation").concat(performance.getEntriesByType("resource"))
      .map((e) => ({ name: e.name.split("/").pop() || "index.html", encoded: e.encodedBodySize, decoded: e.decodedBodySize })));
  await context.close();
  return { ms, bytes };
}

// Warm-up: the browser's first WebGL context ever (its GPU process starting) belongs to neither page.
await emptyFirstFrame();
const empty = [], game = [];
let bytes = null;
for (let i = 0; i < RUNS; i++) {
  empty.push(await emptyFirstFrame());
  const g = await gameFirstFrame();
  game.push(g.ms);
  bytes = g.bytes;
}

async function frameRate(open) {
  const { context, page } = await open();
  const read = await page.evaluate(async (seconds) => {
    const count = () => (window.Module && Module._ts_state ? JSON.parse(Module.UTF8ToString(Module._ts_state())).frame : window.frames_);
    await new Promise((r) => setTimeout(r, 1500)); // past start-up and the falling intro
    const f0 = count(), t0 = performance.now();
    await new Promise((r) => setTimeout(r, seconds * 1000));
    return (count() - f0) / ((performance.now() - t0) / 1000);
  }, RATE_SECONDS);
  await context.close();
  return read;
}
const emptyRate = await frameRate(async () => {
  const f = await fresh();
  await f.page.goto(server.url + "empty.html");
  return f;
});
const gameRate = await frameRate(async () => {
  const f = await fresh(12);
  await f.page.goto(server.url);
  await f.page.waitForFunction(() => window.tsPage && window.tsPage.firstFrameMs);
  return f;
});

await browser.close();
await server.close();

const transfer = bytes.reduce((s, b) => s + b.encoded, 0);
console.log("gzipped transfer of the page:");
for (const b of bytes) console.log(`  ${b.name.padEnd(20)} ${String(b.encoded).padStart(7)} B (${b.decoded} B unpacked)`);
console.log(`  total                ${(transfer / 1024).toFixed(1)} KB   (budget 250 KB)`);
console.log(`first drawn frame: game ${median(game).toFixed(0)} ms, empty WebGL 2 page ${median(empty).toFixed(0)} ms (medians of ${RUNS})`);
console.log(`  game minus empty     ${(median(game) - median(empty)).toFixed(0)} ms   (budget 300 ms)`);
console.log(`frame rate at 540x960: game ${gameRate.toFixed(1)} fps on level 12, empty page ${emptyRate.toFixed(1)} fps`);
console.log(`  ratio                ${(gameRate / emptyRate).toFixed(2)}     (budget 0.8)`);
