// The rows of the AI usage table: calls as a plain count, token sums with
// the digit grouping of the user's locale.
import type { TokenUsage } from "../lib/types";

export interface UsageRow {
  model: string;
  calls: string;
  input: string;
  output: string;
}

export function usageRows(usage: readonly TokenUsage[], locale?: string): UsageRow[] {
  const grouped = new Intl.NumberFormat(locale, { useGrouping: true, maximumFractionDigits: 0 });
  return usage.map((entry) => ({
    model: entry.model,
    calls: String(entry.calls),
    input: grouped.format(entry.input_tokens),
    output: grouped.format(entry.output_tokens),
  }));
}
