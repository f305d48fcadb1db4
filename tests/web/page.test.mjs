// The page where things go wrong: saved values that cannot be read, storage the browser refuses,
// a browser without WebGL 2, a bad address.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { launchBrowser, serve, recordConsole, waitForState, gameState, STORE_PREFIX } from "./browser.mjs";

let browser, server;
before(async () => {
  server = await serve();
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

async function openWith(initScript, arg, path = "") {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
  if (initScript) await context.addInitScript(initScript, arg);
  const page = await context.newPage();
  const lines = recordConsole(page);
  await page.goto(server.url + path);
  return { context, page, lines };
}

test("unreadable saved values fall back to the defaults with one warning and the game plays on", async () => {
  const { context, page, lines } = await openWith((prefix) => {
    if (sessionStorage.getItem("seeded")) return;
    sessionStorage.setItem("seeded", "1");
    localStorage.setItem(prefix + "user_gdpr_accepted", "1");
    localStorage.setItem(prefix + "user_level", "{not a number");
    localStorage.setItem(prefix + "user_brand_id", "99999999999999999999");
    localStorage.setItem("another.app.setting", "whatever"); // not ours: left alone
  }, STORE_PREFIX);
  const s = await waitForState(page, (st) => st.boardLevel > 0, "a board despite the bad values");
  assert.equal(s.boardLevel, 1, "the level falls back to its default");
  const warnings = lines.filter((l) => l.includes("unreadable saved values"));
  assert.equal(warnings.length, 1, lines.join("\n"));
  assert.match(warnings[0], /user_level/);
  assert.match(warnings[0], /user_brand_id/);
  // Saving writes good values over the bad ones, and nothing else's.
  await page.evaluate(() => new Promise((r) => setTimeout(r, 100)));
  await page.reload();
  await waitForState(page, (st) => st.boardLevel > 0, "a board after the reload");
  const stored = await page.evaluate((p) => [localStorage.getItem(p + "user_level"), localStorage.getItem("another.app.setting")], STORE_PREFIX);
  assert.deepEqual(stored, ["1", "whatever"]);
  await context.close();
});

test("a browser that refuses storage still plays, for the visit", async () => {
  const { context, page, lines } = await openWith(() => {
    Object.defineProperty(window, "localStorage", { get() { throw new DOMException("denied", "SecurityError"); } });
  });
  await waitForState(page, (st) => st.frame > 10, "frames without storage");
  assert.ok(lines.some((l) => l.includes("refuses local storage")), lines.join("\n"));
  assert.ok(!lines.some((l) => l.startsWith("PAGEERROR")), lines.join("\n"));
  await context.close();
});

test("without WebGL 2 the page says so instead of the game", async () => {
  const { context, page } = await openWith(() => {
    const real = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === "webgl2" ? null : real.call(this, kind, ...rest);
    };
  });
  const status = page.locator("#status");
  await status.waitFor();
  assert.match(await status.innerText(), /needs WebGL 2/);
  assert.equal(await page.locator("#canvas").isVisible(), false);
  // Nothing was downloaded for a game that could not draw.
  assert.equal(await page.evaluate(() => typeof window.Module), "undefined");
  await context.close();
});

test("a bad parameter in the address is named on the page", async () => {
  const { context, page } = await openWith(null, null, "?seed=12&fixed-dt=fast");
  await page.waitForFunction(() => window.tsPage && window.tsPage.error);
  assert.match(await page.locator("#status").innerText(), /fixed-dt/);
  await context.close();
});

test("a hidden page pauses the game and a shown one goes on; sound runs after the first touch", async () => {
  const { context, page, lines } = await openWith(() => {
    // The tab's visibility as the test sets it; browsers report it on document.
    let hidden = false;
    Object.defineProperty(document, "hidden", { get: () => hidden });
    Object.defineProperty(document, "visibilityState", { get: () => (hidden ? "hidden" : "visible") });
    window.setHidden = (h) => {
      hidden = h;
      document.dispatchEvent(new Event("visibilitychange"));
    };
  });
  await waitForState(page, (st) => st.frame > 5, "a few frames");
  const audioBefore = await page.evaluate(() => Module.tsAudio && Module.tsAudio.ctx.state);
  await page.mouse.click(270, 480);
  await page.waitForFunction(() => Module.tsAudio && Module.tsAudio.ctx.state === "running");

  await page.evaluate(() => window.setHidden(true));
  const pausedAt = (await gameState(page)).frame;
  await page.waitForTimeout(400);
  assert.ok((await gameState(page)).frame - pausedAt <= 1, "frames went on while the page was hidden");
  assert.equal(await page.evaluate(() => Module.tsAudio.ctx.state), "suspended");

  await page.evaluate(() => window.setHidden(false));
  await waitForState(page, (st) => st.frame > pausedAt + 10, "frames after the page came back");
  assert.equal(await page.evaluate(() => Module.tsAudio.ctx.state), "running");
  // Chromium does not always hold sound back until a gesture, even when asked to; when it did, the
  // click above is what started it.
  assert.ok(["suspended", "running"].includes(audioBefore), `audio was ${audioBefore} before the click`);
  assert.ok(!lines.some((l) => l.startsWith("PAGEERROR")), lines.join("\n"));
  await context.close();
});
