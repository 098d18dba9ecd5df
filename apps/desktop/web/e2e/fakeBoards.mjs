// A loopback HTTPS server that plays Greenhouse's job-board API. Its
// certificate comes from an authority made for this run with the openssl
// tool; `marrowin` trusts only that authority (MARROWIN_CA_BUNDLE) and is
// routed here for the board host (MARROWIN_CONNECT_TO).
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:https";
import { tmpdir } from "node:os";
import { join } from "node:path";

const GREENHOUSE_HOST = "boards-api.greenhouse.io";

function makeCertificates(dir) {
  const openssl = (...args) => execFileSync("openssl", args, { cwd: dir, stdio: "pipe" });
  const newKey = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes"];
  openssl(
    "req",
    "-x509",
    ...newKey,
    "-keyout",
    "ca.key",
    "-out",
    "ca.pem",
    "-days",
    "1",
    "-subj",
    "/CN=Marrowin test authority",
    "-addext",
    "basicConstraints=critical,CA:TRUE",
    "-addext",
    "keyUsage=critical,keyCertSign",
  );
  openssl("req", ...newKey, "-keyout", "server.key", "-out", "server.csr", "-subj", `/CN=${GREENHOUSE_HOST}`);
  writeFileSync(join(dir, "server.ext"), `subjectAltName=DNS:${GREENHOUSE_HOST}\n`);
  openssl(
    "x509",
    "-req",
    "-in",
    "server.csr",
    "-CA",
    "ca.pem",
    "-CAkey",
    "ca.key",
    "-CAcreateserial",
    "-out",
    "server.pem",
    "-days",
    "1",
    "-extfile",
    "server.ext",
  );
  return { key: readFileSync(join(dir, "server.key")), cert: readFileSync(join(dir, "server.pem")) };
}

// boards: board slug → list of Greenhouse job objects. Any other path is 404.
export async function startFakeBoards(boards) {
  const dir = mkdtempSync(join(tmpdir(), "marrowin-fake-boards-"));
  const server = createServer(makeCertificates(dir), (request, response) => {
    const slug = new URL(request.url, `https://${GREENHOUSE_HOST}`).pathname.match(
      /^\/v1\/boards\/([^/]+)\/jobs$/,
    )?.[1];
    const jobs = slug && Object.hasOwn(boards, slug) ? boards[slug] : null;
    if (!jobs) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": "application/json" });
    response.end(JSON.stringify({ jobs, meta: { total: jobs.length } }));
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address();
  return {
    env: { MARROWIN_CA_BUNDLE: join(dir, "ca.pem"), MARROWIN_CONNECT_TO: `::127.0.0.1:${port}` },
    async stop() {
      const closed = new Promise((resolve) => server.close(resolve));
      server.closeAllConnections();
      await closed;
      rmSync(dir, { recursive: true, force: true });
    },
  };
}
