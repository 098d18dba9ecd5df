import { Field, SelectInput } from "../ui/inputs";
import { ADZUNA_COUNTRIES } from "./jobSearch";

export function CountrySelect({ value, onChange }: { value: string; onChange: (code: string) => void }) {
  return (
    <Field label="Country" className="w-40 shrink-0">
      <SelectInput value={value} onChange={(event) => onChange(event.target.value)}>
        {ADZUNA_COUNTRIES.map((country) => (
          <option key={country.code} value={country.code}>
            {country.name}
          </option>
        ))}
      </SelectInput>
    </Field>
  );
}
