// From components to text: Hu's seven moment invariants, the letter
// templates, and nearest-template classification with the space rule.
#pragma once

#include <cstdint>
#include <string>

#include "core/ReadProgress.h"
#include "core/Workspace.h"

// ComputeComponentFeatures(k)
// Invariants of BoxTable[k]'s window of WorkImage into
// Workspace.CurrentFeatures slots 1..7. 1 <= k < LabelCount, not checked.
void ComputeComponentFeatures(std::int32_t k);

// ComputeTemplateFeatures()
// Invariants of every template over the TemplateWidth x TemplateHeight
// window, in index order; an all-white window stops it with "Invalid
// floating point operation".
void ComputeTemplateFeatures();

// TemplateFileName(index)
// "arial36_" + index in decimal + ".bmp": TemplateFileName(12) is
// "arial36_12.bmp".
std::string TemplateFileName(int index);

// LoadTemplates()
// Clears the table (no bitmaps, zero features, TemplateWidth/Height 0), creates the empty WorkImage, loads "arial36_0.bmp" .. "arial36_25.bmp"
// from the current directory in order, sets TemplateWidth/Height from
// template 0 and computes the invariants. The first failure ends it with
// the loader's message.
void LoadTemplates();

// LoadTemplatesFrom(directory)
// LoadTemplates with directory as the current directory for the call; the
// starting directory is restored whether the load succeeds or fails. A
// directory it cannot enter is "Cannot change into directory <directory>".
void LoadTemplatesFrom(const std::string& directory);

// ComponentFeaturesObserver
// Told each component's invariants while the classifier runs, in reading
// order, right after ComputeComponentFeatures(k): how the batch reader
// collects them for its JSON output without a second pass.
class ComponentFeaturesObserver {
 public:
  virtual void ComponentFeaturesComputed(std::int32_t k, const HuFeatures& features) = 0;

 protected:
  ~ComponentFeaturesObserver() = default;
};

// SpaceBefore(k)
// Whether a space goes before component k >= 2: a new line (negative gap)
// or a gap wider than half the average width.
bool SpaceBefore(std::int32_t k);

// ClassifyComponents(progress, observer)
// Progress range 1 .. LabelCount-1 then position 0; empties ResultText,
// then for each component in reading order: its invariants, position k,
// the space rule, the nearest template, its letter. On an error ResultText
// keeps what was assembled so far. Publishing the text is the caller's.
// With LabelCount 1 it fails with "TProgressBar property out of range"
// before touching ResultText. observer may be null (the window passes none).
// Example: AverageWidth 7 and a gap (MinX - previous MaxX) of 4 put a space
// between the two letters; a gap of 3 does not.
void ClassifyComponents(ReadProgress& progress, ComponentFeaturesObserver* observer = nullptr);
