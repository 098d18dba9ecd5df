import { useEffect, useState } from "react";
import { TextInput } from "../../ui/inputs";
import { joinCommaList, splitCommaList } from "../../lib/listText";

// A list edited as one comma-separated line. The text is the field's own
// while the user types; leaving the field writes the list back, and a new
// list from the document sets the text again.
export function CommaListInput({
  items,
  onCommit,
  ...rest
}: {
  items: readonly string[];
  onCommit: (items: string[]) => void;
  className?: string;
}) {
  const [text, setText] = useState(() => joinCommaList(items));
  useEffect(() => setText(joinCommaList(items)), [items]);
  return (
    <TextInput
      {...rest}
      value={text}
      onChange={(event) => setText(event.target.value)}
      onBlur={() => onCommit(splitCommaList(text))}
    />
  );
}
