import type { GateFinding, LetterDoc } from "../../lib/types";
import { AutoTextArea, Field, TextInput } from "../../ui/inputs";
import { SectionTitle } from "../../ui/marks";
import { IssueList } from "../FactCheckBanner";
import { findingsAt } from "../findings";
import { ItemListEditor } from "../ItemListEditor";

type TextKey = "date" | "subject" | "salutation" | "opening" | "closing" | "signature";

// The letter's form; each change goes through `setDoc` as a new letter.
// The name and contact line come from the resume and are not edited here.
export function LetterFields({
  doc,
  setDoc,
  issues,
}: {
  doc: LetterDoc;
  setDoc: (doc: LetterDoc) => void;
  issues: readonly GateFinding[];
}) {
  const bind = (key: TextKey) => ({
    value: doc[key],
    onChange: (event: { target: { value: string } }) => setDoc({ ...doc, [key]: event.target.value }),
  });

  return (
    <div className="flex flex-col gap-4">
      <div className="flex gap-3">
        <Field label="To" hint="One line each" className="min-w-0 flex-1">
          {/* Empty lines are kept: deleting everything leaves one empty line. */}
          <AutoTextArea
            className="text-callout"
            value={doc.recipient.join("\n")}
            onChange={(event) => setDoc({ ...doc, recipient: event.target.value.split("\n") })}
          />
        </Field>
        <Field label="Date" className="w-[150px] shrink-0">
          <TextInput className="text-callout" {...bind("date")} />
        </Field>
      </div>
      <div>
        <Field label="Subject" hint="Specific to you and this role, not “Application for…”">
          <TextInput className="text-callout" {...bind("subject")} />
        </Field>
        <IssueList issues={findingsAt(issues, "subject")} />
      </div>
      <div>
        <Field label="Greeting">
          <TextInput className="text-callout" {...bind("salutation")} />
        </Field>
        <IssueList issues={findingsAt(issues, "salutation")} />
      </div>
      <div>
        <Field label="Opening">
          <AutoTextArea className="text-callout" {...bind("opening")} />
        </Field>
        <IssueList issues={findingsAt(issues, "opening")} />
      </div>
      <section>
        <SectionTitle>Highlights</SectionTitle>
        <ItemListEditor
          items={doc.highlights}
          onChange={(highlights) => setDoc({ ...doc, highlights })}
          issues={issues}
          path="highlights"
          itemLabel="Highlight"
          addLabel="Add highlight"
        />
      </section>
      <section>
        <SectionTitle>Paragraphs</SectionTitle>
        <ItemListEditor
          items={doc.body}
          onChange={(body) => setDoc({ ...doc, body })}
          issues={issues}
          path="body"
          itemLabel="Paragraph"
          addLabel="Add paragraph"
        />
      </section>
      <div className="grid grid-cols-2 gap-3">
        <Field label="Sign-off">
          <TextInput className="text-callout" {...bind("closing")} />
        </Field>
        <Field label="Name">
          <TextInput className="text-callout" {...bind("signature")} />
        </Field>
      </div>
      <p className="text-caption text-ink-3">
        Your name and contact line come from your resume, so the two documents match.
      </p>
    </div>
  );
}
