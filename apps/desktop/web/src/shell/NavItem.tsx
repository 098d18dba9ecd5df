import type { LucideIcon } from "lucide-react";

export function NavItem({
  active,
  icon: Icon,
  label,
  count,
  onClick,
}: {
  active: boolean;
  icon: LucideIcon;
  label: string;
  count?: number;
  onClick: () => void;
}) {
  return (
    <button
      type="button"
      aria-current={active ? "page" : undefined}
      onClick={onClick}
      className={`flex h-7 w-full items-center gap-2.5 rounded-md px-2 text-body transition-colors ${
        active ? "bg-fill-strong font-medium text-ink" : "text-ink-2 hover:bg-fill hover:text-ink"
      }`}
    >
      <span className="flex size-4 items-center justify-center">
        <Icon size={16} className={active ? "text-selection" : "text-ink-3"} />
      </span>
      <span className="flex-1 text-left">{label}</span>
      {count !== undefined && count > 0 && <span className="tabular text-callout text-ink-3">{count}</span>}
    </button>
  );
}
