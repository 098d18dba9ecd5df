import { FileDown } from "lucide-react";
import { HeaderButton } from "./HeaderButton";

// "Export PDF", held while a finding blocks. A disabled button takes no
// pointer events, so its tooltip is also on a wrapper.
export function ExportButton({
  busy,
  disabled,
  blocked,
  onClick,
}: {
  busy: boolean;
  disabled: boolean;
  blocked: boolean;
  onClick: () => void;
}) {
  const tooltip = blocked ? "Fix the fact-check issues first" : "Export PDF";
  return (
    <span title={tooltip}>
      <HeaderButton
        variant="primary"
        title={tooltip}
        busy={busy}
        disabled={disabled || blocked}
        icon={<FileDown size={14} />}
        onClick={onClick}
      >
        Export PDF
      </HeaderButton>
    </span>
  );
}
