// Records the commands the page sends over the bridge, as they leave it, and
// in which order they left and their answers reached it.
export function recordBridgeCalls(page) {
  const calls = [];
  // Counts the sendings and answers seen; the browser reports them in the
  // order they happened in the page, so a call sent once the page had an
  // answer counts higher than that answer.
  let moment = 0;
  page.on("request", (request) => {
    if (request.method() === "POST" && request.url().endsWith("/bridge/invoke"))
      calls.push({ request, ...JSON.parse(request.postData()), sentAt: ++moment });
  });
  const answered = (request) => {
    const call = calls.find((sent) => sent.request === request);
    if (call) call.answeredAt = ++moment;
  };
  page.on("requestfinished", answered);
  page.on("requestfailed", answered);
  const callsOf = (command) => calls.filter((call) => call.command === command);
  return {
    // The argument objects of every call of `command` so far.
    of: (command) => callsOf(command).map((call) => call.args),
    // Every call of `command` so far: its arguments, when it was sent, and
    // when its answer came (undefined while it is on its way).
    timesOf: (command) => callsOf(command).map(({ args, sentAt, answeredAt }) => ({ args, sentAt, answeredAt })),
  };
}
