import type { InputHTMLAttributes, ReactNode } from "react";
import { TextInput } from "./inputs";

// A text input with a small icon inside at its left; the text starts clear
// of the icon, 28 px from the input's edge.
export function IconInput({
  icon,
  className = "",
  ...rest
}: InputHTMLAttributes<HTMLInputElement> & { icon: ReactNode }) {
  return (
    <span className="relative block">
      <span className="pointer-events-none absolute top-1/2 left-2.5 flex -translate-y-1/2 text-ink-3">{icon}</span>
      <TextInput className={`pl-7 ${className}`} {...rest} />
    </span>
  );
}
