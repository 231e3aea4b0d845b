// zerdali-render: draws sample and test pages of capital letters with one
// font in monochrome, and writes them as 24-bit BMP files. (The templates
// come from the template builder, tools/templates/.)
//
//   zerdali-render page --font FILE --pixel-size N --width W --height H
//                       [--margin M] [--line-pitch P] [--eighths 1] TEXTFILE OUTFILE
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "platform/BmpWriter.h"
#include "tools/render/MonoFont.h"

namespace {

constexpr int MaxCanvasSide = 4000;      // far beyond any page the reader accepts

const char* const Usage =
    "usage:\n"
    "  zerdali-render page --font FILE --pixel-size N --width W --height H\n"
    "                      [--margin M] [--line-pitch P] [--eighths 1] TEXTFILE OUTFILE\n"
    "      each line of TEXTFILE (capital letters A-Z and spaces) as one text line,\n"
    "      P pixels apart (the font's line height by default), left margin M (20).\n"
    "      --eighths 1: the k-th letter of a line sits k mod 8 eighths of a pixel\n"
    "      right and (k / 8) mod 8 eighths down of its pen position.\n";

struct Arguments {
  std::map<std::string, std::string> options;
  std::vector<std::string> positional;
};

// Takes argv from index 2, since main reads argv[1] as the mode. The word after an option is taken
// as its value whatever it looks like, so "--margin --eighths" stores "--eighths" under "margin".
// A repeated option keeps its last value, and positional words keep their order.
Arguments Parse(int argc, char** argv) {
  Arguments parsed;
  for (int i = 2; i < argc; ++i) {
    const std::string word = argv[i];
    if (word.rfind("--", 0) == 0) {
      if (i + 1 >= argc) throw std::invalid_argument(word + " needs a value");
      parsed.options[word.substr(2)] = argv[++i];
    } else {
      parsed.positional.push_back(word);
    }
  }
  return parsed;
}

std::string Required(const Arguments& args, const std::string& name) {
  const auto found = args.options.find(name);
  if (found == args.options.end()) throw std::invalid_argument("--" + name + " is required");
  return found->second;
}

// The fallback is returned without the range check, which lets RenderPage pass 0 as a marker for a
// size not given. With low 1, a typed "--width 0" throws here, so a width of 0 seen later means
// the option was absent.
int Number(const Arguments& args, const std::string& name, int fallback, int low, int high) {
  const auto found = args.options.find(name);
  if (found == args.options.end()) return fallback;
  const int value = std::atoi(found->second.c_str());
  if (value < low || value > high) throw std::invalid_argument("--" + name + " out of range");
  return value;
}

// Checks every character before anything is drawn from the file. Empty lines are kept as empty
// strings, so they still take up one line pitch on the page.
std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot read " + path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) {
    for (char c : line) {
      if (c != ' ' && (c < 'A' || c > 'Z')) throw std::runtime_error("only A-Z and spaces may be rendered");
    }
    lines.push_back(line);
  }
  return lines;
}

void RenderPage(const Arguments& args) {
  if (args.positional.size() != 2) throw std::invalid_argument("page takes TEXTFILE and OUTFILE");
  const MonoFont font(Required(args, "font"), Number(args, "pixel-size", 0, 4, 400));
  const int width = Number(args, "width", 0, 1, MaxCanvasSide);
  const int height = Number(args, "height", 0, 1, MaxCanvasSide);
  const int margin = Number(args, "margin", 20, 0, MaxCanvasSide);
  // The font has to be open by now, because its line height is the default pitch.
  const int pitch = Number(args, "line-pitch", font.LineHeight(), 1, MaxCanvasSide);
  const bool eighths = Number(args, "eighths", 0, 0, 1) == 1;
  if (width == 0 || height == 0) throw std::invalid_argument("--width and --height are required");

  // Keyed by letter and its two shifts in eighths.
  std::map<std::tuple<char, int, int>, MonoGlyph> glyphs;
  Canvas canvas(width, height);
  // The margin also serves at the top: with margin 20 and an ascender of 44 the first baseline is
  // at y = 64.
  int baseline = margin + font.Ascender();
  int letters = 0;
  for (const std::string& line : ReadLines(args.positional[0])) {
    int pen = margin;
    int index = 0;
    for (char c : line) {
      const int shiftX8 = eighths ? index % 8 : 0;
      // The index counts spaces too and starts again on each line. Index 13 gives 13 % 8 = 5
      // eighths right and 13 / 8 % 8 = 1 eighth down; the pattern repeats after 64 characters.
      const int shiftY8 = eighths ? index / 8 % 8 : 0;
      const auto key = std::make_tuple(c, shiftX8, shiftY8);
      auto found = glyphs.find(key);
      // Each combination of letter and shifts is rendered once and then reused for the rest of the
      // page.
      if (found == glyphs.end()) found = glyphs.emplace(key, font.Render(c, shiftX8, shiftY8)).first;
      DrawGlyph(canvas, found->second, pen, baseline);
      // The pen moves by the glyph's whole-pixel advance alone, so the shifts never add up along a
      // line.
      pen += found->second.Advance;
      letters += c != ' ';
      ++index;
    }
    baseline += pitch;
  }
  // DrawGlyph throws as soon as ink leaves the canvas, so a page that does not fit ends before
  // this call and no output is written for it.
  WriteBmp24(args.positional[1], width, height, canvas.Pixels);
  std::printf("%d letters on %d x %d\n", letters, width, height);
}

}  // namespace

// Exit codes: 0 for success or --help, 1 when the work itself fails, 2 for a wrong command line,
// including none at all. The handler for std::invalid_argument has to stand before the one for
// std::exception, its base class, or bad arguments would end with code 1 and no usage text.
int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  try {
    if (mode == "page") {
      RenderPage(Parse(argc, argv));
    } else {
      std::fputs(Usage, mode == "--help" ? stdout : stderr);
      return mode == "--help" ? 0 : 2;
    }
  } catch (const std::invalid_argument& error) {
    std::fprintf(stderr, "zerdali-render: %s\n%s", error.what(), Usage);
    return 2;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "zerdali-render: %s\n", error.what());
    return 1;
  }
  return 0;
}
