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
  using Areas = std::vector<ScreenRect>;
  const Areas laptop{{0, 0, 1280, 800}};
  const Areas top_panel{{0, 32, 1920, 1048}};
  // The primary monitor comes first; here it stands right of the other one.
  const Areas two{{1920, 0, 1280, 1024}, {0, 0, 1920, 1080}};
  // The largest numbers the window state's reader takes.
  constexpr int kFar = 1'000'000;
  struct Case {
    const char* what;
    Areas work_areas;
    ScreenRect saved;
    ScreenRect shown;
  };
  const Case cases[] = {
      {"fits", laptop, {100, 60, 1000, 700}, {100, 60, 1000, 700}},
      {"fills the area", laptop, {0, 0, 1280, 800}, {0, 0, 1280, 800}},
      {"far larger, far off", laptop, {50000, 50000, 30000, 20000}, {0, 0, 1280, 800}},
      {"wider, kept in place", top_panel, {0, 0, 4000, 900}, {0, 32, 1920, 900}},
      {"off every screen", laptop, {-5000, 3000, 1000, 700}, {0, 100, 1000, 700}},
      {"partly off the right", laptop, {1000, 50, 1000, 700}, {280, 50, 1000, 700}},
      {"under a panel", top_panel, {200, 0, 1000, 700}, {200, 32, 1000, 700}},
      {"on the other monitor", two, {100, 100, 1500, 900}, {100, 100, 1500, 900}},
      {"larger than its monitor", two, {2000, 100, 1500, 900}, {1920, 100, 1280, 900}},
      {"on no monitor: primary", two, {-4000, -4000, 1000, 700}, {1920, 0, 1000, 700}},
      {"a tie: primary", two, {1420, 0, 1000, 700}, {1920, 0, 1000, 700}},
      {"below the minimum", laptop, {10, 10, 500, 300}, {10, 10, 980, 640}},
      {"area below the minimum", {{0, 0, 1024, 600}}, {0, 0, 1000, 700}, {0, 0, 1000, 600}},
      {"screen below the minimum", {{0, 0, 800, 600}}, {100, 100, 1320, 860}, {0, 0, 800, 600}},
      {"the reader's limits", laptop, {kFar, -kFar, kFar, kFar}, {0, 0, 1280, 800}},
      {"no monitor known", {}, {50000, 50000, 30000, 20000}, {50000, 50000, 30000, 20000}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fit_to_work_areas(c.saved, c.work_areas, kMinimum), c.shown) << c.what;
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

// The window manager's frame counts: the framed window fits the work area
// and the contents give up the frame's room, down to a minimum that still
// leaves room for the frame.
TEST(WindowPlacement, FitsTheFrameTooAndTheContentsGiveUpItsRoom) {
  using Areas = std::vector<ScreenRect>;
  const Areas laptop{{0, 0, 1280, 800}};
  const Areas small{{0, 0, 1024, 600}};
  const Areas top_panel{{0, 32, 1920, 1048}};
  constexpr FrameExtents kTitleBar{.left = 1, .right = 1, .top = 24, .bottom = 1};
  struct Case {
    const char* what;
    Areas work_areas;
    FrameExtents frame;
    ScreenRect saved;
    ScreenRect shown;
  };
  const Case cases[] = {
      {"fits framed", laptop, kTitleBar, {100, 60, 1000, 700}, {100, 60, 1000, 700}},
      {"the frame hangs below", laptop, kTitleBar, {100, 100, 1000, 700}, {100, 75, 1000, 700}},
      {"larger than a small area", small, kTitleBar, {0, 0, 1320, 860}, {0, 0, 1022, 575}},
      {"the minimum where it fits", laptop, kTitleBar, {10, 10, 500, 300}, {10, 10, 980, 640}},
      {"under a panel", top_panel, kTitleBar, {200, 0, 1000, 1040}, {200, 32, 1000, 1023}},
      {"a frame larger than the area",
       {{0, 0, 20, 20}},
       {30, 30, 30, 30},
       {5, 5, 100, 100},
       {0, 0, 1, 1}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fit_to_work_areas(c.saved, c.work_areas, kMinimum, c.frame), c.shown) << c.what;

  const ScreenSize opening = fit_to_work_area({1320, 860}, small.front(), kMinimum, kTitleBar);
  EXPECT_EQ(opening.width, 1022);
  EXPECT_EQ(opening.height, 575);
}

}  // namespace
}  // namespace marrowin
