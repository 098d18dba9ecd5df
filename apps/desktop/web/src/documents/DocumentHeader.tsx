import type { ReactNode } from "react";
import type { Template } from "../lib/types";
import { ViewHeader } from "../shell/ViewHeader";
import { Segmented } from "../ui/controls";

const TEMPLATES = [
  { value: "clean", label: "Clean" },
  { value: "modern", label: "Modern" },
] as const;

const PAPERS = [
  { value: "a4", label: "A4" },
  { value: "us-letter", label: "Letter" },
] as const;

type Paper = (typeof PAPERS)[number]["value"];

// Any paper but US Letter prints on A4, so the switch shows A4 for it.
export const paperChoice = (paper: string): Paper => (paper === "us-letter" ? "us-letter" : "a4");

// The header both editors share: the kind switch and job picker at the left,
// then the template and paper switches and the editor's own buttons. The
// groups' own gaps move the window like the rest of the strip.
export function DocumentHeader({
  leading,
  template,
  onTemplate,
  paper,
  onPaper,
  children,
}: {
  leading: ReactNode;
  template?: Template;
  onTemplate?: (template: Template) => void;
  paper?: string;
  onPaper?: (paper: Paper) => void;
  children?: ReactNode;
}) {
  return (
    <ViewHeader
      title="Documents"
      titleHidden
      leading={
        <div className="flex min-w-0 items-center gap-2" data-drag-region>
          {leading}
        </div>
      }
    >
      <div className="flex shrink-0 items-center gap-2" data-drag-region>
        {template !== undefined && onTemplate && (
          <Segmented value={template} options={TEMPLATES} onChange={onTemplate} />
        )}
        {paper !== undefined && onPaper && <Segmented value={paperChoice(paper)} options={PAPERS} onChange={onPaper} />}
        {children}
      </div>
    </ViewHeader>
  );
}
