import { useQuery } from "@tanstack/react-query";
import { Building2, KeyRound, RefreshCw, User, type LucideIcon } from "lucide-react";
import { api } from "../lib/api";
import { queryKeys } from "../lib/queryKeys";
import type { ViewId } from "../shell/views";
import { Button } from "../ui/Button";
import { setupSteps, type SetupStepId } from "./setupSteps";

const STEP_ICONS: Record<SetupStepId, LucideIcon> = { companies: Building2, profile: User, ai: KeyRound };

// What Discover shows while no job exists: the steps to take before the
// first scan, each judged from the stored data.
export function SetupChecklist({
  onGoTo,
  onScan,
  scanning,
}: {
  onGoTo: (view: ViewId) => void;
  onScan: () => void;
  scanning: boolean;
}) {
  const boards = useQuery({ queryKey: queryKeys.boards, queryFn: api.listBoards });
  const profile = useQuery({ queryKey: queryKeys.profile, queryFn: api.getProfile });
  const aiSettings = useQuery({ queryKey: queryKeys.aiSettings, queryFn: api.getAiSettings });
  const steps = setupSteps({ boards: boards.data, profile: profile.data, aiSettings: aiSettings.data });

  return (
    <div className="mx-auto w-full max-w-[460px] px-6 py-16">
      <h2 className="text-title font-semibold">Set up your search</h2>
      <p className="mb-7 text-body text-ink-2">Three steps, about three minutes. Everything stays on this computer.</p>
      <ol className="flex flex-col gap-6">
        {steps.map((step, index) => {
          const Icon = STEP_ICONS[step.id];
          return (
            <li key={step.id} className="relative flex gap-4" data-done={step.done}>
              {index < steps.length - 1 && (
                <span
                  aria-hidden
                  className="absolute top-9 -bottom-5 left-[15px] border-l-2 border-dotted border-fill-strong"
                />
              )}
              <span
                className={`flex size-8 shrink-0 items-center justify-center rounded-full ${step.done ? "bg-teal text-white" : "bg-fill text-ink-2"}`}
              >
                <Icon size={16} />
              </span>
              <div className="min-w-0 flex-1">
                <h3 className={`text-body font-semibold ${step.done ? "text-ink-3 line-through" : ""}`}>
                  {step.title}
                </h3>
                <p className="text-callout text-ink-2">{step.text}</p>
                {!step.done && (
                  <Button size="sm" className="mt-2.5" onClick={() => onGoTo(step.view)}>
                    {step.button}
                  </Button>
                )}
              </div>
            </li>
          );
        })}
      </ol>
      {steps[0].done && (
        <Button variant="primary" className="mt-8" busy={scanning} icon={<RefreshCw size={14} />} onClick={onScan}>
          Check for jobs now
        </Button>
      )}
    </div>
  );
}
