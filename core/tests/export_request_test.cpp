// The export requests: the letter form needs its job, the resume form may go
// without one; both report missing keys in declared order after any faulty
// value, and share the name "ExportRequest" in their errors.
#include "core/records/export_request.h"

#include <gtest/gtest.h>

#include "core/json/parse.h"
#include "core/records/json_io.h"

namespace marrowin {
namespace {

// The two overloads let one template print both request types: the letter form holds a plain
// integer and the resume form an optional one. An exact match wins over the conversion to
// optional, so a letter's id always lands here.
std::string describe_job(std::int64_t job_id) {
  return std::to_string(job_id);
}
// An absent key and an explicit null both arrive as an empty optional, so both print "none".
std::string describe_job(std::optional<std::int64_t> job_id) {
  return job_id ? std::to_string(*job_id) : "none";
}

// "ok: job {id or none}, {template}, {path}, doc {name}", or the reader's
// detail without the argument wrapping every row would repeat.
template <class Request>
std::string request_outcome(const std::string& req_json, std::string_view command) {
  // The request text is pasted in unquoted, so a row must supply a complete JSON value: `"{}"`
  // gives `{"req":{}}`, and a string request needs its own quotes.
  auto args = parse_json(R"({"req":)" + req_json + "}");
  // A typing slip in a row is labelled as such and cannot be mistaken for an error of the reader
  // under test.
  if (!args)
    return "bad fixture: " + args.error().message;
  auto req = take_arg<Request>(*args, "req", command);
  if (!req) {
    // Only an exact match of the full prefix is cut off. An error with another argument or command
    // name is returned whole, so it fails the comparison visibly instead of being trimmed into a
    // pass.
    const std::string wrap = "invalid args `req` for command `" + std::string(command) + "`: ";
    return req.error().starts_with(wrap) ? req.error().substr(wrap.size()) : req.error();
  }
  return "ok: job " + describe_job(req->job_id) + ", " + std::string(enum_name(req->template_)) +
         ", " + req->path + ", doc " + req->doc.name;
}

TEST(ExportRequestReader, LetterAndResumeForms) {
  // One input is read as both types, with one expected outcome for each. An array must have all
  // four positions even in the resume form, where null stands for no job. Element faults come
  // before the length: `[{},"clean","p"]` is one short, but the map in the `job_id` position is
  // reported. The integer 9223372036854775808 is one above the i64 maximum and counts as an
  // invalid value, while 1.5 is an invalid type.
  const struct {
    std::string req;
    std::string letter;
    std::string resume;
  } cases[] = {
      {R"({"job_id":3,"doc":{"name":"A"},"template":"modern","path":"/tmp/a.pdf"})",
       "ok: job 3, modern, /tmp/a.pdf, doc A", "ok: job 3, modern, /tmp/a.pdf, doc A"},
      {R"({"doc":{},"template":{"modern":null},"path":"C:\\cv.pdf"})", "missing field `job_id`",
       R"(ok: job none, modern, C:\cv.pdf, doc )"},
      {R"({"job_id":null,"doc":{},"template":"clean","path":"p"})",
       "invalid type: null, expected i64", "ok: job none, clean, p, doc "},
      // A camelCase key is no key of the request.
      {R"({"jobId":3,"doc":{},"template":"clean","path":"p"})", "missing field `job_id`",
       "ok: job none, clean, p, doc "},
      {R"([4,["B"],"clean","p"])", "ok: job 4, clean, p, doc B", "ok: job 4, clean, p, doc B"},
      {R"([null,[],"clean","p"])", "invalid type: null, expected i64",
       "ok: job none, clean, p, doc "},
      // Missing keys in declared order: job_id (letter only), doc, template, path.
      {"{}", "missing field `job_id`", "missing field `doc`"},
      {R"({"job_id":1})", "missing field `doc`", "missing field `doc`"},
      {R"({"job_id":1,"doc":{}})", "missing field `template`", "missing field `template`"},
      {R"({"job_id":1,"doc":{},"template":"clean"})", "missing field `path`",
       "missing field `path`"},
      // A faulty value is reported before any missing key, faults in byte order.
      {R"({"template":"Modern"})", "unknown variant `Modern`, expected `clean` or `modern`",
       "unknown variant `Modern`, expected `clean` or `modern`"},
      {R"({"path":7,"doc":null})", "invalid type: null, expected struct LetterDoc",
       "invalid type: null, expected struct ResumeDoc"},
      {R"({"job_id":9223372036854775808})",
       "invalid value: integer `9223372036854775808`, expected i64",
       "invalid value: integer `9223372036854775808`, expected i64"},
      {R"({"job_id":1.5})", "invalid type: floating point `1.5`, expected i64",
       "invalid type: floating point `1.5`, expected i64"},
      {R"({"job_id":"3"})", R"(invalid type: string "3", expected i64)",
       R"(invalid type: string "3", expected i64)"},
      {R"([{},"clean","p"])", R"(invalid type: map, expected i64)",
       R"(invalid type: map, expected i64)"},
      {R"([1,{},"clean"])", "invalid length 3, expected struct ExportRequest with 4 elements",
       "invalid length 3, expected struct ExportRequest with 4 elements"},
      {"[]", "invalid length 0, expected struct ExportRequest with 4 elements",
       "invalid length 0, expected struct ExportRequest with 4 elements"},
      {R"([1,{},"clean","p",0])", "invalid length 5, expected fewer elements in array",
       "invalid length 5, expected fewer elements in array"},
      {R"("req")", R"(invalid type: string "req", expected struct ExportRequest)",
       R"(invalid type: string "req", expected struct ExportRequest)"},
  };
  // The request text is streamed on failure because both checks share one source line for every
  // row.
  for (const auto& c : cases) {
    EXPECT_EQ(request_outcome<LetterExportRequest>(c.req, "letter_export"), c.letter) << c.req;
    EXPECT_EQ(request_outcome<ResumeExportRequest>(c.req, "resume_export"), c.resume) << c.req;
  }
}

// The table above strips the wrapping, so the complete message is checked here, once for a fault
// inside the request and once for a request that is absent.
TEST(ExportRequestReader, ErrorsCarryTheArgumentAndCommand) {
  auto args = parse_json(R"({"req":{"job_id":1,"doc":{},"template":"clean"}})");
  ASSERT_TRUE(args);
  auto letter = take_arg<LetterExportRequest>(*args, "req", "letter_export");
  ASSERT_FALSE(letter);
  EXPECT_EQ(letter.error(), "invalid args `req` for command `letter_export`: missing field `path`");

  // With no `req` key the detail is about the command, not a field of the struct. It follows the
  // same prefix, so the command name appears twice in the message. This holds for the resume form
  // too: its optional job does not make the argument optional.
  auto none = take_arg<ResumeExportRequest>(JsonValue::object(), "req", "resume_export");
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error(),
            "invalid args `req` for command `resume_export`: command resume_export missing "
            "required key req");
}

}  // namespace
}  // namespace marrowin
