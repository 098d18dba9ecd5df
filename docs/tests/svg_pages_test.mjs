// The page splitter of the typesetting worker held to its earlier
// implementation, which joined every page into one new string: the same
// pages, byte for byte, for documents typeset by the engine and for
// hand-written SVGs with the shapes the splitter has to get through.
//
// The engine comes from the worker's folder among the built program's files,
// where its pinned packages are installed:
//
//   MARROWIN_TYPST_WORKER_DIR=build/lib/marrowin/typst-worker node --test docs/tests/svg_pages_test.mjs

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { svgPageParts } from '../typst-worker/svg_pages.mjs';

const WORKER = pathToFileURL(`${process.env.MARROWIN_TYPST_WORKER_DIR}/`);
process.env.FONTCONFIG_FILE = new URL('no-system-fonts.conf', WORKER).pathname;
const { NodeCompiler } = await import(
  new URL('node_modules/@myriaddreamin/typst-ts-node-compiler/index.js', WORKER).href
);

// ---- The earlier implementation, kept here as the reference ----

function earlierTopLevelChildren(svg) {
  const rootStart = svg.indexOf('<svg');
  const rootEnd = svg.indexOf('>', rootStart);
  if (rootStart < 0 || rootEnd < 0) throw new Error('the engine wrote no SVG root element');
  const children = [];
  let depth = 0;
  let childStart = -1;
  let childName = '';
  let position = rootEnd + 1;
  while (position < svg.length) {
    const open = svg.indexOf('<', position);
    if (open < 0) break;
    if (svg.startsWith('<!--', open)) {
      position = svg.indexOf('-->', open) + 3;
      continue;
    }
    const close = svg.indexOf('>', open);
    const tag = svg.slice(open, close + 1);
    const closing = tag.startsWith('</');
    const selfClosing = tag.endsWith('/>');
    const name = tag.slice(closing ? 2 : 1).match(/^[A-Za-z0-9:_-]+/)?.[0] ?? '';
    if (closing && depth === 0) break;
    if (!closing && depth === 0) {
      childStart = open;
      childName = name;
    }
    if (!closing && !selfClosing && name === 'style') {
      position = svg.indexOf('</style>', close) + '</style>'.length;
      if (depth === 0) children.push({ name, text: svg.slice(childStart, position) });
      continue;
    }
    if (!closing && !selfClosing) depth += 1;
    if (closing) depth -= 1;
    position = close + 1;
    if (depth === 0) children.push({ name: childName, text: svg.slice(childStart, position) });
  }
  return { rootTag: svg.slice(rootStart, rootEnd + 1), children };
}

function earlierAttribute(tag, name) {
  return tag.match(new RegExp(`\\s${name}="([^"]*)"`))?.[1];
}

function earlierWithAttribute(tag, name, value) {
  const pattern = new RegExp(`\\s${name}="[^"]*"`);
  return pattern.test(tag) ? tag.replace(pattern, ` ${name}="${value}"`) : tag.replace(/^<svg/, `<svg ${name}="${value}"`);
}

function earlierPageOffset(groupText) {
  const openTag = groupText.slice(0, groupText.indexOf('>') + 1);
  const matrix = earlierAttribute(openTag, 'transform')?.match(/^matrix\(1 0 0 1 0 ([-0-9.e]+)\)$/);
  return matrix ? Number(matrix[1]) : 0;
}

function earlierWithoutOffset(groupText) {
  const end = groupText.indexOf('>');
  const openTag = groupText.slice(0, end + 1).replace(/\stransform="matrix\(1 0 0 1 0 [-0-9.e]+\)"/, '');
  return openTag + groupText.slice(end + 1);
}

function earlierSplitSvgPages(svg, pageCount) {
  const shared = new Set(['defs', 'style']);
  const { rootTag, children } = earlierTopLevelChildren(svg);
  const [, , width, totalHeight] = (earlierAttribute(rootTag, 'viewBox') ?? '').split(/\s+/).map(Number);
  const sharedTexts = children.filter((child) => shared.has(child.name)).map((child) => child.text);
  const pages = [];
  let pending = [];
  for (const child of children) {
    if (shared.has(child.name)) continue;
    if (child.name !== 'g') {
      pending.push(child.text);
      continue;
    }
    pages.push({ offset: earlierPageOffset(child.text), parts: [...pending, earlierWithoutOffset(child.text)] });
    pending = [];
  }
  if (pages.length !== pageCount) {
    throw new Error(`the engine's SVG holds ${pages.length} page groups for ${pageCount} pages`);
  }
  return pages.map((page, index) => {
    const next = index + 1 < pages.length ? pages[index + 1].offset : totalHeight;
    const height = next - page.offset;
    let tag = earlierWithAttribute(rootTag, 'viewBox', `0 0 ${width} ${height}`);
    tag = earlierWithAttribute(tag, 'width', `${width}pt`);
    tag = earlierWithAttribute(tag, 'height', `${height}pt`);
    return `${tag}\n${[...page.parts, ...sharedTexts].join('\n')}\n</svg>\n`;
  });
}

// ---- Inputs ----

function engineDocuments() {
  const inter = new URL('node_modules/@expo-google-fonts/inter/', WORKER);
  const fontBlobs = ['400Regular/Inter_400Regular.ttf', '700Bold/Inter_700Bold.ttf'].map((face) =>
    readFileSync(new URL(face, inter)),
  );
  const compiler = NodeCompiler.create({ workspace: '/doc', fontArgs: [{ fontBlobs }] });
  const sources = [
    'Hello, world.',
    '#set text(font: "Inter")\n= Title\n#lorem(400)\n#pagebreak()\n*Bold* _italic_ #lorem(60)',
    '#set page(fill: rgb("#f4f0e8"))\n#rect(width: 50%, height: 2cm, fill: blue)\n#pagebreak()\n' +
      '#line(length: 100%)\n#table(columns: 3, [a], [b > c], [d])\n#pagebreak()\nÜnïcödé “quotes” & <tags>',
    '#set page(height: 8cm)\n#for i in range(5) [Page #i #lorem(30) #pagebreak(weak: true)]',
    '#set page(width: 12cm, height: auto)\n#lorem(900)',
  ];
  return sources.map((source) => {
    compiler.resetShadow();
    compiler.mapShadow('/doc/main.typ', Buffer.from(source, 'utf8'));
    const compiled = compiler.compile({ mainFilePath: '/doc/main.typ' });
    assert.ok(!compiled.hasError(), source);
    const document = compiled.result;
    return { svg: compiler.plainSvg(document), pages: document.numOfPages };
  });
}

const ROOT = '<svg class="typst-doc" viewBox="0 0 100 300" width="100pt" height="300pt" xmlns="http://www.w3.org/2000/svg">';

const HAND_WRITTEN = [
  // A background shape before each page, comments and self-closing elements.
  {
    svg: `${ROOT}\n<path d="M 0 0"/>\n<!-- a <g> in a comment -->\n<g class="typst-page"><use href="#a"/><g><g/></g></g>\n` +
      `<path d="M 1 1"/><g transform="matrix(1 0 0 1 0 100)" class="p"><!-- </g> --><path/></g>\n` +
      `<g transform="matrix(1 0 0 1 0 200.5)"></g>\n<defs id="glyph"><symbol id="a"><path d="x"/></symbol></defs>\n</svg>\n`,
    pages: 3,
  },
  // Style sheets with ">" in selectors, at the top and inside a group.
  {
    svg: `${ROOT}<g><style>g > path { fill: red }</style><path/></g><style type="text/css">a>b{}</style>` +
      `<defs><style>x > y</style></defs></svg>`,
    pages: 1,
  },
  // Names that only begin like "style", odd spacing and a page without offset.
  {
    svg: `${ROOT}<styles/><g\n  data-x="1/2">  <stylesheet></stylesheet><style_x>a</style_x><style-y/></g  ><g transform="matrix(1 0 0 1 0 1e2)"/></svg>`,
    pages: 2,
  },
  // A root with no size of its own.
  { svg: '<?xml version="1.0"?><svg><g></g><defs/></svg>', pages: 1 },
];

function joined(pages) {
  return pages.map((parts) => parts.join(''));
}

test('engine documents split into the same pages', () => {
  for (const { svg, pages } of engineDocuments()) {
    assert.deepEqual(joined(svgPageParts(svg, pages)), earlierSplitSvgPages(svg, pages));
  }
});

test('hand-written shapes split into the same pages', () => {
  for (const { svg, pages } of HAND_WRITTEN) {
    assert.deepEqual(joined(svgPageParts(svg, pages)), earlierSplitSvgPages(svg, pages));
  }
});

test('the same errors for a wrong page count and a missing root', () => {
  const { svg } = HAND_WRITTEN[0];
  assert.throws(() => svgPageParts(svg, 2), { message: "the engine's SVG holds 3 page groups for 2 pages" });
  assert.throws(() => earlierSplitSvgPages(svg, 2), { message: "the engine's SVG holds 3 page groups for 2 pages" });
  assert.throws(() => svgPageParts('<html></html>', 1), { message: 'the engine wrote no SVG root element' });
});
