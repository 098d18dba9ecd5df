import { useReducedMotion, useSpring, type MotionValue } from "motion/react";
import { useLayoutEffect } from "react";

// Stiffness and damping of a spring whose mass is 1.
export interface Spring {
  stiffness: number;
  damping: number;
}

export type Movement = "spring" | "at once";

// A length for a drawing that grows from 0 when it first appears and then
// follows `target` on `spring`. A new target taken while it still moves
// starts from where it is, at the speed it has. With reduced motion asked
// for, or with `at once`, it stands at the target from the first paint.
export function useSpringFromZero(target: number, spring: Spring, movement: Movement = "spring"): MotionValue<number> {
  const still = useReducedMotion() === true || movement === "at once";
  const length = useSpring(still ? target : 0, spring);
  useLayoutEffect(() => {
    if (still) length.jump(target);
    else length.set(target);
  }, [length, target, still]);
  return length;
}
