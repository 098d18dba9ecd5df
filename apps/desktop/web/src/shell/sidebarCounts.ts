// The two sidebar counts from `pipeline_counts`. One status may appear in
// several elements, so elements are added up.
import { CLOSED_STATUSES } from "../lib/vocabulary";
import type { StatusCount } from "../lib/types";

export interface SidebarCounts {
  discover: number;
  pipeline: number;
}

export function sidebarCounts(counts: readonly StatusCount[] | undefined): SidebarCounts {
  const totals = { discover: 0, pipeline: 0 };
  for (const { status, count } of counts ?? []) {
    if (status === "new") totals.discover += count;
    else if (!CLOSED_STATUSES.includes(status)) totals.pipeline += count;
  }
  return totals;
}
