import { useMemo, useState } from "react";
import type { Template } from "../lib/types";

// A document as its editor holds it: the document and its template, when it
// was last saved, and whether it has edits since. The changes keep their
// identity from render to render, so that effects may depend on them.
export function useEditedDocument<Doc>() {
  const [doc, setDoc] = useState<Doc | null>(null);
  const [template, setTemplate] = useState<Template>("clean");
  const [savedAt, setSavedAt] = useState<string | null>(null);
  const [edited, setEdited] = useState(false);

  const changes = useMemo(
    () => ({
      edit: (next: Doc) => {
        setDoc(next);
        setEdited(true);
      },
      editTemplate: (next: Template) => {
        setTemplate(next);
        setEdited(true);
      },
      // A document the back end answered, loaded or written.
      take: (saved: { doc: Doc; template: Template; saved_at: string | null }) => {
        setDoc(saved.doc);
        setTemplate(saved.template);
        setSavedAt(saved.saved_at);
        setEdited(false);
      },
      clear: () => setDoc(null),
      markSaved: () => {
        setSavedAt(new Date().toISOString());
        setEdited(false);
      },
    }),
    [],
  );

  return { doc, template, savedAt, edited, ...changes };
}
