import { describe, expect, it } from "vitest";
import { joinCommaList, joinLineList, splitCommaList, splitLineList } from "./listText";

describe("list texts", () => {
  it.each([
    [" Go,, Rust , SQL,", ["Go", "Rust", "SQL"], "Go, Rust, SQL"],
    [",, ,", [], ""],
    ["", [], ""],
    ["C++, Node.js", ["C++", "Node.js"], "C++, Node.js"],
  ])("the comma text %j reads as %j and is shown again as %j", (text, items, shown) => {
    expect(splitCommaList(text)).toEqual(items);
    expect(joinCommaList(splitCommaList(text))).toBe(shown);
  });

  it.each([
    ["Lead a team\n\n  Mentor  \n", ["Lead a team", "Mentor"], "Lead a team\nMentor"],
    ["one\r\ntwo\rthree", ["one", "two", "three"], "one\ntwo\nthree"],
    ["a, b\nc", ["a, b", "c"], "a, b\nc"],
  ])("the line text %j reads as %j and is shown again as %j", (text, items, shown) => {
    expect(splitLineList(text)).toEqual(items);
    expect(joinLineList(splitLineList(text))).toBe(shown);
  });
});
