// One face drawn by the template family for the model: every character
// class at each drawing context (renderer kind, size, phase, stroke), its
// training drawings summed per class into the model and its held-out ones
// kept to be measured. Each drawing's line features come from text lines
// made of its own context's drawings, their levels estimated from the
// boxes alone as the page stage estimates them.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "recognition/refined/LetterModel.h"
#include "tools/templates/Family.h"
#include "tools/templates/GlyphRenderer.h"

// The kinds of text line a drawing is measured against: lines of capitals
// (with digits and punctuation) and lines of ordinary mixed case.
enum class LineKind : std::uint8_t { Capitals, Mixed };

struct LabelledFeatures {
  RenderRequest Request;      // Letter is the class drawn
  MarkFeatures Features;      // the line features against a line of capitals
  std::array<float, LineFeatureCount> MixedLine{};  // against a mixed-case line
};

struct FaceDrawings {
  std::string Name;  // "Liberation Sans Bold": family and style as the face gives them
  std::array<LetterSums, ClassCount> Training;  // every training drawing, summed per class
  std::uint64_t TrainingCount = 0;
  std::vector<LabelledFeatures> HeldOut;
  std::vector<LabelledFeatures> HeldOutBolder;   // held-out from 36 px up, outline 1 px bolder
  std::vector<LabelledFeatures> HeldOutThinner;  // the same, 1 px thinner
};

// One pixel of outline strength in FreeType's 1/64 px: the stroke weights
// the model is trained on besides the face's own, and the stress measured.
inline constexpr int StrokeStep64 = 64;
// Thinned drawings are trained on only where the strokes stay this wide.
inline constexpr int ThinnestStroke = 2;
// Stress figures from this size up: below it 1 px is a third of a stroke.
inline constexpr int StressFromSize = 36;

// ModelTrainingContexts(family): the template family's training contexts
// (each drawn for every class), the unhinted kinds at four phases (0, 1/4,
// 1/2, 3/4 in x and y alike) instead of sixteen, each as drawn, 1 px
// bolder, 1 px thinner, and for the grey kinds turned by TurnDegrees and
// back (left at even sizes, right at odd ones).
std::vector<RenderRequest> ModelTrainingContexts(const FamilyConfig& family);

// The sample lines whose levels a context's drawings are measured against.
inline constexpr std::array<std::string_view, 2> CapitalLines{"THE QUICK BROWN FOX, 12 LAZY DOGS (1987)",
                                                              "INVOICE NO. 4471 / DATE 12.03.2026: PAID"};
inline constexpr std::array<std::string_view, 2> MixedLines{"The quick brown fox jumps over the lazy dog",
                                                            "Meet me at 10:30 in room 204, by the stairs"};

// MarkOf(placed): the glyph's ink as the reader would hand it over, placed
// with the baseline at row 0.
MarkPixels MarkOf(const PlacedGlyph& placed);

// DrawFace(path, index, family, side, threads, progress): every training
// and held-out context drawn and reduced to the features the reader
// computes with a side x side grid; each class's alternates (curly quotes,
// dashes) that the face has are drawn as that class too. Drawings without
// ink or in more pieces than their class has (the reader would never see
// them whole), and
// thinned ones whose strokes fall under ThinnestStroke, are left out. The
// result does not depend on threads. progress(done, total) is called from
// one thread at a time.
FaceDrawings DrawFace(const std::string& path, int index, const FamilyConfig& family, int side, int threads,
                      const std::function<void(std::size_t, std::size_t)>& progress);
