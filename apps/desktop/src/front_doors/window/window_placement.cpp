#include "apps/desktop/src/front_doors/window/window_placement.h"

#include <algorithm>
#include <cstdint>

namespace marrowin {
namespace {

// In 64 bits: saved rectangles come from a file and may be huge.
std::int64_t overlap(std::int64_t start_a, std::int64_t length_a, std::int64_t start_b,
                     std::int64_t length_b) {
  return std::max<std::int64_t>(
      0, std::min(start_a + length_a, start_b + length_b) - std::max(start_a, start_b));
}

std::int64_t overlap_area(const ScreenRect& a, const ScreenRect& b) {
  return overlap(a.x, a.width, b.x, b.width) * overlap(a.y, a.height, b.y, b.height);
}

// Ties go to the earlier area, so to the primary monitor first.
const ScreenRect& overlapped_most(const ScreenRect& window, std::span<const ScreenRect> areas) {
  const ScreenRect* best = &areas.front();
  std::int64_t best_overlap = 0;
  for (const ScreenRect& area : areas) {
    const std::int64_t shared = overlap_area(window, area);
    if (shared > best_overlap) {
      best = &area;
      best_overlap = shared;
    }
  }
  return *best;
}

// The contents' length, so that with the frame's length added it fits
// `available`; at least a pixel, even where the frame alone fills the area.
int fit_length(int wanted, int available, int minimum, int frame) {
  const int framed =
      std::max(std::min(minimum + frame, available), std::min(wanted + frame, available));
  return std::max(1, framed - frame);
}

// Keeps as much of the saved place as the area allows. `length` exceeds
// `area_length` only where the frame alone is larger than the area; the
// window then starts at the area's start.
int fit_start(int start, int length, int area_start, int area_length) {
  return std::max(area_start, std::min(start, area_start + area_length - length));
}

// The room the frame takes across and down.
ScreenSize frame_size(FrameExtents frame) {
  return {frame.left + frame.right, frame.top + frame.bottom};
}

ScreenSize with_frame(ScreenSize contents, FrameExtents frame) {
  const ScreenSize added = frame_size(frame);
  return {contents.width + added.width, contents.height + added.height};
}

}  // namespace

ScreenSize fit_to_work_area(ScreenSize wanted, const ScreenRect& work_area, ScreenSize minimum,
                            FrameExtents frame) {
  const ScreenSize added = frame_size(frame);
  return {fit_length(wanted.width, work_area.width, minimum.width, added.width),
          fit_length(wanted.height, work_area.height, minimum.height, added.height)};
}

ScreenRect fit_to_work_areas(const ScreenRect& saved, std::span<const ScreenRect> work_areas,
                             ScreenSize minimum, FrameExtents frame) {
  if (work_areas.empty())
    return saved;
  const ScreenSize framed = with_frame({saved.width, saved.height}, frame);
  const ScreenRect& area =
      overlapped_most({saved.x, saved.y, framed.width, framed.height}, work_areas);
  const ScreenSize size = fit_to_work_area({saved.width, saved.height}, area, minimum, frame);
  const ScreenSize framed_size = with_frame(size, frame);
  return {fit_start(saved.x, framed_size.width, area.x, area.width),
          fit_start(saved.y, framed_size.height, area.y, area.height), size.width, size.height};
}

}  // namespace marrowin
