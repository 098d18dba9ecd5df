import { useEffect, useState, type ReactNode } from "react";

const FADE_MS = 120;

// Shows one child per key. On a change of key the old child fades out and is
// removed, then the new one fades in; the first child appears without a fade.
export function FadeSwitch({ viewKey, render }: { viewKey: string; render: (key: string) => ReactNode }) {
  const [shown, setShown] = useState(viewKey);
  const [visible, setVisible] = useState(true);

  useEffect(() => {
    if (viewKey === shown) {
      setVisible(true);
      return;
    }
    setVisible(false);
    const timer = window.setTimeout(() => setShown(viewKey), FADE_MS);
    return () => window.clearTimeout(timer);
  }, [viewKey, shown]);

  return (
    <div
      key={shown}
      className="flex min-h-0 flex-1 flex-col transition-opacity duration-[120ms]"
      style={{ opacity: visible ? 1 : 0 }}
    >
      {render(shown)}
    </div>
  );
}
