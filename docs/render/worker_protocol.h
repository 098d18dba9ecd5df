// The lines exchanged with the typesetting worker (docs/typst-worker/
// worker.mjs), as records: the font hand-over and its answer at start-up,
// then one request and one reply header per document.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/records/record.h"

namespace marrowin {

// What the worker sends back for a document: the PDF, or one SVG per page.
enum class OutputKind { Pdf, SvgPages };

template <>
struct EnumOf<OutputKind> {
  static constexpr std::array<std::string_view, 2> names{"pdf", "svg"};
};

// Followed by the font files' bytes, back to back, in the sizes' order.
struct WorkerFonts {
  std::vector<std::uint64_t> fonts;
};

template <>
struct RecordOf<WorkerFonts> {
  static constexpr std::string_view name = "WorkerFonts";
  static constexpr auto fields = std::tuple{field("fonts", &WorkerFonts::fonts)};
};

struct WorkerReady {
  bool ready = false;
  std::string error;  // why the engine could not load
};

template <>
struct RecordOf<WorkerReady> {
  static constexpr std::string_view name = "WorkerReady";
  static constexpr bool struct_default = true;
  static constexpr auto fields =
      std::tuple{field("ready", &WorkerReady::ready), field("error", &WorkerReady::error)};
};

struct WorkerRequest {
  OutputKind kind = OutputKind::Pdf;
  std::string main;  // the template text
  std::string data;  // the document's JSON text
};

template <>
struct RecordOf<WorkerRequest> {
  static constexpr std::string_view name = "WorkerRequest";
  static constexpr auto fields =
      std::tuple{field("kind", &WorkerRequest::kind), field("main", &WorkerRequest::main),
                 field("data", &WorkerRequest::data)};
};

// Followed by the parts' bytes, back to back, when `ok`.
struct WorkerReply {
  bool ok = false;
  std::uint64_t pages = 0;
  std::vector<std::uint64_t> parts;  // byte sizes
  std::vector<std::string> errors;   // the engine's error messages, in its order
};

template <>
struct RecordOf<WorkerReply> {
  static constexpr std::string_view name = "WorkerReply";
  static constexpr bool struct_default = true;
  static constexpr auto fields =
      std::tuple{field("ok", &WorkerReply::ok), field("pages", &WorkerReply::pages),
                 field("parts", &WorkerReply::parts), field("errors", &WorkerReply::errors)};
};

}  // namespace marrowin
