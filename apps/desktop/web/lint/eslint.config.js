// The front end's lint rules, run from the page's folder by `npm run lint`.
//
// TypeScript is checked with its types, so that rules such as
// no-floating-promises and only-throw-error see what a call returns; the
// hooks rules keep effects and memos honest about what they read.
//
// The lint tools are a package of their own because typescript-eslint reads
// programs through TypeScript's JavaScript API, which the page's compiler,
// the native TypeScript 7, does not have. They bring TypeScript 6.0, the last
// release with that API, which checks types as 7 does; the page itself is
// still compiled by 7.
import js from "@eslint/js";
import reactHooks from "eslint-plugin-react-hooks";
import { defineConfig, globalIgnores } from "eslint/config";
import globals from "globals";
import { dirname } from "node:path";
import { fileURLToPath } from "node:url";
import tseslint from "typescript-eslint";

const pageDir = dirname(dirname(fileURLToPath(import.meta.url)));

export default defineConfig([
  globalIgnores(["dist/", "**/node_modules/"]),
  js.configs.recommended,
  {
    files: ["**/*.{ts,tsx}"],
    extends: [tseslint.configs.recommendedTypeChecked],
    plugins: { "react-hooks": reactHooks },
    languageOptions: {
      parserOptions: { projectService: true, tsconfigRootDir: pageDir },
    },
    rules: {
      "react-hooks/rules-of-hooks": "error",
      "react-hooks/exhaustive-deps": "error",
      // A rejection is an Error, whatever its static type says: the
      // bridge's answers and caught values are `unknown`, which the rule
      // lets through unless told otherwise. A caught value may go on as it
      // came.
      "@typescript-eslint/only-throw-error": [
        "error",
        { allowThrowingAny: false, allowThrowingUnknown: false, allowRethrowing: true },
      ],
      // An async function without an await is how this code promises an
      // answer it already has (a test's stand-in, a subscription handed out
      // as a promise); the fault the rule looks for, a forgotten await, is
      // what no-floating-promises and no-misused-promises catch.
      "@typescript-eslint/require-await": "off",
    },
  },
  {
    files: ["**/*.{js,mjs}"],
    languageOptions: { globals: { ...globals.node } },
  },
  {
    // Browser tests hand functions to the page, which run there.
    files: ["e2e/**/*.mjs"],
    languageOptions: { globals: { ...globals.browser } },
  },
]);
