import type { ReactNode } from "react";
import { joinCommaList, joinLineList, splitCommaList, splitLineList } from "../lib/listText";
import { Field, TextArea, TextInput } from "../ui/inputs";
import { useCommittedText } from "./useCommittedText";

// A list of short texts edited as one text, comma-separated on one line or
// one per line; the text takes the list's normal form when the field is left.
export function ListField({
  label,
  hint,
  value,
  onChange,
  comma = false,
  rows = 3,
  className,
}: {
  label: string;
  hint?: ReactNode;
  value: string[];
  onChange: (value: string[]) => void;
  comma?: boolean;
  rows?: number;
  className?: string;
}) {
  const text = useCommittedText(
    value,
    comma ? joinCommaList : joinLineList,
    comma ? splitCommaList : splitLineList,
    onChange,
  );
  return (
    <Field label={label} hint={hint} className={className}>
      {comma ? <TextInput {...text} /> : <TextArea rows={rows} className="min-h-0! text-callout" {...text} />}
    </Field>
  );
}
