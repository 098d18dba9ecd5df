import { useQueryClient } from "@tanstack/react-query";
import { Trash2, TriangleAlert } from "lucide-react";
import { api } from "../lib/api";
import { attempt } from "../lib/attempt";
import { queryKeys, refreshKey } from "../lib/queryKeys";
import type { BoardRow } from "../lib/types";
import { SOURCE_LABELS } from "../lib/vocabulary";
import { IconButton } from "../ui/Button";
import { Switch } from "../ui/controls";
import { Panel } from "../ui/marks";
import { boardStatus, type BoardTone } from "./boardStatus";

const TONE_CLASSES: Record<BoardTone, string> = {
  error: "text-coral-ink",
  warn: "text-amber-ink",
  idle: "text-ink-3",
  ok: "text-ink-3",
};

// Every followed board and watched search, with the outcome of its last scan.
export function FollowingList({ boards }: { boards: readonly BoardRow[] }) {
  return (
    <section>
      <h2 className="mb-3 text-headline font-semibold">Following</h2>
      <Panel>
        <ul className="divide-y-[0.5px] divide-hairline">
          {boards.map((board) => (
            <FollowedBoard key={board.id} board={board} />
          ))}
        </ul>
      </Panel>
    </section>
  );
}

function FollowedBoard({ board }: { board: BoardRow }) {
  const client = useQueryClient();
  const status = boardStatus(board);
  // The row shows a change only once the list has been read again.
  const change = async (action: () => Promise<unknown>) => {
    if (await attempt(action)) await refreshKey(client, queryKeys.boards);
  };

  return (
    <li
      className={`flex items-center gap-3 px-4 py-2.5 ${board.enabled ? "" : "opacity-55"}`}
      data-board={board.company}
    >
      <div className="min-w-0 flex-1">
        <p className="truncate text-body font-medium">{board.company}</p>
        <p className={`flex items-start gap-1 text-caption ${TONE_CLASSES[status.tone]}`}>
          {(status.tone === "error" || status.tone === "warn") && (
            <TriangleAlert size={12} className="mt-px shrink-0" />
          )}
          <span className="selectable">{status.text}</span>
        </p>
      </div>
      <span className="shrink-0 text-caption text-ink-3">{SOURCE_LABELS[board.provider] ?? board.provider}</span>
      <Switch
        checked={board.enabled}
        label={`${board.enabled ? "Pause" : "Resume"} ${board.company}`}
        onChange={(enabled) => void change(() => api.setBoardEnabled(board.id, enabled))}
      />
      <IconButton
        label={`Stop following ${board.company}`}
        onClick={() => void change(() => api.removeBoard(board.id))}
      >
        <Trash2 size={15} />
      </IconButton>
    </li>
  );
}
