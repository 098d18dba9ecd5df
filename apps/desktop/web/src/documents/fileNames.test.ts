import { describe, expect, it } from "vitest";
import { cleanFileName, letterFileName, resumeFileName } from "./fileNames";

describe("export file names", () => {
  it.each([
    ["Ada Lovelace", "Acme", "Ada Lovelace - Acme.pdf"],
    ["Ada Lovelace", undefined, "Ada Lovelace.pdf"],
    ["", undefined, "Resume.pdf"],
    ["  ", "Acme", "Resume - Acme.pdf"],
    ["Ada", "AC/DC", "Ada - AC-DC.pdf"],
    ["../../etc/passwd", "x\\y", "..-..-etc-passwd - x-y.pdf"],
  ])("names the resume of %j for %j %j", (name, company, expected) => {
    expect(resumeFileName(name, company)).toBe(expected);
  });

  it.each([
    ["Ada Lovelace", "Acme", "Ada Lovelace - Cover letter - Acme.pdf"],
    ["", "Acme", "Cover letter - Acme.pdf"],
    ["", undefined, "Cover letter.pdf"],
    ["Ada", "Initech\n", "Ada - Cover letter - Initech.pdf"],
  ])("names the letter of %j for %j %j", (name, company, expected) => {
    expect(letterFileName(name, company)).toBe(expected);
  });

  it("replaces every control character, C1 included", () => {
    expect(cleanFileName("a\u0000b\tc\u001fd\u007fe\u0085f")).toBe("a-b-c-d-e-f");
  });
});
