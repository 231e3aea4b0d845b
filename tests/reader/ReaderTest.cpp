// zerdali-read end to end, run as a separate program: the sample pages give
// their reviewed text, a failed file is reported and the next one read, and
// the exit status says what happened. What every reading shares (files,
// options, errors, workers) is run in both: the exact reading, whose text
// is the window's (samples/NAME.txt), and the default one, whose text is
// the page's own (samples/NAME.source.txt) with the empty line that ends a
// page.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/BmpWriter.h"
#include "tests/TestFiles.h"

namespace fs = std::filesystem;

namespace {

const std::string Source = ZERDALI_SOURCE_DIR;
// Must stay below Source: objects at namespace scope in one file are initialised in the order they
// are defined.
const std::string Templates = Source + "/assets/templates";

// Makes one shell word of any text. Nothing is special between single quotes but the quote itself,
// which is written by closing, escaping and reopening: it's becomes 'it'\''s'. An empty string
// becomes '', so it still reaches the program as an argument.
std::string Quoted(const std::string& word) {
  std::string out = "'";
  for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// What one run left behind: the exit status, or -1 if the shell did not exit normally, and copies
// of both streams, which stay valid when the next run overwrites the scratch files.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

class Reader : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Test name and process id together keep tests that run at the same time out of each other's
    // folder.
    scratch_ = fs::temp_directory_path() /
               ("zerdali-read-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    // Process ids come round again, so a run that was cut short may have left a folder of this
    // name.
    fs::remove_all(scratch_);
    fs::create_directories(scratch_);
  }
  void TearDown() override { fs::remove_all(scratch_); }

  // Runs in the current folder with no templates variable and /dev/null as standard input, so a
  // "-" among the arguments meets an empty input instead of waiting at a terminal.
  Outcome Read(const std::vector<std::string>& args) const { return Run(Launch{}, args); }

  // How to start the reader: from which folder, with which templates
  // variable (unset when empty), which program file, which standard input.
  struct Launch {
    std::string directory;
    std::string templatesVariable;
    std::string program = ZERDALI_READ_PATH;
    std::string input = "/dev/null";
    std::string output{};   // empty: a scratch file, read back as Outcome::out
    std::string wrapper{};  // a command the program runs under (setpriv ...)
    std::string reading{};  // --reading; empty: the fixture's reading_
  };

  Outcome Run(const Launch& launch, const std::vector<std::string>& args) const {
    std::string command;
    if (!launch.directory.empty()) command += "cd " + Quoted(launch.directory) + " && ";
    command += launch.templatesVariable.empty() ? "env -u ZERDALI_TEMPLATES "
                                                : "env ZERDALI_TEMPLATES=" + Quoted(launch.templatesVariable) + " ";
    command += launch.wrapper + (launch.wrapper.empty() ? "" : " ") + Quoted(launch.program);
    command += " --reading=" + (launch.reading.empty() ? reading_ : launch.reading);
    for (const std::string& arg : args) command += " " + Quoted(arg);
    const fs::path out = scratch_ / "stdout", err = scratch_ / "stderr";
    fs::remove(out);
    command += " <" + Quoted(launch.input) + " >" + Quoted(launch.output.empty() ? out.string() : launch.output) +
               " 2>" + Quoted(err.string());
    const int raw = std::system(command.c_str());
    return Outcome{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out), Slurp(err)};
  }

  // What the reading in use prints for sample NAME (a path without its extension).
  std::string Text(const std::string& sample) const {
    return reading_ == "exact" ? Slurp(sample + ".txt") : Slurp(sample + ".source.txt") + "\n";
  }

  fs::path scratch_;
  std::string reading_ = "exact";
};

// The readings the shared behaviour is checked in.
const char* const Readings[] = {"exact", "refined"};

TEST_F(Reader, SamplePagesGiveTheirReviewedText) {
  for (const char* reading : Readings) {
    SCOPED_TRACE(reading);
    reading_ = reading;
    for (const char* sample : {"word", "paragraph", "full-page"}) {
      SCOPED_TRACE(sample);
      const std::string page = Source + "/samples/" + sample;
      const Outcome run = Read({"--templates", Templates, page + ".bmp"});
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(run.err, "");
      EXPECT_EQ(run.out, Text(page));
    }
  }
}

TEST_F(Reader, FailedFileIsReportedAndTheNextOneRead) {
  for (const char* reading : Readings) {
    SCOPED_TRACE(reading);
    reading_ = reading;
    const std::string tooWide = (scratch_ / "too-wide.bmp").string();
    WriteBmp24(tooWide, 10001, 1, std::vector<std::uint32_t>(10001, 0x00FFFFFFu));
    const Outcome run = Read({"--templates", Templates, "no-such-page.bmp", tooWide, Source + "/samples/word.bmp"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "no-such-page.bmp: Cannot open file no-such-page.bmp: No such file or directory\n" + tooWide +
                           ": page is 10001 x 1 pixels, over the reader's limit of 10000 x 10000, and too narrow for --fit: "
                               "scaled down it would be less than a pixel across\n");
    EXPECT_EQ(run.out, Text(Source + "/samples/word"));
  }
}

TEST_F(Reader, TemplatesThatDoNotLoadEndTheRun) {
  // The scratch folder exists but holds no templates, so the load fails at the first file it
  // wants. Empty standard output then shows that no page was read.
  const Outcome run = Read({"--templates", scratch_.string(), Source + "/samples/word.bmp"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "templates: Cannot open file " + (scratch_ / "arial36_0.bmp").string() +
                         ": No such file or directory\n");
  EXPECT_EQ(run.out, "");
}

TEST_F(Reader, RefinedReadingLoadsTemplatesOnlyForPictures) {
  const std::string page = Source + "/samples/word.bmp";
  // The folder has no templates in it, so success here proves that refined reading never tried to
  // load them. Adding --annotate to the same arguments makes the load, and with it the failure,
  // appear.
  const Outcome read = Read({"--reading", "refined", "--templates", scratch_.string(), page});
  EXPECT_EQ(read.status, 0);
  EXPECT_EQ(read.err, "");
  EXPECT_EQ(read.out, "ZERDALI\n\n");
  const Outcome pictured =
      Read({"--reading", "refined", "--templates", scratch_.string(), "--annotate", scratch_.string(), page});
  EXPECT_EQ(pictured.status, 1);
  EXPECT_EQ(pictured.err, "templates: Cannot open file " + (scratch_ / "arial36_0.bmp").string() +
                              ": No such file or directory\n");
}

TEST_F(Reader, BadUsageExitsWithTwoAndSaysWhy) {
  struct Case {
    std::vector<std::string> args;
    std::string reason;  // the first line on stderr
  };
  // page.bmp does not exist: the arguments are refused before any file is opened, or its own error
  // would show up on stderr. "--j" could begin --jobs, --json or --json-templates, but "--json"
  // spelled in full is taken as itself although a longer option starts the same way.
  const std::vector<Case> cases = {
      {{}, "no FILE given"},
      {{"--json"}, "no FILE given"},
      {{"--bogus", "page.bmp"}, "unknown option --bogus"},
      {{"page.bmp", "-x"}, "unknown option -x"},
      {{"--j", "page.bmp"}, "ambiguous option --j"},
      {{"--json=yes", "page.bmp"}, "--json takes no value"},
      {{"--templates"}, "--templates needs a value: DIR"},
      {{"page.bmp", "--jobs"}, "--jobs needs a value: N"},
      {{"page.bmp", "-j"}, "-j needs a value: N"},
      {{"--json-templates", "page.bmp"}, "--json-templates takes no FILE"},
      {{"-0", "page.bmp"}, "-0 needs --files-from"},
      {{"--files-from=-", "-"}, "standard input cannot be both the file list and a page"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    const Outcome run = Read(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // The whole of stderr is compared, so a usage error prints its reason and the hint and nothing
    // else.
    EXPECT_EQ(run.err, "zerdali-read: " + c.reason + "\nTry 'zerdali-read --help'.\n");
  }
  for (const char* help : {"--help", "-h"}) {
    const Outcome run = Read({help});
    EXPECT_EQ(run.status, 0);
    // The space after "--json " matters: without it the line for --json-templates would satisfy
    // the search too.
    for (const char* option : {"--templates DIR", "--json ", "--json-templates", "-j, --jobs N", "Exit status"}) {
      EXPECT_NE(run.out.find(option), std::string::npos) << option;
    }
  }
}

// Values after "=" or in the next word, options before or after the files.
TEST_F(Reader, OptionsTakeTheirValueEitherWay) {
  for (const char* reading : Readings) {
    SCOPED_TRACE(reading);
    reading_ = reading;
    const std::string word = Source + "/samples/word.bmp";
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--templates=" + Templates, "--jobs=2", word, word},
             {word, "--templates", Templates, word, "-j2"},
             {"-j", "2", word, "--templates", Templates, "--", word}}) {
      SCOPED_TRACE(args.front());
      const Outcome run = Read(args);
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(run.err, "");
      EXPECT_EQ(run.out, Text(Source + "/samples/word") + Text(Source + "/samples/word"));
    }
  }
}

// The list's names come after the command line's, in the list's order, by
// line or by NUL; a name that fails is reported like any FILE.
TEST_F(Reader, FilesFromAListOrStandardInput) {
  for (const char* reading : Readings) {
    SCOPED_TRACE(reading);
    reading_ = reading;
    const std::string samples = Source + "/samples/";
    const std::string expected = Text(samples + "word") + Text(samples + "paragraph") + Text(samples + "word");
    const fs::path lines = scratch_ / "lines.txt";
    std::ofstream(lines) << samples << "paragraph.bmp\n\nno such.bmp\n" << samples << "word.bmp";
    const Outcome byLine = Read({"--templates", Templates, "--files-from", lines.string(), samples + "word.bmp"});
    EXPECT_EQ(byLine.status, 1);
    EXPECT_EQ(byLine.err, "no such.bmp: Cannot open file no such.bmp: No such file or directory\n");
    EXPECT_EQ(byLine.out, expected);

    const fs::path nul = scratch_ / "nul.txt";
    std::ofstream(nul, std::ios::binary) << samples << "paragraph.bmp" << '\0' << samples << "word.bmp" << '\0';
    Launch fromStdin;
    fromStdin.input = nul.string();
    const Outcome byNul = Run(fromStdin, {"--templates", Templates, "-0", "--files-from=-", samples + "word.bmp"});
    EXPECT_EQ(byNul.status, 0);
    EXPECT_EQ(byNul.err, "");
    EXPECT_EQ(byNul.out, expected);

    const Outcome missing = Read({"--templates", Templates, "--files-from", (scratch_ / "none").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "zerdali-read: cannot open file list " + (scratch_ / "none").string() +
                               ": No such file or directory\n");
  }
}

// Each rule of the look-up order once, each run set up so that the rule
// before it does not apply and the rule after it would give a different
// answer (an empty folder fails the load).
TEST_F(Reader, TemplatesComeFromTheFirstRuleThatApplies) {
  const fs::path empty = scratch_ / "empty";
  const fs::path installed = scratch_ / "tree";
  const fs::path installedTemplates = (installed / "bin" / ZERDALI_INSTALLED_TEMPLATES).lexically_normal();
  fs::create_directories(empty);
  fs::create_directories(installed / "bin");
  fs::create_directories(installedTemplates);
  fs::copy_file(ZERDALI_READ_PATH, installed / "bin" / "zerdali-read");
  for (const auto& entry : fs::directory_iterator(Templates)) {
    fs::copy_file(entry.path(), installedTemplates / entry.path().filename());
  }
  struct Case {
    const char* name;
    Launch launch;
    std::vector<std::string> options;
    std::string expectedFolder;  // as --verbose names it, with the rule
  };
  const std::vector<Case> cases = {
      {"option over variable and current directory", {Templates, empty.string()},
       {"--templates", Templates}, Templates + " (--templates)"},
      {"variable over current directory", {empty.string(), Templates}, {}, Templates + " (ZERDALI_TEMPLATES)"},
      {"current directory over the checkout", {Templates, ""}, {}, ". (current directory)"},
      {"the build tree's program: its checkout", {empty.string(), ""}, {},
       Templates + " (source tree it was built from)"},
      {"a copied program: installed, relative to it", {empty.string(), "", (installed / "bin" / "zerdali-read").string()},
       {}, installedTemplates.string() + " (installed)"},
  };
  const std::string page = Source + "/samples/word.bmp";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"--verbose", page});
    const Outcome run = Run(c.launch, args);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "zerdali-read: Templates now: " + c.expectedFolder + "\n");
    EXPECT_EQ(run.out, Text(Source + "/samples/word"));
  }
  // The variable is taken even when it names a folder without templates.
  const Outcome wrongVariable = Run({Templates, empty.string()}, {page});
  EXPECT_EQ(wrongVariable.status, 1);
  EXPECT_EQ(wrongVariable.err, "templates: Cannot open file " + (empty / "arial36_0.bmp").string() +
                                   ": No such file or directory\n");
  // --help says which folder this run would use.
  const Outcome help = Run({Templates, ""}, {"--help"});
  EXPECT_NE(help.out.find("Templates now: . (current directory)\n"), std::string::npos) << help.out;
}

// The build tree's reader, run from a folder without templates and with no
// option, reads as it does when told the checkout's templates and model.
TEST_F(Reader, BuildTreeReaderNeedsNoOptions) {
  const fs::path empty = scratch_ / "empty";
  fs::create_directories(empty);
  const std::string model = Source + "/assets/model/faces.zmodel";
  const std::string page = Source + "/samples/paragraph.bmp";
  const Outcome exact = Run({empty.string(), ""}, {page});
  EXPECT_EQ(exact.status, 0);
  EXPECT_EQ(exact.err, "");
  EXPECT_EQ(exact.out, Text(Source + "/samples/paragraph"));

  const Outcome refined = Run({empty.string(), ""}, {"--reading", "refined", "--verbose", page});
  const Outcome told = Run({empty.string(), ""}, {"--reading", "refined", "--templates", Templates, "--model", model, page});
  EXPECT_EQ(refined.status, 0);
  EXPECT_EQ(told.status, 0);
  EXPECT_EQ(refined.out, told.out);
  EXPECT_NE(refined.out, exact.out);  // the model was used, not the templates alone
  EXPECT_EQ(refined.err, "zerdali-read: Templates now: " + Templates + " (source tree it was built from)\n" +
                             "zerdali-read: Model now: " + model + " (source tree it was built from)\n");
}

TEST_F(Reader, DashReadsStandardInput) {
  for (const char* reading : Readings) {
    SCOPED_TRACE(reading);
    reading_ = reading;
    Launch fromStdin;
    fromStdin.input = Source + "/samples/word.bmp";
    const Outcome run = Run(fromStdin, {"--templates", Templates, "-", Source + "/samples/paragraph.bmp"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, Text(Source + "/samples/word") + Text(Source + "/samples/paragraph"));

    Launch notAnImage;
    notAnImage.input = Source + "/README.md";
    const Outcome bad = Run(notAnImage, {"--templates", Templates, "--json", "-"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "-: not an image file (text)\n");
    EXPECT_EQ(bad.out, "{\"file\":\"-\",\"error\":\"not an image file (text)\"}\n");
  }
}

// Worker processes change nothing a user can see: same bytes on stdout and
// stderr, same status, for every format, with failures in the middle.
TEST_F(Reader, WorkerCountDoesNotChangeTheOutput) {
  for (const char* reading : Readings) {
    SCOPED_TRACE(reading);
    reading_ = reading;
    const std::string tooWide = (scratch_ / "too-wide.bmp").string();
    WriteBmp24(tooWide, 10001, 1, std::vector<std::uint32_t>(10001, 0x00FFFFFFu));
    const std::string samples = Source + "/samples/";
    const std::vector<std::string> files = {samples + "word.bmp", samples + "paragraph.bmp", "no-such-page.bmp",
                                            samples + "full-page.bmp", tooWide, samples + "word.bmp"};
    for (const std::vector<std::string>& format :
         std::vector<std::vector<std::string>>{{}, {"--json"}, {"--hocr"}}) {
      SCOPED_TRACE(format.empty() ? "text" : format.front());
      std::vector<std::string> args = format;
      args.insert(args.end(), {"--templates", Templates, "-j", "1"});
      args.insert(args.end(), files.begin(), files.end());
      const Outcome alone = Read(args);
      EXPECT_EQ(alone.status, 1);
      EXPECT_EQ(alone.err, "no-such-page.bmp: Cannot open file no-such-page.bmp: No such file or directory\n" + tooWide +
                               ": page is 10001 x 1 pixels, over the reader's limit of 10000 x 10000, and too narrow for --fit: "
                               "scaled down it would be less than a pixel across\n");
      if (format.empty()) {
        EXPECT_EQ(alone.out, Text(samples + "word") + Text(samples + "paragraph") +
                                 Text(samples + "full-page") + Text(samples + "word"));
      }
      for (const char* jobs : {"2", "7"}) {  // 7: more workers than files
        SCOPED_TRACE(jobs);
        args[args.size() - files.size() - 1] = jobs;
        const Outcome workers = Read(args);
        EXPECT_EQ(workers.status, alone.status);
        EXPECT_EQ(workers.err, alone.err);
        EXPECT_EQ(workers.out, alone.out);
      }
    }
  }
}

TEST_F(Reader, VersionAndBadWorkerCounts) {
  const Outcome version = Read({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("zerdali-read ") + ZERDALI_VERSION + "\n");
  // Counts that are zero, negative, not a number or too large, then two formats at once and an
  // empty picture folder. The trace prints the first two words, so each row needs at least two.
  const std::vector<std::vector<std::string>> cases = {
      {"-j", "0", "page.bmp"}, {"-j", "many", "page.bmp"}, {"-j257", "page.bmp"},
      {"--jobs", "-1", "page.bmp"}, {"--json", "--hocr", "page.bmp"}, {"--annotate", "", "page.bmp"}};
  for (const auto& args : cases) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    const Outcome run = Read(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("--help"), std::string::npos);
  }
}

// A picture that cannot be written fails its file, after the file's text;
// the other files are read and pictured as usual.
TEST_F(Reader, UnwritablePictureFailsOnlyItsFile) {
  for (const char* reading : Readings) {
    SCOPED_TRACE(reading);
    reading_ = reading;
    const fs::path pictures = scratch_ / "pictures";
    fs::create_directories(pictures / "word.annotated.png");  // a folder where the picture should go
    fs::remove(pictures / "paragraph.annotated.png");  // written again by this reading
    const Outcome run = Read({"--templates", Templates, "--annotate", pictures.string(), Source + "/samples/word.bmp",
                              Source + "/samples/paragraph.bmp"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, Source + "/samples/word.bmp: cannot write " + (pictures / "word.annotated.png").string() +
                           ": Is a directory\n");
    EXPECT_EQ(run.out, Text(Source + "/samples/word") + Text(Source + "/samples/paragraph"));
    EXPECT_TRUE(fs::is_regular_file(pictures / "paragraph.annotated.png"));
  }
}

// Inputs a script can pass that are not a readable page, each before a good
// page: the reason on stderr, status 1 (0 where the input is fine after
// all), and the good page still read.
TEST_F(Reader, BadInputsSayWhyAndTheOthersAreStillRead) {
  const std::string word = Source + "/samples/word.bmp";
  const std::string empty = (scratch_ / "empty.bmp").string();
  std::ofstream(empty).close();
  const std::string folder = (scratch_ / "folder.bmp").string();
  fs::create_directories(folder);
  const std::string locked = (scratch_ / "locked.bmp").string();
  fs::copy_file(word, locked);
  fs::permissions(locked, fs::perms::none);
  // Headers of a 1999 x 1999 24-bit page followed by 100 bytes of its 12 MB.
  const std::string lying = (scratch_ / "lying.bmp").string();
  {
    std::vector<std::uint8_t> bytes = EncodeBmp24(1, 1, {0x00FFFFFFu});
    for (const std::size_t at : {18u, 22u}) {
      bytes[at] = 1999 & 0xFF;
      bytes[at + 1] = 1999 >> 8;
    }
    bytes.resize(54 + 100, 0xFF);
    std::ofstream(lying, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
  }
  const std::string fifo = (scratch_ / "pipe.bmp").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

  // Root reads any file whatever its mode: the denial is seen as nobody.
  Launch asNobody;
  const bool root = ::geteuid() == 0;
  if (root) asNobody.wrapper = "setpriv --reuid=65534 --regid=65534 --clear-groups";
  const bool canDeny = !root || std::system("setpriv --reuid=65534 --regid=65534 --clear-groups true") == 0;

  Launch emptyInput, zeroInput, pageInput, fullOutput;
  zeroInput.input = "/dev/zero";
  pageInput.input = word;
  fullOutput.output = "/dev/full";
  for (const char* reading : Readings) {
    SCOPED_TRACE(reading);
    reading_ = reading;
    const std::string wordText = Text(Source + "/samples/word");
    // A writer that waits for the reader to open the FIFO, as a script's would.
    ASSERT_EQ(std::system(("cat " + Quoted(word) + " > " + Quoted(fifo) + " &").c_str()), 0);
    struct Case {
      const char* name;
      Launch launch;
      std::vector<std::string> files;
      int status;
      std::string err;
      std::string out;
    };
    const std::vector<Case> cases = {
        {"empty file", {}, {empty, word}, 1, empty + ": empty file\n", wordText},
        {"empty standard input", emptyInput, {"-", word}, 1, "-: empty file\n", wordText},
        {"directory", {}, {folder, word}, 1, folder + ": Cannot open file " + folder + ": Is a directory\n", wordText},
        {"FIFO with a writer", {}, {fifo, word}, 0, "", wordText + wordText},
        {"permission denied", asNobody, {locked, word}, 1,
         locked + ": Cannot open file " + locked + ": Permission denied\n", wordText},
        {"standard input twice, two workers", pageInput, {"-j", "2", "-", "-", word}, 0, "",
         wordText + wordText + wordText},
        {"header that lies about the size", {}, {lying, word}, 1, lying + ": Stream read error\n", wordText},
        {"endless zeros on standard input", zeroInput, {"-", word}, 1, "-: not an image file the reader knows\n",
         wordText},
        {"standard output full", fullOutput, {word}, 1,
         "zerdali-read: cannot write standard output: No space left on device\n", ""},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      if (std::string(c.name) == "permission denied" && !canDeny) {
        std::cout << "permission denied: not checked, running as root without setpriv\n";
        continue;
      }
      std::vector<std::string> args = {"--templates", Templates};
      args.insert(args.end(), c.files.begin(), c.files.end());
      const Outcome run = Run(c.launch, args);
      EXPECT_EQ(run.status, c.status);
      EXPECT_EQ(run.err, c.err);
      EXPECT_EQ(run.out, c.out);
    }
    // Should the FIFO row not have run, its writer must not wait for ever.
    const int release = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    if (release >= 0) ::close(release);
  }
}

}  // namespace
