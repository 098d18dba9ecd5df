// A loopback HTTP server that plays an OpenAI-compatible chat-completions
// provider. The back end accepts plain http for a loopback base address, so
// a test points the AI settings at `baseUrl` (provider "openai" with any key,
// or "ollama" without one).
//
// Every request names the JSON schema it wants the answer in; the test gives
// one answer per schema name, either an object or a function of the request
// body. A function may answer with a promise, so a test can hold the answer
// back until it has seen what happens meanwhile. A schema without an answer
// gets a provider error (HTTP 500).
//
//   const ai = await startFakeAi({ job_evaluation: evaluation });
//   await serve.invoke("save_ai_settings", { config: { provider: "openai",
//     model: "gpt-test", base_url: ai.baseUrl } });
//   ai.requests  // every decoded request body, in order
//   ai.headers   // the headers of those requests, in the same order
import { createServer } from "node:http";

export async function startFakeAi(answers) {
  const requests = [];
  const headers = [];
  const server = createServer((request, response) => {
    let body = "";
    request.on("data", (chunk) => (body += chunk));
    request.on("end", async () => {
      if (request.method !== "POST" || !request.url.endsWith("/chat/completions")) {
        response.writeHead(404).end();
        return;
      }
      const decoded = JSON.parse(body);
      requests.push(decoded);
      headers.push(request.headers);
      const schema = decoded.response_format?.json_schema?.name;
      const answer = Object.hasOwn(answers, schema) ? answers[schema] : undefined;
      if (answer === undefined) {
        response.writeHead(500, { "Content-Type": "application/json" });
        response.end(JSON.stringify({ error: { message: `no answer for schema ${schema}` } }));
        return;
      }
      const content = typeof answer === "function" ? await answer(decoded) : answer;
      response.writeHead(200, { "Content-Type": "application/json" });
      response.end(
        JSON.stringify({
          model: decoded.model,
          choices: [{ finish_reason: "stop", message: { role: "assistant", content: JSON.stringify(content) } }],
          usage: { prompt_tokens: 1200, completion_tokens: 300 },
        }),
      );
    });
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address();
  return {
    baseUrl: `http://127.0.0.1:${port}/v1`,
    requests,
    headers,
    async stop() {
      const closed = new Promise((resolve) => server.close(resolve));
      server.closeAllConnections();
      await closed;
    },
  };
}
