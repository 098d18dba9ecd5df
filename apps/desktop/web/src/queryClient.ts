import { QueryClient } from "@tanstack/react-query";

// One cache for the whole page: an answer is fresh for 15 seconds, is not
// read again when the window regains focus, and a failed read is not retried.
// The back end runs on this computer, so reads and changes never wait for
// the network to come back.
export function createQueryClient(): QueryClient {
  return new QueryClient({
    defaultOptions: {
      queries: { staleTime: 15_000, refetchOnWindowFocus: false, retry: false, networkMode: "always" },
      mutations: { networkMode: "always" },
    },
  });
}
