#include "ai/prompts/job_and_profile_text.h"

#include <chrono>
#include <string_view>

#include "ai/prompts/indented_json.h"
#include "core/json/number.h"
#include "core/records/json_io.h"

namespace marrowin {

namespace {

// The shortest decimal that reads back as the same value, never with an
// exponent, and without a fraction part when the value is whole.
std::string salary_number(double value) {
  std::string text = plain_f64(value);
  if (text.ends_with(".0"))
    text.resize(text.size() - 2);
  return text;
}

std::string salary_text(const Salary& salary) {
  auto number = [](const std::optional<double>& value) {
    return value ? salary_number(*value) : std::string();
  };
  return number(salary.min) + "-" + number(salary.max) + " " + salary.currency.value_or("") +
         " per " + salary.period.value_or("?");
}

}  // namespace

std::string posting_text(const JobRecord& job) {
  std::string text;
  auto line = [&](std::string_view label, std::string_view value) {
    text.append(label).append(value).append("\n");
  };
  line("Title: ", job.title);
  line("Company: ", job.company);
  line("Location: ", job.location + (job.remote ? " (remote)" : ""));
  line("Employment type: ", job.employment_type.value_or("not stated"));
  line("Salary: ", job.salary ? salary_text(*job.salary) : "not stated");
  line("Posted: ", job.posted_at ? format_date(utc_date(*job.posted_at)) : "unknown");
  text += '\n';
  text += job.description;
  return text;
}

std::string profile_json(const Profile& profile) {
  return indent_json_text(to_json_text(profile));
}

}  // namespace marrowin
