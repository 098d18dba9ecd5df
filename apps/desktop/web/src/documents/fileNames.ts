// The file names the save dialog proposes. Parts come from the document and
// the job, so a separator or a control character in a name or a company
// must not reach the dialog as part of a path.

const UNSAFE = /[/\\\p{Cc}]/gu;

export const cleanFileName = (name: string): string => name.replace(UNSAFE, "-");

function pdfName(parts: readonly (string | undefined)[]): string {
  const shown = parts.map((part) => part?.trim() ?? "").filter((part) => part !== "");
  return cleanFileName(`${shown.join(" - ")}.pdf`);
}

export const resumeFileName = (name: string, company?: string): string =>
  pdfName([name.trim() === "" ? "Resume" : name, company]);

export const letterFileName = (name: string, company?: string): string => pdfName([name, "Cover letter", company]);
