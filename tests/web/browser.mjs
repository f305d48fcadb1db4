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
      "--autoplay-policy=no-user-gesture-required",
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
