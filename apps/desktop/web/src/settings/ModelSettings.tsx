import { KeyRound, ShieldCheck } from "lucide-react";
import type { LlmConfig } from "../lib/types";
import { attempt } from "../lib/attempt";
import { openUrl } from "../lib/shell";
import { Button } from "../ui/Button";
import { Segmented } from "../ui/controls";
import { Field, TextInput } from "../ui/inputs";
import { IconInput } from "../ui/IconInput";
import { Panel } from "../ui/marks";
import { addressHint, cardOf, needsKey, saveBlocked } from "./aiForm";

const EFFORTS = [
  { value: "low", label: "Quick" },
  { value: "medium", label: "Balanced" },
  { value: "high", label: "Thorough" },
];

// The model, the provider's own setting (thoroughness or server address),
// the key field and the buttons that store them.
export function ModelSettings({
  form,
  keyText,
  keyStored,
  saving,
  onForm,
  onKeyText,
  onSave,
  onRemoveKey,
}: {
  form: LlmConfig;
  keyText: string;
  keyStored: boolean;
  saving: boolean;
  onForm: (form: LlmConfig) => void;
  onKeyText: (text: string) => void;
  onSave: () => void;
  onRemoveKey: () => void;
}) {
  const card = cardOf(form.provider);
  const address = addressHint(form.provider);

  return (
    <Panel className="flex flex-col gap-4 p-5">
      <div className="grid grid-cols-2 gap-4">
        <Field label="Model" hint="Type any model name your provider supports">
          <TextInput
            list="model-options"
            value={form.model}
            spellCheck={false}
            onChange={(event) => onForm({ ...form, model: event.target.value })}
          />
          <datalist id="model-options">
            {card.models.map((model) => (
              <option key={model} value={model} />
            ))}
          </datalist>
        </Field>
        {form.provider === "anthropic" ? (
          <Field label="Thoroughness" hint="Higher is more careful and uses more tokens">
            <Segmented
              value={form.effort ?? "medium"}
              options={EFFORTS}
              onChange={(effort) => onForm({ ...form, effort })}
            />
          </Field>
        ) : (
          <Field label="Server address" hint={address.hint}>
            <TextInput
              value={form.base_url ?? ""}
              placeholder={address.placeholder}
              spellCheck={false}
              onChange={(event) => onForm({ ...form, base_url: event.target.value })}
            />
          </Field>
        )}
      </div>
      {needsKey(form.provider) && (
        <Field label="API key" hint={<KeyHintLine keyUrl={card.keyUrl} />}>
          <IconInput
            icon={<KeyRound size={14} />}
            type="password"
            autoComplete="off"
            spellCheck={false}
            value={keyText}
            placeholder={keyStored ? "Saved. Paste a new key to replace it." : "Paste your key"}
            onChange={(event) => onKeyText(event.target.value)}
          />
        </Field>
      )}
      <div className="flex justify-end gap-2">
        {needsKey(form.provider) && keyStored && (
          <Button variant="danger" onClick={onRemoveKey}>
            Remove key
          </Button>
        )}
        <Button
          variant="primary"
          busy={saving}
          disabled={saveBlocked(form.provider, keyStored, keyText)}
          onClick={onSave}
        >
          Save
        </Button>
      </div>
    </Panel>
  );
}

function KeyHintLine({ keyUrl }: { keyUrl: string | null }) {
  return (
    <span className="inline-flex flex-wrap items-center gap-1.5">
      <ShieldCheck size={13} className="text-teal" />
      Stored in your system keychain, never in Marrowin's files.
      {keyUrl && (
        <button
          type="button"
          className="text-selection hover:underline"
          onClick={() => void attempt(() => openUrl(keyUrl))}
        >
          Get a key
        </button>
      )}
    </span>
  );
}
