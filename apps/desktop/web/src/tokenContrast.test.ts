// Small status texts in the accent tones stay readable: in both colour
// modes, the text shade of each status tone reaches the 4.5:1 contrast that
// 11-px text needs on the surfaces and tints it stands on, and keeps the
// tone's hue.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";

type Rgb = readonly [number, number, number];

const STYLES = readFileSync(join(__dirname, "styles.css"), "utf8");

// The `--color-*` values of one block of the style sheet, by name.
function colours(block: RegExp): Map<string, string> {
  const body = STYLES.match(block)?.[1] ?? "";
  return new Map([...body.matchAll(/--color-([\w-]+):\s*([^;]+);/g)].map((m) => [m[1], m[2].trim()]));
}

const LIGHT = colours(/@theme \{([^}]*)\}/);
const DARK = colours(/\.dark \{([^}]*)\}/);

// A colour of the mode: its own value, else the one value both modes share;
// a reference to another token is followed.
function colour(mode: Map<string, string>, name: string): Rgb {
  const value = mode.get(name) ?? LIGHT.get(name) ?? "";
  const reference = value.match(/^var\(--color-([\w-]+)\)$/);
  if (reference) return colour(mode, reference[1]);
  const bits = Number.parseInt(value.slice(1, 7), 16);
  return [bits >> 16, (bits >> 8) & 255, bits & 255];
}

// WCAG 2 relative luminance and contrast ratio.
const luminance = (rgb: Rgb) => {
  const [r, g, b] = rgb.map((c) => (c / 255 <= 0.03928 ? c / 255 / 12.92 : ((c / 255 + 0.055) / 1.055) ** 2.4));
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
};
const contrast = (a: Rgb, b: Rgb) => {
  const [lighter, darker] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (lighter + 0.05) / (darker + 0.05);
};

// The tone at `share` over a background, as a chip or a banner is tinted.
const tint = (tone: Rgb, background: Rgb, share: number): Rgb =>
  tone.map((c, i) => c * share + background[i] * (1 - share)) as unknown as Rgb;

const hue = ([r, g, b]: Rgb) => ((Math.atan2(Math.sqrt(3) * (g - b), 2 * r - g - b) * 180) / Math.PI + 360) % 360;

// The strongest tint any view puts behind a tone's text.
const STRONGEST_TINT = 0.15;

describe("the text shades of the status tones", () => {
  it.each([
    ["light", LIGHT],
    ["dark", DARK],
  ])("read at 4.5:1 in %s mode, each in its tone's hue", (_, mode) => {
    for (const tone of ["teal", "amber", "coral"]) {
      const shade = colour(mode, `${tone}-ink`);
      const accent = colour(mode, tone);
      for (const surface of ["surface", "window"]) {
        const background = colour(mode, surface);
        expect(contrast(shade, background), `${tone} on ${surface}`).toBeGreaterThanOrEqual(4.5);
        const tinted = tint(accent, background, STRONGEST_TINT);
        expect(contrast(shade, tinted), `${tone} on its tint over ${surface}`).toBeGreaterThanOrEqual(4.5);
      }
      expect(Math.abs(hue(shade) - hue(accent)), `${tone}'s hue`).toBeLessThan(2);
    }
  });
});
