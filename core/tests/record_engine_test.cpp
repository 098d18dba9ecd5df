// The rules every record shares, on small records declared here: key order,
// error precedence, the array form, enumerations, numbers, and the text
// reader's duplicates, positions and trailing text.
#include <gtest/gtest.h>

#include "core/json/parse.h"
#include "core/records/json_io.h"
#include "core/tests/record_outcome.h"

namespace marrowin {
namespace {

// The enumerators stand in the same order as the names in EnumOf<Colour>, so Blue, the third, goes
// with "blue". Reordering one list without the other would pair values with the wrong words.
enum class Colour { Red, Green, Blue };
// Enumerations of three, two and one names are needed because the unknown variant sentence changes
// its wording with the number of names: "one of" a list, "x or y", or the single name alone.
enum class Pair { Clean, Modern };
enum class Single { Only };

// Member order here matches the field tuple in RecordOf<Sample>. The array form relies on that
// tuple: position 0 is name, position 2 is count and position 5 is weight.
struct Sample {
  std::string name;                 // required
  std::optional<std::string> note;  // optional
  std::int64_t count = 0;           // required
  std::vector<std::string> tags;    // default: empty
  Colour colour = Colour::Red;      // default: red
  std::optional<double> weight;     // optional
};

// A record whose short array form names the position of the field it lacks.
struct Positioned {
  std::string name;               // required
  std::vector<std::string> tags;  // default: empty
  std::optional<double> weight;   // optional
};

// One member for each number type, all read with a default, so a test case can name a single key
// and leave the others at 0.
struct Numbers {
  std::int64_t i64 = 0;
  std::uint64_t u64 = 0;
  std::uint32_t u32 = 0;
  std::uint8_t u8 = 0;
  Usize size{};
  double f64 = 0;
};

// Neither initial value is what an empty type would give (0 and false), so a result of 7 or true
// shows that the value came from this struct.
struct Defaults {
  std::int64_t first = 7;
  bool notify = true;
};

}  // namespace

// The unnamed namespace is closed before these specialisations because a template of the enclosing
// namespace cannot be specialised inside it. They must also come before the tests that use them,
// or the general template would be instantiated first.
template <>
struct EnumOf<Colour> {
  static constexpr std::array<std::string_view, 3> names{"red", "green", "blue"};
};
template <>
struct EnumOf<Pair> {
  static constexpr std::array<std::string_view, 2> names{"clean", "modern"};
};
template <>
struct EnumOf<Single> {
  static constexpr std::array<std::string_view, 1> names{"only"};
};

template <>
struct RecordOf<Sample> {
  static constexpr std::string_view name = "Sample";
  // Tuple order sets both the order of the written keys and the positions of the array form. A
  // field without a Reading must be present, an Optional one may be absent or null, and a Default
  // one may be absent but not null.
  static constexpr auto fields = std::tuple{field("name", &Sample::name),
                                            field("note", &Sample::note, Reading::Optional),
                                            field("count", &Sample::count),
                                            field("tags", &Sample::tags, Reading::Default),
                                            field("colour", &Sample::colour, Reading::Default),
                                            field("weight", &Sample::weight, Reading::Optional)};
};

template <>
struct RecordOf<Positioned> {
  static constexpr std::string_view name = "Positioned";
  // With this setting the error gives the index of the first field that can't be filled, not the
  // array's own length. For ["n"], tags at index 1 has a default and is passed over, weight at
  // index 2 does not, so the sentence says length 2.
  static constexpr ShortArrayLength short_array_length = ShortArrayLength::FirstMissingPosition;
  static constexpr auto fields = std::tuple{
      field("name", &Positioned::name), field("tags", &Positioned::tags, Reading::Default),
      field("weight", &Positioned::weight, Reading::Optional)};
};

template <>
struct RecordOf<Numbers> {
  static constexpr std::string_view name = "Numbers";
  static constexpr auto fields = std::tuple{field("i64", &Numbers::i64, Reading::Default),
                                            field("u64", &Numbers::u64, Reading::Default),
                                            field("u32", &Numbers::u32, Reading::Default),
                                            field("u8", &Numbers::u8, Reading::Default),
                                            field("size", &Numbers::size, Reading::Default),
                                            field("f64", &Numbers::f64, Reading::Default)};
};

template <>
struct RecordOf<Defaults> {
  static constexpr std::string_view name = "Defaults";
  // This makes absent fields keep the values of a default-built struct, so the two fields below
  // need no Reading of their own to be left out.
  static constexpr bool struct_default = true;
  static constexpr auto fields =
      std::tuple{field("first", &Defaults::first), field("notify", &Defaults::notify)};
};

namespace {

using test::Case;
using test::text_outcome;
using test::value_outcome;

TEST(RecordWriter, WritesEveryKeyInDeclaredOrder) {
  Sample sample;
  sample.name = "a\"b";
  sample.count = -3;
  sample.tags = {"x"};
  sample.colour = Colour::Blue;
  // A whole number in a double field is still written with a fraction, as 72.0, which keeps it
  // distinct from an integer in the text.
  sample.weight = 72;
  EXPECT_EQ(to_json_text(sample),
            R"({"name":"a\"b","note":null,"count":-3,"tags":["x"],"colour":"blue","weight":72.0})");
  EXPECT_EQ(to_json_text(std::vector<Sample>{}), "[]");
  EXPECT_EQ(to_json_text(std::optional<Sample>{}), "null");
}

TEST(RecordWriter, WritesPairsAsTwoElementArrays) {
  const std::vector<std::pair<Colour, bool>> flags{{Colour::Red, true}, {Colour::Blue, false}};
  EXPECT_EQ(to_json_text(flags), R"([["red",true],["blue",false]])");
  EXPECT_EQ(json_text(to_json_value(flags)), R"([["red",true],["blue",false]])");
  EXPECT_EQ(to_json_text(std::vector<std::pair<Colour, bool>>{}), "[]");
}

// The value writer goes through a JsonValue object, which keeps its keys sorted, so "colour"
// precedes "count" and the declared order is lost. The direct text writer keeps the declared
// order.
TEST(RecordWriter, ValueWriterTextListsKeysInByteOrder) {
  Sample sample;
  sample.name = "n";
  sample.count = 1;
  // JSON has no form for NaN, so the writer puts null in its place.
  sample.weight = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(json_text(to_json_value(sample)),
            R"({"colour":"red","count":1,"name":"n","note":null,"tags":[],"weight":null})");
}

TEST(RecordReader, ObjectForm) {
  // Precedence example: in {"weight":"x","count":5.0} both values are bad and name is missing.
  // "count" sorts before "weight", so its error is the one reported, although weight stands first
  // in the text. A null for tags or colour is a type error, because null does not count as absent
  // for a field with a default.
  const Case cases[] = {
      // Extra keys are skipped; absent optional and default keys settle.
      {R"({"name":"n","count":2,"extra":{"deep":[1,2]}})",
       R"(ok: {"name":"n","note":null,"count":2,"tags":[],"colour":"red","weight":null})"},
      {R"({"note":null,"weight":3,"name":"n","count":1})",
       R"(ok: {"name":"n","note":null,"count":1,"tags":[],"colour":"red","weight":3.0})"},
      // Missing keys are tested last, the first in declared order decides.
      {R"({})", "missing field `name`"},
      {R"({"name":"n"})", "missing field `count`"},
      // A bad value wins over a missing key; bad values go in byte order.
      {R"({"count":"5"})", R"(invalid type: string "5", expected i64)"},
      {R"({"weight":"x","count":5.0})", "invalid type: floating point `5.0`, expected i64"},
      {R"({"tags":null,"name":"n","count":1})", "invalid type: null, expected a sequence"},
      {R"({"tags":[1],"name":"n","count":1})", "invalid type: integer `1`, expected a string"},
      {R"({"name":null,"count":1})", "invalid type: null, expected a string"},
      {R"({"colour":null,"name":"n","count":1})", "invalid type: null, expected string or map"},
      {R"("text")", R"(invalid type: string "text", expected struct Sample)"},
      {R"(3.5)", "invalid type: floating point `3.5`, expected struct Sample"},
      {R"(true)", "invalid type: boolean `true`, expected struct Sample"},
  };
  // A successful outcome is the record written back as text, so one string checks every field,
  // including those filled in by default.
  for (const auto& c : cases)
    EXPECT_EQ(value_outcome<Sample>(c.input), c.outcome) << c.input;
}

TEST(RecordReader, ArrayForm) {
  // Weight is the last field and has no default, so any array shorter than six fails even where
  // tags and colour could be filled in. The reported length is the array's own: 3 for
  // ["n",null,1]. Elements are read from left to right, so a bad value at position 2 is reported
  // before the shortage is noticed.
  const Case cases[] = {
      {R"(["n",null,1,["t"],"green",2])",
       R"(ok: {"name":"n","note":null,"count":1,"tags":["t"],"colour":"green","weight":2.0})"},
      // Defaults fill in where the array ends; an optional field must be given.
      {R"(["n",null,1])", "invalid length 3, expected struct Sample with 6 elements"},
      {R"(["n",null,1,[],"red",null])",
       R"(ok: {"name":"n","note":null,"count":1,"tags":[],"colour":"red","weight":null})"},
      {R"(["n",null])", "invalid length 2, expected struct Sample with 6 elements"},
      {R"([])", "invalid length 0, expected struct Sample with 6 elements"},
      {R"(["n",null,1,[],"red",null,7])", "invalid length 7, expected fewer elements in array"},
      {R"(["n",null,"x"])", R"(invalid type: string "x", expected i64)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(value_outcome<Sample>(c.input), c.outcome) << c.input;
}

// A record may number a short array by the position of the field it lacks,
// which passes over a missing field that has a default.
TEST(RecordReader, ArrayFormNamingTheMissingPosition) {
  const Case cases[] = {
      {R"(["n"])", "invalid length 2, expected struct Positioned with 3 elements"},
      {R"(["n",[]])", "invalid length 2, expected struct Positioned with 3 elements"},
      {R"([])", "invalid length 0, expected struct Positioned with 3 elements"},
      {R"(["n",[],null])", R"(ok: {"name":"n","tags":[],"weight":null})"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(value_outcome<Positioned>(c.input), c.outcome) << c.input;
    // The text reader adds a line and column to its errors, so the comparison covers just the part
    // of the outcome that both readers share.
    EXPECT_EQ(text_outcome<Positioned>(c.input).substr(0, c.outcome.size()), c.outcome) << c.input;
  }
}

TEST(RecordReader, StructDefaultFillsEveryAbsentKey) {
  EXPECT_EQ(value_outcome<Defaults>("{}"), R"(ok: {"first":7,"notify":true})");
  // Positions are filled from the front: 3 goes to first, and notify keeps its initial true.
  EXPECT_EQ(value_outcome<Defaults>("[3]"), R"(ok: {"first":3,"notify":true})");
  EXPECT_EQ(value_outcome<Defaults>("[]"), R"(ok: {"first":7,"notify":true})");
  EXPECT_EQ(value_outcome<Defaults>("[1,false,2]"),
            "invalid length 3, expected fewer elements in array");
  // The struct default covers absent keys alone; a null that is present is still read as a boolean
  // and refused.
  EXPECT_EQ(value_outcome<Defaults>(R"({"notify":null})"),
            "invalid type: null, expected a boolean");
}

TEST(EnumReader, NamesAndSingleKeyObjects) {
  // A variant may be given as a string or as an object with exactly one key whose value is null.
  // Names are matched with case, so "Green" is unknown in both forms.
  const Case cases[] = {
      {R"("green")", R"(ok: "green")"},
      {R"({"blue":null})", R"(ok: "blue")"},
      {R"("Green")", "unknown variant `Green`, expected one of `red`, `green`, `blue`"},
      {R"({"Green":null})", "unknown variant `Green`, expected one of `red`, `green`, `blue`"},
      {R"({"green":1})", "invalid type: integer `1`, expected unit"},
      {R"({"green":true})", "invalid type: boolean `true`, expected unit"},
      {R"({})", "invalid value: map, expected map with a single key"},
      {R"({"red":null,"green":null})", "invalid value: map, expected map with a single key"},
      {R"(3)", "invalid type: integer `3`, expected string or map"},
      {R"(["red"])", "invalid type: sequence, expected string or map"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(value_outcome<Colour>(c.input), c.outcome) << c.input;
  EXPECT_EQ(value_outcome<Pair>(R"("Modern")"),
            "unknown variant `Modern`, expected `clean` or `modern`");
  EXPECT_EQ(value_outcome<Single>(R"("x")"), "unknown variant `x`, expected `only`");
}

TEST(NumberReader, RangesAndKinds) {
  // The kind of a number is settled before its range. 9223372036854775808 is one past the i64
  // maximum but fits 64 unsigned bits, so it is an integer with an invalid value.
  // 18446744073709551616 is one past the u64 maximum, is held as floating point, and so has an
  // invalid type. Integer fields refuse 5.0 and 1e2 although they are whole, while f64 accepts
  // integers.
  const Case cases[] = {
      {R"({"i64":-9223372036854775808})",
       R"(ok: {"i64":-9223372036854775808,"u64":0,"u32":0,"u8":0,"size":0,"f64":0.0})"},
      {R"({"i64":9223372036854775808})",
       "invalid value: integer `9223372036854775808`, expected i64"},
      {R"({"i64":5.0})", "invalid type: floating point `5.0`, expected i64"},
      {R"({"i64":1e2})", "invalid type: floating point `100.0`, expected i64"},
      {R"({"i64":"5"})", R"(invalid type: string "5", expected i64)"},
      {R"({"i64":18446744073709551616})",
       "invalid type: floating point `18446744073709552000.0`, expected i64"},
      {R"({"u64":-1})", "invalid value: integer `-1`, expected u64"},
      {R"({"u64":18446744073709551615})",
       R"(ok: {"i64":0,"u64":18446744073709551615,"u32":0,"u8":0,"size":0,"f64":0.0})"},
      {R"({"u32":4294967296})", "invalid value: integer `4294967296`, expected u32"},
      {R"({"u8":256})", "invalid value: integer `256`, expected u8"},
      {R"({"u8":-1})", "invalid value: integer `-1`, expected u8"},
      {R"({"size":-2})", "invalid value: integer `-2`, expected usize"},
      {R"({"size":null})", "invalid type: null, expected usize"},
      {R"({"f64":3})", R"(ok: {"i64":0,"u64":0,"u32":0,"u8":0,"size":0,"f64":3.0})"},
      {R"({"f64":-5})", R"(ok: {"i64":0,"u64":0,"u32":0,"u8":0,"size":0,"f64":-5.0})"},
      {R"({"f64":1e300})", R"(ok: {"i64":0,"u64":0,"u32":0,"u8":0,"size":0,"f64":1e300})"},
      {R"({"f64":true})", "invalid type: boolean `true`, expected f64"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(value_outcome<Numbers>(c.input), c.outcome) << c.input;
}

TEST(TextReader, SeesDuplicatesPositionsAndTrailingText) {
  const Case cases[] = {
      {"  {\"name\":\"n\",\n \"count\":1}  \n",
       R"(ok: {"name":"n","note":null,"count":1,"tags":[],"colour":"red","weight":null})"},
      {R"({"name":"n","count":1,"name":"m"})", "duplicate field `name` at line 1 column 30"},
      {R"({"note":null,"note":null,"name":"n","count":1})",
       "duplicate field `note` at line 1 column 21"},
      {R"({"name":"n","count":1} x)", "trailing characters at line 1 column 24"},
      {R"({"name":"n"})", "missing field `count` at line 1 column 12"},
      {"{\"name\":\"n\",\n\"count\":true}",
       "invalid type: boolean `true`, expected i64 at line 2 column 13"},
      {R"(["n",null,1,[],"red",null,7])", "trailing characters at line 1 column 27"},
      {R"(["n",null])",
       "invalid length 2, expected struct Sample with 6 elements at line 1 column 10"},
      {"", "EOF while parsing a value at line 1 column 0"},
      {R"({"name":"n","count":1,"extra":[1,}) )", "expected value at line 1 column 34"},
      {R"({"colour":{"blue":1},"name":"n","count":1})",
       "invalid type: integer `1`, expected unit at line 1 column 20"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(text_outcome<Sample>(c.input), c.outcome) << c.input;
}

TEST(AnyValueReader, HoldsTheValueWholeFromTextAndValue) {
  const Case cases[] = {
      {R"({"a":[1,-2,2.5,"x",{"b":null}]})", R"(ok: {"a":[1,-2,2.5,"x",{"b":null}]})"},
      {"null", "ok: null"},
      {R"("text")", R"(ok: "text")"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text_outcome<JsonValue>(c.input), c.outcome) << c.input;
    EXPECT_EQ(value_outcome<JsonValue>(c.input), c.outcome) << c.input;
  }
  // An empty optional and one holding a JSON null are both written as null, so this outcome does
  // not tell them apart.
  EXPECT_EQ(text_outcome<std::optional<JsonValue>>("null"), "ok: null");
  EXPECT_EQ(text_outcome<std::vector<JsonValue>>(R"([{},[]])"), "ok: [{},[]]");
  EXPECT_EQ(text_outcome<JsonValue>(R"({"a":[1,}})"), "expected value at line 1 column 9");
}

TEST(ArgumentTaker, WrapsEveryFailureWithKeyAndCommand) {
  auto args = parse_json(R"({"sample":{"name":"n"},"colour":"blue","maybe":null})");
  ASSERT_TRUE(args);
  // The arguments were parsed beforehand, so the wrapped sentence carries no line or column,
  // unlike errors of the text reader.
  auto sample = take_arg<Sample>(*args, "sample", "save_sample");
  ASSERT_FALSE(sample);
  EXPECT_EQ(sample.error(),
            "invalid args `sample` for command `save_sample`: missing field `count`");

  // A key that is absent altogether gets its own sentence, which names the command and key again
  // inside the usual wrapper.
  auto absent = take_arg<Sample>(*args, "other", "save_sample");
  ASSERT_FALSE(absent);
  EXPECT_EQ(absent.error(),
            "invalid args `other` for command `save_sample`: command save_sample missing required "
            "key other");

  auto colour = take_arg<Colour>(*args, "colour", "paint");
  ASSERT_TRUE(colour);
  EXPECT_EQ(*colour, Colour::Blue);

  // For an optional type, a null value and an absent key both succeed with an empty result. The
  // same null under "maybe" is a type error further down, where a plain integer is asked for.
  auto maybe = take_arg<std::optional<std::int64_t>>(*args, "maybe", "paint");
  ASSERT_TRUE(maybe);
  EXPECT_FALSE(*maybe);
  auto missing_optional = take_arg<std::optional<std::int64_t>>(*args, "gone", "paint");
  ASSERT_TRUE(missing_optional);
  EXPECT_FALSE(*missing_optional);
  auto null_required = take_arg<std::int64_t>(*args, "maybe", "paint");
  ASSERT_FALSE(null_required);
  EXPECT_EQ(null_required.error(),
            "invalid args `maybe` for command `paint`: invalid type: null, expected i64");
}

// A value pasted or generated by mistake may run to megabytes; the sentence
// quotes enough of it to recognise, counting characters, not bytes or
// escapes.
TEST(ArgumentTaker, QuotesAtMostAHundredCharactersOfTheValue) {
  // The unit may be longer than one byte, as with an accented letter or an escaped quote, so the
  // count is of units and not of bytes.
  auto repeat = [](std::string_view unit, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
      out += unit;
    return out;
  };
  const std::string huge(10 * 1024 * 1024, 'a');
  // The cases sit around the limit: exactly 100 characters are quoted whole, and 101 are cut to
  // 100 followed by an ellipsis. The 150 accented letters take 300 bytes in UTF-8, and 100
  // letters, or 200 bytes, are kept. Each of the 101 quotes becomes two characters when escaped,
  // yet counts as one.
  const struct {
    std::string sent;
    std::string as_string;   // escaped as JSON text
    std::string as_variant;  // as it is
  } cases[] = {
      {huge, repeat("a", 100) + "\u2026", repeat("a", 100) + "\u2026"},
      {repeat("a", 100), repeat("a", 100), repeat("a", 100)},
      {repeat("\u00e9", 150), repeat("\u00e9", 100) + "\u2026", repeat("\u00e9", 100) + "\u2026"},
      {repeat("\"", 101), repeat("\\\"", 100) + "\u2026", repeat("\"", 100) + "\u2026"},
  };
  for (const auto& c : cases) {
    JsonValue args = JsonValue::object();
    // The same string goes under both keys because it fails in two ways: as the wrong type for an
    // integer, where it is quoted with escapes, and as an unknown name for a Colour, where it
    // appears as sent.
    args["count"] = c.sent;
    args["colour"] = c.sent;
    const auto count = take_arg<std::int64_t>(args, "count", "paint");
    ASSERT_FALSE(count);
    EXPECT_EQ(count.error(), "invalid args `count` for command `paint`: invalid type: string \"" +
                                 c.as_string + "\", expected i64");
    const auto colour = take_arg<Colour>(args, "colour", "paint");
    ASSERT_FALSE(colour);
    EXPECT_EQ(colour.error(), "invalid args `colour` for command `paint`: unknown variant `" +
                                  c.as_variant + "`, expected one of `red`, `green`, `blue`");
  }
}

}  // namespace

namespace {

// This record and the row below serve the writer tests alone; no test here reads them back.
struct Reminder {
  std::string state;
  std::optional<std::int64_t> due;
};

// A row whose reminder keys stand in the row's own object, first.
struct ReminderRow {
  Reminder reminder;
  std::int64_t id = 0;
  std::vector<std::pair<std::uint64_t, std::string>> skipped;
};

}  // namespace

template <>
struct RecordOf<Reminder> {
  static constexpr std::string_view name = "Reminder";
  static constexpr auto fields =
      std::tuple{field("state", &Reminder::state), field("due", &Reminder::due)};
};

template <>
struct RecordOf<ReminderRow> {
  static constexpr std::string_view name = "ReminderRow";
  // The inlined record adds no key of its own: state and due appear directly in the row's object.
  // Its place at the front of the tuple puts them before id.
  static constexpr auto fields =
      std::tuple{inline_fields(&ReminderRow::reminder), field("id", &ReminderRow::id),
                 field("skipped", &ReminderRow::skipped)};
};

namespace {

TEST(RecordWriter, InlinedRecordAndPairsInBothWriters) {
  // The state's text is also "due", the name of the key after it, so the expected output shows the
  // word once as a value and once as a key.
  const ReminderRow row{{"due", std::nullopt}, 7, {{1, "a\"b"}, {3, ""}}};
  EXPECT_EQ(to_json_text(row),
            R"({"state":"due","due":null,"id":7,"skipped":[[1,"a\"b"],[3,""]]})");
  // Sorting covers inlined and own keys together, so due and state end up on either side of id and
  // skipped instead of staying next to each other.
  EXPECT_EQ(json_text(to_json_value(row)),
            R"({"due":null,"id":7,"skipped":[[1,"a\"b"],[3,""]],"state":"due"})");
  EXPECT_EQ(to_json_text(ReminderRow{}), R"({"state":"","due":null,"id":0,"skipped":[]})");
}

}  // namespace
}  // namespace marrowin
