import { RefreshCw } from "lucide-react";
import type { ScanProgress } from "../lib/types";
import { Button } from "../ui/Button";
import { scanFraction, scanLabel } from "./scanText";

export function ScanButton({
  running,
  progress,
  onScan,
}: {
  running: boolean;
  progress: ScanProgress | null;
  onScan: () => void;
}) {
  return (
    <Button busy={running} icon={<RefreshCw size={14} />} onClick={onScan}>
      {scanLabel(running, progress)}
    </Button>
  );
}

// The strip under the header that fills as the followed companies are checked.
export function ScanProgressBar({ running, progress }: { running: boolean; progress: ScanProgress | null }) {
  if (!running || !progress) return null;
  return (
    <div className="h-0.5 shrink-0" role="progressbar" aria-valuenow={progress.done} aria-valuemax={progress.total}>
      <div
        className="h-full bg-linear-to-r from-indigo to-teal transition-[width] duration-300"
        style={{ width: `${scanFraction(progress) * 100}%` }}
      />
    </div>
  );
}
