// Where a saved window opens on the screens there are now.
#include "apps/desktop/src/front_doors/window/window_placement.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace marrowin {

std::ostream& operator<<(std::ostream& out, const ScreenRect& r) {
  return out << r.width << "x" << r.height << "+" << r.x << "+" << r.y;
}

namespace {

constexpr ScreenSize kMinimum{980, 640};

TEST(WindowPlacement, FitsTheSavedWindowToTheWorkAreaItIsOn) {
  const ScreenRect laptop{0, 0, 1280, 800};
  const ScreenRect under_top_panel{0, 32, 1920, 1048};
  // The primary monitor comes first; here it stands right of the other one.
  const std::vector<ScreenRect> side_by_side{{1920, 0, 1280, 1024}, {0, 0, 1920, 1080}};
  struct Case {
    const char* what;
    std::vector<ScreenRect> work_areas;
    ScreenRect saved;
    ScreenRect shown;
  };
  for (const Case& c : {
           Case{"fits as saved", {laptop}, {100, 60, 1000, 700}, {100, 60, 1000, 700}},
           Case{"fills the work area exactly", {laptop}, {0, 0, 1280, 800}, {0, 0, 1280, 800}},
           Case{"far larger and far off", {laptop}, {50000, 50000, 30000, 20000}, {0, 0, 1280, 800}},
           Case{"larger, kept at its place", {under_top_panel}, {0, 0, 4000, 900}, {0, 32, 1920, 900}},
           Case{"off every screen", {laptop}, {-5000, 3000, 1000, 700}, {0, 100, 1000, 700}},
           Case{"partly off the right edge", {laptop}, {1000, 50, 1000, 700}, {280, 50, 1000, 700}},
           Case{"under a panel", {under_top_panel}, {200, 0, 1000, 700}, {200, 32, 1000, 700}},
           Case{"on the other monitor", side_by_side, {100, 100, 1500, 900}, {100, 100, 1500, 900}},
           Case{"overflowing the monitor it is mostly on", side_by_side, {2000, 100, 1500, 900},
                {1920, 100, 1280, 900}},
           Case{"on no monitor goes to the primary", side_by_side, {-4000, -4000, 1000, 700},
                {1920, 0, 1000, 700}},
           Case{"equally on both goes to the primary", side_by_side, {1420, 0, 1000, 700},
                {1920, 0, 1000, 700}},
           Case{"below the minimum is raised to it", {laptop}, {10, 10, 500, 300}, {10, 10, 980, 640}},
           Case{"a work area lower than the minimum", {{0, 0, 1024, 600}}, {0, 0, 1000, 700},
                {0, 0, 1000, 600}},
           Case{"a screen smaller than the minimum", {{0, 0, 800, 600}}, {100, 100, 1320, 860},
                {0, 0, 800, 600}},
           Case{"at the reader's largest numbers", {laptop},
                {1'000'000, -1'000'000, 1'000'000, 1'000'000}, {0, 0, 1280, 800}},
           Case{"no monitor known", {}, {50000, 50000, 30000, 20000}, {50000, 50000, 30000, 20000}},
       }) {
    EXPECT_EQ(fit_to_work_areas(c.saved, c.work_areas, kMinimum), c.shown) << c.what;
  }
}

TEST(WindowPlacement, AWantedSizeShrinksToTheWorkAreaDownToTheMinimum) {
  struct Case {
    ScreenRect work_area;
    ScreenSize wanted;
    int width;
    int height;
  };
  for (const Case& c : {Case{{0, 0, 1920, 1080}, {1320, 860}, 1320, 860},
                        Case{{0, 0, 1280, 800}, {1320, 860}, 1280, 800},
                        Case{{0, 0, 800, 600}, {1320, 860}, 800, 600},
                        Case{{0, 0, 1920, 1080}, {300, 200}, 980, 640}}) {
    const ScreenSize size = fit_to_work_area(c.wanted, c.work_area, kMinimum);
    EXPECT_EQ(size.width, c.width) << c.work_area;
    EXPECT_EQ(size.height, c.height) << c.work_area;
  }
}

}  // namespace
}  // namespace marrowin
