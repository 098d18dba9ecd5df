// Starts `marrowin serve` on a fresh data folder and reads the address it
// prints; stops it again when the test is done.
//
// With `keyring`, the server runs on a private session bus beside an
// unlocked GNOME Keyring, so keys really are stored in a Secret Service, as
// the back end's own keyring test runs it.
import { spawn } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

const ON_PRIVATE_KEYRING =
  'printf test | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1; exec "$0" serve';

function serveCommand(binary, home, keyring) {
  if (!keyring) return { command: binary, args: ["serve"], env: {} };
  const env = { HOME: join(home, "home"), XDG_RUNTIME_DIR: join(home, "run") };
  mkdirSync(env.HOME);
  mkdirSync(env.XDG_RUNTIME_DIR, { mode: 0o700 });
  return { command: "dbus-run-session", args: ["--", "sh", "-c", ON_PRIVATE_KEYRING, binary], env };
}

export async function startServe(extraEnv = {}, { keyring = false } = {}) {
  const binary = process.env.MARROWIN_BINARY;
  if (!binary) throw new Error("MARROWIN_BINARY names the marrowin executable");
  const home = mkdtempSync(join(tmpdir(), "marrowin-serve-"));
  const { command, args, env } = serveCommand(binary, home, keyring);
  // Its own process group, so stopping it also stops the bus and keyring.
  const child = spawn(command, args, {
    env: {
      ...process.env,
      MARROWIN_DATA_DIR: join(home, "data"),
      XDG_CONFIG_HOME: join(home, "config"),
      ...env,
      ...extraEnv,
    },
    stdio: ["ignore", "pipe", "pipe"],
    detached: true,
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
    // What the page sends with every bridge request.
    authorization: `Bearer ${address.searchParams.get("token")}`,
    stderr: () => stderr,
    // Calls one command the way the page does and answers the decoded envelope.
    async invoke(command, args = {}) {
      const response = await fetch(`${address.origin}/bridge/invoke`, {
        method: "POST",
        headers: {
          Origin: address.origin,
          Authorization: this.authorization,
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
      process.kill(-child.pid, "SIGTERM");
      await exited;
      // With a keyring the server is the bus runner's child and may still be
      // closing its files.
      rmSync(home, { recursive: true, force: true, maxRetries: 5 });
    },
  };
}
