// A posting as a board adapter normalizes it, before it is stored: the input
// of the job upsert. Adding a job by hand builds one with source "manual".
#pragma once

#include <optional>
#include <string>

#include "core/base/time.h"
#include "core/records/job.h"

namespace marrowin {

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
