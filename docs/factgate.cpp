#include "docs/factgate.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

#include "core/base/ascii.h"
#include "core/base/unicode.h"
#include "docs/finding_text.h"
#include "docs/profile_roles.h"
#include "docs/unicode_text.h"

namespace marrowin {
namespace {

constexpr std::array<std::string_view, 43> kNameTermSkipWords{
    "Led",      "Built",       "Designed", "Developed", "Managed",  "Created",   "Improved",
    "Reduced",  "Increased",   "Launched", "Owned",     "Drove",    "Delivered", "Implemented",
    "Migrated", "Shipped",     "Worked",   "Partnered", "Mentored", "Scaled",    "Automated",
    "Wrote",    "Ran",         "The",      "This",      "With",     "Across",    "Over",
    "From",     "And",         "For",      "Senior",    "Lead",     "Staff",     "Principal",
    "Engineer", "Engineering", "Team",     "Teams",     "Product",  "Customer",  "Customers",
    "Data"};

// Removed from a number token wherever they stand: separators and currency
// signs say nothing about the amount a profile and a document share.
constexpr std::array<std::string_view, 6> kMetricNoise{" ", "$", ",", "£", "€", "₹"};

// Long units in the short form, applied in this order.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kMetricUnits{{
    {"million", "m"},
    {"billion", "b"},
    {"mm", "m"},
    {"bn", "b"},
}};

void replace_every(std::string& text, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t copied = 0;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, copied)) {
    out.append(text, copied, at - copied);
    out += to;
    copied = at + from.size();
  }
  if (copied == 0)
    return;
  out.append(text, copied);
  text = std::move(out);
}

std::size_t ascii_digit_count(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), is_ascii_digit));
}

// Four ASCII digits from 1900 to 2099 and nothing else: a year, which a
// resume writes without it being a claim.
bool is_bare_year(std::string_view match) {
  return match.size() == 4 && ascii_digit_count(match) == 4 &&
         (match.starts_with("19") || match.starts_with("20"));
}

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// The profile fields that make up the corpus, in corpus order.
std::vector<std::string_view> corpus_fields(const Profile& profile) {
  std::vector<std::string_view> fields{profile.name, profile.headline, profile.summary,
                                       profile.location};
  fields.insert(fields.end(), profile.skills.begin(), profile.skills.end());
  for (const Experience& role : profile.experience) {
    fields.insert(fields.end(), {role.company, role.title, role.location});
    fields.insert(fields.end(), role.highlights.begin(), role.highlights.end());
  }
  for (const Education& school : profile.education)
    fields.insert(fields.end(), {school.institution, school.degree});
  return fields;
}

void check_roles(const ResumeDoc& doc, const Profile& profile, std::vector<GateFinding>& findings) {
  for (std::size_t i = 0; i < doc.experience.size(); ++i) {
    const ResumeRole& role = doc.experience[i];
    const std::string path = "experience." + std::to_string(i);
    const Experience* source = profile_role_for(doc, i, profile);
    if (source == nullptr) {
      findings.push_back(make_finding(Severity::Block, path,
                                      quoted(role.company) + " isn't a company in your profile."));
      continue;
    }
    if (normalized_text(source->title) != normalized_text(role.title)) {
      findings.push_back(make_finding(Severity::Block, path + ".title",
                                      "Your title at " + source->company + " is " +
                                          quoted(source->title) + " in your profile, not " +
                                          quoted(role.title) + "."));
    }
    if (normalized_text(source->start) != normalized_text(role.start) ||
        normalized_text(source->end) != normalized_text(role.end)) {
      findings.push_back(make_finding(Severity::Block, path + ".dates",
                                      "Dates at " + source->company +
                                          " differ from your profile (" + source->start + " – " +
                                          source->end + ")."));
    }
  }
}

void check_skills(const ResumeDoc& doc, const Profile& profile, std::string_view corpus,
                  std::vector<GateFinding>& findings) {
  std::unordered_set<std::string> profile_skills;
  for (const std::string& skill : profile.skills)
    profile_skills.insert(normalized_text(skill));
  for (std::size_t k = 0; k < doc.skills.size(); ++k) {
    const std::string skill = normalized_text(doc.skills[k]);
    if (profile_skills.contains(skill) || contains(corpus, skill))
      continue;
    findings.push_back(make_finding(Severity::Block, "skills." + std::to_string(k),
                                    quoted(doc.skills[k]) + " isn't one of your skills."));
  }
}

}  // namespace

const Pattern& metric_regex() {
  return constant_pattern<R"((?i)[$€£₹]?\d[\d,.]*\s?(?:%|k|m|mm|bn|b|x|\+|million|billion)?)">();
}

const Pattern& name_term_regex() {
  return constant_pattern<
      R"(\b(?:[A-Z][a-z]+[A-Z]\w*|[A-Z]{2,}[a-z]*|[A-Z][a-z]+(?:\.js|\.NET)|[A-Z][a-z]{2,})\b)">();
}

bool is_name_term_skip_word(std::string_view term) {
  return std::ranges::find(kNameTermSkipWords, term) != kNameTermSkipWords.end();
}

std::string normalize_metric(std::string_view token) {
  std::string out = full_lowercase(token);
  for (std::string_view noise : kMetricNoise)
    replace_every(out, noise, "");
  while (out.ends_with('.'))
    out.pop_back();
  for (const auto& [long_form, short_form] : kMetricUnits)
    replace_every(out, long_form, short_form);
  return out;
}

std::vector<std::string> extract_metrics(std::string_view text) {
  std::vector<std::string> tokens;
  metric_regex().for_each_match(text, [&](const Pattern::Match& match) {
    const std::string_view found = match.group(0);
    if (ascii_digit_count(found) < 2 || is_bare_year(found))
      return;
    tokens.push_back(normalize_metric(found));
  });
  return tokens;
}

std::string profile_corpus(const Profile& profile) {
  std::string joined;
  const std::vector<std::string_view> fields = corpus_fields(profile);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0)
      joined += '\n';
    joined += fields[i];
  }
  return full_lowercase(joined);
}

MetricSet profile_metrics(const Profile& profile) {
  MetricSet metrics;
  for (std::string_view field : corpus_fields(profile)) {
    for (std::string& token : extract_metrics(field))
      metrics.insert(std::move(token));
  }
  return metrics;
}

void check_text_facts(const MetricSet& metrics, std::string_view corpus, std::string_view path,
                      std::string_view text, std::vector<GateFinding>& findings) {
  for (const std::string& token : extract_metrics(text)) {
    if (!metrics.contains(token)) {
      findings.push_back(make_finding(Severity::Block, path,
                                      quoted(token) + " doesn't appear anywhere in your profile."));
    }
  }
  std::unordered_set<std::string_view> seen;
  name_term_regex().for_each_match(text, [&](const Pattern::Match& match) {
    const std::string_view term = match.group(0);
    if (is_name_term_skip_word(term) || !seen.insert(term).second)
      return;
    if (contains(corpus, full_lowercase(term)))
      return;
    findings.push_back(make_finding(
        Severity::Warn, path,
        quoted(term) + " isn't mentioned in your profile. Keep it only if it's true."));
  });
}

std::vector<GateFinding> fact_gate(const ResumeDoc& doc, const Profile& profile) {
  const std::string corpus = profile_corpus(profile);
  const MetricSet metrics = profile_metrics(profile);
  std::vector<GateFinding> findings;
  check_roles(doc, profile, findings);
  check_text_facts(metrics, corpus, "summary", doc.summary, findings);
  for (std::size_t i = 0; i < doc.experience.size(); ++i) {
    const std::vector<std::string>& bullets = doc.experience[i].bullets;
    for (std::size_t j = 0; j < bullets.size(); ++j)
      check_text_facts(metrics, corpus,
                       "experience." + std::to_string(i) + ".bullets." + std::to_string(j),
                       bullets[j], findings);
  }
  check_skills(doc, profile, corpus, findings);
  return findings;
}

}  // namespace marrowin
