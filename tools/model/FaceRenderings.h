// One face drawn by the template family for the model: its training
// drawings (stored in the model) and its held-out ones (only measured).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "recognition/refined/RefinedModel.h"
#include "tools/templates/Family.h"

struct LabelledInvariants {
  RenderRequest Request;
  StoredPoint Point;
};

struct FaceDrawings {
  std::string Name;  // "Liberation Sans Bold": family and style as the face gives them
  std::vector<LabelledInvariants> Training;
  std::vector<LabelledInvariants> HeldOut;
};

// ModelTrainingRequests(family): the template family's training requests,
// the unhinted kinds at four phases (0, 1/4, 1/2, 3/4 in x and y alike)
// instead of sixteen: sizes matter more than phase pairs, and the model
// stays a quarter of the size.
std::vector<RenderRequest> ModelTrainingRequests(const FamilyConfig& family);

// DrawFace(path, index, family, threads, progress): every training and
// held-out request drawn and reduced to the invariants the reader
// computes. Renderings without ink or in several pieces (the reader would
// never see them whole) are left out. The result does not depend on
// threads. progress(done, total) is called from one thread at a time.
FaceDrawings DrawFace(const std::string& path, int index, const FamilyConfig& family, int threads,
                      const std::function<void(std::size_t, std::size_t)>& progress);
