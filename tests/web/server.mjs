// A small static server for the web page: serves one folder on a loopback address, gzips what
// compresses (as a real host would, so transfer sizes mean something) and never leaves the folder.
//
//   node server.mjs ROOT [--host 127.0.0.1] [--port 8080]
//
// Prints "serving ROOT at http://HOST:PORT/" once listening. Imported, startServer() does the same
// for tests and the bench.
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".json": "application/json",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".ttf": "font/ttf",
};
const COMPRESSIBLE = new Set([".html", ".js", ".mjs", ".css", ".json", ".wasm", ".data", ".ttf"]);

export function startServer({ root, host = "127.0.0.1", port = 0, extra = {} }) {
  const base = fs.realpathSync(root);
  const gzipCache = new Map(); // path -> { mtimeMs, body }

  const server = http.createServer((req, res) => {
    if (req.method !== "GET" && req.method !== "HEAD") {
      res.writeHead(405).end();
      return;
    }
    let pathname;
    try {
      pathname = decodeURIComponent(new URL(req.url, "http://x").pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (extra[pathname]) {
      const { type, body } = extra[pathname];
      res.writeHead(200, { "Content-Type": type, "Cache-Control": "no-store" }).end(body);
      return;
    }
    if (pathname.endsWith("/")) pathname += "index.html";
    const file = path.resolve(base, "." + pathname);
    let real;
    try {
      real = fs.realpathSync(file);
    } catch {
      res.writeHead(404).end("not found");
      return;
    }
    if (real !== base && !real.startsWith(base + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    let stat;
    try {
      stat = fs.statSync(real);
    } catch {
      res.writeHead(404).end("not found");
      return;
    }
    if (!stat.isFile()) {
      res.writeHead(404).end("not found");
      return;
    }
    const ext = path.extname(real).toLowerCase();
    const headers = {
      "Content-Type": TYPES[ext] || "application/octet-stream",
      "Cache-Control": "no-cache",
      "X-Content-Type-Options": "nosniff",
    };
    const gzip = COMPRESSIBLE.has(ext) && /\bgzip\b/.test(req.headers["accept-encoding"] || "");
    let body;
    if (gzip) {
      let cached = gzipCache.get(real);
      if (!cached || cached.mtimeMs !== stat.mtimeMs) {
        cached = { mtimeMs: stat.mtimeMs, body: zlib.gzipSync(fs.readFileSync(real), { level: 9 }) };
        gzipCache.set(real, cached);
      }
      body = cached.body;
      headers["Content-Encoding"] = "gzip";
      headers["Vary"] = "Accept-Encoding";
    } else {
      body = fs.readFileSync(real);
    }
    headers["Content-Length"] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === "HEAD" ? undefined : body);
  });

  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, host, () => {
      const address = server.address();
      const shownHost = address.family === "IPv6" ? `[${address.address}]` : address.address;
      resolve({ server, url: `http://${shownHost}:${address.port}/`, close: () => new Promise((r) => server.close(r)) });
    });
  });
}

if (process.argv[1] && fileURLToPath(import.meta.url) === fs.realpathSync(process.argv[1])) {
  const args = process.argv.slice(2);
  let root = null;
  let host = "127.0.0.1";
  let port = 8080;
  for (let i = 0; i < args.length; i++) {
    if (args[i] === "--host") host = args[++i];
    else if (args[i] === "--port") port = Number(args[++i]);
    else if (!root) root = args[i];
    else {
      console.error(`server: unexpected argument '${args[i]}'`);
      process.exit(2);
    }
  }
  if (!root || !host || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error("usage: node server.mjs ROOT [--host 127.0.0.1] [--port 8080]");
    process.exit(2);
  }
  const { url } = await startServer({ root, host, port });
  console.log(`serving ${root} at ${url}`);
}
