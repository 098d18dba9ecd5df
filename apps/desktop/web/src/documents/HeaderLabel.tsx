import type { ReactNode } from "react";

// A header button's label, kept for assistive technology only when the
// window is too narrow for the header's controls to stand side by side;
// the button's tooltip names it then.
export function HeaderLabel({ children }: { children: ReactNode }) {
  return <span className="max-[1280px]:sr-only">{children}</span>;
}
