// Renderings: a list of render requests drawn once and reduced to what the
// search and the report need: the reader's invariants, the moments, and
// the number of pieces the reader would see.
#pragma once

#include <vector>

#include "core/Workspace.h"
#include "tools/templates/Family.h"
#include "tools/templates/GlyphRenderer.h"
#include "tools/templates/Search.h"

struct Rendering {
  RenderRequest Request;
  HuFeatures Phi{};
  Point7 Eta{};
  int Pieces = 0;  // eight-connected groups of ink
};

// RenderAll(renderer, requests, skipEmpty): one Rendering per request, in
// order. A request that renders no ink (an erosion of thin strokes can) is
// left out when skipEmpty, else std::runtime_error.
std::vector<Rendering> RenderAll(GlyphRenderer& renderer, const std::vector<RenderRequest>& requests,
                                 bool skipEmpty = false);

// ToPoint(phi): slots 1..7 as a double vector.
Point7 ToPoint(const HuFeatures& phi);
