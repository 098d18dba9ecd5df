// Opens a link in the system's default browser and shows a file selected in
// the system's file manager. The caller has already checked that the link is
// one the page may open (see shell_operations.h).
//
//   auto opener = make_system_opener();
//   opener->open_url("https://example.org/jobs/1");
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/base/program_module.h"
#include "core/base/result.h"

namespace marrowin {

class Opener {
 public:
  virtual ~Opener() = default;
  [[nodiscard]] virtual Result<void, std::string> open_url(const std::string& url) = 0;
  [[nodiscard]] virtual Result<void, std::string> reveal(const std::filesystem::path& file) = 0;
};

// The desktop's own handlers, through GIO and the file manager's D-Bus API,
// loaded with the first link or file to show.
std::unique_ptr<Opener> make_system_opener();

// The module that holds the GIO opener.
inline constexpr ServiceModule<Opener> kOpenerModule{"marrowin_opener.so"};

// Writes one line per request ("open_url URL" or "reveal PATH") to a file in
// place of opening anything, so scripted runs can see what the page asked.
std::unique_ptr<Opener> make_recording_opener(std::filesystem::path log_file);

}  // namespace marrowin
