// The client id the Arbeitsagentur job search expects in its X-API-Key
// header. It is public and the same for every user; a setting can replace it
// should the service change it.
#pragma once

#include <string_view>

namespace marrowin {

inline constexpr std::string_view kArbeitsagenturDefaultClientId = "pfannkuch-morgenst";

// The setting that replaces the default when it holds a non-empty text.
inline constexpr std::string_view kArbeitsagenturClientIdSetting = "arbeitsagentur_client_id";

}  // namespace marrowin
