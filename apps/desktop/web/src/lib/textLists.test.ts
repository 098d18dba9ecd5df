import { describe, expect, it } from "vitest";
import { joinCommaList, joinLineList, splitCommaList, splitLineList } from "./textLists";

describe("text lists", () => {
  it.each([
    ["Go, Rust", ["Go", "Rust"]],
    [" Go ,, Rust , ", ["Go", "Rust"]],
    ["", []],
    [" , ", []],
  ])("splits %j at commas into %j", (text, items) => {
    expect(splitCommaList(text)).toEqual(items);
  });

  it("splits at line breaks, trimming and dropping empty lines", () => {
    expect(splitLineList("Hiring team\n\n  Acme \r\nBerlin")).toEqual(["Hiring team", "Acme", "Berlin"]);
  });

  it("joins what it splits", () => {
    expect(joinCommaList(["Go", "Rust"])).toBe("Go, Rust");
    expect(joinLineList(["a", "b"])).toBe("a\nb");
    expect(splitCommaList(joinCommaList(["C++", "SQL"]))).toEqual(["C++", "SQL"]);
  });
});
