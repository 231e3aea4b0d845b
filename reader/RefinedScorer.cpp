#include "reader/RefinedScorer.h"

#include "core/Colour.h"
#include "platform/Bitmap.h"
#include "recognition/HuMoments.h"
#include "recognition/refined/RefinedClassifier.h"

MarkScorer InvariantScorer(const PointIndex& index) {
  return [&index](const MarkPixels& pixels) {
    MarkScore score;
    if (pixels.Width <= 0 || pixels.Height <= 0) {
      score.Rejected = true;
      return score;
    }
    TBitmap image;
    image.SetSize(pixels.Width, pixels.Height, WhiteColour);
    for (int y = 0; y < pixels.Height; ++y) {
      for (int x = 0; x < pixels.Width; ++x) {
        if (pixels.Ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.Width) + static_cast<std::size_t>(x)]) {
          image.SetPixel(x, y, BlackColour);
        }
      }
    }
    HuFeatures features{};
    ComputeWindowInvariants(image, ScanWindow{0, 0, pixels.Width - 1, pixels.Height - 1}, features);
    const RefinedChoice choice = ChooseLetter(index, features);
    score.Letter = choice.Letter;
    score.Score = -static_cast<double>(choice.Distance);
    score.Confidence = choice.Confidence;
    return score;
  };
}
