// Start-up in a separate process running the program's entry: with a
// missing template, one error box naming the file, no window, exit code 0;
// with no display, one line on stderr and exit status 1.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/UserTexts.h"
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

TEST(StartUp, WithoutADisplaySaysSoOnOneLineNamingTheBatchReaderAndEndsWithStatusOne) {
  TempDir folder;
  struct Case {
    const char* name;
    const char* environment;
  } const cases[] = {
      {"no display named", "-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM"},
      {"an X display nobody answers", "-u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=unix:4093"},
      {"X11 asked for, no display", "-u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb"},
      {"Wayland asked for, no display", "-u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=wayland"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only stderr is read; stdout would carry a box, which must not come.
    const std::string command = "cd '" + folder.Path().string() + "' && env " + c.environment + " '" +
                                Probe.string() + "' 2>&1 >/dev/null";
    FILE* child = ::popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    std::string errors;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), child) != nullptr) errors += buffer.data();
    const int status = ::pclose(child);

    EXPECT_EQ(errors, std::string(TextNoDisplay) + "\n");
    EXPECT_NE(errors.find("zerdali-read"), std::string::npos);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal: Qt aborted";
    EXPECT_EQ(WEXITSTATUS(status), 1);
  }
}

}  // namespace
