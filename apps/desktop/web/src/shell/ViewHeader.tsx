import type { ReactNode } from "react";

// The 52-px strip every view starts with. Its title, status text and spacer
// are window drag regions; controls placed in it keep their clicks. Leading
// controls sit beside the title, the others at the right end. A narrow
// window draws its parts, and the choices of its segmented controls, closer
// together. A view whose controls say what it is keeps its title for
// assistive technology only.
export function ViewHeader({
  title,
  titleHidden = false,
  status,
  leading,
  children,
}: {
  title: string;
  titleHidden?: boolean;
  status?: string;
  leading?: ReactNode;
  children?: ReactNode;
}) {
  return (
    <header
      className="drag flex h-13 shrink-0 items-center gap-3 border-b-[0.5px] border-hairline px-4 max-[1100px]:gap-2 max-[1100px]:[&_[role=tab]]:px-2"
      data-drag-region
    >
      {titleHidden ? (
        <h1 className="sr-only">{title}</h1>
      ) : (
        <h1 className="text-headline font-semibold" data-drag-region>
          {title}
        </h1>
      )}
      {status !== undefined && (
        <span className="text-callout text-ink-3" data-drag-region>
          {status}
        </span>
      )}
      {leading}
      <div className="flex-1 self-stretch" data-drag-region />
      {children}
    </header>
  );
}
