// A face's held-out pages read the refined way through the program's own
// read path: one page per held-out size, the share of characters wrong.
#pragma once

#include <string>
#include <vector>

#include "recognition/refined/LetterModel.h"
#include "tools/templates/Family.h"

struct PageFigure {
  int PixelsPerEm = 0;
  int Letters = 0;  // of the true text
  int Wrong = 0;    // LettersWrong of the letters read
  double WrongShare() const { return Letters > 0 ? static_cast<double>(Wrong) / Letters : 0.0; }
};

// ReadFacePages(path, index, family, model, keepDirectory, stem): the
// face's held-out pages, each segmented and read with ClassifyComponentsRefined.
// With keepDirectory, each page is also written there as STEM-SIZE.bmp and
// its true text as STEM-SIZE.txt.
std::vector<PageFigure> ReadFacePages(const std::string& path, int index, const FamilyConfig& family,
                                      const LetterModel& model, const std::string& keepDirectory,
                                      const std::string& stem);

// EditDistance(a, b): insertions, deletions and substitutions from a to b.
int EditDistance(const std::string& a, const std::string& b);

// LettersWrong(read, truth): letters that differ place by place when as
// many were read as there are, else EditDistance.
int LettersWrong(const std::string& read, const std::string& truth);
