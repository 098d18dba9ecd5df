import { Save } from "lucide-react";
import { HeaderButton } from "./HeaderButton";

// "Save" shows its label alone while there is room for it, and a disk in
// its place once the header's labels give way.
export function SaveButton({ busy, disabled, onClick }: { busy: boolean; disabled: boolean; onClick: () => void }) {
  return (
    <HeaderButton
      variant="plain"
      busy={busy}
      disabled={disabled}
      icon={<Save size={14} className="min-[1280px]:hidden" />}
      title="Save"
      onClick={onClick}
    >
      Save
    </HeaderButton>
  );
}
