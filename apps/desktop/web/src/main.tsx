import { QueryClientProvider } from "@tanstack/react-query";
import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { Toaster } from "sonner";
import { createQueryClient } from "./queryClient";
import { AppShell } from "./shell/AppShell";
import "./styles.css";

const root = document.documentElement;

// The window backdrop shows through the sidebar only where the platform draws one.
if (/Mac|Windows/.test(navigator.userAgent)) root.classList.add("vibrant");

// The colour mode follows the system live, without a reload.
const darkScheme = window.matchMedia("(prefers-color-scheme: dark)");
const applyScheme = () => root.classList.toggle("dark", darkScheme.matches);
applyScheme();
darkScheme.addEventListener("change", applyScheme);

const queryClient = createQueryClient();

// A toast may quote what the user typed, of any length; it stays a few lines
// tall, so that it never covers the view it reports on.
const TOAST_TEXT = "line-clamp-4 wrap-anywhere";

createRoot(document.getElementById("root") as HTMLElement).render(
  <StrictMode>
    <QueryClientProvider client={queryClient}>
      <AppShell />
    </QueryClientProvider>
    <Toaster
      position="bottom-right"
      offset={24}
      duration={4000}
      visibleToasts={3}
      theme="light"
      containerAriaLabel="Notifications"
      toastOptions={{
        style: { fontFamily: "var(--font-sans)", fontSize: "var(--text-callout)", width: 356 },
        classNames: { title: TOAST_TEXT, description: TOAST_TEXT },
      }}
    />
  </StrictMode>,
);
