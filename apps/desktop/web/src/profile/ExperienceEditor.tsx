import { Plus, Trash2 } from "lucide-react";
import type { Experience } from "../lib/types";
import { Button, IconButton } from "../ui/Button";
import { Field, TextInput } from "../ui/inputs";
import { Panel } from "../ui/marks";
import { ROLE_LABELS } from "./fieldLabels";
import { ListField } from "./ListField";
import { newRole } from "./profileDraft";

type RoleText = "title" | "company" | "start" | "end";

const ROLE_CELLS: ReadonlyArray<{ key: RoleText; placeholder?: string; className: string }> = [
  { key: "title", className: "min-w-0 flex-1" },
  { key: "company", className: "min-w-0 flex-1" },
  { key: "start", placeholder: "2021-03", className: "w-[110px] shrink-0" },
  { key: "end", placeholder: "Present", className: "w-[110px] shrink-0" },
];

// The work history, one panel a role, in the order it was given. A role's
// location is not shown and stays as it was.
export function ExperienceEditor({
  value,
  onChange,
}: {
  value: Experience[];
  onChange: (value: Experience[]) => void;
}) {
  const replace = (index: number, role: Experience) => onChange(value.map((old, at) => (at === index ? role : old)));

  return (
    <div className="flex flex-col gap-3">
      {value.map((role, index) => (
        <Panel key={index} className="p-4">
          <div className="flex items-end gap-3">
            {ROLE_CELLS.map((cell) => (
              <Field key={cell.key} label={ROLE_LABELS[cell.key]} className={cell.className}>
                <TextInput
                  value={role[cell.key]}
                  placeholder={cell.placeholder}
                  onChange={(event) => replace(index, { ...role, [cell.key]: event.target.value })}
                />
              </Field>
            ))}
            <IconButton
              label="Remove role"
              className="mb-0.5"
              onClick={() => onChange(value.filter((_, at) => at !== index))}
            >
              <Trash2 size={15} />
            </IconButton>
          </div>
          <ListField
            label={ROLE_LABELS.highlights}
            hint="One achievement per line. Numbers you write here are the only numbers Marrowin will ever use."
            rows={4}
            className="mt-3"
            value={role.highlights}
            onChange={(highlights) => replace(index, { ...role, highlights })}
          />
        </Panel>
      ))}
      <Button
        size="sm"
        className="self-start"
        icon={<Plus size={13} />}
        onClick={() => onChange([...value, newRole()])}
      >
        Add role
      </Button>
    </div>
  );
}
