// Edits of a list of texts, each giving a new list.

export const replaceAt = (items: readonly string[], at: number, text: string): string[] =>
  items.map((item, i) => (i === at ? text : item));

export const removeAt = (items: readonly string[], at: number): string[] => items.filter((_, i) => i !== at);

// Swaps the item with its neighbour `by` places away; out of range, nothing moves.
export function moveBy(items: readonly string[], at: number, by: -1 | 1): string[] {
  const to = at + by;
  if (to < 0 || to >= items.length) return [...items];
  const moved = [...items];
  [moved[at], moved[to]] = [moved[to], moved[at]];
  return moved;
}
