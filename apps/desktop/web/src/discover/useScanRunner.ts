import { useQueryClient } from "@tanstack/react-query";
import { useCallback, useState } from "react";
import { toast } from "sonner";
import { api, errorText } from "../lib/api";
import { refreshAllKeys } from "../lib/queryKeys";
import type { ScanProgress } from "../lib/types";
import { useBackendEvent } from "../lib/useBackendEvent";
import { scanToast } from "./scanText";

// The Discover view's handle on a scan. Progress shows the latest event of
// any scan; a run goes on to its toast and refresh even after the view that
// started it has gone.
export function useScanRunner() {
  const client = useQueryClient();
  const [running, setRunning] = useState(false);
  const [progress, setProgress] = useState<ScanProgress | null>(null);

  useBackendEvent<ScanProgress>("scan://progress", setProgress);

  const run = useCallback(async () => {
    setRunning(true);
    setProgress(null);
    try {
      const shown = scanToast(await api.scanAll());
      const show = shown.kind === "plain" ? toast : toast.success;
      show(shown.title, shown.description ? { description: shown.description } : undefined);
      await refreshAllKeys(client);
    } catch (failure) {
      toast.error(errorText(failure));
    } finally {
      setRunning(false);
      setProgress(null);
    }
  }, [client]);

  return { run, running, progress };
}
