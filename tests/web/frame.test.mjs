// The browser draws what the desktop draws: the same level, seed and fixed clock give the same
// frame on WebGL 2 (SwiftShader) as the native build on OpenGL ES (llvmpipe), within what two
// rasterisers differ by on edges.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { launchBrowser, serve, STORE_PREFIX } from "./browser.mjs";

const LEVEL = 12;
const SEED = 7;
const FIXED_DT = "0.0166667";
const FRAME = 200;
const WIDTH = 540, HEIGHT = 960;
const MIN_PSNR_DB = 30;

let browser, server, dir, nativePng;
before(async () => {
  const game = process.env.TS_NATIVE_GAME;
  assert.ok(game && fs.existsSync(game), `TS_NATIVE_GAME must name the native game (cmake --build --preset release); got '${game}'`);
  dir = fs.mkdtempSync(path.join(os.tmpdir(), "ts-web-frame-"));
  fs.writeFileSync(path.join(dir, "prefs.json"), JSON.stringify({ user_gdpr_accepted: 1, user_level: LEVEL }));
  const run = spawnSync(game, ["--data-dir", dir, "--seed", String(SEED), "--fixed-dt", FIXED_DT,
                               "--window", `${WIDTH}x${HEIGHT}`, "--frames", String(FRAME),
                               "--capture", `${FRAME}:${path.join(dir, "native.png")}`],
                        { env: { ...process.env, SDL_VIDEODRIVER: "offscreen" }, encoding: "utf8", timeout: 120000 });
  assert.equal(run.status, 0, run.stderr);
  nativePng = fs.readFileSync(path.join(dir, "native.png"));
  server = await serve({ "/native.png": { type: "image/png", body: nativePng } });
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await server?.close();
  if (dir) fs.rmSync(dir, { recursive: true, force: true });
});

test(`frame ${FRAME} of level ${LEVEL} matches the native capture`, async () => {
  const context = await browser.newContext({ viewport: { width: WIDTH, height: HEIGHT }, deviceScaleFactor: 1 });
  await context.addInitScript(([prefix, level]) => {
    localStorage.setItem(prefix + "user_gdpr_accepted", "1");
    localStorage.setItem(prefix + "user_level", String(level));
  }, [STORE_PREFIX, LEVEL]);
  const page = await context.newPage();
  await page.goto(`${server.url}?seed=${SEED}&fixed-dt=${FIXED_DT}&frames=${FRAME}&capture=${FRAME}`);
  await page.waitForFunction(() => window.tsPage && window.tsPage.stopped, null, { timeout: 60000 });
  const result = await page.evaluate(async () => {
    const web = Module.tsCapture;
    const bitmap = await createImageBitmap(await (await fetch("/native.png")).blob());
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = canvas.getContext("2d");
    g.drawImage(bitmap, 0, 0);
    const native = g.getImageData(0, 0, bitmap.width, bitmap.height).data;
    if (!web || web.width !== bitmap.width || web.height !== bitmap.height)
      return { sizes: [web && web.width, web && web.height, bitmap.width, bitmap.height] };
    let squared = 0, off = 0, min = 255, max = 0;
    for (let i = 0; i < native.length; i += 4) {
      let worst = 0;
      for (let c = 0; c < 3; c++) {
        const d = web.data[i + c] - native[i + c];
        squared += d * d;
        worst = Math.max(worst, Math.abs(d));
        min = Math.min(min, native[i + c]);
        max = Math.max(max, native[i + c]);
      }
      if (worst > 64) off++;
    }
    const mse = squared / ((native.length / 4) * 3);
    return { psnr: mse === 0 ? Infinity : 10 * Math.log10((255 * 255) / mse), offShare: off / (native.length / 4), min, max,
             state: JSON.parse(Module.UTF8ToString(Module._ts_state())) };
  });
  assert.ok(!result.sizes, `frame sizes differ: ${JSON.stringify(result.sizes)}`);
  assert.equal(result.state.boardLevel, LEVEL);
  assert.ok(result.max - result.min > 100, "the native frame shows a board, not a plain fill");
  assert.ok(result.psnr >= MIN_PSNR_DB, `PSNR ${result.psnr.toFixed(1)} dB is under ${MIN_PSNR_DB} dB`);
  assert.ok(result.offShare < 0.01, `${(result.offShare * 100).toFixed(2)} % of the pixels are far off`);
  console.log(`# frame ${FRAME}: PSNR ${result.psnr.toFixed(1)} dB, ${(result.offShare * 100).toFixed(3)} % of pixels far off`);
  await context.close();
});
