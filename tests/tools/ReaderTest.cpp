// zerdali-read end to end, run as a separate program: the sample pages give
// their reviewed text, a failed file is reported and the next one read, and
// the exit status says what happened.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/render/BmpWriter.h"

namespace fs = std::filesystem;

namespace {

// Each test hands an argument list to Read, which runs the program through the shell with both
// output streams sent to files and returns the exit status and the two texts. The fixture gives
// every test its own scratch directory, which holds those capture files and any input the test
// writes itself.
const std::string Source = ZERDALI_SOURCE_DIR;
const std::string Templates = Source + "/assets/templates";

std::string Slurp(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Inside single quotes the shell takes every character literally except the quote itself, so that
// one closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
std::string Quoted(const std::string& word) {
  std::string out = "'";
  for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

class Reader : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test name and process id keep tests running at the same time out of each other's files.
    scratch_ = fs::temp_directory_path() /
               ("zerdali-read-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    fs::remove_all(scratch_);
    fs::create_directories(scratch_);
  }
  void TearDown() override { fs::remove_all(scratch_); }

  Outcome Read(const std::vector<std::string>& args) const {
    std::string command = Quoted(ZERDALI_READ_PATH);
    for (const std::string& arg : args) command += " " + Quoted(arg);
    // A second Read in the same test overwrites both files, so Outcome carries their text, not
    // their paths.
    const fs::path out = scratch_ / "stdout", err = scratch_ / "stderr";
    command += " >" + Quoted(out.string()) + " 2>" + Quoted(err.string());
    const int raw = std::system(command.c_str());
    // std::system gives a wait status, not the exit code itself; -1 lies outside 0 to 255 and so
    // cannot be mistaken for a real code.
    return Outcome{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out), Slurp(err)};
  }

  fs::path scratch_;
};

TEST_F(Reader, SamplePagesGiveTheirReviewedText) {
  for (const char* sample : {"word", "paragraph", "full-page"}) {
    SCOPED_TRACE(sample);
    const std::string page = Source + "/samples/" + sample;
    const Outcome run = Read({"--templates", Templates, page + ".bmp"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, Slurp(page + ".txt"));
  }
}

TEST_F(Reader, FailedFileIsReportedAndTheNextOneRead) {
  const std::string tooWide = (scratch_ / "too-wide.bmp").string();
  // One pixel over the 2000 limit in width only; a height of 1 keeps the file small.
  WriteBmp24(tooWide, 2001, 1, std::vector<std::uint32_t>(2001, 0x00FFFFFFu));
  // The good page comes last, so its text proves the run went on, and status 1 that a later
  // success does not clear the failure.
  const Outcome run = Read({"--templates", Templates, "no-such-page.bmp", tooWide, Source + "/samples/word.bmp"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "no-such-page.bmp: Cannot open file no-such-page.bmp\n" + tooWide +
                         ": Resmin boyutu en fazla 2000x2000 olabilir, başka bir dosya seçin.\n");
  EXPECT_EQ(run.out, Slurp(Source + "/samples/word.txt"));
}

TEST_F(Reader, TemplatesThatDoNotLoadEndTheRun) {
  // The scratch directory holds nothing but the two capture files, so the first template is
  // already missing.
  const Outcome run = Read({"--templates", scratch_.string(), Source + "/samples/word.bmp"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "templates: Cannot open file arial36_0.bmp\n");
  EXPECT_EQ(run.out, "");
}

TEST_F(Reader, BadUsageExitsWithTwo) {
  // page.bmp is never created: status 2 instead of 1 shows the arguments are rejected before a
  // page is opened.
  const std::vector<std::vector<std::string>> cases = {
      {}, {"--bogus", "page.bmp"}, {"--templates"}, {"--json-templates", "page.bmp"}, {"--json"}};
  for (const auto& args : cases) {
    SCOPED_TRACE(args.empty() ? "no arguments" : args.front());
    const Outcome run = Read(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("--help"), std::string::npos);  // points to the help
  }
  const Outcome help = Read({"--help"});
  EXPECT_EQ(help.status, 0);
  // The space after --json stops --json-templates from satisfying that check.
  for (const char* option : {"--templates DIR", "--json ", "--json-templates", "Exit status"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
}

}  // namespace
