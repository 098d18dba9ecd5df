#include "sources/workday_board.h"

#include "core/base/ascii.h"
#include "sources/board_text.h"
#include "sources/provider_hosts.h"

namespace marrowin {
namespace {

std::vector<std::string_view> split_labels(std::string_view host) {
  std::vector<std::string_view> labels;
  std::size_t start = 0;
  while (true) {
    const auto dot = host.find('.', start);
    labels.push_back(host.substr(start, dot - start));
    if (dot == std::string_view::npos)
      return labels;
    start = dot + 1;
  }
}

// The site a careers link names: the only segment, the one after a locale,
// or the fourth of a link to the job service itself (/wday/cxs/tenant/site).
std::optional<std::string_view> site_segment(const std::vector<std::string_view>& segments) {
  if (segments.empty())
    return std::nullopt;
  if (segments.size() == 1)
    return segments[0];
  if (segments.size() >= 4 && segments[0] == "wday" && segments[1] == "cxs")
    return segments[3];
  return is_locale_segment(segments[0]) ? segments[1] : segments[0];
}

}  // namespace

Result<WorkdayBoard, SourceError> parse_workday_board(std::string_view board) {
  TRY(is_valid_slug(board));
  const auto refused = [&] { return Err{SourceError::invalid_board(std::string(board))}; };
  const auto first = board.find('.');
  if (first == std::string_view::npos)
    return refused();
  const auto second = board.find('.', first + 1);
  if (second == std::string_view::npos)
    return refused();
  const WorkdayBoard parsed{board.substr(0, first), board.substr(first + 1, second - first - 1),
                            board.substr(second + 1)};
  if (parsed.tenant.empty() || !parsed.wd.starts_with("wd") || parsed.site.empty() ||
      parsed.site.find('.') != std::string_view::npos) {
    return refused();
  }
  return parsed;
}

std::string workday_origin(const WorkdayBoard& board) {
  return "https://" + std::string(board.tenant) + "." + std::string(board.wd) + "." +
         std::string(provider_hosts::kWorkdayDomain);
}

std::string workday_base_url(const WorkdayBoard& board) {
  return workday_origin(board) + "/wday/cxs/" + std::string(board.tenant) + "/" +
         std::string(board.site);
}

bool is_locale_segment(std::string_view segment) {
  return segment.size() == 5 && is_ascii_lower(segment[0]) && is_ascii_lower(segment[1]) &&
         segment[2] == '-' && is_ascii_upper(segment[3]) && is_ascii_upper(segment[4]);
}

std::optional<std::string> workday_board_from_url(std::string_view host,
                                                  const std::vector<std::string_view>& segments) {
  const auto labels = split_labels(host);
  const auto domain = split_labels(provider_hosts::kWorkdayDomain);
  if (labels.size() != 4 || labels[2] != domain[0] || labels[3] != domain[1] ||
      !labels[1].starts_with("wd")) {
    return std::nullopt;
  }
  const auto site = site_segment(segments);
  if (!site)
    return std::nullopt;
  std::string board =
      std::string(labels[0]) + "." + std::string(labels[1]) + "." + std::string(*site);
  if (!parse_workday_board(board))
    return std::nullopt;
  return board;
}

}  // namespace marrowin
