// One face drawn by the template family for the model: its training
// drawings (summed per letter into the model) and its held-out ones (only
// measured), as drawn and with strokes 1 px bolder and thinner.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "recognition/refined/LetterModel.h"
#include "tools/templates/Family.h"
#include "tools/templates/GlyphRenderer.h"

struct LabelledFeatures {
  RenderRequest Request;
  MarkFeatures Features;
};

struct FaceDrawings {
  std::string Name;  // "Liberation Sans Bold": family and style as the face gives them
  std::array<LetterSums, LetterCount> Training;  // every training drawing, summed per letter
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

// ModelTrainingRequests(family): the template family's training requests,
// the unhinted kinds at four phases (0, 1/4, 1/2, 3/4 in x and y alike)
// instead of sixteen, each as drawn, 1 px bolder, 1 px thinner, and turned
// by TurnDegrees and back (left at even sizes, right at odd ones).
std::vector<RenderRequest> ModelTrainingRequests(const FamilyConfig& family);

// MarkOf(glyph): the glyph's ink as the reader would hand it over.
MarkPixels MarkOf(const GlyphBitmap& glyph);

// DrawFace(path, index, family, side, threads, progress): every training
// and held-out request drawn and reduced to the features the reader
// computes with a side x side grid. Renderings without ink or in several
// pieces (the reader would never see them whole), and thinned ones whose
// strokes fall under ThinnestStroke, are left out. The result does not
// depend on threads. progress(done, total) is called from one thread at a
// time.
FaceDrawings DrawFace(const std::string& path, int index, const FamilyConfig& family, int side, int threads,
                      const std::function<void(std::size_t, std::size_t)>& progress);
