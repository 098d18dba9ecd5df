// Starts `marrowin serve` on a fresh data folder and reads the address it
// prints; stops it again when the test is done.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

export async function startServe(extraEnv = {}) {
  const binary = process.env.MARROWIN_BINARY;
  if (!binary) throw new Error("MARROWIN_BINARY names the marrowin executable");
  const home = mkdtempSync(join(tmpdir(), "marrowin-serve-"));
  const child = spawn(binary, ["serve"], {
    env: {
      ...process.env,
      MARROWIN_DATA_DIR: join(home, "data"),
      XDG_CONFIG_HOME: join(home, "config"),
      ...extraEnv,
    },
    stdio: ["ignore", "pipe", "pipe"],
  });
  let stderr = "";
  child.stderr.on("data", (chunk) => (stderr += chunk));

  const url = await new Promise((resolve, reject) => {
    let stdout = "";
    child.stdout.on("data", (chunk) => {
      stdout += chunk;
      const match = stdout.match(/http:\/\/127\.0\.0\.1:\d+\/\?token=[0-9a-f]+/);
      if (match) resolve(match[0]);
    });
    child.on("exit", (code) => reject(new Error(`marrowin serve ended (${code}): ${stderr}`)));
  });

  const address = new URL(url);
  return {
    url,
    home,
    port: Number(address.port),
    origin: address.origin,
    token: address.searchParams.get("token"),
    stderr: () => stderr,
    // Calls one command the way the page does and answers the decoded envelope.
    async invoke(command, args = {}) {
      const response = await fetch(`${address.origin}/bridge/invoke`, {
        method: "POST",
        headers: {
          Origin: address.origin,
          Cookie: `marrowin_session_${address.port}=${address.searchParams.get("token")}`,
          "Content-Type": "application/json",
        },
        body: JSON.stringify({ command, args }),
      });
      return response.json();
    },
    // Calls one command and answers its result; a refusal throws with the
    // back end's sentence.
    async call(command, args = {}) {
      const answer = await this.invoke(command, args);
      if (!("ok" in answer)) throw new Error(`${command} failed: ${answer.error}`);
      return answer.ok;
    },
    async stop() {
      const exited = new Promise((resolve) => child.once("exit", resolve));
      child.kill("SIGTERM");
      await exited;
      rmSync(home, { recursive: true, force: true });
    },
  };
}
