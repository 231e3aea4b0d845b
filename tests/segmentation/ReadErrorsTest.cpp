// Reads that end in an error: where they stop, what they leave behind, and
// that the next read still works.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Workspace.h"
#include "tests/segmentation/TestPicture.h"

namespace {

TEST(ReadErrors, NoImageRowsFailsAtTheProgressRange) {
  struct Case {
    std::string Name;
    bool HasBitmap;
  };
  for (const Case& c : std::vector<Case>{{"empty bitmap", true}, {"no bitmap yet", false}}) {
    SCOPED_TRACE(c.Name);
    if (c.HasBitmap) {
      LoadWhitePage(0, 0);
    } else {
      Workspace.WorkImage.reset();
    }
    Workspace.LabelCount = 55;
    Workspace.LabelMap[7] = 3;
    Workspace.BoxTable[7] = {1, 2, 3, 4, 5};

    HeadlessProgress progress;
    EXPECT_EQ(ReadMessage(progress), "TProgressBar property out of range");
    // Steps 1 to 3 ran, then Min 1 was set and Max 0 refused.
    EXPECT_EQ(Workspace.LabelCount, 1);
    EXPECT_EQ(Workspace.LabelMap[7], 7);
    EXPECT_EQ(Workspace.BoxTable[7].MinX, 10000);
    EXPECT_EQ(Workspace.BoxTable[7].OrderKey, 5);
    EXPECT_EQ(progress.Range().Min(), 1);
    EXPECT_EQ(progress.Range().Max(), 100);
  }
}

TEST(ReadErrors, BlankImageEndsAtTheAverageWidth) {
  LoadWhitePage(6, 5);
  Workspace.AverageWidth = 9;
  Workspace.BoxTable[1].OrderKey = 4321;
  HeadlessProgress progress;
  EXPECT_EQ(ReadMessage(progress), "Division by zero");
  EXPECT_EQ(Workspace.LabelCount, 1);
  EXPECT_EQ(Workspace.AverageWidth, 0);
  EXPECT_EQ(Workspace.BoxTable[1].OrderKey, 4321);  // no key assigned
  EXPECT_EQ(progress.Range().Position(), 3);
}

// 99 x 99 isolated pixels, each a new label: the 3000th stops the read.
TEST(ReadErrors, TooManyMarksStopsBeforeThe3000thLabel) {
  LoadWhitePage(200, 200);
  for (int y = 1; y < 199; y += 2) {
    for (int x = 1; x < 199; x += 2) Workspace.WorkImage->SetPixel(x, y, 0x00000000u);
  }
  Workspace.BoxTable[0] = {11, 12, 13, 14, 15};
  Workspace.AverageWidth = 77;

  HeadlessProgress progress;
  EXPECT_EQ(ReadMessage(progress), "Resimde çok fazla ayrı işaret var, en fazla 2999 olabilir");
  EXPECT_EQ(Workspace.LabelCount, 3000);
  // 99 pixels a row: label 2999 is the 29th pixel of row 61, the 3000th
  // pixel right after it gets none.
  EXPECT_EQ(LabelCell(57, 61), 2999);
  EXPECT_EQ(LabelCell(59, 61), 0);
  EXPECT_EQ(progress.Range().Position(), 61);
  // What lies right after LabelMap and BoxTable is untouched.
  EXPECT_EQ(Workspace.BoxTable[0].MinX, 11);
  EXPECT_EQ(Workspace.BoxTable[0].OrderKey, 15);
  EXPECT_EQ(Workspace.AverageWidth, 77);

  // The program goes on: the next read is a normal one.
  LoadPicture({"....",
               ".#..",
               "...."});
  EXPECT_EQ(ReadMessage(), "");
  EXPECT_EQ(Workspace.LabelCount, 2);
}

TEST(ReadErrors, OversizedImageIsRefusedBeforeAnythingChanges) {
  struct Case {
    int Width;
    int Height;
  };
  for (const Case& c : std::vector<Case>{{2001, 3}, {3, 2001}}) {
    SCOPED_TRACE(std::to_string(c.Width) + " x " + std::to_string(c.Height));
    LoadWhitePage(c.Width, c.Height);
    Workspace.LabelCount = 55;
    Workspace.LabelMap[7] = 3;
    LabelCell(1, 1) = 42;

    HeadlessProgress progress;
    EXPECT_EQ(ReadMessage(progress), "Resmin boyutu en fazla 2000x2000 olabilir, başka bir dosya seçin.");
    EXPECT_EQ(Workspace.LabelCount, 55);
    EXPECT_EQ(Workspace.LabelMap[7], 3);
    EXPECT_EQ(LabelCell(1, 1), 42);
    EXPECT_EQ(progress.Range().Min(), 0);
    EXPECT_EQ(progress.Range().Max(), 100);
  }
}

}  // namespace
