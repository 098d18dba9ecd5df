import { useCallback, useEffect, useRef, useState } from "react";
import { errorText } from "../lib/api";
import type { GateFinding, LetterPreview, ResumePreview } from "../lib/types";
import { LivePreview, type PreviewAnswer } from "./livePreview";

export interface PreviewState {
  pages: string[];
  issues: GateFinding[];
  error: string | null;
  words: number; // the letter's word count; 0 for a resume
}

const EMPTY: PreviewState = { pages: [], issues: [], error: null, words: 0 };

// An editor's live preview. A new preview is asked whenever `render`
// changes (the editor memoises it on what the preview shows); null means
// there is nothing to show, and an answer still pending is dropped.
// Between a change and its answer the old pages stay; a failure keeps them
// and shows its text instead.
export function usePreview(render: (() => Promise<ResumePreview | LetterPreview>) | null) {
  const [state, setState] = useState<PreviewState>(EMPTY);
  const preview = useRef<LivePreview<ResumePreview | LetterPreview> | null>(null);

  useEffect(() => {
    const live = new LivePreview<ResumePreview | LetterPreview>(
      (answer: PreviewAnswer<ResumePreview | LetterPreview>) =>
        setState((previous) =>
          answer.ok
            ? {
                pages: answer.value.pages,
                issues: answer.value.issues,
                error: null,
                words: "words" in answer.value ? answer.value.words : 0,
              }
            : { ...previous, error: errorText(answer.error) },
        ),
    );
    preview.current = live;
    return () => live.stop();
  }, []);

  useEffect(() => {
    if (render) preview.current?.change(render);
    else preview.current?.clear();
  }, [render]);

  const clearPages = useCallback(() => setState((previous) => ({ ...previous, pages: [] })), []);
  return { ...state, clearPages };
}
