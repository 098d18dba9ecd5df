import { useQuery } from "@tanstack/react-query";
import { api } from "../lib/api";
import { queryKeys } from "../lib/queryKeys";
import { usageRows } from "./usageRows";

const HEADINGS = ["Jobs scored", "Tokens in", "Tokens out"];

// Tokens used per model over every AI call, most calls first.
export function UsageTable() {
  const usage = useQuery({ queryKey: queryKeys.usage, queryFn: api.tokenUsage });
  const rows = usageRows(usage.data ?? []);
  if (rows.length === 0) {
    return (
      <p className="text-callout text-ink-3">No AI calls yet. Token use appears here after your first scored job.</p>
    );
  }
  // The numbers keep their full width and a clear gap before them; the model
  // column takes what is left. A model's name breaks where it must and is
  // cut after two lines (the whole name shows on hover), so that a local
  // model's long file name can't push the numbers together or the table out
  // of its panel.
  return (
    <table className="tabular w-full text-callout">
      <thead>
        <tr className="text-caption font-medium text-ink-3">
          <th className="pb-2 text-left font-medium">Model</th>
          {HEADINGS.map((heading) => (
            <th key={heading} className="pb-2 pl-6 text-right font-medium whitespace-nowrap">
              {heading}
            </th>
          ))}
        </tr>
      </thead>
      <tbody>
        {rows.map((row) => (
          <tr key={row.model} className="border-t-[0.5px] border-hairline">
            <td className="selectable py-2" title={row.model}>
              <span className="line-clamp-2 wrap-anywhere">{row.model}</span>
            </td>
            {[row.calls, row.input, row.output].map((cell, index) => (
              <td key={index} className="py-2 pl-6 text-right whitespace-nowrap">
                {cell}
              </td>
            ))}
          </tr>
        ))}
      </tbody>
    </table>
  );
}
