// Builder: from a font file to 26 template bitmaps: render the family,
// split it, build each letter's candidate pool from its training
// renderings only, search, and lay the chosen glyphs on one canvas.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/templates/Family.h"
#include "tools/templates/GlyphRenderer.h"
#include "tools/templates/Renderings.h"
#include "tools/templates/Search.h"

struct BuiltTemplates {
  std::array<RenderRequest, 26> Sources{};  // where each chosen bitmap came from
  std::array<GlyphBitmap, 26> Glyphs{};
  int CanvasWidth = 0;   // one canvas for all: the largest glyph plus margins
  int CanvasHeight = 0;
  Choice Search;
  std::size_t TrainingRenderings = 0;
  std::size_t PoolCandidates = 0;  // distinct by invariants, all letters
};

// WeightedTrainingPoints(training): the search's view of the training
// renderings: every kind weighs alike, and within a kind a rendering
// weighs 1/size (the weights sum to 1).
std::vector<TrainingPoint> WeightedTrainingPoints(const std::vector<Rendering>& training);

// BuildTemplates(fontPath, family, options): deterministic; the same font
// file and arguments give the same bitmaps.
BuiltTemplates BuildTemplates(const std::string& fontPath, const FamilyConfig& family, const SearchOptions& options);

// EncodeTemplates(built): the 26 files' bytes, 24-bit BMP, black ink on
// white, each glyph at (TemplateMargin, TemplateMargin) of the canvas.
std::array<std::vector<std::uint8_t>, 26> EncodeTemplates(const BuiltTemplates& built);
