// Files that the build places in the executable's read-only data (see
// marrowin_embed_files in cmake/marrowin_embed.cmake), each between a start
// symbol and the same name followed by "_end".
//
//   MARROWIN_DECLARE_EMBEDDED(marrowin_font_inter_bold)
//   std::string_view bytes = MARROWIN_EMBEDDED(marrowin_font_inter_bold);
#pragma once

#include <cstddef>
#include <string_view>

#define MARROWIN_DECLARE_EMBEDDED(symbol) \
  extern "C" const char symbol[];         \
  extern "C" const char symbol##_end[];

#define MARROWIN_EMBEDDED(symbol) \
  std::string_view(symbol, static_cast<std::size_t>(symbol##_end - symbol))
