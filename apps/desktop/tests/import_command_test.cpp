// Turning a resume into a profile: the file kinds, the text thresholds and
// the one AI call, against a loopback stand-in for the provider.
#include "apps/desktop/src/commands/import_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "ai/testing/fake_ai_server.h"
#include "apps/desktop/tests/call_runner.h"
#include "apps/desktop/tests/command_harness.h"
#include "core/json/writer.h"

namespace marrowin {
namespace {

// Checks the import at three depths: read_resume_file called directly for what a path yields, the
// import_resume command through CommandHarness for the AI call and its result, and the same
// command through CallRunner for its exit status and output. Input files go into the data folder
// of the harness or runner. A test that expects an AI answer first saves settings that point at
// the FakeAiServer and gives it a reply, then imports; the requests the server recorded show
// whether resume text was sent.
const std::string kResume = "Ada Lovelace\nAnalyst and programmer. " + std::string(200, 'x');

// A one-page PDF that shows `lines` in Helvetica, with its cross-reference
// table computed so that it reads without repair.
std::string pdf_with_lines(const std::vector<std::string>& lines) {
  // The first line is drawn at height 720 and each later one 16 units lower, so the second sits at
  // 704. Lines go into the PDF string unescaped, so they must hold no backslash or unpaired
  // parenthesis.
  std::string stream = "BT /F1 12 Tf 72 720 Td";
  for (const auto& line : lines)
    stream += " (" + line + ") Tj 0 -16 Td";
  stream += " ET";
  // Object numbers are the positions here plus one, and the references inside ("2 0 R", "5 0 R")
  // rely on that, so a new object belongs at the end. The length counts the stream's bytes without
  // the line breaks around it.
  const std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 4 0 R >> >> "
      "/Contents 5 0 R >>",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
      "<< /Length " + std::to_string(stream.size()) + " >>\nstream\n" + stream + "\nendstream"};
  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // Taken before the object is appended, so it is where "N 0 obj" begins. The header is 9 bytes
    // long, which puts object 1 at 9 and object 2 at 58.
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  // The table has one entry more than there are objects, 6 for 5, because entry 0 is the head of
  // the free list.
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t offset : offsets) {
    char line[24];
    // A cross-reference entry must be exactly 20 bytes, hence the space before the line break:
    // offset 58 gives "0000000058 00000 n " and a newline.
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    pdf += line;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

class ImportResume : public ::testing::Test {
 protected:
  // Reads h_, so h_ must stay declared before folder_: members are built in the order of their
  // declaration.
  ImportResume() : folder_(h_.state().data_dir) {}

  std::string write(const std::string& name, const std::string& bytes) {
    const auto path = folder_ / name;
    // The stream is a temporary that closes at the end of this statement, so the bytes are in the
    // file before its path is handed back.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  std::string import(const JsonValue& args) { return h_.call("import_resume", json_text(args)); }
  void choose_ollama() {
    // A failed ASSERT here leaves this helper but not the test that called it, which would go on
    // without the provider set.
    ASSERT_EQ(h_.call("save_ai_settings",
                      R"({"config":{"provider":"ollama","model":"llama","base_url":")" +
                          server_.base_url() + R"("}})"),
              "ok: null");
  }

  CommandHarness h_;
  testing::FakeAiServer server_;
  std::filesystem::path folder_;
};

TEST(ResumeFiles, KindsAndThresholds) {
  CommandHarness h;
  const auto folder = h.state().data_dir;
  auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
    return (folder / name).string();
  };
  // The two sides of the limit, which applies after trimming: "short.md" holds 202 bytes but 199
  // once trimmed and is refused, while "cv.TXT" trims to 200 and passes.
  const std::string text199(199, 'a');
  const std::string text200(200, 'a');
  const std::string too_little =
      "That file has almost no extractable text. If it's a scanned PDF, export a text PDF or paste "
      "your resume instead.";
  // The files are written as the table is built, top to bottom, so "cv.TXT" already exists as a
  // file when the last row uses it as a folder. The PDF's lines add up to 199 characters and reach
  // 203 with the four line breaks between them, which count towards the minimum.
  const struct {
    std::string path;
    std::string outcome;
  } cases[] = {
      {write("cv.TXT", "  " + text200 + "\n"), "ok: " + text200},
      {write("notes.Markdown", text200), "ok: " + text200},
      {write("short.md", "\n" + text199 + "  "), too_little},
      {write("resume.docx", text200), "Use a PDF, .txt or .md resume."},
      {write("resume", text200), "Use a PDF, .txt or .md resume."},
      {write(".txt", text200), "Use a PDF, .txt or .md resume."},
      {write("bad.txt", "\xff" + text200), "stream did not contain valid UTF-8"},
      {write("resume.PDF", pdf_with_lines({"Ada Lovelace", std::string(60, 'x'),
                                           std::string(60, 'y'), std::string(60, 'z'), "Analyst"})),
       "ok: Ada Lovelace\n" + std::string(60, 'x') + "\n" + std::string(60, 'y') + "\n" +
           std::string(60, 'z') + "\nAnalyst"},
      {write("broken.pdf", "not a pdf at all"),
       "Couldn't read that PDF: the file is not a readable PDF document"},
      // A file that cannot be read gives the system's words alone.
      {(folder / "missing.txt").string(), "No such file or directory"},
      {(folder / "missing.md").string(), "No such file or directory"},
      {(folder / "missing.pdf").string(), "No such file or directory"},
      {(folder / "cv.TXT" / "below.txt").string(), "Not a directory"},
  };
  for (const auto& c : cases) {
    auto text = read_resume_file(c.path);
    // The "ok: " prefix keeps a text that was read from passing for an error with the same words.
    EXPECT_EQ(text ? "ok: " + *text : text.error(), c.outcome) << c.path;
  }
}

// Only ordinary files are read, links followed: a device, a pipe or a folder
// is refused at once, never read without end or waited on, and a file past
// the cap is refused before it is read.
TEST(ResumeFiles, OnlyOrdinaryFilesOfAResumesSize) {
  CommandHarness h;
  const auto folder = h.state().data_dir;
  const std::string text200(200, 'a');
  std::ofstream(folder / "real.txt") << text200;
  std::filesystem::create_symlink(folder / "real.txt", folder / "link.md");
  // Both a text and a PDF name lead to the endless device, so each kind of file is shown to be
  // refused before its reading starts.
  std::filesystem::create_symlink("/dev/zero", folder / "zero.txt");
  std::filesystem::create_symlink("/dev/zero", folder / "zero.pdf");
  std::filesystem::create_directory(folder / "folder.md");
  ASSERT_EQ(::mkfifo((folder / "pipe.txt").c_str(), 0600), 0);
  // Creates the empty file that resize_file needs. It then grows to 33,554,433 bytes, one more
  // than 32 MiB, without its content being written out.
  std::ofstream(folder / "huge.pdf");
  std::filesystem::resize_file(folder / "huge.pdf", (std::uintmax_t{32} << 20) + 1);

  const std::string not_a_file = "That is not an ordinary file. Use a PDF, .txt or .md resume.";
  const struct {
    const char* name;
    std::string outcome;
  } cases[] = {
      {"link.md", "ok: " + text200},
      {"zero.txt", not_a_file},
      {"zero.pdf", not_a_file},
      {"folder.md", not_a_file},
      {"huge.pdf", "That file is too large for a resume (more than 32 MiB)."},
      {"pipe.txt", not_a_file},
  };
  for (const auto& c : cases) {
    auto text = read_resume_file((folder / c.name).string());
    EXPECT_EQ(text ? "ok: " + *text : text.error(), c.outcome) << c.name;
  }
}

// What a script sees: the refusal alone on stderr, before any AI setting is
// looked at.
TEST(ResumeImportCall, AFileThatCannotBeReadIsRefusedInOneSentence) {
  CallRunner runner;
  const auto pipe = runner.data_dir() / "pipe.txt";
  // Nobody opens the pipe for writing, so a plain blocking open for reading would hang the call
  // here instead of failing the test.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const struct {
    std::filesystem::path path;
    const char* err;
  } cases[] = {
      {runner.data_dir() / "missing.txt", "No such file or directory\n"},
      {pipe, "That is not an ordinary file. Use a PDF, .txt or .md resume.\n"},
  };
  for (const auto& c : cases) {
    JsonValue args = JsonValue::object();
    args["path"] = c.path.string();
    const CallOutcome outcome = runner.call("import_resume", json_text(args));
    EXPECT_EQ(outcome.exit_code, 1) << c.path;
    EXPECT_EQ(outcome.out, "") << c.path;
    // Compared whole, so a second line or a prefix on stderr would fail.
    EXPECT_EQ(outcome.err, c.err);
  }
}

TEST_F(ImportResume, ExtractsTheProfileKeepingTheSavedPreferences) {
  // These preferences disagree with the reply below on purpose: the saved remote_ok is true and
  // the reply says false, so the true expected later can come only from the saved profile.
  ASSERT_EQ(
      h_.call(
          "save_profile",
          R"({"profile":{"name":"Old","preferences":{"remote_ok":true,"locations":["Berlin"]}}})"),
      "ok: 1");
  choose_ollama();
  server_.reply(
      {.body = testing::openai_reply_body(
           R"({"name":"Ada","skills":["Analysis"],"preferences":{"remote_ok":false},"extra":1})",
           "llama-3", 40, 20)});
  JsonValue args = JsonValue::object();
  args["path"] = write("cv.txt", kResume);
  args["text"] = "ignored because a file was given";
  const std::string profile = import(args);
  // The reply has no email, and the profile still carries the field, as an empty string.
  EXPECT_NE(profile.find(R"(ok: {"name":"Ada","email":"")"), std::string::npos) << profile;
  EXPECT_NE(profile.find(R"("skills":["Analysis"])"), std::string::npos);
  EXPECT_NE(profile.find(R"("locations":["Berlin"],"remote_ok":true)"), std::string::npos)
      << profile;
  ASSERT_EQ(server_.requests().size(), 1u);
  EXPECT_FALSE(server_.requests()[0].header("authorization"));
  EXPECT_NE(server_.requests()[0].body.find("Analyst and programmer."), std::string::npos);
  // Usage is counted under the model the reply names, "llama-3", not the "llama" that was
  // configured.
  EXPECT_EQ(h_.call("token_usage"),
            R"(ok: [{"model":"llama-3","calls":1,"input_tokens":40,"output_tokens":20}])");
  // Nothing was saved.
  EXPECT_NE(h_.call("get_profile").find(R"("name":"Old")"), std::string::npos);
}

// The file system would read the path up to its NUL, here a file without a
// resume's extension, and its text would go to the provider.
TEST_F(ImportResume, APathHoldingANulIsRefusedAndNothingIsRead) {
  // With a working provider and a good reply in place, nothing but the refusal of the path can
  // keep the request list empty.
  choose_ollama();
  server_.reply({.body = testing::openai_reply_body(R"({"name":"Ada"})")});
  JsonValue args = JsonValue::object();
  // The NUL is added as a string of length one because a literal would be cut off at it, and
  // ".txt" would then join straight on to the name.
  args["path"] = write("id_key", kResume) + std::string(1, '\0') + ".txt";
  EXPECT_EQ(import(args), "error: A file path can't contain a NUL character.");
  EXPECT_TRUE(server_.requests().empty());
}

TEST_F(ImportResume, RefusalsInTheirOrder) {
  JsonValue pasted = JsonValue::object();
  // 203 characters as pasted but 199 once trimmed, so pasted text is measured the same way as a
  // file's. No provider is set yet either, which shows that the length is checked first.
  pasted["text"] = "  " + std::string(199, 'a') + "  ";
  EXPECT_EQ(import(pasted), "error: Paste at least a few paragraphs of your resume.");
  pasted["text"] = kResume;
  EXPECT_EQ(import(pasted), "error: Choose an AI provider in Settings first.");
  // Saving a provider without its key is accepted; the missing key is reported only when the
  // import needs it.
  ASSERT_EQ(h_.call("save_ai_settings", R"({"config":{"provider":"openai","model":"m"}})"),
            "ok: null");
  EXPECT_EQ(import(pasted), "error: an API key is required for OpenAI");
  EXPECT_TRUE(server_.requests().empty());

  choose_ollama();
  // Valid JSON with a number where the name should be text, so the failure comes from the
  // profile's shape and not from parsing.
  server_.reply({.body = testing::openai_reply_body(R"({"name":5})")});
  EXPECT_EQ(import(pasted),
            "error: Unexpected profile shape: invalid type: integer `5`, expected a string");
  // The call was made, so its usage is recorded even though the answer failed.
  EXPECT_NE(h_.call("token_usage"), "ok: []");
}

}  // namespace
}  // namespace marrowin
