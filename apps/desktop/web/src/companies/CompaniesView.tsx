import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { api } from "../lib/api";
import { queryKeys, refreshKey } from "../lib/queryKeys";
import { ViewHeader } from "../shell/ViewHeader";
import { Segmented } from "../ui/controls";
import { Panel } from "../ui/marks";
import { enabledCount } from "./boardStatus";
import { FollowBoardForm } from "./FollowBoardForm";
import { FollowingList } from "./FollowingList";
import { Suggestions } from "./Suggestions";
import { WatchSearchForm } from "./WatchSearchForm";

type AddMode = "link" | "search";

const MODES = [
  { value: "link", label: "Careers page" },
  { value: "search", label: "Job search" },
] as const;

const MODE_TEXTS: Record<AddMode, { heading: string; line: string }> = {
  link: {
    heading: "Follow a company",
    line: "Marrowin reads public job boards directly. It never logs in or scrapes LinkedIn.",
  },
  search: { heading: "Watch a job search", line: "New matches show up in Discover each time you check for jobs." },
};

// Everything a scan reads: followed company boards and watched job searches.
export function CompaniesView() {
  const client = useQueryClient();
  const [mode, setMode] = useState<AddMode>("link");
  const boards = useQuery({ queryKey: queryKeys.boards, queryFn: api.listBoards });
  const list = boards.data ?? [];
  const refreshBoards = () => void refreshKey(client, queryKeys.boards);

  return (
    <div className="flex min-h-0 flex-1 flex-col">
      <ViewHeader title="Companies" status={`Following ${enabledCount(list)}`} />
      <div className="scroll flex-1">
        <div className="mx-auto flex max-w-[860px] flex-col gap-8 px-8 py-7">
          <section>
            <div className="mb-3 flex items-end justify-between gap-4">
              <div>
                <h2 className="text-headline font-semibold">{MODE_TEXTS[mode].heading}</h2>
                <p className="text-callout text-ink-2">{MODE_TEXTS[mode].line}</p>
              </div>
              <Segmented value={mode} options={MODES} onChange={setMode} />
            </div>
            <Panel className="p-4">
              {mode === "link" ? (
                <FollowBoardForm onAdded={refreshBoards} />
              ) : (
                <WatchSearchForm onAdded={refreshBoards} />
              )}
            </Panel>
          </section>
          {list.length > 0 && <FollowingList boards={list} />}
          <Suggestions boards={list} />
        </div>
      </div>
    </div>
  );
}
