/*
 * Looks up the fixed English phrase for an HTTP status in a table built at compile time. An
 * unlisted status is an ordinary outcome rather than an error: the caller gets an empty text and
 * decides what to show instead.
 */
#include "sources/http_status.h"

#include <algorithm>
#include <array>
#include <utility>

namespace marrowin {
namespace {

// Only statuses outside 200-399 are ever described, so only theirs are here.
constexpr std::array<std::pair<std::uint16_t, std::string_view>, 44> kReasonPhrases = {{
    {100, "Continue"},
    {101, "Switching Protocols"},
    {102, "Processing"},
    {103, "Early Hints"},
    {400, "Bad Request"},
    {401, "Unauthorized"},
    {402, "Payment Required"},
    {403, "Forbidden"},
    {404, "Not Found"},
    {405, "Method Not Allowed"},
    {406, "Not Acceptable"},
    {407, "Proxy Authentication Required"},
    {408, "Request Timeout"},
    {409, "Conflict"},
    {410, "Gone"},
    {411, "Length Required"},
    {412, "Precondition Failed"},
    {413, "Payload Too Large"},
    {414, "URI Too Long"},
    {415, "Unsupported Media Type"},
    {416, "Range Not Satisfiable"},
    {417, "Expectation Failed"},
    {418, "I'm a teapot"},
    {421, "Misdirected Request"},
    {422, "Unprocessable Entity"},
    {423, "Locked"},
    {424, "Failed Dependency"},
    {425, "Too Early"},
    {426, "Upgrade Required"},
    {428, "Precondition Required"},
    {429, "Too Many Requests"},
    {431, "Request Header Fields Too Large"},
    {451, "Unavailable For Legal Reasons"},
    {500, "Internal Server Error"},
    {501, "Not Implemented"},
    {502, "Bad Gateway"},
    {503, "Service Unavailable"},
    {504, "Gateway Timeout"},
    {505, "HTTP Version Not Supported"},
    {506, "Variant Also Negotiates"},
    {507, "Insufficient Storage"},
    {508, "Loop Detected"},
    {510, "Not Extended"},
    {511, "Network Authentication Required"},
}};

}  // namespace

// The returned view points at a string literal, so it stays valid for the whole run and the caller
// need not copy it. Success and redirect codes have no entry, so 200 gives an empty view just as
// an unassigned code does.
std::string_view reason_phrase(std::uint16_t status) {
  // The search is linear and compares only the number of each pair, so the table's order does not
  // matter to it.
  auto found =
      std::ranges::find(kReasonPhrases, status, &std::pair<std::uint16_t, std::string_view>::first);
  return found == kReasonPhrases.end() ? std::string_view() : found->second;
}

}  // namespace marrowin
