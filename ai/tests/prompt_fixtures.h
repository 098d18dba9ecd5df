// The representative candidate and job that the prompt tests render, and
// the expected texts kept beside the tests in golden/ (stored without a
// final line feed, exactly as the prompts end).
#pragma once

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "core/records/job.h"
#include "core/records/profile.h"

namespace marrowin {

inline std::string read_golden(std::string_view name) {
  std::ifstream file(std::string(MARROWIN_AI_GOLDEN_DIR) + "/" + std::string(name),
                     std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

inline Profile sample_profile() {
  Profile profile;
  profile.name = "Ada Lovelace";
  profile.email = "ada@example.com";
  profile.headline = "Data engineer";
  profile.location = "London";
  profile.summary = "Builds \"analytical engines\" \u2014 reliably.";
  profile.links = {"https://ada.example"};
  profile.experience = {{.company = "Babbage & Co",
                         .title = "Engineer",
                         .location = "London",
                         .start = "1833",
                         .end = "1843",
                         .highlights = {"Wrote the first program", "Cut run time by 40%"}}};
  profile.education = {{"Home tutoring", "Mathematics", "1830", "1835"}};
  profile.skills = {"Python", "SQL"};
  profile.languages = {{"English", "native"}};
  profile.preferences.target_roles = {"Data Engineer"};
  profile.preferences.locations = {"London"};
  profile.preferences.remote_ok = true;
  profile.preferences.salary_floor = 90000;
  profile.preferences.salary_currency = "GBP";
  profile.preferences.work_authorization = "UK citizen";
  profile.preferences.career_goals = {"Lead a team"};
  return profile;
}

// Posted at 23:30 on 1 March in UTC-8, which is already 2 March in UTC.
inline JobRecord sample_job() {
  using namespace std::chrono;
  JobRecord job;
  job.title = "Data Engineer";
  job.company = "Acme Analytics";
  job.location = "London";
  job.remote = true;
  job.employment_type = "Full-time";
  job.salary = Salary{.min = 70000, .max = 90000, .currency = "GBP", .period = "year"};
  job.posted_at = sys_days{2024y / March / 1} + 23h + 30min + 8h;
  job.description = "We are hiring.\n\nRequirements:\n- Python\n- SQL";
  return job;
}

}  // namespace marrowin
