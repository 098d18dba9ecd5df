import type { Preferences, Profile } from "../lib/types";
import { Switch } from "../ui/controls";
import { Field, NumberInput, TextInput } from "../ui/inputs";
import { ListField } from "./ListField";
import { salaryFloor, withPreference } from "./profileDraft";

type ListKey = "target_roles" | "locations" | "career_goals" | "deal_breakers" | "energizing" | "draining";
type FlagKey = "remote_ok" | "relocation_ok" | "needs_sponsorship";

const FLAGS: ReadonlyArray<{ key: FlagKey; label: string }> = [
  { key: "remote_ok", label: "Open to remote" },
  { key: "relocation_ok", label: "Open to relocating" },
  { key: "needs_sponsorship", label: "Need visa sponsorship" },
];

// The four one-per-line lists, left column first.
const LINE_LISTS: ReadonlyArray<{ key: ListKey; label: string; hint?: string }> = [
  { key: "career_goals", label: "Career goals", hint: "One per line" },
  { key: "deal_breakers", label: "Deal-breakers", hint: "One per line" },
  { key: "energizing", label: "Work that energizes you" },
  { key: "draining", label: "Work that drains you" },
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
      <ListField label="Target roles" comma value={preferences.target_roles} onChange={(v) => set("target_roles", v)} />
      <ListField label="Locations" comma value={preferences.locations} onChange={(v) => set("locations", v)} />
      <Field
        label="Work authorization"
        hint="Citizenships and permits, for example: Indian citizen, UK Skilled Worker visa"
      >
        <TextInput
          value={preferences.work_authorization}
          onChange={(event) => set("work_authorization", event.target.value)}
        />
      </Field>
      <div className="flex items-start gap-3">
        <Field label="Minimum salary" className="min-w-0 flex-1">
          <NumberInput
            value={preferences.salary_floor ?? ""}
            onChange={(event) => set("salary_floor", salaryFloor(event.target.value))}
          />
        </Field>
        <Field label="Currency" className="w-[90px] shrink-0">
          <TextInput
            value={preferences.salary_currency}
            placeholder="USD"
            onChange={(event) => set("salary_currency", event.target.value.toUpperCase())}
          />
        </Field>
      </div>
      <div className="col-span-2 flex flex-wrap gap-x-6 gap-y-3">
        {FLAGS.map((flag) => (
          <label key={flag.key} className="flex items-center gap-2.5 text-callout">
            <Switch checked={preferences[flag.key]} label={flag.label} onChange={(on) => set(flag.key, on)} />
            {flag.label}
          </label>
        ))}
      </div>
      {LINE_LISTS.map((list) => (
        <ListField
          key={list.key}
          label={list.label}
          hint={list.hint}
          value={preferences[list.key]}
          onChange={(v) => set(list.key, v)}
        />
      ))}
    </section>
  );
}
