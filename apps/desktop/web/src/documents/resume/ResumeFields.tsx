import type { ResumeDoc, ResumeRole, GateFinding } from "../../lib/types";
import { Field, TextArea, TextInput } from "../../ui/inputs";
import { SectionTitle } from "../../ui/marks";
import { IssueList } from "../FactCheckBanner";
import { findingsAt, findingsUnder, roleFindings } from "../findings";
import { ItemListEditor } from "../ItemListEditor";
import { CommaListInput } from "./CommaListInput";

// The resume's form. Companies, titles and dates come from the profile and
// are shown, not edited; each change goes through `setDoc` as a new document.
export function ResumeFields({
  doc,
  setDoc,
  issues,
}: {
  doc: ResumeDoc;
  setDoc: (doc: ResumeDoc) => void;
  issues: readonly GateFinding[];
}) {
  const setRole = (at: number, role: ResumeRole) =>
    setDoc({ ...doc, experience: doc.experience.map((entry, i) => (i === at ? role : entry)) });

  return (
    <div className="flex flex-col gap-5">
      <div className="grid grid-cols-2 gap-3">
        <Field label="Headline">
          <TextInput
            className="text-callout"
            value={doc.headline}
            onChange={(event) => setDoc({ ...doc, headline: event.target.value })}
          />
        </Field>
        <Field label="Contact line" hint="Separate with commas">
          <CommaListInput
            className="text-callout"
            items={doc.contact}
            onCommit={(contact) => setDoc({ ...doc, contact })}
          />
        </Field>
      </div>

      <div>
        <Field label="Summary">
          <TextArea
            className="text-callout"
            value={doc.summary}
            onChange={(event) => setDoc({ ...doc, summary: event.target.value })}
          />
        </Field>
        <IssueList issues={findingsAt(issues, "summary")} />
      </div>

      {doc.experience.map((role, i) => (
        <section key={i} aria-label={`${role.title}, ${role.company}`}>
          <SectionTitle>
            {role.title}, {role.company}
            <span className="ml-1.5 font-normal text-ink-3">
              {role.start} – {role.end}
            </span>
          </SectionTitle>
          <IssueList issues={roleFindings(issues, i)} />
          <ItemListEditor
            items={role.bullets}
            onChange={(bullets) => setRole(i, { ...role, bullets })}
            issues={issues}
            path={`experience.${i}.bullets`}
            itemLabel="Bullet"
            addLabel="Add bullet"
            removeLabel="Remove bullet"
          />
        </section>
      ))}

      <div>
        <Field label="Skills" hint="Separate with commas. Only skills in your profile pass the fact check.">
          <CommaListInput
            className="text-callout"
            items={doc.skills}
            onCommit={(skills) => setDoc({ ...doc, skills })}
          />
        </Field>
        <IssueList issues={findingsUnder(issues, "skills")} />
      </div>

      <p className="text-caption text-ink-3">
        To change a company, title or dates, edit your Profile. The resume always uses those exactly.
      </p>
    </div>
  );
}
