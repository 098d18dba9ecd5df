// The rules by which provider answers are read into wire records, on small
// records declared here: key matching, presence, kinds, duplicates, whole
// answers and nesting.
#include "sources/wire.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/json/parse.h"

namespace marrowin {
namespace {

struct Named {
  std::optional<std::string> name;
};

struct Job {
  JsonValue id;                      // required any value
  std::optional<std::string> title;  // optional
  bool remote = false;               // defaulted
  std::optional<Named> location;     // optional record
  std::vector<Named> departments;    // defaulted list
  Named team;                        // defaulted record
};

struct Board {
  std::vector<Job> jobs;  // defaulted list
};

struct Numbers {
  std::optional<std::int64_t> i;
  std::optional<std::uint64_t> u;
  std::optional<double> f;
};

// A record that holds a list of itself, as comment threads do.
struct Item {
  std::int64_t id = 0;
  std::vector<Item> children;
};

}  // namespace

template <>
struct RecordOf<Named> {
  static constexpr std::string_view name = "Named";
  static constexpr auto fields = std::tuple{field("name", &Named::name, Reading::Optional)};
};

template <>
struct RecordOf<Job> {
  static constexpr std::string_view name = "Job";
  static constexpr auto fields =
      std::tuple{field("id", &Job::id),
                 field("title", &Job::title, Reading::Optional),
                 field("remote", &Job::remote, Reading::Default),
                 field("location", &Job::location, Reading::Optional),
                 field("departments", &Job::departments, Reading::Default),
                 field("team", &Job::team, Reading::Default)};
};

template <>
struct RecordOf<Board> {
  static constexpr std::string_view name = "Board";
  static constexpr auto fields = std::tuple{field("jobs", &Board::jobs, Reading::Default)};
};

template <>
struct RecordOf<Numbers> {
  static constexpr std::string_view name = "Numbers";
  static constexpr auto fields = std::tuple{field("i", &Numbers::i, Reading::Optional),
                                            field("u", &Numbers::u, Reading::Optional),
                                            field("f", &Numbers::f, Reading::Optional)};
};

template <>
struct RecordOf<Item> {
  static constexpr std::string_view name = "Item";
  static constexpr auto fields =
      std::tuple{field("id", &Item::id), field("children", &Item::children, Reading::Default)};
};

namespace {

// Tables whose presence does not fit the field's type are refused at compile
// time, before any answer is read.
struct OptionalWithoutOptionalType {
  std::string name;
};
struct AnyValueDefaulted {
  JsonValue extra;
};
struct EnumField {
  Reading reading = Reading::Required;
};
struct KeyTwice {
  std::string first;
  std::string second;
};

}  // namespace

template <>
struct RecordOf<OptionalWithoutOptionalType> {
  static constexpr std::string_view name = "OptionalWithoutOptionalType";
  static constexpr auto fields =
      std::tuple{field("name", &OptionalWithoutOptionalType::name, Reading::Optional)};
};
template <>
struct RecordOf<AnyValueDefaulted> {
  static constexpr std::string_view name = "AnyValueDefaulted";
  static constexpr auto fields =
      std::tuple{field("extra", &AnyValueDefaulted::extra, Reading::Default)};
};
template <>
struct RecordOf<EnumField> {
  static constexpr std::string_view name = "EnumField";
  static constexpr auto fields = std::tuple{field("reading", &EnumField::reading)};
};

template <>
struct RecordOf<KeyTwice> {
  static constexpr std::string_view name = "KeyTwice";
  static constexpr auto fields =
      std::tuple{field("key", &KeyTwice::first), field("key", &KeyTwice::second)};
};

static_assert(WireReadable<Named>);
static_assert(WireReadable<Job>);
static_assert(WireReadable<Board>);
static_assert(WireReadable<std::vector<Job>>);
static_assert(WireReadable<Item>);
static_assert(!WireReadable<OptionalWithoutOptionalType>);
static_assert(!WireReadable<AnyValueDefaulted>);
static_assert(!WireReadable<EnumField>);
static_assert(!WireReadable<KeyTwice>);
static_assert(!WireReadable<std::string>);

namespace {

template <class T>
std::string outcome(std::string_view body) {
  auto read = read_wire<T>(body);
  return read ? "ok: " + to_json_text(*read) : read.error().message;
}

struct Case {
  std::string body;
  std::string outcome;
};

const std::string kEmptyJob =
    R"({"id":1,"title":null,"remote":false,"location":null,"departments":[],"team":{"name":null}})";

TEST(WireReading, KeysMatchExactlyAndUnlistedKeysAreSkipped) {
  const Case cases[] = {
      {R"({"id":1})", "ok: " + kEmptyJob},
      {R"({"id":1,"x":{"y":[1,{"z":null}],"w":"\"}"},"team":{"other":[true]},"more":-2.5e3})",
       "ok: " + kEmptyJob},
      // Title is another key than title; "\u0074itle" is title.
      {R"({"id":1,"Title":"No"})", "ok: " + kEmptyJob},
      {R"({"id":1,"\u0074itle":"Yes"})",
       R"(ok: {"id":1,"title":"Yes","remote":false,"location":null,"departments":[],"team":{"name":null}})"},
      {R"({"id":1," title":"No","title ":"No"})", "ok: " + kEmptyJob},
      // A skipped value must still be well-formed.
      {R"({"id":1,"x":[1,}})", "expected value at line 1 column 16"},
      {R"({"id":1,"x":"\q"})", "invalid escape at line 1 column 15"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(outcome<Job>(c.body), c.outcome) << c.body;
}

TEST(WireReading, PresenceOfAbsentAndNullFields) {
  const Case cases[] = {
      // Optional: absent and null are both no value; a wrong type fails.
      {R"({"id":1,"title":null,"location":null})", "ok: " + kEmptyJob},
      {R"({"id":1,"title":42})",
       "invalid type: integer `42`, expected a string at line 1 column 19"},
      // Defaulted: absent is the default; null fails.
      {R"({"id":1,"remote":null})", "invalid type: null, expected a boolean at line 1 column 22"},
      {R"({"id":1,"departments":null})",
       "invalid type: null, expected a sequence at line 1 column 27"},
      {R"({"id":1,"team":null})", "invalid type: null, expected struct Named at line 1 column 20"},
      // Required: absent fails; the any-value kind holds null.
      {R"({})", "missing field `id` at line 1 column 2"},
      {R"({"id":null})",
       R"(ok: {"id":null,"title":null,"remote":false,"location":null,"departments":[],"team":{"name":null}})"},
      {R"({"id":{"a":[1,"x"]},"title":"T","remote":true,"departments":[{"name":"D"},{}]})",
       R"(ok: {"id":{"a":[1,"x"]},"title":"T","remote":true,"location":null,"departments":[{"name":"D"},{"name":null}],"team":{"name":null}})"},
      // A record must be an object (or, by choice, its array form).
      {R"({"id":1,"location":"Berlin"})",
       R"(invalid type: string "Berlin", expected struct Named at line 1 column 28)"},
      {R"({"id":1,"location":["Berlin"]})",
       R"(ok: {"id":1,"title":null,"remote":false,"location":{"name":"Berlin"},"departments":[],"team":{"name":null}})"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(outcome<Job>(c.body), c.outcome) << c.body;
}

TEST(WireReading, ListedKeyTwiceFailsEvenAfterNull) {
  const Case cases[] = {
      {R"({"id":1,"title":"a","title":"a"})", "duplicate field `title` at line 1 column 29"},
      {R"({"id":1,"title":null,"title":"a"})", "duplicate field `title` at line 1 column 30"},
      {R"({"id":1,"team":{"name":"a","name":"b"}})", "duplicate field `name` at line 1 column 35"},
      // Unlisted keys may repeat, and so may keys inside an any value.
      {R"({"id":{"k":1,"k":2},"x":1,"x":2})",
       R"(ok: {"id":{"k":2},"title":null,"remote":false,"location":null,"departments":[],"team":{"name":null}})"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(outcome<Job>(c.body), c.outcome) << c.body;
}

TEST(WireReading, NumberKinds) {
  const Case cases[] = {
      {R"({"i":-5,"u":18446744073709551615,"f":7})",
       R"(ok: {"i":-5,"u":18446744073709551615,"f":7.0})"},
      {R"({"i":1.0})", "invalid type: floating point `1.0`, expected i64 at line 1 column 9"},
      {R"({"i":1e3})", "invalid type: floating point `1000.0`, expected i64 at line 1 column 9"},
      {R"({"i":9223372036854775808})",
       "invalid value: integer `9223372036854775808`, expected i64 at line 1 column 25"},
      {R"({"u":-5})", "invalid value: integer `-5`, expected u64 at line 1 column 8"},
      {R"({"f":"7"})", R"(invalid type: string "7", expected f64 at line 1 column 9)"},
      {R"({"f":-0.5e-3})", R"(ok: {"i":null,"u":null,"f":-0.0005})"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(outcome<Numbers>(c.body), c.outcome) << c.body;
}

TEST(WireReading, TheBodyIsExactlyOneValue) {
  const Case cases[] = {
      {" \t\r\n{} \t\r\n", R"(ok: {"jobs":[]})"},
      {"", "EOF while parsing a value at line 1 column 0"},
      {"  \n", "EOF while parsing a value at line 2 column 0"},
      {"{} {}", "trailing characters at line 1 column 4"},
      {"{}x", "trailing characters at line 1 column 3"},
      // Form feed is no JSON white space.
      {"{}\f", "trailing characters at line 1 column 3"},
      {R"({"jobs":null})", "invalid type: null, expected a sequence at line 1 column 13"},
      {R"({"jobs":{}})", "invalid type: map, expected a sequence at line 1 column 9"},
      // The record's array form is accepted: defaulted fields fill in.
      {R"([])", R"(ok: {"jobs":[]})"},
      {"{\"jobs\":[{\"id\":\"\xff\"}]}", "invalid UTF-8 in string at line 1 column 17"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(outcome<Board>(c.body), c.outcome) << c.body;

  // An answer that is a bare array is read as a list, and only from an array.
  EXPECT_EQ(
      outcome<std::vector<Job>>(R"([{"id":"a"}])"),
      R"(ok: [{"id":"a","title":null,"remote":false,"location":null,"departments":[],"team":{"name":null}}])");
  EXPECT_EQ(outcome<std::vector<Job>>(R"({"id":"a"})"),
            "invalid type: map, expected a sequence at line 1 column 1");
}

TEST(WireReading, OneBadElementFailsTheWholeList) {
  std::string body = R"({"jobs":[)";
  for (int i = 1; i <= 300; ++i) {
    if (i > 1)
      body += ',';
    body += i == 200 ? R"({"id":200,"title":7})" : R"({"id":)" + std::to_string(i) + "}";
  }
  body += "]}";
  auto board = read_wire<Board>(body);
  ASSERT_FALSE(board);
  EXPECT_EQ(board.error().message.substr(0, 45), "invalid type: integer `7`, expected a string ");

  body.replace(body.find(R"("title":7)"), 9, R"("title":"")");
  board = read_wire<Board>(body);
  ASSERT_TRUE(board);
  EXPECT_EQ(board->jobs.size(), 300u);
}

// `levels` items, each inside its parent's children list: 2 * levels - 1
// containers deep, the innermost item holding `innermost` as its children.
std::string nested_items(int levels, std::string_view innermost = "[]") {
  std::string body = R"({"id":0,"children":)";
  for (int i = 1; i < levels; ++i)
    body += R"([{"id":0,"children":)";
  body += innermost;
  for (int i = 1; i < levels; ++i)
    body += "}]";
  return body + "}";
}

TEST(WireReading, ReadValuesNestAtMost127Deep) {
  // 64 items nest 127 containers deep; an empty children list of the
  // innermost would be the 128th.
  auto deepest = read_wire<Item>(nested_items(63, R"([{"id":7}])"));
  ASSERT_TRUE(deepest) << deepest.error().message;
  auto too_deep = read_wire<Item>(nested_items(64));
  ASSERT_FALSE(too_deep);
  EXPECT_EQ(too_deep.error().message.substr(0, 24), "recursion limit exceeded");

  // Any values count as read; skipped values have no limit.
  const auto any_value = [](int depth) {
    return R"({"id":)" + std::string(depth, '[') + std::string(depth, ']') + "}";
  };
  EXPECT_TRUE(read_wire<Job>(any_value(126)));
  EXPECT_FALSE(read_wire<Job>(any_value(127)));
  const std::string skipped =
      R"({"id":1,"x":)" + std::string(5000, '[') + std::string(5000, ']') + "}";
  EXPECT_TRUE(read_wire<Job>(skipped));
}

TEST(WireReading, ValuesInMemoryFollowTheSameKinds) {
  auto value = parse_json(R"({"id":"x","title":"T","remote":true,"extra":1})");
  ASSERT_TRUE(value);
  auto job = read_wire_value<Job>(*value);
  ASSERT_TRUE(job) << job.error().message;
  EXPECT_EQ(job->title, "T");
  EXPECT_TRUE(job->remote);
  auto wrong = parse_json(R"({"id":1,"remote":"yes"})");
  ASSERT_TRUE(wrong);
  EXPECT_FALSE(read_wire_value<Job>(*wrong));
}

}  // namespace
}  // namespace marrowin
