// One read's letters in the shape the reader's page formats need: box,
// letter, nearest-template distance (exact) or score (default), and the
// line and word it belongs to.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Workspace.h"
#include "imaging/PageGeometry.h"

struct ComponentReading {
  ComponentBox Box;       // inclusive bounds, as in BoxTable
  char Letter;            // the letter the read gave it
  float Distance;         // to the nearest template, computed as the classifier does;
                          // 0 for the default reading
  double Confidence;      // 0..100 from the distance
  double Score;           // the refined page stage's classifier score (higher
                          // is better); 0 where the read had none
  int Line;               // reading-order line, 0 for the first
  bool StartsWord;        // first component, or the space rule put a space before it
  int Block = -1;         // the refined reading's block (reading order); -1 where the read has none
};

struct PageReading {
  int Width = 0;
  int Height = 0;
  std::vector<ComponentReading> Components;  // reading order
  double TextAngle = 0.0;  // degrees the text was turned on the page (quarter turn and skew), as read
};

// NearestTemplateDistance(features)
// The smallest distance from features to the 26 templates' invariants, by
// the classifier's own arithmetic (float sum rounded at each step, square
// root of its double value, times 1/7 in extended precision, float store).
// Reads TemplateTable; writes nothing in the workspace.
float NearestTemplateDistance(const HuFeatures& features);

// ReadingLine(key, width)
// The reading-order line of a component from its OrderKey and the image
// width: the key is trunc(1.5 * W * line) + cx with 0 <= cx < W, so the
// lines' keys lie in disjoint bands and the line is (2 key + 1) / (3 W).
// Example: W 40, keys 4, 26 -> line 0; key 63 -> line 1.
int ReadingLine(std::int32_t key, int width);

// CollectPageReading(features)
// After a successful exact read: BoxTable[1 .. LabelCount-1], the letters
// and spaces of ResultText, features[i] the invariants of component i + 1.
PageReading CollectPageReading(const std::vector<HuFeatures>& features);

// InOriginalPixels(page, geometry)
// The read's page in the file's pixels (size and every box), for the
// outputs that give boxes; page as it is when the geometry is the identity.
PageReading InOriginalPixels(PageReading page, const PageGeometry& geometry);
