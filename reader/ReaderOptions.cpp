// Option parsing and the help text of zerdali-read. Every option is one row
// of OptionRows: its names, its value, its help and what it sets, so getopt's
// tables, the help text and the messages cannot drift apart.
#include "reader/ReaderOptions.h"

#include <getopt.h>

#include <charconv>
#include <cstdio>
#include <string_view>

namespace {

// Apply(options, value): sets what the option means; returns the reason it
// refuses the value, or an empty string.
using ApplyOption = std::string (*)(ReaderOptions& options, const char* value);

// One option as getopt, the help text and the messages see it. The strings are literals that last
// as long as the program, so plain pointers are enough. Apply gets getopt's optarg as it stands,
// which is null for a row whose Value is nullptr, so such a row must not read it.
struct OptionRow {
  const char* Long;   // without "--"
  char Short;         // 0: long form only
  const char* Value;  // the value's name in help and messages; nullptr: takes none
  const char* Help;   // lines of the help text, '\n' between them
  ApplyOption Apply;
};

// A whole number from 0, all of the text.
bool ParseBudget(const char* value, std::uint64_t& number) {
  const std::string_view text = value;
  // For an unsigned number from_chars accepts no sign and no leading blank, and it stops at the
  // first character that is no digit. "12x" therefore yields 12 but leaves end short of the text's
  // end and is refused, though number has been written by then. A value too large for the type
  // comes back as an error.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// Text counts as no format chosen yet, so the first of the three options sets the format, the same
// one again does no harm and a different one is refused: --json --json passes, --json --tsv does
// not.
std::string SetFormat(ReaderOptions& options, OutputFormat format) {
  if (options.Format != OutputFormat::Text && options.Format != format) return "--json, --hocr and --tsv exclude each other";
  options.Format = format;
  return {};
}

// The order of the rows is the order of the help text, and a row's index goes into its getopt
// code, so rows can be moved or added as long as the long names and the short letters stay unique.
// The lambdas capture nothing, which is what lets them convert to the plain function pointer in
// Apply. Limits quoted in Help are only text: a change to MaxJobs, for one, has to be repeated
// there.
const OptionRow OptionRows[] = {
    {"templates", 0, "DIR", "load arial36_0.bmp .. arial36_25.bmp from DIR",
     [](ReaderOptions& o, const char* v) { o.TemplateDirectory = v; return std::string(); }},
    {"reading", 0, "MODE",
     "refined (default): blocks, lines, words and marks found\n"
     "from the page (touching letters cut, broken ones joined,\n"
     "specks dropped), each mark's invariants, its box's\n"
     "proportions, a grid of its ink (8 x 8 in the model that\n"
     "comes with it) and where it lies in its line (its top and\n"
     "bottom above the baseline and its width, against the\n"
     "line's height) scored by one Gaussian for each of the 87\n"
     "characters, from the drawings of the model's 36 faces (the\n"
     "8 nearest by a shared covariance); a mark that is none of\n"

     "the characters reads as ~; exact: capitals only, the\n"
     "nearest of the 26 templates, as the window reads, bit for\n"
     "bit, one line per page, at most 2999 marks a page",
     [](ReaderOptions& o, const char* v) {
       // The view makes == compare characters where the bare pointer would compare addresses. The
       // match is exact, so "Exact" or an empty value is refused.
       const std::string_view mode = v;
       if (mode == "exact") o.Reading = ReadingKind::Exact;
       else if (mode == "refined") o.Reading = ReadingKind::Refined;
       else return "--reading takes exact or refined, not " + std::string(mode);
       return std::string();
     }},
    {"model", 0, "FILE",
     "the refined reading's model (default: the one that comes\n"
     "with this program, 36 faces; zerdali-model adds a face)",
     [](ReaderOptions& o, const char* v) {
       // "--model=" reaches this point with an empty value, which getopt counts as given.
       // ChooseModelFile takes an empty option for none and would quietly pick the default model,
       // so it is refused here.
       o.ModelFile = v;
       return o.ModelFile.empty() ? std::string("--model needs a file") : std::string();
     }},
    {"characters", 0, "SET",
     "what the refined reading reads: every (default): capitals,\n"
     "lower case, digits and punctuation; capitals: A to Z alone,\n"
     "for pages known to hold nothing else (a mark that is no\n"
     "capital reads as ~, and small marks are dropped as specks)",
     [](ReaderOptions& o, const char* v) {
       // Characters changes only on a match, so a refused set leaves the earlier choice in place.
       const std::string_view set = v;
       if (set == "every") o.Characters = CharacterSet::Every;
       else if (set == "capitals") o.Characters = CharacterSet::Capitals;
       else return "--characters takes every or capitals, not " + std::string(set);
       return std::string();
     }},
    {"no-reject", 0, nullptr,
     "the refined reading reads every mark as its nearest\n"
     "character, where it would otherwise give ~ for a mark that\n"
     "is none (a smudge; with --characters capitals, anything but\n"
     "a capital)",
     [](ReaderOptions& o, const char*) { o.Rejects = false; return std::string(); }},
    {"json", 0, nullptr,
     "print one JSON object per page and line instead:\n"
     "{\"file\",\"width\",\"height\",\"components\" (marks found),\n"
     " \"boxes\":[[MinX,MinY,MaxX,MaxY,N],...] in reading order,\n"
     " ..., \"text\"}, or {\"file\",\"error\"} for a failed file.\n"
     "Refined: boxes per character, N its line from 0; adds\n"
     " \"reading\":\"refined\", \"letters\":[[score,confidence],...],\n"
     " \"rejected\":[index,...] (the characters read as ~),\n"
     " \"characters\":[[text,kind],...] (kind capital, lower,\n"
     " digit, punctuation, or none for ~), \"orientation\"\n"
     " (0, 90, 180, 270), \"skew\", \"blocks\":[{\"box\",\"lines\"},...],\n"
     " \"lines\":[{\"box\",\"words\":[{\"box\",\"text\"},...]},...],\n"
     " \"rules\", \"inverted\", \"cuts\", \"joins\", \"specks\"; text\n"
     " has a line per line.\n"
     "Exact: boxes per mark, N its order key; adds\n"
     " \"label_count\" (components + 1), \"average_width\",\n"
     " \"features\":[[phi1..phi7],...] per mark (floats %.9g)",
     [](ReaderOptions& o, const char*) { return SetFormat(o, OutputFormat::Json); }},
    {"hocr", 0, nullptr,
     "print one hOCR (XHTML) document for the whole run: a page\n"
     "per page read, a line per text line with its baseline, a\n"
     "word per word, each character's box and confidence\n"
     "(x_confs; x_wconf the word's weakest); bbox x1 y1 are one\n"
     "past the last column and row. Refined: blocks (ocr_carea, one\n"
     "ocr_par each), lines and words from the page stage, a\n"
     "zerdali-reading meta, the classifier's confidence; a mark\n"
     "that is none of the characters (with --characters\n"
     "capitals, no capital) is ~ with confidence 0. Exact:\n"
     "confidence = 100 * 0.001 / (0.001 + d), d the distance\n"
     "to the nearest template",
     [](ReaderOptions& o, const char*) { return SetFormat(o, OutputFormat::Hocr); }},
    {"tsv", 0, nullptr,
     "print one tab-separated table for the whole run, a header\n"
     "row and then a row per page, block, paragraph, line and\n"
     "word: level (1-5), page_num (from 1 in the run), block_num,\n"
     "par_num, line_num, word_num, left, top, width, height, conf\n"
     "(a word's weakest character's confidence, -1 for the other\n"
     "levels), text (a word's; the page row's is the page's name)",
     [](ReaderOptions& o, const char*) { return SetFormat(o, OutputFormat::Tsv); }},
    {"annotate", 0, "DIR",
     "also write DIR/NAME.annotated.png per page read (NAME: the\n"
     "file's name without extension, \"stdin\" for -): the page\n"
     "with each mark's box and the character read for it, above\n"
     "the box or below where it would cover other text, green\n"
     "for confidence 50 and up, orange from 20, red below",
     [](ReaderOptions& o, const char* v) {
       o.AnnotateDirectory = v;
       return o.AnnotateDirectory.empty() ? std::string("--annotate needs a folder") : std::string();
     }},
    {"pdf", 0, "PATH",
     "also write a searchable PDF: each page read as its picture\n"
     "(1-bit as CCITT G4, grey and colour as Flate, a JPEG or a\n"
     "scanned PDF page's picture as it is) with its words as\n"
     "invisible Helvetica text over their boxes; PATH ending\n"
     "in .pdf: one document of every page read, in order; else\n"
     "a folder of PATH/NAME.pdf, one per file",
     [](ReaderOptions& o, const char* v) {
       // The path is only stored here; PdfToOneFile later tells from its ending whether it names
       // one document or a folder.
       o.PdfOutput = v;
       return o.PdfOutput.empty() ? std::string("--pdf needs a file or a folder") : std::string();
     }},
    {"output-dir", 0, "DIR",
     "write each file's text, JSON, hOCR (a document per file)\n"
     "or TSV (a table per file, page_num its page) to\n"
     "DIR/NAME.txt, .json, .hocr or .tsv instead of standard output",
     [](ReaderOptions& o, const char* v) {
       o.OutputDirectory = v;
       return o.OutputDirectory.empty() ? std::string("--output-dir needs a folder") : std::string();
     }},
    {"one-line", 0, nullptr,
     "the refined reading's text (and JSON \"text\") as one line\n"
     "per page, its lines joined by spaces; without it each text\n"
     "line is a line and an empty line ends each page",
     [](ReaderOptions& o, const char*) { o.OneLine = true; return std::string(); }},
    {"files-from", 0, "LIST",
     "read the names of the files to read from LIST (\"-\":\n"
     "standard input), one a line, after the FILEs given",
     [](ReaderOptions& o, const char* v) {
       // The checks at the end of ParseReaderOptions read an empty FilesFrom as no list at all, so
       // an empty name gets its own message here instead of passing for an option that was not
       // given.
       o.FilesFrom = v;
       return o.FilesFrom.empty() ? std::string("--files-from needs a file") : std::string();
     }},
    {"null", '0', nullptr, "names in the --files-from list end in NUL, not newline",
     [](ReaderOptions& o, const char*) { o.NulSeparated = true; return std::string(); }},
    {"binarize", 0, "MODE",
     "how a page that is not pure black and white is made so:\n"
     "auto (default): halfway between the ink's and the\n"
     "background's commonest grey levels as Otsu's method splits\n"
     "them, the background's light evened out first where it\n"
     "varies; pure black-and-white pages are read as they are;\n"
     "otsu: Otsu's threshold; sauvola: a local threshold; N:\n"
     "grey levels below N (1..255) are ink; none: every colour\n"
     "as the window reads it (only pure white is background)",
     [](ReaderOptions& o, const char* v) { return ApplyPageOption(o.Page, "--binarize", v); }},
    {"invert", 0, nullptr, "the pages have light ink on a dark background",
     [](ReaderOptions& o, const char* v) { return ApplyPageOption(o.Page, "--invert", v); }},
    {"no-invert", 0, nullptr, "refuse a page of light ink on a dark ground rather than read it inverted",
     [](ReaderOptions& o, const char* v) { return ApplyPageOption(o.Page, "--no-invert", v); }},
    {"deskew", 0, "MODE",
     "auto (default): turn a page that went through the\n"
     "black-and-white step straight when it is turned by more\n"
     "than 0.1 degrees; off: never. Boxes stay in the file's pixels",
     [](ReaderOptions& o, const char* v) { return ApplyPageOption(o.Page, "--deskew", v); }},
    {"fit", 0, nullptr,
     "scale a page larger than 2000 x 2000 down to fit (area\n"
     "averaging, then the black-and-white step); boxes in the\n"
     "file's pixels",
     [](ReaderOptions& o, const char* v) { return ApplyPageOption(o.Page, "--fit", v); }},
    {"max-pages", 0, "N",
     "read at most N pages of a multi-page file (default\n"
     "10000); a file with more fails with one line after its\n"
     "first N pages",
     [](ReaderOptions& o, const char* v) { return ApplyPageOption(o.Page, "--max-pages", v); }},
    {"max-marks", 0, "N",
     "the default reading scores at most N marks a page (default\n"
     "a 200th of its pixels and 131072, at most 1000000; a mark\n"
     "counts once more for each 1024 pixels of its box; 0: no\n"
     "bound); a page of more marks, or\n"
     "of more than 6 N runs of ink (N at least 1000000), is\n"
     "refused; a page past it is read to it: one line says\n"
     "what was left out, and the file fails",
     [](ReaderOptions& o, const char* v) {
       // A count given by hand replaces the one derived from the page's pixels, so ByPage goes
       // off. It does so even for a bad count, which does not matter as the refusal ends the
       // parse.
       o.Budget.ByPage = false;
       return ParseBudget(v, o.Budget.MostMarks) ? std::string() : "bad mark count " + std::string(v);
     }},
    {"max-seconds", 0, "S",
     "the default reading's page stage spends at most S seconds\n"
     "a page (default 20; 0: no bound), as --max-marks",
     [](ReaderOptions& o, const char* v) {
       // Parsed as a whole number first, so "1.5" is refused at its point, and only then stored as
       // the double that MostSeconds takes.
       std::uint64_t seconds = 0;
       if (!ParseBudget(v, seconds)) return "bad number of seconds " + std::string(v);
       o.Budget.MostSeconds = static_cast<double>(seconds);
       return std::string();
     }},
    {"pdf-dpi", 0, "N",
     "draw each page of a PDF at N dots per inch (36..1200,\n"
     "default 300) before it is read; a page that is one\n"
     "scanned picture is drawn at the picture's own resolution",
     [](ReaderOptions& o, const char* v) { return ApplyPageOption(o.Page, "--pdf-dpi", v); }},
    {"jobs", 'j', "N",
     "read in N worker processes (default: one per core, at\n"
     "most 256); the output is the same as with -j 1",
     [](ReaderOptions& o, const char* v) {
       const std::string_view text = v;
       const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), o.Jobs);
       // The range check is what refuses 0, while "4x" fails because end stops before the x and an
       // empty value because from_chars finds no digits. No separate test for emptiness is needed.
       const bool fine = error == std::errc() && end == text.data() + text.size() && o.Jobs >= 1 && o.Jobs <= MaxJobs;
       return fine ? std::string() : "bad job count " + std::string(text);
     }},
    {"verbose", 0, nullptr,
     "say on stderr which templates and model are used and why,\n"
     "and what was done to each page before its read",
     [](ReaderOptions& o, const char*) { o.Verbose = true; return std::string(); }},
    {"json-templates", 0, nullptr,
     "print the template size and the 26 templates' invariants\n"
     "(A..Z) as one JSON object, or {\"error\"}",
     [](ReaderOptions& o, const char*) { o.JsonTemplates = true; return std::string(); }},
    {"version", 0, nullptr, "print the version",
     [](ReaderOptions& o, const char*) { o.Version = true; return std::string(); }},
    {"help", 'h', nullptr, "this text", [](ReaderOptions& o, const char*) { o.Help = true; return std::string(); }},
};

// Taken from the table itself, so a new row needs no count to be kept up.
constexpr int RowCount = static_cast<int>(std::size(OptionRows));
// getopt's code for a row with no short name: above every character.
constexpr int LongOnlyCode = 256;

// The number getopt returns for a row: its letter, or 256 plus its index. Row 0, templates, gets
// 256 and row 1, reading, 257, while jobs gets 'j'. Codes from 256 up cannot meet a letter, nor
// the '?' and ':' that getopt returns for its own errors, so a short name must be neither of those
// two.
int CodeOf(int row) { return OptionRows[row].Short != 0 ? OptionRows[row].Short : LongOnlyCode + row; }

// The inverse of CodeOf, by trying each row; the first match wins, which is why short letters must
// not repeat. Gives -1 for a code that no row has, such as a letter the user made up, and callers
// test for it before they index OptionRows.
int RowOf(int code) {
  for (int row = 0; row < RowCount; ++row) {
    if (CodeOf(row) == code) return row;
  }
  return -1;
}

// "-j, --jobs N" / "--templates DIR"
std::string Synopsis(const OptionRow& row) {
  // Starting from a std::string matters: a bare "-" plus a char would move the pointer instead of
  // adding the letter.
  std::string text = row.Short != 0 ? std::string("-") + row.Short + ", --" : std::string("--");
  text += row.Long;
  if (row.Value != nullptr) text += std::string(" ") + row.Value;
  return text;
}

// ReaderHelp puts the option rows between this text and HelpTail, so both are written by hand and
// have to follow the code. It ends in an empty line to set the rows apart.
const char* const HelpHead =
    "usage: zerdali-read [OPTION]... FILE...\n"
    "       zerdali-read [OPTION]... --files-from LIST [FILE]...\n"
    "       zerdali-read [--templates DIR] --json-templates\n"    "       zerdali-read --version | --help\n"
    "\n"
    "Reads the printed text of each image FILE (\"-\" is standard input) and\n"
    "prints it, in the order the files were given. By default (the refined\n"
    "reading) it reads capitals A-Z, lower case a-z, digits 0-9 and the marks\n"
    ". , : ; - / ( ) ' \" ! ? & # % + = * @ [ ] _ < > $, upright and italic\n"
    "(--characters capitals: A-Z alone); the page's blocks, lines and words are\n"
    "found from the page, in reading order (a page lying on its side or upside\n"
    "down is turned upright first); each text line is printed as a line and an\n"
    "empty line ends each page (--one-line: one line per page); a mark that is\n"
    "none of those characters (with --characters capitals, no capital) is ~.\n"
    "--reading exact reads as the window does, capitals A-Z only, one line per\n"
    "page: on a black-and-white page of at most 2000 x 2000 pixels exactly the\n"
    "text of the window's read button.\n"
    "BMP, PNG, TIFF and PDF (every page, FILE[N] from 1), JPEG, PNM, GIF, WebP\n"
    "and JPEG 2000 are told by their content; a page that is not pure black and\n"
    "white is made so first (--binarize).\n"
    "\n";

// The leading newline closes the list of options with an empty line. ReaderHelp adds the caller's
// line about the templates right after the last sentence here.
const char* const HelpTail =
    "\n"
    "Options take their value as \"--opt VALUE\" or \"--opt=VALUE\".\n"
    "Templates: the first of --templates DIR, the environment variable\n"
    "ZERDALI_TEMPLATES, the current directory when it holds arial36_0.bmp, the\n"
    "source tree's assets/templates for a program run where it was built, and\n"
    "the templates installed with this program. The model: --model FILE, else\n"
    "the source tree's or the installed one, in the same way.\n"
    "A file that fails prints \"FILE: message\" on stderr and the next file is read;\n"
    "a page with no mark is read as an empty line. Output that cannot be written\n"
    "(standard output, --annotate, --output-dir) is an error too.\n"
    "On a terminal, a progress line on stderr while several files are read: files\n"
    "done, share done, files per second and, after the first few, the time left.\n"
    "Exit status: 0 every file read, 1 some file, the templates, the model or an\n"
    "output failed, 2 bad usage.\n";

// Returns false in every case, so ParseReaderOptions can report a reason and give up in one return
// statement. The reason comes without a newline, which is added here.
bool Fail(const std::string& reason) {
  std::fprintf(stderr, "zerdali-read: %s\n", reason.c_str());
  return false;
}

// The option as it was written: the long word getopt just passed, or the
// short letter it stopped at.
std::string WrittenOption(char** argv, int code) {
  // For a long option getopt_long has already moved optind past the word, so the word stands one
  // place back. With optind at 0 there is no such place, and the index would be -1.
  const char* word = optind > 0 ? argv[optind - 1] : "";
  if (std::string_view(word).substr(0, 2) == "--") return word;
  const int row = RowOf(code);
  // An unknown letter has no row, and then the code is the letter itself.
  const char letter = row >= 0 ? OptionRows[row].Short : static_cast<char>(code);
  return std::string("-") + letter;
}

// Why getopt refused a word: a value given to an option that takes none, an
// abbreviation that fits several options, or no such option.
std::string Refusal(const std::string& written) {
  // For a short option the message names the letter alone, as WrittenOption built it.
  if (written.substr(0, 2) != "--") return "unknown option " + written;
  // The name lies between the dashes and any '='. In "--json=1" the '=' is at 6, so 4 characters
  // are taken: "json". Without '=' find gives npos, and npos - 2 is still far more than the string
  // holds, so substr takes the rest.
  const std::string name = written.substr(2, written.find('=') - 2);
  int matches = 0;
  for (const OptionRow& row : OptionRows) {
    // A row that takes a value would have been accepted with '=', so a full name refused in this
    // form belongs to a row without one.
    if (name == row.Long && written.find('=') != std::string::npos) return "--" + name + " takes no value";
    // Counts the rows the word could be short for, as getopt_long accepts any unique beginning.
    // "--no" fits no-reject and no-invert and is ambiguous; a word that fits nothing leaves the
    // count at 0.
    if (std::string_view(row.Long).substr(0, name.size()) == name) ++matches;
  }
  return (matches > 1 ? "ambiguous option " : "unknown option ") + written;
}

}  // namespace

// Looks at the ending alone and never at the disk, so an existing folder named "out.pdf" also
// counts as one document. Case does not matter: "OUT.PDF" is one file, "out" a folder. Without
// --pdf the path is empty and the answer is false.
bool PdfToOneFile(const ReaderOptions& options) {
  const std::string& path = options.PdfOutput;
  // Without this the subtraction below would wrap around on a short path and substr would throw.
  if (path.size() < 4) return false;
  std::string end = path.substr(path.size() - 4);
  // Lowered by hand for A to Z only, so the result does not hang on the locale and bytes of a
  // UTF-8 name stay as they are.
  for (char& c : end) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return end == ".pdf";
}

// Builds getopt's two tables from OptionRows, lets each option's row write into options in the
// order of the command line, then takes the remaining words as files and checks what only the
// whole line can show. On false one line has gone to stderr and options may be partly filled, so
// the caller should not go on with it.
bool ParseReaderOptions(int argc, char** argv, ReaderOptions& options) {
  std::string shortOptions = ":";  // ':' first: a missing value is told apart from an unknown option
  // One entry more than there are rows: it stays all zero, and that is how getopt_long finds the
  // end of the table.
  option longOptions[RowCount + 1] = {};
  for (int row = 0; row < RowCount; ++row) {
    const OptionRow& r = OptionRows[row];
    // A colon after the letter tells getopt that a value follows. With the rows as they are the
    // string becomes ":0j:h".
    if (r.Short != 0) shortOptions += std::string(1, r.Short) + (r.Value != nullptr ? ":" : "");
    // The null flag makes getopt_long return the code instead of storing it, so "-j 4" and "--jobs
    // 4" arrive as the same 'j' and share one row.
    longOptions[row] = {r.Long, r.Value != nullptr ? required_argument : no_argument, nullptr, CodeOf(row)};
  }
  opterr = 0;  // the messages are ours
  optind = 0;  // 0, not 1: getopt starts afresh, so a second parse works too
  for (;;) {  // each turn consumes at least one word of argv, so it ends
    const int code = getopt_long(argc, argv, shortOptions.c_str(), longOptions, nullptr);
    if (code == -1) break;
    if (code == ':') {
      // When a value is missing, optopt holds the code of the option, long or short, so its row
      // can name the value: "--jobs" as the last word gives "--jobs needs a value: N".
      const int row = RowOf(optopt);
      return Fail(WrittenOption(argv, optopt) + " needs a value: " + (row >= 0 ? OptionRows[row].Value : "?"));
    }
    // For a long word that fits no option optopt is 0 and tells nothing, so Refusal works out the
    // reason from the word itself.
    if (code == '?') return Fail(Refusal(WrittenOption(argv, optopt)));
    const int row = RowOf(code);
    // Keeps a code without a row from indexing the table at -1 in the next line.
    if (row < 0) return Fail("unknown option " + WrittenOption(argv, code));
    // Options take effect one by one, so of a repeated one the last counts: --reading exact
    // --reading refined reads refined. Only the output formats refuse a change of mind, through
    // SetFormat. For an option without a value optarg is null here.
    const std::string refused = OptionRows[row].Apply(options, optarg);
    if (!refused.empty()) return Fail(refused);
  }
  // Unless POSIXLY_CORRECT is set, getopt_long has by now moved the words that are no options
  // behind the options, keeping their order, so "a.bmp --json b.bmp" gives both files. A lone "-"
  // counts as such a word, and after "--" so does a name that begins with a dash.
  for (int i = optind; i < argc; ++i) options.Files.emplace_back(argv[i]);
  // Ahead of the checks below, so --help works without a FILE. A bad option on the same line has
  // still failed in the loop.
  if (options.Help || options.Version) return true;
  // Checked only after the loop, so -0 may stand before or after --files-from.
  if (options.NulSeparated && options.FilesFrom.empty()) return Fail("-0 needs --files-from");
  // Has to come before the test for a missing FILE, because this mode runs without any.
  if (options.JsonTemplates) {
    if (!options.Files.empty() || !options.FilesFrom.empty()) return Fail("--json-templates takes no FILE");
    return true;
  }
  // An empty list file is not noticed here: naming a list is enough, as it is not opened at this
  // point.
  if (options.Files.empty() && options.FilesFrom.empty()) return Fail("no FILE given");
  return true;
}

// Writes each row as its synopsis, padded to a fixed column, with the help beside it.
// templatesLine is the caller's own last line and comes without a newline.
std::string ReaderHelp(const std::string& templatesLine) {
  constexpr std::size_t HelpColumn = 21;
  std::string text = HelpHead;
  for (const OptionRow& row : OptionRows) {
    std::string line = "  " + Synopsis(row);
    // Beside the help only if at least two spaces remain between them, so up to 19 characters: "
    // --files-from LIST" has exactly 19 and gets 2. A longer synopsis keeps its line to itself and
    // the help starts on the next. The test also keeps the unsigned subtraction from wrapping.
    line += line.size() + 1 < HelpColumn ? std::string(HelpColumn - line.size(), ' ') : std::string("\n") +
                                                                                          std::string(HelpColumn, ' ');
    for (const char* c = row.Help; *c != '\0'; ++c) {
      line += *c;
      // Indents every further line of the help to the same column. The last line gets its newline
      // after the loop, so a Help text should not end in one, or a line of blanks would follow.
      if (*c == '\n') line += std::string(HelpColumn, ' ');
    }
    text += line + "\n";
  }
  return text + HelpTail + templatesLine + "\n";
}
