import type { Language } from "../lib/types";
import { Field, TextArea } from "../ui/inputs";
import { PROFILE_LABELS } from "./fieldLabels";
import { languagesText, parseLanguages } from "./profileDraft";
import { useCommittedText } from "./useCommittedText";

export function LanguagesField({ value, onChange }: { value: Language[]; onChange: (value: Language[]) => void }) {
  const text = useCommittedText(value, languagesText, parseLanguages, onChange);
  return (
    <Field
      label={PROFILE_LABELS.languages}
      hint="One per line, with your level, for example: English, C1"
      className="col-span-2"
    >
      <TextArea rows={2} className="min-h-0! text-callout" {...text} />
    </Field>
  );
}
