// Two pieces of work timed in turn, A then B, pair after pair, in one run: a
// machine whose speed drifts while the benchmark runs slows both alike. The
// medians of A, of B and of the pairwise ratios A/B become the benchmark's
// counters, so the ratio is read from one line.
//
//   const InTurn times = time_in_turn(15, [&] { convert(); }, [&] { parse(); });
//   report_in_turn(state, times, "html_to_text", "json_reader");
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace marrowin::bench {

struct InTurn {
  double a_ms = 0;
  double b_ms = 0;
  double ratio = 0;  // median of the pairwise A/B
};

// `a` and `b` each return the milliseconds their work took.
InTurn time_in_turn(int pairs, const std::function<double()>& a, const std::function<double()>& b);

// Milliseconds that `work` takes on a steady clock.
double milliseconds_of(const std::function<void()>& work);

// The wall-clock milliseconds of a whole process, from its start to its
// exit, with its output thrown away; negative when it could not start or
// did not exit with status 0.
double process_milliseconds(const std::vector<std::string>& argv);

void report_in_turn(benchmark::State& state, const InTurn& times, std::string_view a_name,
                    std::string_view b_name);

}  // namespace marrowin::bench
