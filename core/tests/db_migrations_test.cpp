#include <gtest/gtest.h>

#include <latch>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/db/migrations.h"
#include "core/tests/db_test_support.h"

namespace marrowin {
namespace {

using testing::DbTest;
using testing::exec;
using testing::query_int;
using testing::query_text;
using testing::TempFolder;

std::string schema_objects(const DbPool& pool, const std::string& type) {
  return query_text(pool,
                    "SELECT group_concat(name, ',') FROM (SELECT name FROM sqlite_master WHERE "
                    "type = '" +
                        type + "' AND name NOT LIKE 'sqlite_%' ORDER BY name)");
}

// What migration_rows answers once every migration is applied.
constexpr std::string_view kEveryMigrationApplied =
    "1 init 1 48 1;2 resume 1 48 1;3 cover letter 1 48 1;4 follow up 1 48 1";

std::string migration_rows(const DbPool& pool) {
  return query_text(pool,
                    "SELECT group_concat(row, ';') FROM (SELECT version || ' ' || description || "
                    "' ' || success || ' ' || length(checksum) || ' ' || (execution_time >= 0) "
                    "AS row FROM schema_migrations ORDER BY version)");
}

// The migrations' eight indexes and the job list's, made at open.
constexpr std::string_view kIndexes =
    "cover_letter_job_idx,evaluation_job_idx,evaluation_score_idx,follow_up_job_idx,"
    "job_canonical_url_idx,job_company_idx,job_recency_idx,job_status_by_id_idx,job_status_idx,"
    "job_text_idx,resume_version_job_idx,status_event_job_idx";

std::string hex(const MigrationChecksum& digest) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (const unsigned char byte : digest) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

TEST(MigrationTexts, AreAsciiWithEveryLineEndedByCrlf) {
  const auto migrations = program_migrations();
  ASSERT_EQ(migrations.size(), 4u);
  for (std::size_t i = 0; i < migrations.size(); ++i) {
    const std::string_view sql = migrations[i].sql;
    EXPECT_EQ(migrations[i].version, static_cast<std::int64_t>(i + 1));
    EXPECT_TRUE(sql.starts_with("--")) << migrations[i].version;
    EXPECT_TRUE(sql.ends_with("\r\n")) << migrations[i].version;
    for (std::size_t pos = 0; pos < sql.size(); ++pos) {
      ASSERT_LT(static_cast<unsigned char>(sql[pos]), 0x80);
      if (sql[pos] == '\n') {
        ASSERT_EQ(sql[pos - 1], '\r') << "version " << i + 1 << " at " << pos;
      }
    }
  }
  EXPECT_TRUE(migrations[0].sql.starts_with(
      "-- Marrowin schema v1. SQLite is the single source of truth; files are import/export "
      "only.\r\n"));
}

TEST(MigrationTexts, ReleasedTextsKeepTheirChecksums) {
  // What every database made by an earlier build has stored.
  const char* const released[] = {
      "7d446d5d07c21fa8f8c747417a1d5857f8348ee160cdb3dd9c0a3ff98dc0322d33f7cc0662a99671f7d832e2ffc9"
      "3772",
      "ad6b4d0ffb726d3aa80f2a2ed04b3ff6b0a0e05aa27d33e9ecbbe4c5c17b7d3a58a817d71acb59018c1761b06238"
      "05f8",
      "f882559dc22a824597f2050447b1b5ed7ee32eae1fc6b124b53b45252ee354a4feafe92dc153fb8724828482b441"
      "cd22",
      "87170ee5efd2a96adbefe140160c4b0722b156b78d521fbf742ca7a642d7ff51178e1bd9858ffcec8fc2b6ffa89a"
      "c516",
  };
  const auto migrations = program_migrations();
  const auto written = program_migration_checksums();
  ASSERT_EQ(migrations.size(), std::size(released));
  ASSERT_EQ(written.size(), std::size(released));
  for (std::size_t i = 0; i < migrations.size(); ++i) {
    EXPECT_EQ(hex(migration_checksum(migrations[i].sql)), released[i]) << migrations[i].version;
    EXPECT_EQ(hex(written[i]), released[i]) << migrations[i].version;
  }
}

TEST(MigrationChecksum, IsTheSha384OfTheExactBytes) {
  // SHA-384 of "abc", the standard's own test vector.
  EXPECT_EQ(hex(migration_checksum("abc")),
            "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358ba"
            "eca134c825a7");
  EXPECT_NE(migration_checksum("a\r\n"), migration_checksum("a\n"));
}

using FreshDatabase = DbTest;

TEST_F(FreshDatabase, HoldsExactlyTheTablesIndexesAndMigrationRows) {
  EXPECT_EQ(schema_objects(pool(), "table"),
            "ai_call,board,cover_letter,evaluation,follow_up,job,profile,resume_version,"
            "scan_run,schema_migrations,setting,status_event");
  EXPECT_EQ(schema_objects(pool(), "index"), kIndexes);
  EXPECT_EQ(schema_objects(pool(), "trigger"), "NULL");
  EXPECT_EQ(schema_objects(pool(), "view"), "NULL");
  EXPECT_EQ(migration_rows(pool()), kEveryMigrationApplied);
}

TEST_F(FreshDatabase, StoresTheChecksumOfEachText) {
  auto conn = pool().acquire();
  ASSERT_TRUE(conn);
  for (const Migration& migration : program_migrations()) {
    auto stmt = (*conn)->prepare("SELECT checksum FROM schema_migrations WHERE version = ?");
    ASSERT_TRUE(stmt);
    ASSERT_TRUE(stmt->bind_all(migration.version));
    ASSERT_TRUE(*stmt->step());
    Row row = stmt->row();
    const MigrationChecksum expected = migration_checksum(migration.sql);
    EXPECT_EQ(row.blob("checksum"), std::string(expected.begin(), expected.end()));
  }
}

TEST_F(FreshDatabase, ReopeningAppliesNothing) {
  const std::string before =
      query_text(pool(),
                 "SELECT group_concat(version || installed_on || execution_time) FROM "
                 "schema_migrations");
  pool_.reset();
  auto reopened = open_database(db_path());
  ASSERT_TRUE(reopened) << describe(reopened.error());
  EXPECT_EQ(query_text(*reopened,
                       "SELECT group_concat(version || installed_on || "
                       "execution_time) FROM schema_migrations"),
            before);
}

TEST_F(FreshDatabase, EnforcesUniqueKeysAndForeignKeys) {
  exec(pool(),
       "INSERT INTO job (dedup_key, url, canonical_url, source, company, title, first_seen_at, "
       "last_seen_at, status_at) VALUES ('k', 'u', 'u', 'manual', 'c', 't', 'x', 'x', 'x')");
  exec(pool(), "INSERT INTO board (provider, slug, company) VALUES ('greenhouse', 'acme', 'A')");
  const std::vector<std::string> refused = {
      "INSERT INTO job (dedup_key, url, canonical_url, source, company, title, first_seen_at, "
      "last_seen_at, status_at) VALUES ('k', 'v', 'v', 'manual', 'c', 't', 'x', 'x', 'x')",
      "INSERT INTO board (provider, slug, company) VALUES ('greenhouse', 'acme', 'B')",
      "INSERT INTO status_event (job_id, to_status, at) VALUES (999, 'new', 'x')",
      "INSERT INTO evaluation (job_id, profile_version, band, payload, model, created_at) "
      "VALUES (999, 1, 'b', '{}', 'm', 'x')",
      "INSERT INTO follow_up (job_id, kind, at) VALUES (999, 'reply', 'x')",
  };
  auto conn = pool().acquire();
  ASSERT_TRUE(conn);
  for (const std::string& sql : refused) {
    EXPECT_FALSE((*conn)->execute_batch(sql)) << sql;
  }
  const std::vector<std::string> accepted = {
      "INSERT INTO resume_version (job_id, template, data, created_at) VALUES (NULL, 'clean', "
      "'{}', 'x')",
      "INSERT INTO cover_letter (job_id, template, data, created_at) VALUES (NULL, 'clean', "
      "'{}', 'x')",
      "INSERT INTO ai_call (kind, job_id, model, input_tokens, output_tokens, created_at) VALUES "
      "('tailor', NULL, 'm', 1, 1, 'x')",
  };
  for (const std::string& sql : accepted) {
    auto done = (*conn)->execute_batch(sql);
    EXPECT_TRUE(done) << sql << ": " << done.error().message;
  }
}

// A database that recorded only some migrations, or a different record.
class RecordedMigrations : public DbTest {
 protected:
  DbResult<void> reapply() { return apply_migrations(pool()); }
  std::int64_t migration_count() {
    return query_int(pool(), "SELECT COUNT(*) FROM schema_migrations");
  }
};

TEST_F(RecordedMigrations, MissingLaterVersionsAreAppliedToExistingRows) {
  // Rebuild the state of a database made by a build that knew two migrations.
  exec(pool(),
       "DROP TABLE follow_up; DROP TABLE cover_letter; DROP TABLE ai_call;"
       "ALTER TABLE job DROP COLUMN follow_up_snooze; ALTER TABLE job DROP COLUMN follow_up_off;"
       "ALTER TABLE job DROP COLUMN follow_up_notified;"
       "DELETE FROM schema_migrations WHERE version > 2;"
       "INSERT INTO job (dedup_key, url, canonical_url, source, company, title, first_seen_at, "
       "last_seen_at, status_at) VALUES ('k', 'u', 'u', 'manual', 'c', 't', 'x', 'x', 'x')");
  ASSERT_TRUE(reapply());
  EXPECT_EQ(migration_rows(pool()), kEveryMigrationApplied);
  EXPECT_EQ(query_text(pool(),
                       "SELECT (follow_up_snooze IS NULL) || (follow_up_off = 0) || "
                       "(follow_up_notified IS NULL) FROM job"),
            "111");
}

TEST_F(RecordedMigrations, AGapBelowAnAppliedVersionIsApplied) {
  exec(pool(), "DROP TABLE resume_version; DELETE FROM schema_migrations WHERE version = 2");
  ASSERT_TRUE(reapply());
  EXPECT_EQ(migration_count(), 4);
  EXPECT_EQ(query_int(pool(), "SELECT COUNT(*) FROM sqlite_master WHERE name = 'resume_version'"),
            1);
}

TEST_F(RecordedMigrations, RefusalsNameTheVersionAndChangeNothing) {
  struct Case {
    const char* name;
    const char* setup;
    const char* message;
  };
  const Case cases[] = {
      {"unknown version",
       "INSERT INTO schema_migrations (version, description, success, checksum, execution_time) "
       "VALUES (5, 'later', true, x'00', 1)",
       "migration 5 was previously applied but is missing in the resolved migrations"},
      {"changed text", "UPDATE schema_migrations SET checksum = x'00' WHERE version = 3",
       "migration 3 was previously applied but has been modified"},
      {"partial, checked before checksums",
       "UPDATE schema_migrations SET checksum = x'00' WHERE version = 1;"
       "UPDATE schema_migrations SET success = false WHERE version IN (2, 4)",
       "migration 2 is partially applied; fix and remove row from `schema_migrations` table"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    auto pool = open_database(folder.path() / "marrowin.db");
    ASSERT_TRUE(pool);
    exec(*pool, c.setup);
    const std::string before = query_text(*pool,
                                          "SELECT group_concat(version || success || "
                                          "hex(checksum)) FROM schema_migrations");
    auto refused = apply_migrations(*pool);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, c.message);
    EXPECT_EQ(query_text(*pool,
                         "SELECT group_concat(version || success || hex(checksum)) FROM "
                         "schema_migrations"),
              before);
  }
}

TEST_F(RecordedMigrations, AnyAlteredByteOfAnAppliedTextIsRefused) {
  const auto program = program_migrations();
  const std::string original{program[1].sql};
  std::string lf_only;
  for (const char c : original) {
    if (c != '\r')
      lf_only += c;
  }
  const std::vector<std::string> altered = {
      lf_only,
      original + " ",
      "-- " + original,
      original.substr(0, original.size() - 2),
  };
  for (const std::string& text : altered) {
    std::vector<Migration> migrations(program.begin(), program.end());
    migrations[1].sql = text;
    auto refused = apply_migrations(pool(), migrations);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, "migration 2 was previously applied but has been modified");
  }
}

TEST_F(RecordedMigrations, AFailingMigrationLeavesNoTraceAndKeepsEarlierOnes) {
  exec(pool(),
       "DELETE FROM schema_migrations WHERE version >= 3; DROP TABLE follow_up;"
       "DROP TABLE cover_letter; DROP TABLE ai_call;"
       "ALTER TABLE job DROP COLUMN follow_up_snooze; ALTER TABLE job DROP COLUMN "
       "follow_up_off; ALTER TABLE job DROP COLUMN follow_up_notified;");
  const auto program = program_migrations();
  std::vector<Migration> migrations(program.begin(), program.end());
  const std::string broken = std::string{program[3].sql} + "CREATE TABLE job (x);\r\n";
  migrations[3].sql = broken;

  auto failed = apply_migrations(pool(), migrations);
  ASSERT_FALSE(failed);
  EXPECT_TRUE(failed.error().message.starts_with("while executing migration 4: "))
      << failed.error().message;
  EXPECT_NE(failed.error().message.find("table job already exists"), std::string::npos);
  EXPECT_EQ(migration_count(), 3);
  EXPECT_EQ(query_int(pool(),
                      "SELECT COUNT(*) FROM sqlite_master WHERE name IN ('follow_up', "
                      "'cover_letter')"),
            1);
  EXPECT_EQ(query_int(pool(),
                      "SELECT COUNT(*) FROM pragma_table_info('job') WHERE name LIKE "
                      "'follow_up%'"),
            0);
}

// Earlier builds made the job list's indexes in a fifth migration, "job
// list", and recorded it with the checksum of its text.
constexpr std::string_view kRecordOfEarlierBuilds =
    "DROP INDEX job_recency_idx; DROP INDEX job_text_idx;"
    "CREATE INDEX job_list_idx ON job (COALESCE(posted_at, first_seen_at) DESC, status);"
    "INSERT INTO schema_migrations (version, description, success, checksum, execution_time) "
    "VALUES (5, 'job list', true, x'4ebab70657dc00c32be07f706c8e352574dd6a50f255028c0f681074f83c"
    "fad1a6e155e86eb903583ba119cac2445ac6', 1);";

TEST(ListIndexes, ADatabaseOfEarlierBuildsOpensWithoutTheirFifthMigration) {
  TempFolder folder;
  const auto path = folder.path() / "marrowin.db";
  exec(*open_database(path), std::string(kRecordOfEarlierBuilds));
  auto reopened = open_database(path);
  ASSERT_TRUE(reopened) << describe(reopened.error());
  EXPECT_EQ(migration_rows(*reopened), kEveryMigrationApplied);
  EXPECT_EQ(schema_objects(*reopened, "index"), kIndexes);
}

TEST(ListIndexes, AnotherFifthMigrationIsStillRefused) {
  for (const char* change :
       {"UPDATE schema_migrations SET checksum = x'00' WHERE version = 5",
        "UPDATE schema_migrations SET description = 'later' WHERE version = 5"}) {
    TempFolder folder;
    const auto path = folder.path() / "marrowin.db";
    exec(*open_database(path), std::string(kRecordOfEarlierBuilds) + change);
    auto refused = open_database(path);
    ASSERT_FALSE(refused) << change;
    EXPECT_EQ(describe(refused.error()),
              "running migrations: migration 5 was previously applied but is missing in the "
              "resolved migrations");
  }
}

// Processes starting together on a new file (a scan timer firing as the
// window opens for the first time) each take the write lock before reading
// what is applied, so every one of them opens the file.
TEST(SimultaneousOpens, AllSucceedOnANewFile) {
  constexpr int kRounds = 20;
  constexpr int kOpeners = 4;
  for (int round = 0; round < kRounds; ++round) {
    TempFolder folder;
    const auto path = folder.path() / "marrowin.db";
    std::latch start(kOpeners);
    std::vector<std::string> failures(kOpeners);
    std::vector<std::thread> openers;
    for (int i = 0; i < kOpeners; ++i) {
      openers.emplace_back([&, i] {
        start.arrive_and_wait();
        if (auto pool = open_database(path); !pool)
          failures[i] = describe(pool.error());
      });
    }
    for (auto& opener : openers)
      opener.join();
    for (const std::string& failure : failures)
      EXPECT_EQ(failure, "") << "round " << round;
    auto pool = open_database(path);
    ASSERT_TRUE(pool);
    EXPECT_EQ(migration_rows(*pool), kEveryMigrationApplied);
  }
}

}  // namespace
}  // namespace marrowin
