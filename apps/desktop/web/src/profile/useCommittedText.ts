// A text that stands for a value and is read back into it only when the
// field is left. The text is rebuilt whenever the field is given a new value
// (its own commit included), so a left field shows the value's normal form.
import { useEffect, useState } from "react";

export function useCommittedText<T>(
  value: T,
  format: (value: T) => string,
  parse: (text: string) => T,
  onChange: (value: T) => void,
) {
  const [text, setText] = useState(() => format(value));
  // A new value object means a new value, even when its text is the same.
  useEffect(() => setText(format(value)), [value, format]);
  return {
    value: text,
    onChange: (event: { target: { value: string } }) => setText(event.target.value),
    onBlur: () => onChange(parse(text)),
  };
}
