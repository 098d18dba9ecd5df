import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Check, Plus, Search } from "lucide-react";
import { useState } from "react";
import { api } from "../lib/api";
import { attempt } from "../lib/attempt";
import { queryKeys, refreshKey } from "../lib/queryKeys";
import type { BoardRow, SeedBoard } from "../lib/types";
import { IconInput } from "../ui/IconInput";
import { boardKey, followedKeys, matchingSuggestions } from "./boardStatus";

// The built-in list of companies with public boards, each followed in one click.
export function Suggestions({ boards }: { boards: readonly BoardRow[] }) {
  const client = useQueryClient();
  const seeds = useQuery({ queryKey: queryKeys.seeds, queryFn: api.seedBoards });
  const [filter, setFilter] = useState("");
  const followed = followedKeys(boards);

  const follow = async (seed: SeedBoard) => {
    if (await attempt(() => api.addBoard(seed.provider, seed.slug, seed.company))) {
      await refreshKey(client, queryKeys.boards);
    }
  };

  return (
    <section>
      <div className="mb-3 flex items-end justify-between gap-4">
        <div>
          <h2 className="text-headline font-semibold">Suggestions</h2>
          <p className="text-callout text-ink-2">
            Companies with public job boards, mostly in tech. Follow the ones you'd work for.
          </p>
        </div>
        <div className="w-56 shrink-0">
          <IconInput
            icon={<Search size={14} />}
            className="h-7! text-callout!"
            aria-label="Find a company"
            placeholder="Find a company"
            value={filter}
            onChange={(event) => setFilter(event.target.value)}
          />
        </div>
      </div>
      <div className="grid grid-cols-3 gap-2">
        {matchingSuggestions(seeds.data ?? [], filter).map((seed) => (
          <SuggestionButton
            key={boardKey(seed)}
            seed={seed}
            followed={followed.has(boardKey(seed))}
            onFollow={() => void follow(seed)}
          />
        ))}
      </div>
    </section>
  );
}

function SuggestionButton({ seed, followed, onFollow }: { seed: SeedBoard; followed: boolean; onFollow: () => void }) {
  return (
    <button
      type="button"
      disabled={followed}
      onClick={onFollow}
      className="group flex h-10 items-center gap-2 rounded-[9px] bg-fill pr-2 pl-3 text-left"
    >
      <span className="min-w-0 flex-1 truncate text-callout font-medium">{seed.company}</span>
      <span
        aria-hidden
        className={`flex size-6 shrink-0 items-center justify-center rounded-md transition-colors ${
          followed
            ? "bg-teal/10 text-teal"
            : "bg-surface text-ink-3 shadow-[0_0_0_0.5px_var(--color-hairline)] group-hover:bg-raised"
        }`}
      >
        {followed ? <Check size={14} /> : <Plus size={14} />}
      </span>
    </button>
  );
}
