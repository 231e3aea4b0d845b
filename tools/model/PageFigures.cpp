/*
 * Renders held-out pages for one face, puts each through the shared Workspace as a work image, and
 * counts the letters read wrongly. Segmentation has to run before classification, and the result
 * text is taken before the next page reuses the Workspace. The comparison goes place by place when
 * the lengths agree and by edit distance otherwise.
 */
#include "tools/model/PageFigures.h"

#include <algorithm>
#include <fstream>
#include <memory>

#include "core/ReadProgress.h"
#include "core/Workspace.h"
#include "recognition/refined/RefinedClassifier.h"
#include "segmentation/Segmentation.h"
#include "platform/BmpWriter.h"
#include "tools/templates/GlyphRenderer.h"
#include "tools/templates/HeldOutPages.h"

// Keeps a single row of the usual table, where row[j] is the distance from the first i letters of
// a to the first j of b.
int EditDistance(const std::string& a, const std::string& b) {
  std::vector<int> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    int diagonal = row[0];
    row[0] = static_cast<int>(i);
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // Saved before it is overwritten, as the next column needs it as its diagonal.
      const int above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

int LettersWrong(const std::string& read, const std::string& truth) {
  // Equal lengths don't mean the smaller count: "BCA" read for "ABC" counts 3 here, though
  // EditDistance gives 2.
  if (read.size() != truth.size()) return EditDistance(read, truth);
  int wrong = 0;
  for (std::size_t i = 0; i < truth.size(); ++i) wrong += read[i] != truth[i];
  return wrong;
}

std::vector<PageFigure> ReadFacePages(const std::string& path, int index, const FamilyConfig& family,
                                      const LetterModel& model, const std::string& keepDirectory,
                                      const std::string& stem) {
  GlyphRenderer renderer(path, index);
  if (!Workspace.WorkImage) Workspace.WorkImage = std::make_unique<TBitmap>();
  std::vector<PageFigure> figures;
  for (const HeldOutPage& page : MakeHeldOutPages(renderer, family)) {
    TBitmap& image = *Workspace.WorkImage;
    image.SetSize(page.Width, page.Height);
    for (int y = 0; y < page.Height; ++y) {
      for (int x = 0; x < page.Width; ++x) {
        image.SetPixel(x, y, page.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(page.Width) + static_cast<std::size_t>(x)]);
      }
    }
    HeadlessProgress progress;
    SegmentWorkImage(progress);
    ClassifyComponentsRefined(model, progress);
    // The page sets its glyphs apart, so the space rule puts a space
    // between every two: only the letters are compared.
    std::string truth, read;
    for (const std::string& line : page.Lines) truth += line;
    for (char c : Workspace.ResultText) {
      if (c != ' ') read.push_back(c);
    }
    // The size is what follows the last dash of the page name, so a name ending in "-36" gives 36;
    // without a number there, stoi throws.
    const int size = std::stoi(page.Name.substr(page.Name.rfind('-') + 1));
    figures.push_back(PageFigure{size, static_cast<int>(truth.size()), LettersWrong(read, truth)});
    if (!keepDirectory.empty()) {
      const std::string base = keepDirectory + "/" + stem + "-" + std::to_string(size);
      const std::vector<std::uint8_t> bytes = EncodeBmp1(page.Width, page.Height, page.Pixels);
      std::ofstream(base + ".bmp", std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      std::ofstream text(base + ".txt");
      for (const std::string& line : page.Lines) text << line << '\n';
    }
  }
  return figures;
}
