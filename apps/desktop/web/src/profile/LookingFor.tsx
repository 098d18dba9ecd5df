import type { Preferences, Profile } from "../lib/types";
import { Switch } from "../ui/controls";
import { Field, NumberInput, TextInput } from "../ui/inputs";
import { PREFERENCE_LABELS } from "./fieldLabels";
import { ListField } from "./ListField";
import { salaryFloor, withPreference } from "./profileDraft";

type ListKey = "target_roles" | "locations" | "career_goals" | "deal_breakers" | "energizing" | "draining";
type FlagKey = "remote_ok" | "relocation_ok" | "needs_sponsorship";

const FLAGS: readonly FlagKey[] = ["remote_ok", "relocation_ok", "needs_sponsorship"];

// The four one-per-line lists, left column first.
const LINE_LISTS: ReadonlyArray<{ key: ListKey; hint?: string }> = [
  { key: "career_goals", hint: "One per line" },
  { key: "deal_breakers", hint: "One per line" },
  { key: "energizing" },
  { key: "draining" },
];

// What the user looks for: the facts the eligibility, language and location
// checks and the career fit are judged against.
export function LookingFor({ draft, onChange }: { draft: Profile; onChange: (draft: Profile) => void }) {
  const preferences = draft.preferences;
  const set = <K extends keyof Preferences>(key: K, value: Preferences[K]) =>
    onChange(withPreference(draft, key, value));

  return (
    <section className="grid grid-cols-2 gap-4">
      <div className="col-span-2">
        <h2 className="text-headline font-semibold">What you're looking for</h2>
        <p className="text-callout text-ink-2">
          Used for the eligibility, language and location checks, and for career fit.
        </p>
      </div>
      <ListField
        label={PREFERENCE_LABELS.target_roles}
        comma
        value={preferences.target_roles}
        onChange={(v) => set("target_roles", v)}
      />
      <ListField
        label={PREFERENCE_LABELS.locations}
        comma
        value={preferences.locations}
        onChange={(v) => set("locations", v)}
      />
      <Field
        label={PREFERENCE_LABELS.work_authorization}
        hint="Citizenships and permits, for example: Indian citizen, UK Skilled Worker visa"
      >
        <TextInput
          value={preferences.work_authorization}
          onChange={(event) => set("work_authorization", event.target.value)}
        />
      </Field>
      <div className="flex items-start gap-3">
        <Field label={PREFERENCE_LABELS.salary_floor} className="min-w-0 flex-1">
          <NumberInput
            value={preferences.salary_floor ?? ""}
            onChange={(event) => set("salary_floor", salaryFloor(event.target.value))}
          />
        </Field>
        <Field label={PREFERENCE_LABELS.salary_currency} className="w-[90px] shrink-0">
          <TextInput
            value={preferences.salary_currency}
            placeholder="USD"
            onChange={(event) => set("salary_currency", event.target.value.toUpperCase())}
          />
        </Field>
      </div>
      <div className="col-span-2 flex flex-wrap gap-x-6 gap-y-3">
        {FLAGS.map((key) => (
          <label key={key} className="flex items-center gap-2.5 text-callout">
            <Switch checked={preferences[key]} label={PREFERENCE_LABELS[key]} onChange={(on) => set(key, on)} />
            {PREFERENCE_LABELS[key]}
          </label>
        ))}
      </div>
      {LINE_LISTS.map((list) => (
        <ListField
          key={list.key}
          label={PREFERENCE_LABELS[list.key]}
          hint={list.hint}
          value={preferences[list.key]}
          onChange={(v) => set(list.key, v)}
        />
      ))}
    </section>
  );
}
