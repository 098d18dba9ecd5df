// The open-file and save-file dialogs. Each answers once, later, with the
// chosen path or with nothing when the user cancels.
//
//   dialogs->choose_file_to_open({{"Resume", {"pdf", "txt", "md"}}},
//                                [](std::optional<std::string> path) { ... });
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/records/record.h"

struct _GtkWindow;

namespace marrowin {

struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;  // without the dot
};

template <>
struct RecordOf<FileFilter> {
  static constexpr std::string_view name = "FileFilter";
  static constexpr auto fields =
      std::tuple{field("name", &FileFilter::name), field("extensions", &FileFilter::extensions)};
};

using PathChoice = std::function<void(std::optional<std::string>)>;

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  virtual void choose_file_to_open(const std::vector<FileFilter>& filters, PathChoice done) = 0;
  virtual void choose_file_to_save(const std::string& proposed_name,
                                   const std::vector<FileFilter>& filters, PathChoice done) = 0;
};

// The desktop's native dialogs over the window; call on the GTK main thread.
std::unique_ptr<FileDialogs> make_native_file_dialogs(_GtkWindow* parent);

// Dialogs answered from the environment, for a browser on loopback and for
// scripted runs: the open dialog answers the file that MARROWIN_TEST_OPEN_FILE
// names, the save dialog the proposed name inside the folder that
// MARROWIN_TEST_SAVE_DIR names; an unset variable answers "cancelled".
std::unique_ptr<FileDialogs> make_scripted_file_dialogs();

}  // namespace marrowin
