// Shared by the browser tests and the bench: the system's Chromium through playwright-core (which
// downloads no browser), the page served on loopback, and helpers that play the game as a person.
import fs from "node:fs";
import path from "node:path";
import { chromium } from "playwright-core";
import { startServer } from "./server.mjs";

// TS_CHROMIUM names the browser; otherwise the first Chromium-like program on PATH.
export function findChromium() {
  const named = process.env.TS_CHROMIUM;
  if (named) {
    if (!fs.existsSync(named)) throw new Error(`TS_CHROMIUM=${named} does not exist`);
    return named;
  }
  for (const name of ["chromium", "chromium-browser", "google-chrome", "google-chrome-stable"]) {
    for (const dir of (process.env.PATH || "").split(path.delimiter)) {
      const candidate = path.join(dir || ".", name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {}
    }
  }
  throw new Error("no Chromium found on PATH (install Debian's chromium, or set TS_CHROMIUM)");
}

export async function launchBrowser() {
  // Chromium refuses to start its sandbox as root; everyone else keeps it.
  const isRoot = process.getuid?.() === 0;
  return chromium.launch({
    executablePath: findChromium(),
    headless: true,
    chromiumSandbox: !isRoot,
    // Playwright lets pages play sound without a gesture; the game must cope with browsers that don't.
    ignoreDefaultArgs: ["--autoplay-policy=no-user-gesture-required"],
    args: [
      // WebGL 2 without a GPU: ANGLE on SwiftShader.
      "--use-angle=swiftshader",
      "--enable-unsafe-swiftshader",
      "--ignore-gpu-blocklist",
      // A closed network: no calls home, no component downloads.
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      "--disable-quic",
      "--no-first-run",
      // Sound only after a gesture, as phones and desktop browsers have it.
      "--autoplay-policy=document-user-activation-required",
    ],
  });
}

export function pageDir() {
  const dir = process.env.TS_WEB_PAGE_DIR;
  if (!dir || !fs.existsSync(path.join(dir, "tumblestack.js")))
    throw new Error("TS_WEB_PAGE_DIR must name the built page folder (cmake --build --preset web)");
  return dir;
}

export async function serve(extra) {
  return startServer({ root: pageDir(), extra });
}

// The console lines the game logged, kept per page.
export function recordConsole(page) {
  const lines = [];
  page.on("console", (m) => lines.push(m.text()));
  page.on("pageerror", (e) => lines.push("PAGEERROR: " + e.message));
  return lines;
}

export async function gameState(page) {
  return page.evaluate(() => {
    if (!window.Module || typeof Module._ts_state !== "function" || !window.tsPage?.started) return null;
    return JSON.parse(Module.UTF8ToString(Module._ts_state()));
  });
}

// Polls the game until pred(state) holds; the message says what was awaited.
export async function waitForState(page, pred, what, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  let last = null;
  while (Date.now() < end) {
    last = await gameState(page);
    if (last && pred(last)) return last;
    await page.waitForTimeout(50);
  }
  throw new Error(`timed out waiting for ${what}; last state: ${JSON.stringify(last)}`);
}

// Waits for `frames` more frames of the game.
export async function waitFrames(page, frames) {
  const start = (await waitForState(page, () => true, "the game")).frame;
  return waitForState(page, (s) => s.frame >= start + frames, `${frames} frames`);
}

export const STORE_PREFIX = "tumblestack.";

// Pointer actions as a person makes them, by touch (through the DevTools protocol, which sends
// real touch events) or by mouse. Points are in CSS pixels from the page's top-left corner.
export async function touchInput(page) {
  const cdp = await page.context().newCDPSession(page);
  const send = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
  return {
    // Down and up in one go, so both land in the same frame, as a quick tap on a phone can.
    async tap({ x, y }) {
      await page.evaluate(([cx, cy]) => {
        const canvas = document.getElementById("canvas");
        const touch = new Touch({ identifier: 7, target: canvas, clientX: cx, clientY: cy });
        const init = { bubbles: true, cancelable: true, changedTouches: [touch] };
        canvas.dispatchEvent(new TouchEvent("touchstart", { ...init, touches: [touch], targetTouches: [touch] }));
        canvas.dispatchEvent(new TouchEvent("touchend", { ...init, touches: [], targetTouches: [] }));
      }, [x, y]);
    },
    // Down on the first point, through the others a frame or so apart, up after the last.
    async drag(points) {
      await send("touchStart", [points[0]]);
      for (const p of points.slice(1)) {
        await page.waitForTimeout(16);
        await send("touchMove", [p]);
      }
      await page.waitForTimeout(16);
      await send("touchEnd", []);
    },
    async swipe({ x, y }, dx, dy, steps = 6) {
      await send("touchStart", [{ x, y }]);
      for (let i = 1; i <= steps; i++) {
        await page.waitForTimeout(16);
        await send("touchMove", [{ x: x + (dx * i) / steps, y: y + (dy * i) / steps }]);
      }
      await page.waitForTimeout(16);
      await send("touchEnd", []);
    },
  };
}

export function mouseInput(page) {
  return {
    // A fast click: press and release in one go, so both land in the same frame.
    async tap({ x, y }) {
      await page.mouse.move(x, y);
      await page.evaluate(([cx, cy]) => {
        const canvas = document.getElementById("canvas");
        const init = { bubbles: true, cancelable: true, clientX: cx, clientY: cy, button: 0 };
        canvas.dispatchEvent(new MouseEvent("mousedown", { ...init, buttons: 1 }));
        canvas.dispatchEvent(new MouseEvent("mouseup", { ...init, buttons: 0 }));
      }, [x, y]);
    },
    async drag(points) {
      await page.mouse.move(points[0].x, points[0].y);
      await page.mouse.down();
      for (const p of points.slice(1)) {
        await page.waitForTimeout(16);
        await page.mouse.move(p.x, p.y);
      }
      await page.waitForTimeout(16);
      await page.mouse.up();
    },
    async swipe({ x, y }, dx, dy, steps = 6) {
      await page.mouse.move(x, y);
      await page.mouse.down();
      for (let i = 1; i <= steps; i++) {
        await page.waitForTimeout(16);
        await page.mouse.move(x + (dx * i) / steps, y + (dy * i) / steps);
      }
      await page.waitForTimeout(16);
      await page.mouse.up();
    },
  };
}

const CONSENT = /gdpr|consent|privacy|accept|agree/i;

function consentButton(state) {
  return (state.buttons || []).find((b) => CONSENT.test(b.name) || CONSENT.test(b.text));
}

// Opens the page on a fresh store and gets a level going as a new player would: taps the consent
// dialog's accept button where the game shows one. A build without the dialog waits for the
// stored consent flag, so there the flag is stored and the page reloaded.
export async function startNewGame(page, url, input) {
  await page.goto(url);
  await waitForState(page, (s) => s.frame >= 1, "the first frame");
  const end = Date.now() + 20000;
  let reloaded = false;
  for (;;) {
    const s = await gameState(page);
    if (s && s.boardLevel > 0) return s;
    const button = s && consentButton(s);
    if (button) {
      await input.tap(button.center);
      await page.waitForTimeout(200);
    } else if (s && s.frame > 60 && !reloaded) {
      // Stored by the next page before the game starts: this one saves its own answer as it goes.
      await page.addInitScript((key) => {
        if (sessionStorage.getItem("consent-stored")) return;
        sessionStorage.setItem("consent-stored", "1");
        localStorage.setItem(key, "1");
      }, STORE_PREFIX + "user_gdpr_accepted");
      await page.reload();
      await waitForState(page, (st) => st.frame >= 1, "the first frame after reload");
      reloaded = true;
    }
    if (Date.now() > end) throw new Error("no level started: " + JSON.stringify(s));
    await page.waitForTimeout(50);
  }
}

// Plays the tutorial's move (level 1 and 2 accept only the move the hand shows, to the left).
export async function playTutorialMove(page, input) {
  const s = await waitForState(page, (st) => st.hint && st.levelState === 0, "the tutorial's hint");
  await input.swipe(s.hint, -80, 0);
  return s;
}

// The bonus after a won board, as a player plays it: sprays the canvas row by row (the paint lands
// a little above the finger) until it counts as painted, drags the sheet's corner off, and taps to
// continue once the game waits for it.
export async function playBonus(page, input) {
  let s = await waitForState(page, (st) => st.paint && st.paint.painting, "the painting", 30000);
  for (let pass = 0; pass < 8 && s.paint && s.paint.painting; pass++) {
    const { canvas, halfSize, offset } = s.paint;
    const reach = halfSize * 0.9, row = halfSize / 6;
    for (let y = -reach + (pass % 2) * row * 0.5, i = 0; y <= reach; y += row, i++) {
      const points = [];
      for (let k = 0; k <= 16; k++) {
        const x = (i % 2 === 0 ? -reach : reach) * (1 - (2 * k) / 16);
        points.push({ x: canvas.x + x, y: canvas.y - y + offset });
      }
      await input.drag(points);
      s = await gameState(page);
      if (!s.paint || !s.paint.painting) break;
    }
  }
  s = await waitForState(page, (st) => st.paint && st.paint.curl === 1, "the sheet ready to peel", 10000);
  await page.waitForTimeout(100); // the corner settles on its rest point
  s = await gameState(page);
  const { corner, halfSize } = s.paint;
  const points = [];
  for (let k = 0; k <= 12; k++) points.push({ x: corner.x + (halfSize * 0.7 * k) / 12, y: corner.y - (halfSize * 0.7 * k) / 12 });
  await input.drag(points);
  s = await waitForState(page, (st) => st.gameState === 5, "the wait for the tap", 15000);
  await input.tap({ x: canvasCentre(s).x, y: canvasCentre(s).y });
}

function canvasCentre(state) {
  return state.paint ? state.paint.canvas : { x: 100, y: 100 };
}

// After a won board: waits for what offers the next level (the prompt to continue, or a button
// that says so) and taps it once; a quick tap must be enough. Returns the state on the next level.
export async function continueToNextLevel(page, input, level) {
  await waitForState(page, (s) => s.levelState === 2, "the won board");
  const offer = (s) => (s.buttons || []).find((b) => /next|continue|tap/i.test(b.name + " " + b.text));
  const s = await waitForState(page, (st) => offer(st), "the offer of the next level");
  await input.tap(offer(s).center);
  return waitForState(page, (st) => st.boardLevel === level + 1, `level ${level + 1} after one tap`, 10000);
}
