// Posting descriptions that look like what job boards send, made from a
// seed so that every run sees the same ones: paragraphs with inline markup,
// headings, lists, tables, links, entities and non-ASCII text, as
// applicant-tracking systems write them. The rough ones add what feeds get
// wrong: scripts and styles, comments, broken and unclosed markup, stray
// angle brackets, long runs of white space and line ends of every kind, and
// bytes that are not UTF-8.
//
//   std::string html = sample_posting_html(7, 3000);  // about 3 KB
//   std::string escaped = escape_html(html);          // as Greenhouse sends it
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace marrowin::testing {

// A well-formed description of at least `min_size` bytes.
std::string sample_posting_html(std::uint64_t seed, std::size_t min_size);

// A description of at least `min_size` bytes with the faults of real feeds
// mixed into well-formed parts.
std::string rough_posting_html(std::uint64_t seed, std::size_t min_size);

// The HTML escaped as a whole ("&", "<", ">" and '"' as entities), the way
// Greenhouse delivers its descriptions.
std::string escape_html(std::string_view html);

// A Greenhouse board answer with `jobs` postings, each with an escaped
// description of at least `description_size` bytes before escaping.
std::string greenhouse_board_answer(std::size_t jobs, std::size_t description_size);

}  // namespace marrowin::testing
