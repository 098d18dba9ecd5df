import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useEffect, useRef, useState } from "react";
import { toast } from "sonner";
import { api } from "../lib/api";
import { attempt, attemptAnswer } from "../lib/attempt";
import { queryKeys, refreshKey } from "../lib/queryKeys";
import { openFileDialog } from "../lib/shell";
import type { Profile, ResumeSource } from "../lib/types";
import { ViewHeader } from "../shell/ViewHeader";
import { Button } from "../ui/Button";
import { AboutYou } from "./AboutYou";
import { ExperienceEditor } from "./ExperienceEditor";
import { ImportNotice, ImportPanel, PasteBox } from "./ImportPanel";
import { LookingFor } from "./LookingFor";
import { brokenTextMessage, draftChanged, fieldWithBrokenText, importTitle } from "./profileDraft";

const RESUME_FILTER = { name: "Resume", extensions: ["pdf", "txt", "md"] };

// The one candidate profile, edited as a draft of the stored one and stored
// as a new version on save. An import only fills the draft.
export function ProfileView() {
  const client = useQueryClient();
  const stored = useQuery({ queryKey: queryKeys.profile, queryFn: api.getProfile });
  const [draft, setDraft] = useState<Profile | null>(null);
  const [importing, setImporting] = useState(false);
  const [saving, setSaving] = useState(false);
  const saveRunning = useRef(false);
  const [pasteText, setPasteText] = useState("");
  const [pasteOpen, setPasteOpen] = useState(false);
  const [notice, setNotice] = useState(false);

  // The first answer becomes the draft; later answers only change what the
  // draft is compared with.
  useEffect(() => {
    if (stored.data) setDraft((current) => current ?? stored.data);
  }, [stored.data]);

  if (!draft) return null;
  const changed = draftChanged(draft, stored.data);

  const runImport = async (source: ResumeSource) => {
    setImporting(true);
    const imported = await attemptAnswer(() => api.importResume(source));
    setImporting(false);
    if (!imported) return;
    setDraft(imported.answer);
    setNotice(true);
    setPasteOpen(false);
    toast.success("Resume read", { description: "Check every field below, then save." });
  };

  // Cancelling the dialog does nothing.
  const chooseFile = async () => {
    const chosen = await attemptAnswer(() => openFileDialog(RESUME_FILTER));
    if (chosen?.answer) await runImport({ path: chosen.answer });
  };

  // One save at a time, so two quick presses store one version; the ref
  // also holds back a second press that comes before the button is redrawn.
  const save = async () => {
    const broken = fieldWithBrokenText(draft);
    if (broken) {
      toast.error(brokenTextMessage(broken));
      return;
    }
    if (saveRunning.current) return;
    saveRunning.current = true;
    setSaving(true);
    const saved = await attempt(async () => {
      await api.saveProfile(draft);
      await refreshKey(client, queryKeys.profile);
    });
    saveRunning.current = false;
    setSaving(false);
    if (!saved) return;
    setNotice(false);
    toast.success("Profile saved");
  };

  const discard = () => {
    if (stored.data) setDraft(stored.data);
    setNotice(false);
  };

  return (
    <div className="flex min-h-0 flex-1 flex-col">
      <ViewHeader title="Profile">
        {changed && (
          <Button variant="plain" onClick={discard}>
            Discard changes
          </Button>
        )}
        <Button variant="primary" disabled={!changed} busy={saving} onClick={() => void save()}>
          Save profile
        </Button>
      </ViewHeader>
      <div className="scroll flex-1">
        <div className="mx-auto flex max-w-[820px] flex-col gap-8 px-8 py-7">
          <ImportPanel
            title={importTitle(draft)}
            importing={importing}
            onPasteToggle={() => setPasteOpen((open) => !open)}
            onChooseFile={() => void chooseFile()}
          />
          {pasteOpen && (
            <PasteBox
              text={pasteText}
              importing={importing}
              onText={setPasteText}
              onRead={() => void runImport({ text: pasteText })}
            />
          )}
          {notice && <ImportNotice />}
          <AboutYou draft={draft} onChange={setDraft} />
          <section className="flex flex-col gap-4">
            <h2 className="text-headline font-semibold">Experience</h2>
            <ExperienceEditor value={draft.experience} onChange={(experience) => setDraft({ ...draft, experience })} />
          </section>
          <LookingFor draft={draft} onChange={setDraft} />
        </div>
      </div>
    </div>
  );
}
