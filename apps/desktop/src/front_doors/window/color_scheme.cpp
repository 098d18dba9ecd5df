#include "apps/desktop/src/front_doors/window/color_scheme.h"

namespace marrowin {

ColorScheme color_scheme_from_portal(std::uint32_t value) {
  switch (value) {
    case 1:
      return ColorScheme::PreferDark;
    case 2:
      return ColorScheme::PreferLight;
    default:
      return ColorScheme::NoPreference;
  }
}

bool page_prefers_dark(ColorScheme desktop, bool gtk_prefers_dark) {
  switch (desktop) {
    case ColorScheme::PreferDark:
      return true;
    case ColorScheme::PreferLight:
      return false;
    case ColorScheme::NoPreference:
      break;
  }
  return gtk_prefers_dark;
}

}  // namespace marrowin
