import { QueryClient, QueryObserver } from "@tanstack/react-query";
import { describe, expect, it } from "vitest";
import { queryKeys, refreshAllKeys, refreshKey } from "./queryKeys";

// One cached answer under each kind of key, named for what shows it.
const SEEDED = {
  boards: queryKeys.boards,
  board: queryKeys.pipelineJobs,
  discoverList: queryKeys.jobs({ query: "rust", limit: 50 }),
  probe: queryKeys.anyJobs,
  picker: queryKeys.documentPickerJobs,
  palette: queryKeys.paletteJobs("ru"),
  job4: queryKeys.job(4),
  job5: queryKeys.job(5),
  evaluation4: queryKeys.evaluation(4),
  evaluation5: queryKeys.evaluation(5),
  counts: queryKeys.pipelineCounts,
  profile: queryKeys.profile,
  aiSettings: queryKeys.aiSettings,
  usage: queryKeys.usage,
  providers: queryKeys.providers,
  sourceKeys: queryKeys.sourceKeys,
  resume4: queryKeys.storedResume(4),
  letter4: queryKeys.storedLetter(4),
};
type Seeded = keyof typeof SEEDED;

function seededClient() {
  const client = new QueryClient();
  for (const key of Object.values(SEEDED)) client.setQueryData(key, []);
  return client;
}

const isStale = (client: QueryClient, key: readonly unknown[]) => client.getQueryState(key)?.isInvalidated ?? false;
const staleAnswers = (client: QueryClient) =>
  (Object.keys(SEEDED) as Seeded[]).filter((name) => isStale(client, SEEDED[name])).sort();

describe("query key refreshes", () => {
  it("refreshing all keys reads again at once the answers on screen and marks every other one stale", async () => {
    const client = seededClient();
    const reads: Seeded[] = [];
    const shown: Seeded[] = ["job4", "evaluation4", "discoverList", "counts"];
    for (const name of shown) {
      const queryFn = async () => {
        reads.push(name);
        return [];
      };
      new QueryObserver(client, { queryKey: SEEDED[name], queryFn, staleTime: Infinity }).subscribe(() => {});
    }
    await refreshAllKeys(client);
    expect(reads.sort()).toEqual([...shown].sort());
    // The others wait, stale, until a view shows them.
    expect(staleAnswers(client)).toEqual(
      (Object.keys(SEEDED) as Seeded[]).filter((name) => !shown.includes(name)).sort(),
    );
  });

  it("refreshing boards leaves the job lists alone", async () => {
    const client = seededClient();
    await refreshKey(client, queryKeys.boards);
    expect(staleAnswers(client)).toEqual(["boards"]);
  });

  it("compares a filter inside a key by its fields, whatever their order", async () => {
    const client = seededClient();
    await refreshKey(client, queryKeys.jobs({ limit: 50, query: "rust" }));
    expect(staleAnswers(client)).toEqual(["discoverList"]);
  });
});
