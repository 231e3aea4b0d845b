// The rendering family the templates are chosen on and measured against:
// the 26 capitals drawn by seven kinds of renderer at many sizes and, for
// the unhinted kinds, at sub-pixel phases. One fixed rule splits it into
// training renderings (the only ones the search may see, and the only
// source of candidate bitmaps) and held-out renderings (the report's).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class RendererKind : std::uint8_t {
  TrueTypeMono,    // the font's own hinting for monochrome, 1-bit
  AutoNormal,      // autohinter, normal target, 1-bit
  AutoLight,       // autohinter, light target, 1-bit
  AutoMono,        // autohinter, monochrome target, 1-bit
  UnhintedMono,    // no hinting, at a sub-pixel phase, 1-bit
  UnhintedGray50,  // no hinting, at a sub-pixel phase, grey cut at 50 %
  HintedGray50,    // the font's own hinting, grey cut at 50 %
};
inline constexpr int RendererKindCount = 7;

// RendererKindName(kind): a short stable name for reports ("tt-mono", ...).
const char* RendererKindName(RendererKind kind);

// HasSubPixelPhases(kind): only unhinted outlines may sit off the pixel grid;
// a hinter snaps them back.
bool HasSubPixelPhases(RendererKind kind);

// One glyph to draw. Phases are in eighths of a pixel. Embolden is
// FT_Outline_Embolden's strength in 1/64 px (negative thins); Morph is a
// 1-pixel dilation (+1) or erosion (-1) of the rendered bitmap.
struct RenderRequest {
  int Letter = 0;  // 0 = 'A' .. 25 = 'Z'; the model's builder: the class drawn
  RendererKind Kind = RendererKind::AutoNormal;
  int PixelsPerEm = 48;
  int PhaseX8 = 0;
  int PhaseY8 = 0;
  int Embolden64 = 0;
  int Morph = 0;
  int Turn = 0;  // +1 / -1: drawn turned by TurnDegrees either way, turned back as a deskew does
  char32_t Code = 0;  // the character drawn; 0: 'A' + Letter
};
// TurnDegrees: how far a turned drawing is turned before it is turned back.
inline constexpr int TurnDegrees = 2;

// Which sizes exist and which are held out; the rest of the rule is fixed.
struct FamilyConfig {
  std::vector<int> Sizes;          // every size of the family
  std::vector<int> HeldOutSizes;   // whole sizes never used in the search
  std::vector<int> PoolExtraSizes; // larger sizes only candidates come from
  std::vector<int> PoolEmbolden64; // outline strengths for extra candidates
};

// FullFamily(): every size 20..100 px, odd and even (real text comes at
// any size, and the more training sizes the better the set reads new
// ones), 28/36/56/72 held out, extra candidate sizes 102..128 (even),
// outlines emboldened or thinned by 1/8..3/8 px.
FamilyConfig FullFamily();

// IsHeldOutPhase(eighths): the odd eighths; training phases are quarters.
bool IsHeldOutPhase(int eighths);
bool IsHeldOutSize(const FamilyConfig& config, int pixelsPerEm);

// TrainingRequests / HeldOutRequests: all 26 letters, every kind; phases
// 0, 1/4, 1/2, 3/4 (training) or the odd eighths (held out) in x and y
// for the unhinted kinds, phase 0 otherwise.
std::vector<RenderRequest> TrainingRequests(const FamilyConfig& config);
std::vector<RenderRequest> HeldOutRequests(const FamilyConfig& config);

// PoolRequests(config, letter): the candidate bitmaps of one letter, made
// only of that letter: its training renderings, the extra sizes, 1-pixel
// dilations and erosions, and emboldened or thinned outlines.
std::vector<RenderRequest> PoolRequests(const FamilyConfig& config, int letter);

// Describe(request): "A tt-mono 48px +2/8,+0/8" for logs and tests.
std::string Describe(const RenderRequest& request);
