// A text that stands for a value, such as a list typed as one line. Every
// keystroke hands the value read from the text to `onChange`, so the owner's
// draft always holds what the field shows: a press of Save while the field
// still has the focus stores it. The text itself is left as typed until the
// field is left, when it shows the value's normal form, and is rebuilt
// whenever the field is given a value of another origin (an import, a
// discard).
import { useEffect, useRef, useState } from "react";

export function useCommittedText<T>(
  value: T,
  format: (value: T) => string,
  parse: (text: string) => T,
  onChange: (value: T) => void,
) {
  const [text, setText] = useState(() => format(value));
  // The value this field last handed up; it comes back as `value` and must
  // not rewrite the text under the user's cursor.
  const handedUp = useRef(value);
  useEffect(() => {
    if (value !== handedUp.current) setText(format(value));
  }, [value, format]);
  return {
    value: text,
    onChange: (event: { target: { value: string } }) => {
      setText(event.target.value);
      handedUp.current = parse(event.target.value);
      onChange(handedUp.current);
    },
    onBlur: () => setText(format(value)),
  };
}
