/*
 * Maps boxes on the read page back to the file's pixels, undoing the turn first and the scaling
 * second, the reverse of how the read page was made. All four corners are mapped; their extremes
 * give the enclosing box, which is rounded outwards and clipped.
 */
#include "imaging/PageGeometry.h"

#include <algorithm>
#include <cmath>

PageBox ToOriginalBox(const PageGeometry& geometry, const PageBox& box) {
  if (geometry.Identity()) return box;
  // The box's outer edges, turned back about the read page's centre.
  const double cx = geometry.ReadWidth / 2, cy = geometry.ReadHeight / 2;
  const double radians = geometry.TurnedDegrees * 3.14159265358979323846 / 180.0;
  const double c = std::cos(radians), s = std::sin(radians);
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  // Max bounds are inclusive, so the outer edge lies one past them: at Scale 0.5 without a turn,
  // MaxX 11 gives 12 / 0.5 = 24, and ceil(24) - 1 below makes that the inclusive 23.
  const double xs[2] = {static_cast<double>(box.MinX), box.MaxX + 1.0};
  const double ys[2] = {static_cast<double>(box.MinY), box.MaxY + 1.0};
  for (const double x : xs) {
    for (const double y : ys) {
      // Inverse of the clockwise turn (y grows downwards).
      const double dx = x - cx, dy = y - cy;
      const double ux = cx + dx * c + dy * s, uy = cy - dx * s + dy * c;
      minX = std::min(minX, ux / geometry.Scale);
      maxX = std::max(maxX, ux / geometry.Scale);
      minY = std::min(minY, uy / geometry.Scale);
      maxY = std::max(maxY, uy / geometry.Scale);
    }
  }
  auto clip = [](double value, int limit) {
    // Needs a limit of at least 1: std::clamp is undefined when its upper bound is below its
    // lower.
    return static_cast<std::int32_t>(std::clamp(value, 0.0, static_cast<double>(limit - 1)));
  };
  PageBox out;
  out.MinX = clip(std::floor(minX), geometry.OriginalWidth);
  out.MinY = clip(std::floor(minY), geometry.OriginalHeight);
  out.MaxX = clip(std::ceil(maxX) - 1, geometry.OriginalWidth);
  out.MaxY = clip(std::ceil(maxY) - 1, geometry.OriginalHeight);
  return out;
}

ComponentBox ToOriginalBox(const PageGeometry& geometry, const ComponentBox& box) {
  const PageBox mapped = ToOriginalBox(geometry, PageBox{box.MinX, box.MinY, box.MaxX, box.MaxY});
  return ComponentBox{mapped.MinX, mapped.MinY, mapped.MaxX, mapped.MaxY, box.OrderKey};
}
