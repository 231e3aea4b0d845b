// What a read tells its progress display: the range, one position and one
// row counter per labelled row, in that order.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/segmentation/TestPicture.h"

namespace {

// Keeps every call as one line of text, in order.
class RecordingProgress final : public ReadProgress {
 public:
  void SetMin(int value) override { Calls.push_back("Min " + std::to_string(value)); }
  void SetMax(int value) override { Calls.push_back("Max " + std::to_string(value)); }
  void SetPosition(int value) override { Calls.push_back("Position " + std::to_string(value)); }
  void ShowRowCounter(std::string_view text) override { Calls.push_back("Text '" + std::string(text) + "'"); }

  std::vector<std::string> Calls;
};

TEST(ReadProgress, CallsInOrder) {
  LoadPicture({"...",
               ".#.",
               "...",
               "..."});
  RecordingProgress progress;
  ASSERT_EQ(ReadMessage(progress), "");
  EXPECT_EQ(progress.Calls, (std::vector<std::string>{"Min 1", "Max 4", "Position 1", "Text '1  '",
                                                      "Position 2", "Text '2  '"}));
}

TEST(ReadProgress, EndsTwoRowsShortOfMax) {
  struct Case {
    int Height;
    std::string LastRowCounter;
  };
  for (const Case& c : std::vector<Case>{{3, "1  "}, {12, "10  "}, {1234, "1232  "}}) {
    SCOPED_TRACE(c.Height);
    LoadWhitePage(3, c.Height);
    Workspace.WorkImage->SetPixel(1, 1, 0x00000000u);
    HeadlessProgress progress;
    ASSERT_EQ(ReadMessage(progress), "");
    EXPECT_EQ(progress.Range().Min(), 1);
    EXPECT_EQ(progress.Range().Max(), c.Height);
    EXPECT_EQ(progress.Range().Position(), c.Height - 2);
    EXPECT_EQ(progress.LastRowCounter(), c.LastRowCounter);
  }
}

}  // namespace
