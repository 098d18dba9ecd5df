// The elements of the board's columns, found from the board's element by
// its children: a search of the board's subtree would pass every card, and
// the board holds up to 2,000 of them.

// The column sections, in board order; each names its status.
export const columnSections = (board: HTMLElement): HTMLElement[] =>
  ([...board.children] as HTMLElement[]).filter((child) => child.dataset.status !== undefined);

// The scrolling bodies of the columns, which hold their cards.
export const columnBodies = (board: HTMLElement): HTMLElement[] =>
  columnSections(board).flatMap((section) =>
    ([...section.children] as HTMLElement[]).filter((child) => child.dataset.columnBody !== undefined),
  );
