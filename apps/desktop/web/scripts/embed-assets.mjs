// Turns the built front end into a C++ source file: every file of the build
// folder as a brotli-compressed byte array keyed by its request path, and the
// policy hash of each script bundle, so the hash always matches the bundle.
//
//   node scripts/embed-assets.mjs <dist folder> <output .cpp>
import { createHash } from "node:crypto";
import { readdirSync, readFileSync, writeFileSync } from "node:fs";
import { join, relative, sep } from "node:path";
import { brotliCompressSync, constants } from "node:zlib";

const [distDir, outFile] = process.argv.slice(2);
if (!distDir || !outFile) {
  console.error("usage: node embed-assets.mjs <dist folder> <output .cpp>");
  process.exit(2);
}

function filesUnder(dir) {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) =>
    entry.isDirectory() ? filesUnder(join(dir, entry.name)) : [join(dir, entry.name)],
  );
}

const files = filesUnder(distDir)
  .map((file) => ({ path: "/" + relative(distDir, file).split(sep).join("/"), bytes: readFileSync(file) }))
  .sort((a, b) => (a.path < b.path ? -1 : a.path > b.path ? 1 : 0));

const scripts = files.filter((file) => file.path.endsWith(".js"));
if (!files.some((file) => file.path === "/index.html") || scripts.length !== 1) {
  console.error("embed-assets: the build must hold /index.html and exactly one script bundle");
  process.exit(1);
}

const byteArray = (bytes) => {
  const lines = [];
  for (let i = 0; i < bytes.length; i += 24) {
    lines.push("    " + Array.from(bytes.subarray(i, i + 24), (b) => `0x${b.toString(16).padStart(2, "0")},`).join(""));
  }
  return lines.join("\n");
};

const cppString = (text) => JSON.stringify(text);

const arrays = files.map((file, index) => {
  const compressed = brotliCompressSync(file.bytes, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: file.bytes.length },
  });
  return { ...file, name: `asset_${index}`, compressed };
});

const hashes = scripts.map((file) => `'sha256-${createHash("sha256").update(file.bytes).digest("base64")}'`);

const output = `// Generated from the built front end by embed-assets.mjs. Do not edit.
#include "apps/desktop/src/page/embedded_assets.h"

namespace marrowin {
namespace {

${arrays.map((a) => `const unsigned char ${a.name}[] = {\n${byteArray(a.compressed)}\n};`).join("\n\n")}

const EmbeddedAsset assets[] = {
${arrays.map((a) => `    {${cppString(a.path)}, ${a.name}, ${a.bytes.length}},`).join("\n")}
};

const std::string_view script_hashes[] = {
${hashes.map((h) => `    ${cppString(h)},`).join("\n")}
};

}  // namespace

std::span<const EmbeddedAsset> embedded_assets() { return assets; }

std::span<const std::string_view> embedded_script_hashes() { return script_hashes; }

}  // namespace marrowin
`;

writeFileSync(outFile, output);
