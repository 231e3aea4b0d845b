// A small model for the model file's tests: a 1 x 1 grid (12 features) of a
// few drawings per class, each class's drawings spread around a centre of
// its own.
#pragma once

#include <cstddef>

#include "recognition/refined/ModelFactors.h"
#include "recognition/refined/ModelFile.h"

inline LetterModel SmallModel() {
  LetterModel model = EmptyModel(1);
  model.Faces = {"Sans"};
  for (int letter = 0; letter < ClassCount; ++letter) {
    for (int drawing = 0; drawing < 12; ++drawing) {
      MarkFeatures features;
      features.Count = model.Features();
      for (int i = 0; i < features.Count; ++i) {
        features.Values[static_cast<std::size_t>(i)] =
            0.1f * static_cast<float>(letter) + 0.01f * static_cast<float>((drawing * (i + 3) + letter) % 7);
      }
      AddDrawing(model.Sums[static_cast<std::size_t>(letter)], features);
    }
  }
  DeriveFactors(model);
  return model;
}
