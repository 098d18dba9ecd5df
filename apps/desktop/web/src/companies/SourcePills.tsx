import type { ProviderInfo } from "../lib/types";

// The job services to choose from, one pill each.
export function SourcePills({
  sources,
  selected,
  onSelect,
}: {
  sources: readonly ProviderInfo[];
  selected: string;
  onSelect: (id: string) => void;
}) {
  return (
    <div role="radiogroup" aria-label="Job search source" className="flex flex-wrap gap-1.5">
      {sources.map((source) => {
        const checked = source.id === selected;
        return (
          <button
            key={source.id}
            type="button"
            role="radio"
            aria-checked={checked}
            onClick={() => onSelect(source.id)}
            className={`h-7 rounded-full px-3 text-callout font-medium transition-colors ${
              checked ? "bg-selection text-white" : "bg-fill text-ink-2 hover:text-ink"
            }`}
          >
            {source.name}
          </button>
        );
      })}
    </div>
  );
}
