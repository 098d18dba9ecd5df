// A command harness with what the document and AI-writing commands need: a
// stored profile, a job with a posting to write against, and the AI settings
// pointed at a loopback fake provider.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ai/testing/fake_ai_server.h"
#include "apps/desktop/tests/command_harness.h"
#include "core/db/profiles.h"
#include "core/db/settings.h"
#include "core/json/writer.h"
#include "core/records/ai_settings.h"
#include "core/tests/db_test_support.h"

namespace marrowin {

// The JSON of a successful answer of the harness.
inline JsonValue answer_value(const std::string& answer) {
  EXPECT_EQ(answer.rfind("ok: ", 0), 0u) << answer;
  return parse_json(answer.substr(4)).release_value();
}

inline Profile sample_profile() {
  Profile profile;
  profile.name = "Ada Lovelace";
  profile.email = "ada@example.com";
  profile.headline = "Systems engineer";
  profile.skills = {"C++", "SQL"};
  profile.experience = {
      Experience{.company = "Acme",
                 .title = "Engineer",
                 .location = "Berlin",
                 .start = "2020",
                 .end = "2024",
                 .highlights = {"Cut build times by 40%", "Ran the release train"}}};
  return profile;
}

inline const std::string kPosting =
    "We are looking for a systems engineer who knows C++ and SQL and enjoys release work.";

class DocumentHarness : public CommandHarness {
 public:
  void store_profile(const Profile& profile = sample_profile()) {
    ASSERT_TRUE(insert_profile(state().db, 1, profile));
  }

  // Adds a job and answers its id as text.
  std::string add_job(std::string description = kPosting, std::string location = "Berlin") {
    JsonValue job = JsonValue::object();
    job["url"] = "https://jobs.example/" + std::to_string(++jobs_);
    job["company"] = "Initech";
    job["title"] = "Systems Engineer";
    job["location"] = location;
    job["description"] = description;
    JsonValue args = JsonValue::object();
    args["job"] = job;
    const std::string answer = call("add_job_manual", json_text(args));
    EXPECT_EQ(answer.rfind("ok: ", 0), 0u) << answer;
    return answer.substr(4);
  }

  // The provider's address is the fake server's; a local one needs no key.
  void use_fake_provider(const testing::FakeAiServer& server,
                         Provider provider = Provider::Ollama) {
    ASSERT_TRUE(put_setting(state().db, "ai_config",
                            R"({"provider":")" + std::string(enum_name(provider)) +
                                R"(","model":"local","base_url":")" + server.base_url() + R"("})"));
  }

  std::int64_t rows(const std::string& table) {
    return testing::query_int(state().db, "SELECT COUNT(*) FROM " + table);
  }

  const std::filesystem::path& data_dir() { return state().data_dir; }

 private:
  int jobs_ = 0;
};

}  // namespace marrowin
