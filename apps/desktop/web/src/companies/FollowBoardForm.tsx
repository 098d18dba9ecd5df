import { useQuery } from "@tanstack/react-query";
import { useState } from "react";
import { toast } from "sonner";
import { api } from "../lib/api";
import { attempt } from "../lib/attempt";
import { queryKeys } from "../lib/queryKeys";
import { Button } from "../ui/Button";
import { Field, TextInput } from "../ui/inputs";
import { LINK_PLACEHOLDER, isAskable, linkHint } from "./followLink";

// Follows a company from the link of its careers page, once the back end
// has recognised the link as a board it can read.
export function FollowBoardForm({ onAdded }: { onAdded: () => void }) {
  const [link, setLink] = useState("");
  const [name, setName] = useState("");
  const [busy, setBusy] = useState(false);
  const detect = useQuery({
    queryKey: queryKeys.detect(link),
    queryFn: () => api.detectBoard(link),
    enabled: isAskable(link),
  });
  const board = isAskable(link) ? detect.data : undefined;
  const hint = linkHint(link, board);

  const follow = async () => {
    if (!board) return;
    setBusy(true);
    const added = await attempt(() => api.addBoard(board.provider, board.slug, name));
    setBusy(false);
    if (!added) return;
    toast.success(`Following ${name.trim() || board.slug}`);
    setLink("");
    setName("");
    onAdded();
  };

  return (
    <div className="flex items-start gap-3">
      <Field
        label="Careers page link"
        className="min-w-0 flex-1"
        hint={<span className={hint.tone === "found" ? "text-teal-ink" : undefined}>{hint.text}</span>}
      >
        <TextInput
          value={link}
          placeholder={LINK_PLACEHOLDER}
          spellCheck={false}
          onChange={(event) => setLink(event.target.value.trim())}
        />
      </Field>
      <Field label="Company name" className="w-[200px] shrink-0">
        <TextInput value={name} placeholder={board?.slug ?? "Acme"} onChange={(event) => setName(event.target.value)} />
      </Field>
      {/* Lines up with the inputs, below their labels, whatever the hint's length. */}
      <Button variant="primary" className="mt-6 shrink-0" disabled={!board} busy={busy} onClick={() => void follow()}>
        Follow
      </Button>
    </div>
  );
}
