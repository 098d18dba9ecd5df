import { useQuery, useQueryClient } from "@tanstack/react-query";
import type { LlmConfig } from "../lib/types";
import { useEffect, useState } from "react";
import { toast } from "sonner";
import { api } from "../lib/api";
import { attempt } from "../lib/attempt";
import { queryKeys, refreshKey } from "../lib/queryKeys";
import { ViewHeader } from "../shell/ViewHeader";
import { Panel } from "../ui/marks";
import { INITIAL_FORM, chooseCard, keyStored } from "./aiForm";
import { ModelSettings } from "./ModelSettings";
import { ProviderCards } from "./ProviderCards";
import { UsageTable } from "./UsageTable";

// The AI provider and model every AI task uses, the provider's key (sent
// once to the system keychain, never shown), tokens used, and how data is kept.
export function SettingsView() {
  const client = useQueryClient();
  const settings = useQuery({ queryKey: queryKeys.aiSettings, queryFn: api.getAiSettings });
  const [form, setForm] = useState<LlmConfig>(INITIAL_FORM);
  const [keyText, setKeyText] = useState("");
  const [saving, setSaving] = useState(false);

  // Every answer that carries a stored configuration replaces the form, the
  // re-reads after a save or a key removal and background refreshes alike.
  const stored = settings.data?.config;
  useEffect(() => {
    if (stored) setForm({ ...stored });
  }, [stored, settings.dataUpdatedAt]);

  const hasKey = keyStored(settings.data, form.provider);

  const save = async () => {
    setSaving(true);
    const saved = await attempt(async () => {
      await api.saveAiSettings(form, keyText === "" ? undefined : keyText);
    });
    if (saved) {
      setKeyText("");
      await refreshKey(client, queryKeys.aiSettings);
      toast.success("AI settings saved");
    }
    setSaving(false);
  };

  const removeKey = async () => {
    if (!(await attempt(() => api.deleteApiKey(form.provider)))) return;
    void refreshKey(client, queryKeys.aiSettings);
    toast("Key removed from keychain");
  };

  return (
    <div className="flex min-h-0 flex-1 flex-col">
      <ViewHeader title="Settings" />
      <div className="scroll flex-1">
        <div className="mx-auto flex max-w-[720px] flex-col gap-8 px-8 py-7">
          <section>
            <h2 className="text-headline font-semibold">AI model</h2>
            <p className="mt-0.5 mb-4 text-callout text-ink-2">
              Marrowin uses your own account, so you pay the provider directly. Marrowin has no servers of its own.
            </p>
            <ProviderCards
              chosen={form.provider}
              saved={stored?.provider}
              onChoose={(card) => setForm(chooseCard(form, card))}
            />
          </section>
          <ModelSettings
            form={form}
            keyText={keyText}
            keyStored={hasKey}
            saving={saving}
            onForm={setForm}
            onKeyText={setKeyText}
            onSave={() => void save()}
            onRemoveKey={() => void removeKey()}
          />
          <section>
            <h2 className="mb-3 text-headline font-semibold">AI usage</h2>
            <Panel className="p-4">
              <UsageTable />
            </Panel>
          </section>
          <section>
            <h2 className="text-headline font-semibold">Your data</h2>
            <p className="mt-1 text-callout text-ink-2">
              Jobs, your profile and notes are stored in a local database on this computer. Marrowin has no account and
              no cloud. Job boards are contacted directly, and AI calls go straight to the provider you chose.
            </p>
          </section>
        </div>
      </div>
    </div>
  );
}
