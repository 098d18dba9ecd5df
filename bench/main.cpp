// The benchmarks' entry point: Google Benchmark's own, with a line in the
// printed context on how the benchmark library itself was built.
#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  // Debian's package is what prints the DEBUG warning below the context.
  benchmark::AddCustomContext(
      "benchmark_library",
      "Debian's libbenchmark, built without NDEBUG: only its timer and report code run "
      "unoptimised; the timed loops and the code under test are built here (RelWithDebInfo)");
  benchmark::AddCustomContext("figures",
                              "the machine may be shared: compare ratios taken in one run");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
