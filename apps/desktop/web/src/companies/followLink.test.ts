import { describe, expect, it } from "vitest";
import { linkHint } from "./followLink";

describe("linkHint", () => {
  const ANSWERS = [undefined, null, { provider: "lever_eu", slug: "qonto" }];

  it("asks for a link until it starts with https://, whatever the answer", () => {
    for (const answer of ANSWERS) {
      expect(linkHint("http://jobs.lever.co/x", answer).text).toMatch(
        /^Paste the company's careers page link, e\.g\. /,
      );
    }
  });

  it("names the provider found, else lists the boards it reads", () => {
    expect(linkHint("https://jobs.eu.lever.co/qonto", ANSWERS[2])).toEqual({
      tone: "found",
      text: "Found a Lever job board",
    });
    for (const answer of ANSWERS.slice(0, 2)) {
      expect(linkHint("https://example.com", answer).text).toMatch(/This link isn't one of them yet\.$/);
    }
  });
});
