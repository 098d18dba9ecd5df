import { Check } from "lucide-react";
import type { Provider } from "../lib/types";
import { AI_PROVIDERS, type AiProviderCard } from "./aiForm";

// One card a provider; the chosen one is tinted, the saved one checked.
// The chosen card is marked by its fill, with a faint edge inside its box,
// and never by a ring: the one ring a card shows is the focus outline.
export function ProviderCards({
  chosen,
  saved,
  onChoose,
}: {
  chosen: Provider;
  saved: Provider | undefined;
  onChoose: (card: AiProviderCard) => void;
}) {
  return (
    <div className="grid grid-cols-2 gap-2">
      {AI_PROVIDERS.map((card) => (
        <button
          key={card.id}
          type="button"
          aria-pressed={card.id === chosen}
          onClick={() => onChoose(card)}
          className={`flex flex-col justify-start rounded-[11px] p-3.5 text-left transition-colors ${
            card.id === chosen
              ? "bg-[color-mix(in_srgb,var(--color-selection)_14%,var(--color-surface))] shadow-[inset_0_0_0_1px_color-mix(in_srgb,var(--color-selection)_40%,transparent)]"
              : "bg-surface shadow-[0_0_0_0.5px_var(--color-hairline)] hover:bg-raised"
          }`}
        >
          <span className="flex items-center justify-between gap-2">
            <span className="text-body font-semibold">{card.name}</span>
            {card.id === saved && <Check size={16} className="text-teal" aria-label="Saved" />}
          </span>
          <span className="block text-callout text-ink-2">{card.blurb}</span>
        </button>
      ))}
    </div>
  );
}
