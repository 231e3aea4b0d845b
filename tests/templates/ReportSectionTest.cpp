// Each builder rewrites only its own marked section of the shared report:
// the other's section and the text around survive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/templates/ReportSection.h"

TEST(ReportSection, ReplacesItsOwnMarksAndKeepsEverythingElse) {
  const std::string start = "<!-- a -->", end = "<!-- /a -->";
  const std::string others = "<!-- b -->\n\nB figures\n\n<!-- /b -->\n";
  struct Case {
    const char* name;
    std::string before;
    std::string after;
  };
  const std::vector<Case> cases = {
      {"no file yet", "", "<!-- a -->\n\nnew\n\n<!-- /a -->\n"},
      {"the other's section only: ours goes first, theirs stays", others,
       "<!-- a -->\n\nnew\n\n<!-- /a -->\n\n" + others},
      {"both sections: only ours changes",
       "title\n<!-- a -->\n\nold\nfigures\n\n<!-- /a -->\n\nprose\n" + others,
       "title\n<!-- a -->\n\nnew\n\n<!-- /a -->\n\nprose\n" + others},
      {"theirs before ours", others + "\n<!-- a -->\nold\n<!-- /a -->\n",
       others + "\n<!-- a -->\n\nnew\n\n<!-- /a -->\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string once = ReplaceSection(c.before, start, end, "new\n");
    EXPECT_EQ(once, c.after);
    EXPECT_EQ(ReplaceSection(once, start, end, "new\n"), once);  // a second run changes nothing
  }
}
