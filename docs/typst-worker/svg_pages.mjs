// Splits the engine's SVG of a whole document, which stacks the pages one
// below the other, into one stand-alone SVG per page.
//
// The engine writes each page as a top-level <g> (moved down by a translate
// matrix from the second page on), preceded by that page's background shape;
// shared definitions (glyphs, clip paths, styles) follow as top-level <defs>
// and <style> elements. Each page's SVG keeps the root element's attributes
// with its own size, the page's elements with the page offset removed, and
// every shared definition.
//
// A page is given as a list of texts to be written one after the other, most
// of them slices of the engine's SVG: the document is some 200 kB, and
// joining it into new strings would copy it several times per preview.

const SHARED_ELEMENTS = new Set(['defs', 'style']);
const LESS_THAN = 0x3c;
const SLASH = 0x2f;
const STYLE_END = '</style>';

function isNameCode(code) {
  return (
    (code >= 0x61 && code <= 0x7a) || // a-z
    (code >= 0x41 && code <= 0x5a) || // A-Z
    (code >= 0x30 && code <= 0x3a) || // 0-9 and ':'
    code === 0x5f || // _
    code === 0x2d // -
  );
}

// The element name that starts at `start`, up to the first character that
// cannot be part of one.
function nameAt(svg, start) {
  let end = start;
  while (end < svg.length && isNameCode(svg.charCodeAt(end))) end += 1;
  return svg.slice(start, end);
}

function isStyleTag(svg, nameStart) {
  return svg.startsWith('style', nameStart) && !isNameCode(svg.charCodeAt(nameStart + 5));
}

function indexAfter(svg, text, from) {
  const at = svg.indexOf(text, from);
  if (at < 0) throw new Error(`the engine's SVG is cut short: no "${text}"`);
  return at + text.length;
}

// The top-level children of the root element, as { name, text } in order,
// and the root's opening tag. Only the tags at the top level are read
// whole; inside them the walk only counts nesting.
function topLevelChildren(svg) {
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
      position = indexAfter(svg, '-->', open);
      continue;
    }
    const close = indexAfter(svg, '>', open) - 1;
    const closing = svg.charCodeAt(open + 1) === SLASH;
    const selfClosing = svg.charCodeAt(close - 1) === SLASH;
    if (closing && depth === 0) break; // the root's own closing tag
    const nameStart = closing ? open + 2 : open + 1;
    if (!closing && depth === 0) {
      childStart = open;
      childName = nameAt(svg, nameStart);
    }
    // Style sheets may hold ">" in selectors: skip their bodies whole.
    if (!closing && !selfClosing && isStyleTag(svg, nameStart)) {
      position = indexAfter(svg, STYLE_END, close);
      if (depth === 0) children.push({ name: 'style', text: svg.slice(childStart, position) });
      continue;
    }
    if (!closing && !selfClosing) depth += 1;
    if (closing) depth -= 1;
    position = close + 1;
    if (depth === 0) children.push({ name: childName, text: svg.slice(childStart, position) });
  }
  return { rootTag: svg.slice(rootStart, rootEnd + 1), children };
}

function attribute(tag, name) {
  return tag.match(new RegExp(`\\s${name}="([^"]*)"`))?.[1];
}

function withAttribute(tag, name, value) {
  const pattern = new RegExp(`\\s${name}="[^"]*"`);
  return pattern.test(tag) ? tag.replace(pattern, ` ${name}="${value}"`) : tag.replace(/^<svg/, `<svg ${name}="${value}"`);
}

// A page group's opening tag, and the rest of it.
function openingTagAndRest(groupText) {
  const end = groupText.indexOf('>') + 1;
  return [groupText.slice(0, end), groupText.slice(end)];
}

// The vertical offset of a page group: 0 for the first page, the last
// number of its translate matrix after that.
function pageOffset(openTag) {
  const matrix = attribute(openTag, 'transform')?.match(/^matrix\(1 0 0 1 0 ([-0-9.e]+)\)$/);
  return matrix ? Number(matrix[1]) : 0;
}

function withoutOffset(openTag) {
  return openTag.replace(/\stransform="matrix\(1 0 0 1 0 [-0-9.e]+\)"/, '');
}

// One list of texts per page; each list, written in order, is the page's SVG.
export function svgPageParts(svg, pageCount) {
  const { rootTag, children } = topLevelChildren(svg);
  const [, , width, totalHeight] = (attribute(rootTag, 'viewBox') ?? '').split(/\s+/).map(Number);
  const shared = children.filter((child) => SHARED_ELEMENTS.has(child.name)).map((child) => child.text);
  const pages = [];
  let pending = [];
  for (const child of children) {
    if (SHARED_ELEMENTS.has(child.name)) continue;
    if (child.name !== 'g') {
      pending.push(child.text);
      continue;
    }
    const [openTag, rest] = openingTagAndRest(child.text);
    pages.push({ offset: pageOffset(openTag), before: pending, group: [withoutOffset(openTag), rest] });
    pending = [];
  }
  if (pages.length !== pageCount) {
    throw new Error(`the engine's SVG holds ${pages.length} page groups for ${pageCount} pages`);
  }
  return pages.map((page, index) => {
    const next = index + 1 < pages.length ? pages[index + 1].offset : totalHeight;
    const height = next - page.offset;
    let tag = withAttribute(rootTag, 'viewBox', `0 0 ${width} ${height}`);
    tag = withAttribute(tag, 'width', `${width}pt`);
    tag = withAttribute(tag, 'height', `${height}pt`);
    const parts = [tag];
    for (const text of page.before) parts.push('\n', text);
    parts.push('\n', ...page.group);
    for (const text of shared) parts.push('\n', text);
    parts.push('\n</svg>\n');
    return parts;
  });
}
