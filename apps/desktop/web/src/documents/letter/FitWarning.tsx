import { TriangleAlert } from "lucide-react";

// The back end's warning that the job scored a weak experience match.
export function FitWarning({ text }: { text: string }) {
  return (
    <p className="flex gap-2 rounded-[10px] bg-amber/12 px-3 py-2.5 text-callout text-amber">
      <TriangleAlert size={15} className="mt-px shrink-0" />
      <span>{text}</span>
    </p>
  );
}
