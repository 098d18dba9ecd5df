import { useEffect, useState } from "react";

// A value that starts at 0 on first paint and then follows `target`, so a
// CSS transition grows the drawing when it first appears and moves it when
// the value changes.
export function useGrowFromZero(target: number): number {
  const [shown, setShown] = useState(0);
  useEffect(() => {
    const frame = requestAnimationFrame(() => setShown(target));
    return () => cancelAnimationFrame(frame);
  }, [target]);
  return shown;
}
