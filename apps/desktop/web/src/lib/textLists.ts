// Lists of short texts edited as one text: comma-separated on one line, or
// one entry per line. Splitting trims every part and drops the empty ones.

export const joinCommaList = (items: readonly string[]): string => items.join(", ");

export const joinLineList = (items: readonly string[]): string => items.join("\n");

const splitOn = (text: string, separator: string): string[] =>
  text
    .split(separator)
    .map((part) => part.trim())
    .filter((part) => part !== "");

export const splitCommaList = (text: string): string[] => splitOn(text, ",");

export const splitLineList = (text: string): string[] => splitOn(text, "\n");
