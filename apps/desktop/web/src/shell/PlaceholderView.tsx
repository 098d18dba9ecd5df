import { ViewHeader } from "./ViewHeader";

// A view whose content is not built yet shows its header only.
export function PlaceholderView({ title }: { title: string }) {
  return (
    <div className="flex min-h-0 flex-1 flex-col">
      <ViewHeader title={title} />
      <div className="scroll flex-1" />
    </div>
  );
}
