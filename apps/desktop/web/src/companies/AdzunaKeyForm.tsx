import { useState } from "react";
import { toast } from "sonner";
import { api } from "../lib/api";
import { attempt } from "../lib/attempt";
import { openUrl } from "../lib/shell";
import { Button } from "../ui/Button";
import { Field, TextInput } from "../ui/inputs";

const SIGN_UP_URL = "https://developer.adzuna.com/signup";
const SIGN_UP_HOST = new URL(SIGN_UP_URL).host;

// The user's own Adzuna key pair, sent once to the system keychain.
export function AdzunaKeyForm({ onSaved }: { onSaved: () => void }) {
  const [appId, setAppId] = useState("");
  const [appKey, setAppKey] = useState("");
  const [busy, setBusy] = useState(false);
  const incomplete = appId.trim() === "" || appKey.trim() === "";

  const save = async () => {
    setBusy(true);
    const saved = await attempt(() => api.saveAdzunaKey(appId, appKey));
    setBusy(false);
    if (!saved) return;
    toast.success("Adzuna key saved to your keychain");
    onSaved();
  };

  return (
    <div className="rounded-[10px] bg-fill p-3.5">
      <h3 className="text-body font-semibold">Adzuna needs your own free API key</h3>
      <p className="mb-3 text-callout text-ink-2">
        Sign up at{" "}
        <button
          type="button"
          className="text-selection hover:underline"
          onClick={() => void attempt(() => openUrl(SIGN_UP_URL))}
        >
          {SIGN_UP_HOST}
        </button>
        , then copy the app ID and key from your dashboard. They're stored in your system keychain.
      </p>
      <div className="flex items-end gap-3">
        <Field label="App ID" className="min-w-0 flex-1">
          <TextInput
            value={appId}
            autoComplete="off"
            spellCheck={false}
            onChange={(event) => setAppId(event.target.value)}
          />
        </Field>
        <Field label="App key" className="min-w-0 flex-1">
          <TextInput
            type="password"
            value={appKey}
            autoComplete="off"
            spellCheck={false}
            onChange={(event) => setAppKey(event.target.value)}
          />
        </Field>
        <Button className="shrink-0" disabled={incomplete} busy={busy} onClick={() => void save()}>
          Save key
        </Button>
      </div>
    </div>
  );
}
