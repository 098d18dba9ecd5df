// Which Node.js runs the typesetting worker. When the build brought a
// private Node (the machine's own was too old to build with), it is
// installed among the program's files beside the worker's folder and runs
// the worker; otherwise the first `node` on the search path does.
//
//   auto node = find_worker_node(program_files_directory(), process_search_path());
//   if (!node) return Err{std::string(kWorkerNodeMissing)};
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace marrowin {

// What the user reads, after "couldn't lay out the document: ", when no
// Node can be found.
inline constexpr std::string_view kWorkerNodeMissing =
    "Node.js was not found; install Node.js 18 or newer (Debian's nodejs package) and try again";

// `program_files/node/bin/node` when it is an executable file, else the
// first executable `node` in the absolute folders of `search_path` (a
// PATH-style list); relative and empty entries, which name whatever folder
// the program happens to run in, are passed over.
std::optional<std::filesystem::path> find_worker_node(const std::filesystem::path& program_files,
                                                      std::string_view search_path);

// The process's PATH, or nothing when it has none.
std::string process_search_path();

}  // namespace marrowin
