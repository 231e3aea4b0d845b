/*
 * Draws each request and measures its bitmap in the same pass, and turns the reader's invariants
 * into the search's point type.
 */
#include "tools/templates/Renderings.h"

#include <stdexcept>

#include "tools/templates/GlyphFeatures.h"

std::vector<Rendering> RenderAll(GlyphRenderer& renderer, const std::vector<RenderRequest>& requests,
                                 bool skipEmpty) {
  std::vector<Rendering> out;
  out.reserve(requests.size());
  for (const RenderRequest& request : requests) {
    const GlyphBitmap glyph = renderer.Render(request);
    // Without skipEmpty one inkless glyph ends the whole run, and the renderings already made are
    // lost.
    if (glyph.Ink.empty() && skipEmpty) continue;
    if (glyph.Ink.empty()) throw std::runtime_error("no ink in " + Describe(request));
    out.push_back(Rendering{request, GlyphInvariants(glyph), NormalizedCentralMoments(glyph), ComponentCount(glyph)});
  }
  return out;
}

Point7 ToPoint(const HuFeatures& phi) {
  Point7 point{};
  // phi counts from 1 and the point from 0, so phi[7] lands in point[6].
  for (int slot = 1; slot <= 7; ++slot) point[static_cast<std::size_t>(slot - 1)] = phi[slot];
  return point;
}
