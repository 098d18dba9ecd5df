import { FileUp } from "lucide-react";
import { Button } from "../ui/Button";
import { TextArea } from "../ui/inputs";
import { Panel } from "../ui/marks";
import { pasteReadable } from "./profileDraft";

// Starts an import from a resume file or pasted text.
export function ImportPanel({
  title,
  importing,
  onPasteToggle,
  onChooseFile,
}: {
  title: string;
  importing: boolean;
  onPasteToggle: () => void;
  onChooseFile: () => void;
}) {
  return (
    <Panel className="flex items-center gap-5 p-5">
      <span className="flex size-11 shrink-0 items-center justify-center rounded-full bg-linear-to-br from-indigo to-teal text-white">
        <FileUp size={20} />
      </span>
      <div className="min-w-0 flex-1">
        <h2 className="text-body font-semibold">{title}</h2>
        <p className="text-callout text-ink-2">
          Marrowin copies facts as written and adds nothing. You review everything before it's saved.
        </p>
      </div>
      <Button variant="plain" className="shrink-0" onClick={onPasteToggle}>
        Paste text
      </Button>
      <Button variant="primary" className="shrink-0" busy={importing} onClick={onChooseFile}>
        Choose file
      </Button>
    </Panel>
  );
}

export function PasteBox({
  text,
  importing,
  onText,
  onRead,
}: {
  text: string;
  importing: boolean;
  onText: (text: string) => void;
  onRead: () => void;
}) {
  return (
    <div className="flex flex-col gap-2">
      <TextArea
        aria-label="Resume text"
        className="min-h-48 text-callout"
        placeholder="Paste your resume text"
        value={text}
        onChange={(event) => onText(event.target.value)}
      />
      <Button className="self-end" disabled={!pasteReadable(text)} busy={importing} onClick={onRead}>
        Read resume
      </Button>
    </div>
  );
}

export function ImportNotice() {
  return (
    <p className="rounded-[9px] bg-indigo/10 px-3.5 py-2.5 text-callout text-indigo">
      This is a draft from your resume. Correct anything that's wrong, then save.
    </p>
  );
}
