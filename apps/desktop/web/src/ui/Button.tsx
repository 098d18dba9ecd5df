import { forwardRef, type ButtonHTMLAttributes, type ReactNode } from "react";
import { Spinner } from "./Spinner";

type Variant = "primary" | "secondary" | "plain" | "danger";
type Size = "sm" | "md";

const VARIANT_CLASSES: Record<Variant, string> = {
  secondary:
    "bg-surface text-ink shadow-[0_0_0_0.5px_var(--color-hairline),0_1px_1.5px_rgb(0_0_0/0.08)] hover:bg-raised",
  primary:
    "bg-selection text-white shadow-[inset_0_1px_0_rgb(255_255_255/0.2),0_1px_2px_rgb(0_0_0/0.15)] hover:brightness-110",
  plain: "bg-transparent text-ink-2 hover:bg-fill hover:text-ink",
  danger: "bg-transparent text-coral hover:bg-coral/10",
};

const SIZE_CLASSES: Record<Size, string> = {
  md: "h-8 px-3.5 text-callout",
  sm: "h-6.5 px-2.5 text-caption",
};

export interface ButtonProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  variant?: Variant;
  size?: Size;
  busy?: boolean;
  icon?: ReactNode;
}

export const Button = forwardRef<HTMLButtonElement, ButtonProps>(function Button(
  { variant = "secondary", size = "md", busy = false, icon, disabled, className = "", children, ...rest },
  ref,
) {
  const off = disabled || busy;
  return (
    <button
      ref={ref}
      disabled={off}
      className={`inline-flex select-none items-center justify-center gap-1.5 whitespace-nowrap rounded-control font-medium transition-[background-color,transform,opacity,filter] active:scale-[0.97] disabled:pointer-events-none disabled:opacity-45 ${SIZE_CLASSES[size]} ${VARIANT_CLASSES[variant]} ${className}`}
      {...rest}
    >
      {busy ? <Spinner /> : icon}
      {children}
    </button>
  );
});

export interface IconButtonProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  label: string;
}

export function IconButton({ label, className = "", children, ...rest }: IconButtonProps) {
  return (
    <button
      aria-label={label}
      title={label}
      className={`inline-flex size-7 items-center justify-center rounded-control text-ink-2 transition-colors hover:bg-fill hover:text-ink active:bg-fill-strong ${className}`}
      {...rest}
    >
      {children}
    </button>
  );
}
