import type { ReactNode } from "react";
import { PagePreview } from "./PagePreview";

// Under the header: the editing column at the left, the pages at the right.
export function EditorBody({
  pages,
  error,
  children,
}: {
  pages: readonly string[];
  error: string | null;
  children: ReactNode;
}) {
  return (
    <div className="flex min-h-0 flex-1">
      <div className="scroll w-[460px] shrink-0 border-r-[0.5px] border-hairline">{children}</div>
      <PagePreview pages={pages} error={error} />
    </div>
  );
}
