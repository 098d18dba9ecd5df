// Writes the inputs of the whole-process benchmarks (the scripts in bench/),
// made by the same code as the in-process ones:
//
//   marrowin_bench_inputs greenhouse-answer FILE   the 1,000-posting board answer
//   marrowin_bench_inputs sample-resume FILE       the one-page resume as JSON
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "core/records/json_io.h"
#include "docs/tests/sample_documents.h"
#include "sources/testing/sample_postings.h"

int main(int argc, char** argv) {
  using namespace marrowin;
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s greenhouse-answer|sample-resume FILE\n", argv[0]);
    return 2;
  }
  const std::string_view what = argv[1];
  std::string text;
  if (what == "greenhouse-answer") {
    text = testing::greenhouse_board_answer(1000, 2500);
  } else if (what == "sample-resume") {
    text = to_json_text(test::sample_resume());
  } else {
    std::fprintf(stderr, "unknown input %s\n", argv[1]);
    return 2;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out << text;
  return out ? 0 : 1;
}
