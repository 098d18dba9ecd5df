import { useReducedMotion, useSpring, type MotionValue } from "motion/react";
import { useEffect } from "react";

// Stiffness and damping of a spring whose mass is 1.
export interface Spring {
  stiffness: number;
  damping: number;
}

export type Movement = "spring" | "at once";

// A length for a drawing that grows from 0 when it first appears and then
// follows `target` on `spring`. A new target taken while it still moves
// starts from where it is, at the speed it has. With reduced motion asked
// for, or with `at once`, it stands at the target from the first paint and
// jumps to each new one.
export function useSpringFromZero(target: number, spring: Spring, movement: Movement = "spring"): MotionValue<number> {
  const still = useReducedMotion() === true || movement === "at once";
  const length = useSpring(still ? target : 0, spring);
  // Not a layout effect: the values derived from the length subscribe to it
  // anew in their layout effects after every render, and a jump made before
  // they do would go unseen.
  useEffect(() => {
    if (still) length.jump(target);
    else length.set(target);
  }, [length, target, still]);
  return length;
}
