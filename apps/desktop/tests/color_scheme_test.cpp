// Which colour scheme the window's page follows.
#include "apps/desktop/src/front_doors/window/color_scheme.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace marrowin {
namespace {

TEST(ColorScheme, TheDesktopsChoiceWinsAndNoChoiceLeavesGtksSetting) {
  struct Case {
    std::uint32_t portal_value;
    bool gtk_prefers_dark;
    bool dark;
  };
  for (const Case& c :
       {Case{1, false, true}, Case{1, true, true}, Case{2, true, false}, Case{2, false, false},
        Case{0, true, true}, Case{0, false, false}, Case{7, true, true}, Case{7, false, false}}) {
    EXPECT_EQ(page_prefers_dark(color_scheme_from_portal(c.portal_value), c.gtk_prefers_dark),
              c.dark)
        << c.portal_value << " " << c.gtk_prefers_dark;
  }
}

}  // namespace
}  // namespace marrowin
