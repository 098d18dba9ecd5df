// The three first-run steps and when each counts as done. A step whose data
// has not arrived, or failed, is not done.
import type { AiSettings, BoardRow, Profile } from "../lib/types";
import type { ViewId } from "../shell/views";

export type SetupStepId = "companies" | "profile" | "ai";

export interface SetupStep {
  id: SetupStepId;
  title: string;
  text: string;
  button: string;
  view: ViewId;
  done: boolean;
}

export interface SetupData {
  boards: readonly BoardRow[] | undefined;
  profile: Profile | undefined;
  aiSettings: AiSettings | undefined;
}

export function setupSteps({ boards, profile, aiSettings }: SetupData): SetupStep[] {
  return [
    {
      id: "companies",
      title: "Choose companies to follow",
      text: "Marrowin checks their public job boards directly, so you see roles the day they're posted.",
      button: "Choose companies",
      view: "sources",
      done: (boards?.length ?? 0) > 0,
    },
    {
      id: "profile",
      title: "Add your profile",
      text: "Import your resume. Every score and tailored resume is built only from what's here.",
      button: "Add profile",
      view: "profile",
      done: (profile?.experience?.length ?? 0) > 0 || (profile?.skills?.length ?? 0) > 0,
    },
    {
      id: "ai",
      title: "Connect an AI model",
      text: "Use your own Claude, OpenAI or OpenRouter key, or a free local model with Ollama.",
      button: "Connect",
      view: "settings",
      done: aiSettings?.config != null,
    },
  ];
}
