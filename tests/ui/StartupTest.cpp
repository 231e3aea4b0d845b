// Start-up with a missing template, in a separate process running the
// program's entry: one error box naming the file, no window, exit code 0.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/ui/UiTestSupport.h"

namespace {

const std::filesystem::path SourceDir = ZERDALI_SOURCE_DIR;
const std::filesystem::path Probe = std::filesystem::path(ZERDALI_BINARY_DIR) / "tests/ui/startup-probe/zerdali";

TEST(StartUp, AMissingTemplateShowsItsNameAndEndsWithoutAWindow) {
  TempDir folder;
  for (int i = 0; i < 3; ++i) {
    const std::string name = "arial36_" + std::to_string(i) + ".bmp";
    std::filesystem::copy_file(SourceDir / "assets/templates" / name, folder.Path() / name);
  }
  const std::string command = "cd '" + folder.Path().string() + "' && '" + Probe.string() + "' 2>/dev/null";
  FILE* child = ::popen(command.c_str(), "r");
  ASSERT_NE(child, nullptr);
  std::string output;
  std::array<char, 256> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), child) != nullptr) output += buffer.data();
  const int status = ::pclose(child);

  // The probe is built as "zerdali", so the title comes from the real rule.
  EXPECT_EQ(output, "box|Zerdali|stop|Cannot open file arial36_3.bmp.|windows=0\n");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
