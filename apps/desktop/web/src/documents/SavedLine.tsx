import { RotateCcw } from "lucide-react";

// "Saved {time}" under a document with no unsaved edits.
export function SavedLine({ savedAt, edited }: { savedAt: string | null; edited: boolean }) {
  if (savedAt === null || edited) return null;
  return (
    <p className="flex items-center gap-1.5 text-caption text-ink-3">
      <RotateCcw size={12} />
      Saved {new Date(savedAt).toLocaleString()}
    </p>
  );
}
