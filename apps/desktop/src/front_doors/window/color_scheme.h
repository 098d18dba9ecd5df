// Whether the window's page is dark. The desktop's settings portal states
// the desktop-wide choice ("color-scheme" of org.freedesktop.appearance);
// where it states none, or no portal answers, GTK's own prefer-dark setting
// (settings.ini) holds. The web view shows the page dark when GTK's setting
// says so, and also under a theme whose name ends in "-dark".
//
//   const bool dark = page_prefers_dark(color_scheme_from_portal(1), false);  // true
#pragma once

#include <cstdint>

namespace marrowin {

enum class ColorScheme { NoPreference, PreferDark, PreferLight };

// The portal's number: 0 no preference, 1 dark, 2 light. The portal asks its
// readers to treat an unknown value as no preference.
ColorScheme color_scheme_from_portal(std::uint32_t value);

bool page_prefers_dark(ColorScheme desktop, bool gtk_prefers_dark);

}  // namespace marrowin
