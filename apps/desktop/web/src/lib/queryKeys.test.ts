import { QueryClient } from "@tanstack/react-query";
import { describe, expect, it } from "vitest";
import { queryKeys, refreshAfterJobChange, refreshKey, type JobChange } from "./queryKeys";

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

const LISTS: Seeded[] = ["board", "discoverList", "probe", "picker", "palette"];

describe("query key refreshes", () => {
  it.each<[string, JobChange, Seeded[]]>([
    ["a status move", { kind: "status", id: 4 }, [...LISTS, "counts", "job4"]],
    ["a star", { kind: "star", id: 4 }, [...LISTS, "job4"]],
    ["a score", { kind: "score", id: 4 }, [...LISTS, "counts", "job4", "evaluation4", "usage"]],
    ["a job added by hand", { kind: "added" }, [...LISTS, "counts"]],
    ["a scan", { kind: "scan" }, [...LISTS, "counts", "job4", "job5", "boards"]],
  ])("after %s refresh what it can alter and nothing else", async (_name, change, expected) => {
    const client = seededClient();
    await refreshAfterJobChange(client, change);
    expect(staleAnswers(client)).toEqual([...expected].sort());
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
