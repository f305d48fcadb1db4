// A player on a phone (touch) and on a desktop (mouse) plays the first tutorial board and its
// painting bonus, continues, and finds the next level waiting after a reload.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import {
  launchBrowser, serve, recordConsole, gameState, waitForState, touchInput, mouseInput,
  startNewGame, playTutorialMove, playBonus, continueToNextLevel, waitFrames, STORE_PREFIX,
} from "./browser.mjs";

let browser, server;
before(async () => {
  server = await serve();
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

// TS_WEB_SCREENSHOTS names a folder for pictures of the pages, to look at.
async function shoot(page, name) {
  if (process.env.TS_WEB_SCREENSHOTS) await page.screenshot({ path: `${process.env.TS_WEB_SCREENSHOTS}/${name}.png` });
}

async function playLevelOne(page, input, lines, name) {
  const started = await startNewGame(page, server.url, input);
  assert.equal(started.boardLevel, 1, "a new player starts on level 1");
  await playTutorialMove(page, input);
  await playBonus(page, input);
  await waitForState(page, (s) => (s.buttons || []).length > 0, "the offer to continue", 30000);
  await shoot(page, `${name}-won`);
  await continueToNextLevel(page, input, 1);
  await waitFrames(page, 90);
  await shoot(page, `${name}-level2`);
  assert.equal(await page.evaluate((k) => localStorage.getItem(k), STORE_PREFIX + "user_level"), "2",
               "the next level is saved as soon as it starts");
  assert.ok(!lines.some((l) => l.startsWith("PAGEERROR")), lines.join("\n"));
}

test("a phone-sized touch page plays level 1 with a swipe and shows level 2 after a reload", async () => {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
  });
  await context.addInitScript(() => {
    // What the game asks of the vibration motor, to check it is the browser's API that answers.
    window.vibrations = [];
    navigator.vibrate = (pattern) => (window.vibrations.push(pattern), true);
  });
  const page = await context.newPage();
  const lines = recordConsole(page);
  const input = await touchInput(page);
  await playLevelOne(page, input, lines, "phone");

  // The canvas fills the phone at its pixel ratio.
  const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  assert.deepEqual(size, [1170, 2532]);
  // Haptics went through navigator.vibrate (the won board's success pattern among them).
  assert.ok((await page.evaluate(() => window.vibrations.length)) >= 2, "the game vibrated");

  await page.reload();
  const s = await waitForState(page, (st) => st.boardLevel > 0, "a board after the reload");
  assert.equal(s.boardLevel, 2);
  assert.equal(s.level, 2);

  // Turned sideways, the canvas follows at the same pixel ratio.
  await page.setViewportSize({ width: 844, height: 390 });
  await waitFrames(page, 3);
  assert.deepEqual(await page.evaluate(() => [Module.canvas.width, Module.canvas.height]), [2532, 1170]);
  await waitForState(page, (st) => st.hint, "the board ready in landscape");
  await shoot(page, "phone-landscape");
  await context.close();
});

test("a desktop-sized page plays with the mouse", async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  const lines = recordConsole(page);
  await playLevelOne(page, mouseInput(page), lines, "desktop");
  const s = await gameState(page);
  assert.equal(s.boardLevel, 2);
  await context.close();
});

test("the address replays a touch script and runs the bot, as the command line does", async () => {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
  await context.addInitScript((key) => localStorage.setItem(key, "1"), STORE_PREFIX + "user_gdpr_accepted");
  const page = await context.newPage();
  const lines = recordConsole(page);

  // Where the hand points on level 1 under a fixed clock, as fractions of the screen from the bottom left...
  await page.goto(`${server.url}?fixed-dt=0.0166667&frames=120`);
  await page.waitForFunction(() => window.tsPage && window.tsPage.stopped);
  const { hint } = await gameState(page);
  assert.ok(hint, "the hint shows by frame 120");
  const fx = (hint.x / 540).toFixed(4), fy = (1 - hint.y / 960).toFixed(4);
  // ...and the same swipe replayed from the address wins the board.
  const script = [`121 down 0 ${fx} ${fy}`, `122 move 0 ${(fx - 0.05).toFixed(4)} ${fy}`,
                  `123 move 0 ${(fx - 0.1).toFixed(4)} ${fy}`, "124 up 0"].join(";");
  await page.goto(`${server.url}?fixed-dt=0.0166667&input=${encodeURIComponent(script)}`);
  await waitForState(page, (s) => s.levelState === 2, "the replayed swipe's win");

  // The bot plays two levels by itself and leaves the third waiting. The replayed win above is
  // kept (its next level would start), so it is forgotten along with the level, before the next
  // page reads the store (the page left behind saves its own as it goes).
  await page.addInitScript((p) => {
    if (sessionStorage.getItem("progress-reset")) return;
    sessionStorage.setItem("progress-reset", "1");
    localStorage.setItem(p + "user_level", "1");
    localStorage.removeItem(p + "user_level_won");
  }, STORE_PREFIX);
  await page.goto(`${server.url}?autoplay=2&seed=3`);
  // Each win has its bonus to paint, peel and celebrate first.
  await waitForState(page, (s) => s.boardLevel === 3, "level 3 after the bot's two wins", 150000);
  assert.ok(lines.some((l) => l.includes("AUTOPLAY: won 2 levels")), lines.join("\n"));
  assert.equal(await page.evaluate((k) => localStorage.getItem(k), STORE_PREFIX + "user_level"), "3");
  await context.close();
});
