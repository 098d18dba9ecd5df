import { QueryCache, QueryClient } from "@tanstack/react-query";
import { toastFailure } from "./lib/attempt";

declare module "@tanstack/react-query" {
  interface Register {
    // A read that the user asked for by opening something, such as a
    // document, reports its failure in an error toast; other reads show
    // nothing when they fail.
    queryMeta: { toastFailure?: boolean };
  }
}

// One cache for the whole page: an answer is fresh for 15 seconds, is not
// read again when the window regains focus, and a failed read is not retried.
// The back end runs on this computer, so reads and changes never wait for
// the network to come back.
export function createQueryClient(): QueryClient {
  return new QueryClient({
    queryCache: new QueryCache({
      onError: (failure, query) => {
        if (query.meta?.toastFailure) toastFailure(failure);
      },
    }),
    defaultOptions: {
      queries: { staleTime: 15_000, refetchOnWindowFocus: false, retry: false, networkMode: "always" },
      mutations: { networkMode: "always" },
    },
  });
}
