// Splits the engine's SVG of a whole document, which stacks the pages one
// below the other, into one stand-alone SVG per page.
//
// The engine writes each page as a top-level <g> (moved down by a translate
// matrix from the second page on), preceded by that page's background shape;
// shared definitions (glyphs, clip paths, styles) follow as top-level <defs>
// and <style> elements. Each page's SVG keeps the root element's attributes
// with its own size, the page's elements with the page offset removed, and
// every shared definition.

const SHARED_ELEMENTS = new Set(['defs', 'style']);

// The top-level children of the root element, as { name, text } in order,
// and the root's opening tag and document height.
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
      position = svg.indexOf('-->', open) + 3;
      continue;
    }
    const close = svg.indexOf('>', open);
    const tag = svg.slice(open, close + 1);
    const closing = tag.startsWith('</');
    const selfClosing = tag.endsWith('/>');
    const name = tag.slice(closing ? 2 : 1).match(/^[A-Za-z0-9:_-]+/)?.[0] ?? '';
    if (closing && depth === 0) break; // the root's own closing tag
    if (!closing && depth === 0) {
      childStart = open;
      childName = name;
    }
    // Style sheets may hold ">" in selectors: skip their bodies whole.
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

function attribute(tag, name) {
  return tag.match(new RegExp(`\\s${name}="([^"]*)"`))?.[1];
}

function withAttribute(tag, name, value) {
  const pattern = new RegExp(`\\s${name}="[^"]*"`);
  return pattern.test(tag) ? tag.replace(pattern, ` ${name}="${value}"`) : tag.replace(/^<svg/, `<svg ${name}="${value}"`);
}

// The vertical offset of a page group: 0 for the first page, the last
// number of its translate matrix after that.
function pageOffset(groupText) {
  const openTag = groupText.slice(0, groupText.indexOf('>') + 1);
  const matrix = attribute(openTag, 'transform')?.match(/^matrix\(1 0 0 1 0 ([-0-9.e]+)\)$/);
  return matrix ? Number(matrix[1]) : 0;
}

function withoutOffset(groupText) {
  const end = groupText.indexOf('>');
  const openTag = groupText.slice(0, end + 1).replace(/\stransform="matrix\(1 0 0 1 0 [-0-9.e]+\)"/, '');
  return openTag + groupText.slice(end + 1);
}

export function splitSvgPages(svg, pageCount) {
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
    pages.push({ offset: pageOffset(child.text), parts: [...pending, withoutOffset(child.text)] });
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
    return `${tag}\n${[...page.parts, ...shared].join('\n')}\n</svg>\n`;
  });
}
