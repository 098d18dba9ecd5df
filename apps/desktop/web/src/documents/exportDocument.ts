// The steps of an export that both editors share: the save dialog before
// the export command, and a toast that offers to show the written file.
import { toast } from "sonner";
import { errorText } from "../lib/api";
import { revealFile, saveFileDialog } from "../lib/shell";

const PDF_FILTER = { name: "PDF", extensions: ["pdf"] };

// The path the user chose, or null when the dialog was cancelled (or failed,
// which its error toast tells).
export async function choosePdfPath(defaultName: string): Promise<string | null> {
  try {
    return await saveFileDialog(defaultName, PDF_FILTER);
  } catch (failure) {
    toast.error(errorText(failure));
    return null;
  }
}

export function showExported(text: string, written: string): void {
  toast.success(text, {
    action: {
      label: "Show file",
      onClick: () => void revealFile(written).catch((failure) => toast.error(errorText(failure))),
    },
  });
}
