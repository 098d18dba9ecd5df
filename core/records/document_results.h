// What the resume and cover-letter commands answer: the findings of the fact
// gate and the letter review, the tailoring result, the readability report,
// the previews, the saved documents and the export result. All are written
// only, every key always present and an absent value written as null:
//
//   return to_json_text(SavedLetter{doc, template_, notes, saved_at, {}, {}});
//
// The saved documents' `saved_at` is text ending in "+00:00" (their stored
// creation time), not a time field.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/records/doc_template.h"
#include "core/records/json_extern.h"
#include "core/records/letter_doc.h"
#include "core/records/letter_notes.h"
#include "core/records/record.h"
#include "core/records/resume_doc.h"

namespace marrowin {

// "block" stops an export; "warn" is shown and lets it go ahead.
enum class Severity { Block, Warn };

template <>
struct EnumOf<Severity> {
  static constexpr std::array<std::string_view, 2> names{"block", "warn"};
};

struct GateFinding {
  Severity severity = Severity::Warn;
  // Field names and zero-based positions joined by dots, such as
  // "experience.1.bullets.2"; the letter's page-count warning uses "length".
  std::string path;
  std::string message;
};

template <>
struct RecordOf<GateFinding> {
  static constexpr std::string_view name = "GateFinding";
  static constexpr auto fields =
      std::tuple{field("severity", &GateFinding::severity), field("path", &GateFinding::path),
                 field("message", &GateFinding::message)};
};

// Its JSON code is compiled once, in document_results.cpp.
MARROWIN_EXTERN_JSON_CODE(GateFinding);

struct TailoredBullet {
  std::uint64_t source_index = 0;  // position among the profile role's highlights
  std::string original;
  std::string proposed;
  std::vector<GateFinding> issues;
};

template <>
struct RecordOf<TailoredBullet> {
  static constexpr std::string_view name = "TailoredBullet";
  static constexpr auto fields = std::tuple{field("source_index", &TailoredBullet::source_index),
                                            field("original", &TailoredBullet::original),
                                            field("proposed", &TailoredBullet::proposed),
                                            field("issues", &TailoredBullet::issues)};
};

// A source bullet the tailored role leaves out: its position and its text,
// written as the array [position, text].
using OmittedBullet = std::pair<std::uint64_t, std::string>;

struct TailoredRole {
  std::uint64_t role_index = 0;  // position in the profile's experience
  std::string company;
  std::string title;
  std::vector<TailoredBullet> bullets;
  std::vector<OmittedBullet> omitted;  // in source order
};

template <>
struct RecordOf<TailoredRole> {
  static constexpr std::string_view name = "TailoredRole";
  static constexpr auto fields = std::tuple{
      field("role_index", &TailoredRole::role_index), field("company", &TailoredRole::company),
      field("title", &TailoredRole::title), field("bullets", &TailoredRole::bullets),
      field("omitted", &TailoredRole::omitted)};
};

struct TailorResult {
  std::string summary_original;
  std::string summary_proposed;
  std::vector<GateFinding> summary_issues;
  std::vector<TailoredRole> roles;
  std::vector<std::string> skills_proposed;
  std::vector<GateFinding> skill_issues;
  std::string rationale;
  ResumeDoc doc;  // after the fact gate
};

template <>
struct RecordOf<TailorResult> {
  static constexpr std::string_view name = "TailorResult";
  static constexpr auto fields =
      std::tuple{field("summary_original", &TailorResult::summary_original),
                 field("summary_proposed", &TailorResult::summary_proposed),
                 field("summary_issues", &TailorResult::summary_issues),
                 field("roles", &TailorResult::roles),
                 field("skills_proposed", &TailorResult::skills_proposed),
                 field("skill_issues", &TailorResult::skill_issues),
                 field("rationale", &TailorResult::rationale),
                 field("doc", &TailorResult::doc)};
};

struct KeywordHit {
  std::string keyword;
  bool found = false;
};

template <>
struct RecordOf<KeywordHit> {
  static constexpr std::string_view name = "KeywordHit";
  static constexpr auto fields =
      std::tuple{field("keyword", &KeywordHit::keyword), field("found", &KeywordHit::found)};
};

struct AtsReport {
  std::uint64_t pages = 0;
  std::uint64_t extracted_chars = 0;
  bool name_found = false;
  std::vector<std::string> missing_sections;
  bool companies_in_order = false;
  std::vector<KeywordHit> keywords;
  double coverage = 0;  // the share of keywords found; 1 when there are none
  std::vector<std::string> problems;
};

template <>
struct RecordOf<AtsReport> {
  static constexpr std::string_view name = "AtsReport";
  static constexpr auto fields =
      std::tuple{field("pages", &AtsReport::pages),
                 field("extracted_chars", &AtsReport::extracted_chars),
                 field("name_found", &AtsReport::name_found),
                 field("missing_sections", &AtsReport::missing_sections),
                 field("companies_in_order", &AtsReport::companies_in_order),
                 field("keywords", &AtsReport::keywords),
                 field("coverage", &AtsReport::coverage),
                 field("problems", &AtsReport::problems)};
};

struct ResumePreview {
  std::vector<std::string> pages;  // one SVG document per page
  std::vector<GateFinding> issues;
};

template <>
struct RecordOf<ResumePreview> {
  static constexpr std::string_view name = "ResumePreview";
  static constexpr auto fields =
      std::tuple{field("pages", &ResumePreview::pages), field("issues", &ResumePreview::issues)};
};

struct LetterPreview {
  std::vector<std::string> pages;  // one SVG document per page
  std::vector<GateFinding> issues;
  std::uint64_t words = 0;  // in the opening, highlights and body
};

template <>
struct RecordOf<LetterPreview> {
  static constexpr std::string_view name = "LetterPreview";
  static constexpr auto fields =
      std::tuple{field("pages", &LetterPreview::pages), field("issues", &LetterPreview::issues),
                 field("words", &LetterPreview::words)};
};

struct SavedResume {
  ResumeDoc doc;
  Template template_ = Template::Clean;
  std::optional<std::string> saved_at;  // none for a resume not stored yet
  std::optional<std::string> exported_to;
};

template <>
struct RecordOf<SavedResume> {
  static constexpr std::string_view name = "SavedResume";
  static constexpr auto fields = std::tuple{
      field("doc", &SavedResume::doc), field("template", &SavedResume::template_),
      field("saved_at", &SavedResume::saved_at), field("exported_to", &SavedResume::exported_to)};
};

struct SavedLetter {
  LetterDoc doc;
  Template template_ = Template::Clean;
  std::optional<LetterNotes> notes;     // none until the letter pipeline has run
  std::optional<std::string> saved_at;  // none for a letter not stored yet
  std::optional<std::string> exported_to;
  std::optional<std::string> fit_warning;
};

template <>
struct RecordOf<SavedLetter> {
  static constexpr std::string_view name = "SavedLetter";
  static constexpr auto fields = std::tuple{field("doc", &SavedLetter::doc),
                                            field("template", &SavedLetter::template_),
                                            field("notes", &SavedLetter::notes),
                                            field("saved_at", &SavedLetter::saved_at),
                                            field("exported_to", &SavedLetter::exported_to),
                                            field("fit_warning", &SavedLetter::fit_warning)};
};

// Its JSON code is compiled once, in document_results.cpp.
MARROWIN_EXTERN_JSON_CODE(SavedLetter);

struct ExportResult {
  std::string path;
  AtsReport ats;
};

template <>
struct RecordOf<ExportResult> {
  static constexpr std::string_view name = "ExportResult";
  static constexpr auto fields =
      std::tuple{field("path", &ExportResult::path), field("ats", &ExportResult::ats)};
};

}  // namespace marrowin
