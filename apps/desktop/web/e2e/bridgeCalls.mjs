// Records the commands the page sends over the bridge, as they leave it.
export function recordBridgeCalls(page) {
  const calls = [];
  page.on("request", (request) => {
    if (request.method() === "POST" && request.url().endsWith("/bridge/invoke"))
      calls.push(JSON.parse(request.postData()));
  });
  return {
    // The argument objects of every call of `command` so far.
    of: (command) => calls.filter((call) => call.command === command).map((call) => call.args),
  };
}
