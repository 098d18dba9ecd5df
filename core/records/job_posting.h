// A posting as a board adapter normalizes it, with its pay range, before it
// is stored: the input of the job upsert. Adding a job by hand builds one
// with source "manual".
#pragma once

#include <optional>
#include <string>

#include "core/base/time.h"
#include "core/records/record.h"

namespace marrowin {

struct Salary {
  std::optional<double> min;
  std::optional<double> max;
  std::optional<std::string> currency;
  std::optional<std::string> period;
};

template <>
struct RecordOf<Salary> {
  static constexpr std::string_view name = "Salary";
  static constexpr auto fields =
      std::tuple{field("min", &Salary::min), field("max", &Salary::max),
                 field("currency", &Salary::currency), field("period", &Salary::period)};
};

struct JobPosting {
  std::string source;  // provider id
  std::optional<std::string> board;
  std::optional<std::string> external_id;
  std::string url;
  std::string company;
  std::string title;
  std::string location;
  bool remote = false;
  std::optional<std::string> employment_type;
  std::optional<std::string> department;
  std::string description;
  std::optional<Salary> salary;
  std::optional<Timestamp> posted_at;
};

}  // namespace marrowin
