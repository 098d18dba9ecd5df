import type { Profile } from "../lib/types";
import { Field, TextArea, TextInput } from "../ui/inputs";
import { PROFILE_LABELS } from "./fieldLabels";
import { LanguagesField } from "./LanguagesField";
import { ListField } from "./ListField";

type AboutText = "name" | "email" | "headline" | "location";

const TEXT_FIELDS: ReadonlyArray<{ key: AboutText; placeholder?: string }> = [
  { key: "name" },
  { key: "email" },
  { key: "headline", placeholder: "Senior backend engineer" },
  { key: "location", placeholder: "Bengaluru, India" },
];

export function AboutYou({ draft, onChange }: { draft: Profile; onChange: (draft: Profile) => void }) {
  return (
    <section className="grid grid-cols-2 gap-4">
      <h2 className="col-span-2 text-headline font-semibold">About you</h2>
      {TEXT_FIELDS.map((field) => (
        <Field key={field.key} label={PROFILE_LABELS[field.key]}>
          <TextInput
            value={draft[field.key]}
            placeholder={field.placeholder}
            onChange={(event) => onChange({ ...draft, [field.key]: event.target.value })}
          />
        </Field>
      ))}
      <Field label={PROFILE_LABELS.summary} className="col-span-2">
        <TextArea
          className="text-callout"
          value={draft.summary}
          onChange={(event) => onChange({ ...draft, summary: event.target.value })}
        />
      </Field>
      <ListField
        label={PROFILE_LABELS.skills}
        hint="Separate with commas"
        comma
        className="col-span-2"
        value={draft.skills}
        onChange={(skills) => onChange({ ...draft, skills })}
      />
      <LanguagesField value={draft.languages} onChange={(languages) => onChange({ ...draft, languages })} />
    </section>
  );
}
