// A static server of one folder on 127.0.0.1, for trying the site and for its test:
// node serve.mjs FOLDER [PORT] (port 0: any free one; the address is printed).
//
// It sends a file's brotli (FILE.br) or gzip (FILE.gz) copy beside it when the browser
// takes that encoding, as a server set up for precompressed files does (scripts/
// build_web.sh makes them); each answer carries a validator, so that a browser asking
// again about a file it holds gets "304 Not Modified" and no bytes.
import {createServer} from 'node:http';
import {readFile, stat} from 'node:fs/promises';
import {extname, join, normalize, resolve} from 'node:path';

const kinds = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm', '.png': 'image/png', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.ico': 'image/x-icon',
};

// The encodings a request takes, from its Accept-Encoding ("br;q=0" refuses one).
function accepted(request) {
  const taken = new Set();
  for (const part of String(request.headers['accept-encoding'] || '').split(',')) {
    const [name, ...parameters] = part.trim().split(';');
    const refused = parameters.some((parameter) => /^\s*q=0(\.0*)?\s*$/.test(parameter));
    if (name && !refused) taken.add(name.trim().toLowerCase());
  }
  return taken;
}

// The file to send for `file`: its compressed copy the request takes, else itself.
async function chosen(file, request) {
  const taken = accepted(request);
  for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
    if (!taken.has(encoding)) continue;
    try {
      const copy = await stat(file + suffix);
      const original = await stat(file);
      if (copy.isFile() && copy.mtimeMs >= original.mtimeMs) return {path: file + suffix, encoding};
    } catch {
      // no such copy: the next one, or the file itself
    }
  }
  return {path: file, encoding: null};
}

// Serves `folder`; resolves with the server, its address and the log of its answers
// ({path, status, bytes, encoding}, bytes as sent) once it listens.
export function serve(folder, port = 0) {
  const root = resolve(folder);
  const log = [];
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
    const answer = (status, headers, body) => {
      response.writeHead(status, headers);
      response.end(body);
      log.push({path, status, bytes: body ? body.length : 0, encoding: headers['Content-Encoding'] || null});
    };
    if (!file.startsWith(root)) {
      answer(403, {});
      return;
    }
    try {
      const info = await stat(file);
      if (!info.isFile()) throw new Error('not a file');
      const {path: sent, encoding} = await chosen(file, request);
      const tag = `"${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}${encoding ? '-' + encoding : ''}"`;
      const headers = {'Content-Type': kinds[extname(file)] || 'application/octet-stream',
                       'Cache-Control': 'no-cache', 'ETag': tag, 'Vary': 'Accept-Encoding'};
      if (encoding) headers['Content-Encoding'] = encoding;
      if (request.headers['if-none-match'] === tag) {
        answer(304, headers);
        return;
      }
      answer(200, headers, await readFile(sent));
    } catch {
      answer(404, {'Content-Type': 'text/plain'}, Buffer.from('not found'));
    }
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => {
      done({server, url: `http://127.0.0.1:${server.address().port}/`, log});
    });
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const {url} = await serve(process.argv[2] || '.', Number(process.argv[3] || 8080));
  console.log(`serving ${process.argv[2] || '.'} at ${url} (Ctrl-C ends it)`);
}
