import { QueryObserver, type QueryClient } from "@tanstack/react-query";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { queryKeys } from "../lib/queryKeys";
import type { JobSummary, Status } from "../lib/types";
import { createQueryClient } from "../queryClient";

// A back end behind the bridge: a store of job statuses, and status moves
// that wait until the test answers them, each accepting or refusing. While
// `held` is a list, board reads are answered at once but reach the page
// only when the test delivers them.
const store = new Map<number, Status>();
const sent: Array<{ id: number; status: Status; answer: (accept: boolean) => void }> = [];
const reads = { list_jobs: 0, pipeline_counts: 0 };
let held: Array<() => void> | null = null;

vi.mock("../lib/bridge", () => ({
  invoke: vi.fn(async (command: string, args: Record<string, unknown>) => {
    if (command === "list_jobs") {
      reads.list_jobs++;
      const answer = [...store].map(([id, status]) => ({ id, status, company: `Company ${id}` }));
      return held ? new Promise((deliver) => held?.push(() => deliver(answer))) : answer;
    }
    const { id, status } = args as { id: number; status: Status };
    return new Promise((resolve, reject) =>
      sent.push({
        id,
        status,
        answer: (accept) => {
          if (!accept) return reject(new Error("job not found"));
          store.set(id, status);
          resolve(null);
        },
      }),
    );
  }),
}));

const { moveOnBoard, readBoard } = await import("./boardMoves");

// The board and the sidebar's counts on screen, both read once.
async function shownBoard(): Promise<QueryClient> {
  const client = createQueryClient();
  new QueryObserver(client, { queryKey: queryKeys.pipelineJobs, queryFn: () => readBoard(client) }).subscribe(() => {});
  const counts = async () => {
    reads.pipeline_counts++;
    return [];
  };
  new QueryObserver(client, { queryKey: queryKeys.pipelineCounts, queryFn: counts }).subscribe(() => {});
  await vi.waitFor(() => expect(client.getQueryData(queryKeys.pipelineJobs)).toBeDefined());
  reads.list_jobs = 0;
  reads.pipeline_counts = 0;
  return client;
}

const statusOnBoard = (client: QueryClient, id: number) =>
  client.getQueryData<JobSummary[]>(queryKeys.pipelineJobs)?.find((job) => job.id === id)?.status;

const settled = (move: Promise<void>) =>
  move.then(
    () => "accepted",
    () => "refused",
  );

describe("moves on the board", () => {
  beforeEach(() => {
    store.clear();
    store.set(1, "saved");
    store.set(2, "saved");
    sent.length = 0;
    held = null;
  });

  it("sends every release, one card's moves one after the other, and ends with the last on screen and in the store", async () => {
    const client = await shownBoard();
    const first = settled(moveOnBoard(client, { id: 1, status: "applied" }));
    const second = settled(moveOnBoard(client, { id: 1, status: "offer" }));
    expect(statusOnBoard(client, 1)).toBe("offer");
    await vi.waitFor(() => expect(sent).toHaveLength(1));

    sent[0].answer(true);
    expect(await first).toBe("accepted");
    await vi.waitFor(() => expect(sent.map(({ status }) => status)).toEqual(["applied", "offer"]));
    expect(statusOnBoard(client, 1)).toBe("offer");
    sent[1].answer(true);
    expect(await second).toBe("accepted");

    expect(store.get(1)).toBe("offer");
    // Each settled move reads the board again.
    await vi.waitFor(() => expect(reads.list_jobs).toBe(2));
    await vi.waitFor(() => expect(client.isFetching()).toBe(0));
    expect(statusOnBoard(client, 1)).toBe("offer");
  });

  it.each([
    ["still on its way", false],
    ["stored before the read arrives", true],
  ])(
    "keeps a moved card in its new column when a board read sent before the drop arrives with the move %s",
    async (_, storedFirst) => {
      const client = await shownBoard();
      held = [];
      const read = client.refetchQueries({ queryKey: queryKeys.pipelineJobs });
      await vi.waitFor(() => expect(held).toHaveLength(1));
      const move = settled(moveOnBoard(client, { id: 2, status: "interview" }));
      await vi.waitFor(() => expect(sent).toHaveLength(1));
      const accept = async () => {
        sent[0].answer(true);
        expect(await move).toBe("accepted");
      };
      if (storedFirst) await accept();
      // The stored move's refresh reads the board again, in place of the
      // read on its way; the late one still arrives first.
      await vi.waitFor(() => expect(held).toHaveLength(storedFirst ? 2 : 1));
      for (const deliver of held ?? []) deliver();
      await read;
      expect(statusOnBoard(client, 2)).toBe("interview");
      if (!storedFirst) await accept();
    },
  );

  it("reads the board again after a refusal, which puts that card back and no other", async () => {
    const client = await shownBoard();
    const kept = settled(moveOnBoard(client, { id: 1, status: "applied" }));
    const refused = settled(moveOnBoard(client, { id: 2, status: "offer" }));
    await vi.waitFor(() => expect(sent).toHaveLength(2));
    sent[1].answer(false);
    expect(await refused).toBe("refused");
    await vi.waitFor(() => expect(statusOnBoard(client, 2)).toBe("saved"));
    expect(reads.list_jobs).toBe(1);
    expect(statusOnBoard(client, 1)).toBe("applied");
    sent[0].answer(true);
    expect(await kept).toBe("accepted");
  });

  it("after an accepted move reads again every answer on screen, the board too, and keeps the board list it shows", async () => {
    const client = await shownBoard();
    const move = settled(moveOnBoard(client, { id: 1, status: "hired" }));
    const shown = client.getQueryData(queryKeys.pipelineJobs);
    await vi.waitFor(() => expect(sent).toHaveLength(1));
    sent[0].answer(true);
    expect(await move).toBe("accepted");
    await vi.waitFor(() => expect(reads).toEqual({ list_jobs: 1, pipeline_counts: 1 }));
    await vi.waitFor(() => expect(client.isFetching()).toBe(0));
    // The read brings what the board shows already: the very same list, so
    // no card is drawn again.
    expect(client.getQueryData(queryKeys.pipelineJobs)).toBe(shown);
  });
});
