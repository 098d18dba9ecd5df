import { QueryClient } from "@tanstack/react-query";
import { describe, expect, it } from "vitest";
import { queryKeys, refreshAfterJobChange, refreshKey } from "./queryKeys";
import { bandKey, SOURCE_LABELS, STATUS_LABELS } from "./vocabulary";

describe("bandKey", () => {
  it.each([
    ["Strong Fit", "strong"],
    ["Good Fit", "good"],
    ["Moderate Fit", "moderate"],
    ["Weak Fit", "weak"],
    ["Poor Fit", "weak"],
    ["Ineligible", "ineligible"],
    ["strong fit", "none"],
    ["toString", "none"],
    [null, "none"],
  ])("of %j is %s", (band, key) => {
    expect(bandKey(band)).toBe(key);
  });
});

describe("labels", () => {
  it("name every status and every source", () => {
    expect(Object.keys(STATUS_LABELS)).toHaveLength(12);
    expect(STATUS_LABELS.skip).toBe("Skipped");
    expect(Object.keys(SOURCE_LABELS)).toHaveLength(19);
    expect(SOURCE_LABELS.manual).toBe("Added by you");
  });
});

describe("query key refreshes", () => {
  function seededClient() {
    const client = new QueryClient();
    const keys = [
      queryKeys.boards,
      queryKeys.pipelineJobs,
      queryKeys.jobs({ query: "rust", limit: 50 }),
      queryKeys.job(4),
      queryKeys.pipelineCounts,
    ];
    for (const key of keys) client.setQueryData(key, []);
    return client;
  }
  const stale = (client: QueryClient, key: readonly unknown[]) => client.getQueryState(key)?.isInvalidated ?? false;

  it("refreshing boards leaves the job lists alone", async () => {
    const client = seededClient();
    await refreshKey(client, queryKeys.boards);
    expect(stale(client, queryKeys.boards)).toBe(true);
    expect(stale(client, queryKeys.pipelineJobs)).toBe(false);
    expect(stale(client, queryKeys.pipelineCounts)).toBe(false);
  });

  it("a job change refreshes every key", async () => {
    const client = seededClient();
    await refreshAfterJobChange(client);
    for (const key of [queryKeys.boards, queryKeys.pipelineJobs, queryKeys.job(4), queryKeys.pipelineCounts]) {
      expect(stale(client, key)).toBe(true);
    }
  });

  it("compares a filter inside a key by its fields, whatever their order", async () => {
    const client = seededClient();
    await refreshKey(client, queryKeys.jobs({ limit: 50, query: "rust" }));
    expect(stale(client, queryKeys.jobs({ query: "rust", limit: 50 }))).toBe(true);
    expect(stale(client, queryKeys.pipelineJobs)).toBe(false);
  });
});
