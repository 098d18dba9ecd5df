// The records of job sources, followed boards and scans: the catalogue entry
// of a source, a board recognised from an address, a followed board, a
// suggested board, the result and the per-board progress of a scan, and
// whether a source key is stored. All are written only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/base/time.h"
#include "core/records/json_extern.h"
#include "core/records/record.h"

namespace marrowin {

struct ProviderInfo {
  std::string id;
  std::string name;
  std::string kind;  // "board" or "search"
  std::string example;
  std::string coverage;
  bool place = false;
  std::optional<std::string> needs_key;
};

template <>
struct RecordOf<ProviderInfo> {
  static constexpr std::string_view name = "ProviderInfo";
  static constexpr auto fields = std::tuple{field("id", &ProviderInfo::id),
                                            field("name", &ProviderInfo::name),
                                            field("kind", &ProviderInfo::kind),
                                            field("example", &ProviderInfo::example),
                                            field("coverage", &ProviderInfo::coverage),
                                            field("place", &ProviderInfo::place),
                                            field("needs_key", &ProviderInfo::needs_key)};
};

struct BoardRef {
  std::string provider;
  std::string slug;
  bool operator==(const BoardRef&) const = default;
};

template <>
struct RecordOf<BoardRef> {
  static constexpr std::string_view name = "BoardRef";
  static constexpr auto fields =
      std::tuple{field("provider", &BoardRef::provider), field("slug", &BoardRef::slug)};
};

// A followed board, or a saved search when the provider is a search source.
struct BoardRow {
  std::int64_t id = 0;
  std::string provider;
  std::string slug;
  std::string company;
  bool enabled = true;
  std::optional<Timestamp> last_run_at;
  std::optional<std::string> last_error;
  std::optional<std::int64_t> last_count;
};

template <>
struct RecordOf<BoardRow> {
  static constexpr std::string_view name = "BoardRow";
  static constexpr auto fields = std::tuple{field("id", &BoardRow::id),
                                            field("provider", &BoardRow::provider),
                                            field("slug", &BoardRow::slug),
                                            field("company", &BoardRow::company),
                                            field("enabled", &BoardRow::enabled),
                                            field("last_run_at", &BoardRow::last_run_at),
                                            field("last_error", &BoardRow::last_error),
                                            field("last_count", &BoardRow::last_count)};
};

// One suggested board of the list built into the program.
struct SeedBoard {
  std::string provider;
  std::string slug;
  std::string company;
};

template <>
struct RecordOf<SeedBoard> {
  static constexpr std::string_view name = "SeedBoard";
  static constexpr auto fields =
      std::tuple{field("provider", &SeedBoard::provider), field("slug", &SeedBoard::slug),
                 field("company", &SeedBoard::company)};
};

// Its JSON code is compiled once, in board.cpp.
MARROWIN_EXTERN_JSON_CODE(SeedBoard);

struct ScanSummary {
  std::uint64_t boards = 0;
  std::uint64_t fetched = 0;
  std::uint64_t new_jobs = 0;
  std::uint64_t errors = 0;
};

template <>
struct RecordOf<ScanSummary> {
  static constexpr std::string_view name = "ScanSummary";
  static constexpr auto fields =
      std::tuple{field("boards", &ScanSummary::boards), field("fetched", &ScanSummary::fetched),
                 field("new_jobs", &ScanSummary::new_jobs), field("errors", &ScanSummary::errors)};
};

// The payload of "scan://progress", one per finished board.
struct ScanProgress {
  std::uint64_t done = 0;
  std::uint64_t total = 0;
  std::string company;
  std::uint64_t found = 0;
  std::optional<std::string> error;
};

template <>
struct RecordOf<ScanProgress> {
  static constexpr std::string_view name = "ScanProgress";
  static constexpr auto fields =
      std::tuple{field("done", &ScanProgress::done), field("total", &ScanProgress::total),
                 field("company", &ScanProgress::company), field("found", &ScanProgress::found),
                 field("error", &ScanProgress::error)};
};

struct SourceKeyStatus {
  bool adzuna = false;
};

template <>
struct RecordOf<SourceKeyStatus> {
  static constexpr std::string_view name = "SourceKeyStatus";
  static constexpr auto fields = std::tuple{field("adzuna", &SourceKeyStatus::adzuna)};
};

}  // namespace marrowin
