import { defineConfig } from "vitest/config";

// The command contract test (contract/): the page's command client against
// a real `marrowin serve`, which MARROWIN_BINARY names.
export default defineConfig({
  test: {
    include: ["contract/**/*.contract.ts"],
    globalSetup: ["contract/serveForContract.mjs"],
    environment: "node",
    testTimeout: 180_000,
    hookTimeout: 60_000,
  },
});
