// From components to text: Hu's seven moment invariants, the letter
// templates, and nearest-template classification with the space rule.
#pragma once

#include <cstdint>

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

// LoadTemplates()
// Creates the empty WorkImage, loads "arial36_0.bmp" .. "arial36_25.bmp"
// from the current directory in order, sets TemplateWidth/Height from
// template 0 and computes the invariants. The first failure ends it with
// the loader's message.
void LoadTemplates();

// ClassifyComponents(progress)
// Progress range 1 .. LabelCount-1 then position 0; empties ResultText,
// then for each component in reading order: its invariants, position k,
// the space rule, the nearest template, its letter. On an error ResultText
// keeps what was assembled so far. Publishing the text is the caller's.
void ClassifyComponents(ReadProgress& progress);
