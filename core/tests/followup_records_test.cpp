// The follow-up records: the flat entry object, the board, the urgency order
// of the list, the index of notified days and the action argument.
#include <gtest/gtest.h>

#include "core/records/followup.h"
#include "core/tests/record_outcome.h"

namespace marrowin {
namespace {

using namespace std::chrono_literals;
using test::args_outcome;
using test::Case;

// Every date in these tests lies in March 2024, so a day number is enough to tell them apart.
// Nothing checks the range; callers pass 1 to 31.
constexpr Date day(unsigned d) {
  return std::chrono::year{2024} / 3 / d;
}

// The text of settings left at their defaults, in declared key order. The board test appends it to
// an otherwise empty board whose settings it has not touched.
constexpr std::string_view kDefaultSettings =
    R"({"cadence":{"applied_first":7,"applied_subsequent":7,"applied_max":2,)"
    R"("responded_initial":1,"responded_subsequent":3,"interview_thankyou":1},"notify":true})";

// Sets the two sort keys, urgency and day, plus the id that identifies an entry after sorting. The
// other fields keep their defaults because the order does not depend on them.
FollowUpEntry entry(std::int64_t job_id, Urgency urgency, std::optional<Date> next_on) {
  FollowUpEntry e;
  e.job_id = job_id;
  e.item.urgency = urgency;
  e.item.next_on = next_on;
  return e;
}

TEST(FollowUpWriter, TouchesListNewestFirstAsGiven) {
  EXPECT_EQ(to_json_text(std::vector<FollowUpTouch>{}), "[]");
  // Seconds carry a fraction only when there is one: 250 ms is written as `.250`, and the midnight
  // entry ends in plain `00Z`. The quotes in the first note check escaping, and its empty
  // neighbour is written as "" rather than null.
  const std::vector<FollowUpTouch> touches{
      {12, 4, "reply", "email", "Said \"thanks\"", std::chrono::sys_days{day(2)} + 9h + 250ms},
      {11, 4, "follow_up", "phone", "", std::chrono::sys_days{day(1)}}};
  EXPECT_EQ(to_json_text(touches),
            R"([{"id":12,"job_id":4,"kind":"reply","channel":"email","note":"Said \"thanks\"",)"
            R"("at":"2024-03-02T09:00:00.250Z"},)"
            R"({"id":11,"job_id":4,"kind":"follow_up","channel":"phone","note":"",)"
            R"("at":"2024-03-01T00:00:00Z"}])");
}

TEST(FollowUpWriter, BoardWritesEachEntryAsOneFlatObject) {
  FollowUpBoard board;
  board.today = day(15);
  // A board with nothing to follow up still writes all three members, with `items` as an empty
  // list.
  EXPECT_EQ(to_json_text(board), R"({"items":[],"settings":)" + std::string(kDefaultSettings) +
                                     R"(,"today":"2024-03-15"})");

  // An entry that is off has neither a next day nor a last touch; both must appear as null instead
  // of being left out.
  FollowUpEntry off{7,
                    "Acme",
                    "Engineer",
                    "Berlin",
                    "https://acme.example/jobs/1",
                    Status::Applied,
                    "2024-03-01T09:30:00+00:00",
                    14,
                    false,
                    FollowUpItem{Urgency::Off, Action::FollowUp, std::nullopt, 0, std::nullopt}};
  // `status_at` is text and is passed through unchanged, including `.5` and `+00:00`. `last_touch`
  // is a time point and is formatted on writing, so the extra nanosecond appears as nine digits
  // followed by `Z`.
  FollowUpEntry due{8,
                    "Initech",
                    "Analyst",
                    "",
                    "https://initech.example/2",
                    Status::Interview,
                    "2024-03-10T08:00:00.5+00:00",
                    5,
                    true,
                    FollowUpItem{Urgency::Due, Action::ThankYou, day(16), 2,
                                 std::chrono::sys_days{day(12)} + 17h + 1ns}};
  // The writer keeps the order it is given; sorting is a separate step done by
  // sort_followup_entries.
  board.items = {due, off};
  board.settings.notify = false;
  // The fields of FollowUpItem are spread into the entry itself: `urgency` follows `snoozed`
  // directly, and there is no nested `item` object.
  EXPECT_EQ(
      to_json_text(board),
      R"({"items":[)"
      R"({"job_id":8,"company":"Initech","title":"Analyst","location":"",)"
      R"("url":"https://initech.example/2","status":"interview",)"
      R"("status_at":"2024-03-10T08:00:00.5+00:00","days_in_status":5,"snoozed":true,)"
      R"("urgency":"due","action":"thank_you","next_on":"2024-03-16","touches":2,)"
      R"("last_touch":"2024-03-12T17:00:00.000000001Z"},)"
      R"({"job_id":7,"company":"Acme","title":"Engineer","location":"Berlin",)"
      R"("url":"https://acme.example/jobs/1","status":"applied",)"
      R"("status_at":"2024-03-01T09:30:00+00:00","days_in_status":14,"snoozed":false,)"
      R"("urgency":"off","action":"follow_up","next_on":null,"touches":0,"last_touch":null}],)"
      R"("settings":{"cadence":{"applied_first":7,"applied_subsequent":7,"applied_max":2,)"
      R"("responded_initial":1,"responded_subsequent":3,"interview_thankyou":1},)"
      R"("notify":false},"today":"2024-03-15"})");
}

TEST(FollowUpOrder, UrgencyThenDayWithoutDayFirstAndStable) {
  struct SortCase {
    const char* name;
    std::vector<FollowUpEntry> given;
    std::vector<std::int64_t> order;
  };
  // The ranks run Urgent, Due, Waiting, Cold, Off. Within one rank an entry without a day precedes
  // the dated ones: days 5, none and 3 for ids 1, 2 and 3 give 2, 3, 1. In the row of equal
  // entries the ids are out of numeric order, so a hidden tie-break by id would be caught.
  const SortCase cases[] = {
      {"urgency order",
       {entry(1, Urgency::Off, {}), entry(2, Urgency::Urgent, {}),
        entry(3, Urgency::Waiting, day(9)), entry(4, Urgency::Due, day(2)),
        entry(5, Urgency::Cold, {})},
       {2, 4, 3, 5, 1}},
      {"no day first, then days ascending",
       {entry(1, Urgency::Due, day(5)), entry(2, Urgency::Due, {}), entry(3, Urgency::Due, day(3))},
       {2, 3, 1}},
      {"urgency wins over day",
       {entry(1, Urgency::Waiting, day(1)), entry(2, Urgency::Due, day(20))},
       {2, 1}},
      {"equal entries keep their given order",
       {entry(5, Urgency::Due, day(4)), entry(3, Urgency::Urgent, {}),
        entry(1, Urgency::Due, day(4)), entry(9, Urgency::Urgent, {}),
        entry(2, Urgency::Due, day(4)), entry(4, Urgency::Urgent, {})},
       {3, 9, 4, 5, 1, 2}},
      {"empty", {}, {}},
  };
  for (const auto& c : cases) {
    // Sorting happens in place and the case is const, so it works on a copy.
    auto entries = c.given;
    sort_followup_entries(entries);
    std::vector<std::int64_t> order;
    for (const auto& e : entries)
      order.push_back(e.job_id);
    EXPECT_EQ(order, c.order) << c.name;
  }
}

TEST(FollowUpOrder, StableAcrossALongList) {
  // Long enough that a sort switching to another method for large inputs
  // would show an unstable step.
  std::vector<FollowUpEntry> entries;
  // Ids go in ascending, and the remainders make many ties: 0, 6 and 12 are all Waiting without a
  // day, while 1 and 11 are both Due on day 2. Because of the ascending input, a stable sort must
  // leave ids ascending inside every tie.
  for (std::int64_t id = 0; id < 200; ++id) {
    entries.push_back(entry(id, id % 2 ? Urgency::Due : Urgency::Waiting,
                            id % 3 ? std::optional<Date>{day(1 + id % 5)} : std::nullopt));
  }
  sort_followup_entries(entries);
  for (std::size_t i = 1; i < entries.size(); ++i) {
    const auto& a = entries[i - 1];
    const auto& b = entries[i];
    // Enumerators compare by their declared order, so this check depends on Urgency being declared
    // from most to least pressing.
    ASSERT_LE(a.item.urgency, b.item.urgency) << i;
    if (a.item.urgency != b.item.urgency)
      continue;
    // An empty optional compares less than any date, which is the same no-day-first rule the sort
    // follows. Days are compared only inside one urgency, since they may fall again where the next
    // rank starts.
    ASSERT_LE(a.item.next_on, b.item.next_on) << i;
    if (a.item.next_on == b.item.next_on) {
      EXPECT_LT(a.job_id, b.job_id) << i;
    }
  }
}

TEST(FollowUpIndex, MapsEveryGivenJobToItsLastNotifiedDay) {
  std::vector<TrackedJob> jobs(3);
  jobs[0].id = 4;
  jobs[0].last_notified_on = day(14);
  jobs[1].id = 9;  // never notified
  jobs[2].id = 2;
  jobs[2].last_notified_on = day(15);
  // A job that was never notified still gets an entry, with an empty day. A caller can therefore
  // tell "known but not yet notified" from "not in the index".
  const NotifiedDays days = index_due_followups(jobs);
  const NotifiedDays expected{{4, day(14)}, {9, std::nullopt}, {2, day(15)}};
  EXPECT_EQ(days, expected);
  EXPECT_TRUE(index_due_followups({}).empty());
}

TEST(FollowUpArguments, ActionOfFollowUpDraft) {
  // An action is either a plain string or a map with exactly one key whose value is null. Names
  // are case sensitive, so `Reply` is unknown. A map with two keys fails even when both are valid
  // actions, and other arguments such as `jobId` are ignored. A null action is a type error,
  // distinct from a missing key.
  const Case cases[] = {
      {R"({"action":"reply"})", R"(ok: "reply")"},
      {R"({"action":{"reply":null}})", R"(ok: "reply")"},
      {R"({"action":"thank_you","jobId":3})", R"(ok: "thank_you")"},
      {R"({"action":"Reply"})",
       "invalid args `action` for command `followup_draft`: unknown variant `Reply`, expected one "
       "of `follow_up`, `reply`, `thank_you`"},
      {R"({"action":"nudge"})",
       "invalid args `action` for command `followup_draft`: unknown variant `nudge`, expected one "
       "of `follow_up`, `reply`, `thank_you`"},
      {R"({"action":{"reply":1}})",
       "invalid args `action` for command `followup_draft`: invalid type: integer `1`, expected "
       "unit"},
      {R"({"action":{}})",
       "invalid args `action` for command `followup_draft`: invalid value: map, expected map with "
       "a single key"},
      {R"({"action":{"reply":null,"follow_up":null}})",
       "invalid args `action` for command `followup_draft`: invalid value: map, expected map with "
       "a single key"},
      {R"({"action":2})",
       "invalid args `action` for command `followup_draft`: invalid type: integer `2`, expected "
       "string or map"},
      {R"({"action":null})",
       "invalid args `action` for command `followup_draft`: invalid type: null, expected string "
       "or map"},
      {R"({"jobId":3})",
       "invalid args `action` for command `followup_draft`: command followup_draft missing "
       "required key action"},
  };
  for (const auto& c : cases) {
    // The input here is the whole argument object, so rows can leave out `action` or add other
    // keys beside it.
    EXPECT_EQ(args_outcome<Action>(c.input, "action", "followup_draft"), c.outcome) << c.input;
  }
}

}  // namespace
}  // namespace marrowin
