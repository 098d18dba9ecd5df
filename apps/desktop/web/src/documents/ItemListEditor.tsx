import { ArrowDown, ArrowUp, Plus, Trash2 } from "lucide-react";
import type { GateFinding } from "../lib/types";
import { Button, IconButton } from "../ui/Button";
import { AutoTextArea } from "../ui/inputs";
import { IssueList } from "./FactCheckBanner";
import { findingsAt } from "./findings";
import { moveBy, removeAt, replaceAt } from "./listEdits";

// An editable list of texts (a role's bullets, a letter's highlights or
// paragraphs). Each row's findings are those on `{path}.{position}`.
export function ItemListEditor({
  items,
  onChange,
  issues,
  path,
  addLabel,
  itemLabel,
  removeLabel = "Remove",
}: {
  items: readonly string[];
  onChange: (items: string[]) => void;
  issues: readonly GateFinding[];
  path: string;
  addLabel: string;
  itemLabel: string;
  removeLabel?: string;
}) {
  return (
    <div className="flex flex-col gap-2">
      {items.map((item, i) => (
        <div key={i}>
          <div className="group flex items-start gap-1">
            <AutoTextArea
              aria-label={`${itemLabel} ${i + 1}`}
              className="text-callout"
              value={item}
              onChange={(event) => onChange(replaceAt(items, i, event.target.value))}
            />
            <div className="flex shrink-0 opacity-0 transition-opacity group-focus-within:opacity-100 group-hover:opacity-100">
              <IconButton
                label="Move up"
                disabled={i === 0}
                className="disabled:opacity-40"
                onClick={() => onChange(moveBy(items, i, -1))}
              >
                <ArrowUp size={14} />
              </IconButton>
              <IconButton
                label="Move down"
                disabled={i === items.length - 1}
                className="disabled:opacity-40"
                onClick={() => onChange(moveBy(items, i, 1))}
              >
                <ArrowDown size={14} />
              </IconButton>
              <IconButton label={removeLabel} onClick={() => onChange(removeAt(items, i))}>
                <Trash2 size={14} />
              </IconButton>
            </div>
          </div>
          <IssueList issues={findingsAt(issues, `${path}.${i}`)} />
        </div>
      ))}
      <div>
        <Button size="sm" variant="plain" icon={<Plus size={14} />} onClick={() => onChange([...items, ""])}>
          {addLabel}
        </Button>
      </div>
    </div>
  );
}
