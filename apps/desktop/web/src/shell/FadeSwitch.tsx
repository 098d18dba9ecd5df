import { useEffect, useState, type ReactNode } from "react";

const FADE_MS = 120;

// One showing of a child: a switch back to a key that is still fading out is
// a new showing all the same.
interface Showing {
  key: string;
  serial: number;
}

// Shows one child per key. On a change of key the old child fades out and is
// removed, then the new one fades in; the first child appears without a fade.
// Every change of key mounts the child afresh, also a change back within the
// fade: a child that was left starts from its initial state when it returns.
export function FadeSwitch({ viewKey, render }: { viewKey: string; render: (key: string) => ReactNode }) {
  const [wanted, setWanted] = useState<Showing>({ key: viewKey, serial: 0 });
  if (wanted.key !== viewKey) setWanted({ key: viewKey, serial: wanted.serial + 1 });
  const [shown, setShown] = useState(wanted);
  const [visible, setVisible] = useState(true);

  useEffect(() => {
    if (shown === wanted) {
      setVisible(true);
      return;
    }
    setVisible(false);
    const timer = window.setTimeout(() => setShown(wanted), FADE_MS);
    return () => window.clearTimeout(timer);
  }, [wanted, shown]);

  return (
    <div
      key={shown.serial}
      className="flex min-h-0 flex-1 flex-col transition-opacity duration-[120ms]"
      style={{ opacity: visible ? 1 : 0 }}
    >
      {render(shown.key)}
    </div>
  );
}
