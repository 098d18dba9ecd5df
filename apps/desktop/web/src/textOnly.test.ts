// Posting text and AI output reach the page only as text nodes: no source
// file may hand markup to the browser to parse.
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";

const MARKUP_SINKS =
  /dangerouslySetInnerHTML|\.innerHTML\s*=|\.outerHTML\s*=|insertAdjacentHTML|document\.write\(|createContextualFragment/;

function sourceFiles(dir: string): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) return sourceFiles(path);
    return /\.tsx?$/.test(entry.name) && !entry.name.endsWith(".test.ts") ? [path] : [];
  });
}

describe("the page's sources", () => {
  it("never render markup from a text", () => {
    const offenders = sourceFiles(join(__dirname)).filter((file) => MARKUP_SINKS.test(readFileSync(file, "utf8")));
    expect(offenders).toEqual([]);
  });
});
