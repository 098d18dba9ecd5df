// What a module exports to the program that loads it (program_module.h): one
// C function, marrowin_module_entry, that answers the id of the build that
// made the module and the module's table of what it offers. Everything else
// of a module is hidden, and a module calls nothing of the program: what it
// needs comes through its table's arguments.
//
// The build id is also a note of the module's file (module_build_note.S), so
// the program can check a module without loading it.
//
//   constexpr ServiceTable<Notifier> kTable{[]() -> Notifier* { return new LibnotifyNotifier(); }};
//   const ModuleEntry* marrowin_module_entry() { return module_entry<kTable>(); }
#pragma once

namespace marrowin {

struct ModuleEntry {
  // Read first, and the table only when it is this build's: a module of
  // another build may have a table of another shape.
  const char* build_id;
  const void* table;
};

}  // namespace marrowin

extern "C" {

// The build id of the module's note.
[[gnu::visibility("hidden")]] extern const char marrowin_module_build_id[];

[[gnu::visibility("default")]] const marrowin::ModuleEntry* marrowin_module_entry();

}  // extern "C"

namespace marrowin {

template <const auto& table>
const ModuleEntry* module_entry() {
  static constexpr ModuleEntry entry{marrowin_module_build_id, &table};
  return &entry;
}

}  // namespace marrowin
