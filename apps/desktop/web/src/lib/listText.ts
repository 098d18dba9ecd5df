// A list of short texts edited as one text: joined with a comma and a space,
// or one per line; read back with every part trimmed and empty parts dropped.

export const joinCommaList = (items: readonly string[]): string => items.join(", ");

export const joinLineList = (items: readonly string[]): string => items.join("\n");

const splitList = (text: string, separator: string | RegExp): string[] =>
  text
    .split(separator)
    .map((part) => part.trim())
    .filter((part) => part !== "");

export const splitCommaList = (text: string): string[] => splitList(text, ",");

export const splitLineList = (text: string): string[] => splitList(text, /\r\n|\r|\n/);
