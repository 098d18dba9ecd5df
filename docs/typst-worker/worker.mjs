// Marrowin's typesetting worker: one long-lived process that compiles
// documents for the C++ side over its standard input and output.
//
// Start-up: one line {"fonts":[size, ...]} followed by the font files' bytes
// back to back; the worker answers {"ready":true} (or {"ready":false,
// "error":text}). Then, per document, one request line {"kind":"pdf"|"svg",
// "main":template text,"data":JSON text}, answered by one header line
// {"ok":true,"pages":n,"parts":[size, ...]} followed by the parts' bytes (the
// PDF, or one SVG per page), or {"ok":false,"errors":[message, ...]}.
// Requests are handled one at a time, in order. The main file and the data
// file live only in memory; no other file of the virtual project exists.

import { svgPageParts } from './svg_pages.mjs';

// Set before the engine loads so that its font search finds no system font.
process.env.FONTCONFIG_FILE = new URL('./no-system-fonts.conf', import.meta.url).pathname;

const ROOT = '/marrowin-document';
const MAIN_PATH = `${ROOT}/main.typ`;
const DATA_PATH = `${ROOT}/data.json`;
const MISSING_FILE = new RegExp(`^file not found \\(searched at ${ROOT}/[^)]*\\)`);
const OUTSIDE_FILE = /^failed to load file \(access denied\)/;
const RESUME_ASSET_MISSING = 'file not found (searched at resume asset)';
// The engine's short diagnostics carry their hints after the message; the
// program reports the message alone.
const HINTS = /, hints: [\s\S]*$/;
// Results not used again within this many compilations are dropped from the
// engine's memo cache, which otherwise grows with every distinct document.
const CACHE_MAX_AGE = 10;

let compiler = null;
let pendingFonts = null; // { sizes, total } while the font bytes arrive
let buffered = Buffer.alloc(0);
// The SVG pages' bytes are laid out here, kept from one document to the
// next: the program reads a whole answer before it sends the next request,
// so the bytes of the last answer are gone by then.
let pageBytes = Buffer.alloc(0);

function writeLine(value) {
  process.stdout.write(`${JSON.stringify(value)}\n`);
}

// Any file other than the two the document is given reads as the missing
// "resume asset", whatever path the template asked for.
function errorMessage(diagnostic) {
  const message = String(diagnostic.message).replace(HINTS, '');
  if (OUTSIDE_FILE.test(message)) return RESUME_ASSET_MISSING;
  return message.replace(MISSING_FILE, RESUME_ASSET_MISSING);
}

function errorMessages(nodeError) {
  const diagnostics = nodeError?.shortDiagnostics ?? [];
  const errors = diagnostics.filter((d) => d.severity === 1 || d.severity === 'error').map(errorMessage);
  return errors.length > 0 ? errors : [String(nodeError?.kind ?? 'unknown engine error')];
}

function exceptionMessages(error) {
  return [String(error?.message ?? error)];
}

async function start(fontBlobs) {
  try {
    const { NodeCompiler } = await import('@myriaddreamin/typst-ts-node-compiler');
    compiler = NodeCompiler.create({ workspace: ROOT, fontArgs: [{ fontBlobs }] });
    writeLine({ ready: true });
  } catch (error) {
    writeLine({ ready: false, error: String(error?.message ?? error) });
    process.exit(1);
  }
}

// Each page's texts written one after the other into `pageBytes`; one
// view of it per page.
function pagesAsBytes(pages) {
  let total = 0;
  for (const parts of pages) for (const text of parts) total += Buffer.byteLength(text, 'utf8');
  // Grown at least twofold, so that a document growing by a few bytes per
  // edit does not take new memory every time.
  if (pageBytes.length < total) pageBytes = Buffer.allocUnsafeSlow(Math.max(total, 2 * pageBytes.length));
  const views = [];
  let offset = 0;
  for (const parts of pages) {
    const start = offset;
    for (const text of parts) offset += pageBytes.write(text, offset, 'utf8');
    views.push(pageBytes.subarray(start, offset));
  }
  return views;
}

function compile(request) {
  compiler.resetShadow();
  compiler.mapShadow(MAIN_PATH, Buffer.from(request.main, 'utf8'));
  compiler.mapShadow(DATA_PATH, Buffer.from(request.data, 'utf8'));
  const compiled = compiler.compile({ mainFilePath: MAIN_PATH });
  try {
    if (compiled.hasError()) return { errors: errorMessages(compiled.takeDiagnostics() ?? compiled.takeError()) };
    const document = compiled.result;
    const pages = document.numOfPages;
    if (request.kind === 'pdf') return { pages, parts: [compiler.pdf(document)] };
    return { pages, parts: pagesAsBytes(svgPageParts(compiler.plainSvg(document), pages)) };
  } catch (error) {
    return { errors: exceptionMessages(error) };
  } finally {
    compiler.evictCache(CACHE_MAX_AGE);
  }
}

function answer(line) {
  let outcome;
  try {
    const request = JSON.parse(line);
    if (request.kind !== 'pdf' && request.kind !== 'svg') throw new Error(`unknown output kind ${request.kind}`);
    outcome = compile(request);
  } catch (error) {
    outcome = { errors: exceptionMessages(error) };
  }
  if (outcome.errors) {
    writeLine({ ok: false, errors: outcome.errors });
    return;
  }
  writeLine({ ok: true, pages: outcome.pages, parts: outcome.parts.map((part) => part.length) });
  for (const part of outcome.parts) process.stdout.write(part);
}

function takeLine() {
  const end = buffered.indexOf(0x0a);
  if (end < 0) return null;
  const line = buffered.subarray(0, end).toString('utf8');
  buffered = buffered.subarray(end + 1);
  return line;
}

function drain() {
  if (compiler === null) {
    if (pendingFonts === null) {
      const line = takeLine();
      if (line === null) return;
      const sizes = JSON.parse(line).fonts;
      pendingFonts = { sizes, total: sizes.reduce((a, b) => a + b, 0) };
    }
    if (buffered.length < pendingFonts.total) return;
    const blobs = [];
    let offset = 0;
    for (const size of pendingFonts.sizes) {
      blobs.push(Buffer.from(buffered.subarray(offset, offset + size)));
      offset += size;
    }
    buffered = buffered.subarray(offset);
    process.stdin.pause();
    start(blobs).then(() => {
      process.stdin.resume();
      drain();
    });
    return;
  }
  for (let line = takeLine(); line !== null; line = takeLine()) answer(line);
}

process.stdin.on('data', (chunk) => {
  buffered = buffered.length === 0 ? chunk : Buffer.concat([buffered, chunk]);
  drain();
});
// The program closed its end: nothing more will be asked.
process.stdin.on('end', () => process.exit(0));
