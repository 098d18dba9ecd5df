import {
  forwardRef,
  useLayoutEffect,
  useRef,
  type InputHTMLAttributes,
  type ReactNode,
  type SelectHTMLAttributes,
  type TextareaHTMLAttributes,
} from "react";

// The look the three text inputs share.
const FIELD =
  "w-full rounded-control bg-surface px-2.5 text-body text-ink placeholder:text-ink-3 outline-none shadow-[0_0_0_0.5px_var(--color-hairline),inset_0_0.5px_1px_rgb(0_0_0/0.06)] transition-shadow focus:shadow-[0_0_0_3px_color-mix(in_srgb,var(--color-selection)_35%,transparent)]";

export const TextInput = forwardRef<HTMLInputElement, InputHTMLAttributes<HTMLInputElement>>(function TextInput(
  { className = "", ...rest },
  ref,
) {
  return <input ref={ref} className={`${FIELD} h-8 ${className}`} {...rest} />;
});

// A number field that only typing and the arrow keys change. The browser
// steps a focused number field under the wheel instead of scrolling the page,
// so a user scrolling past it would change the number unseen; giving up the
// focus as the wheel turns lets the page scroll.
export function NumberInput(props: Omit<InputHTMLAttributes<HTMLInputElement>, "type" | "onWheel">) {
  return <TextInput type="number" onWheel={(event) => event.currentTarget.blur()} {...props} />;
}

export const TextArea = forwardRef<HTMLTextAreaElement, TextareaHTMLAttributes<HTMLTextAreaElement>>(function TextArea(
  { className = "", ...rest },
  ref,
) {
  return <textarea ref={ref} className={`${FIELD} min-h-24 resize-y py-2 leading-relaxed ${className}`} {...rest} />;
});

// A drop-down list in the look of the text inputs.
export function SelectInput({ className = "", ...rest }: SelectHTMLAttributes<HTMLSelectElement>) {
  return <select className={`${FIELD} h-8 ${className}`} {...rest} />;
}

// Grows and shrinks with its text, also when a change of width rewraps it.
export function AutoTextArea({
  className = "",
  value,
  ...rest
}: TextareaHTMLAttributes<HTMLTextAreaElement> & { value: string }) {
  const ref = useRef<HTMLTextAreaElement>(null);

  useLayoutEffect(() => {
    const element = ref.current;
    if (!element) return;
    const fit = () => {
      element.style.height = "auto";
      element.style.height = `${element.scrollHeight + 1}px`;
    };
    fit();
    const observer = new ResizeObserver(fit);
    observer.observe(element);
    return () => observer.disconnect();
  }, [value]);

  return (
    <textarea
      ref={ref}
      rows={1}
      value={value}
      className={`${FIELD} resize-none overflow-hidden py-1.5 leading-relaxed ${className}`}
      {...rest}
    />
  );
}

export function Field({
  label,
  hint,
  className = "",
  children,
}: {
  label: string;
  hint?: ReactNode;
  className?: string;
  children: ReactNode;
}) {
  return (
    <label className={`flex flex-col gap-1.5 ${className}`}>
      <span className="text-callout font-medium text-ink-2">{label}</span>
      {children}
      {hint !== undefined && <span className="text-caption text-ink-3">{hint}</span>}
    </label>
  );
}
