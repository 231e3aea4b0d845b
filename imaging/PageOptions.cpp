/*
 * Turns one command-line word and its value into a change to a PageOptions. Numbers are parsed
 * whole and range-checked before they are stored, so a refused value leaves the options as they
 * were. The outcome travels back as text: an empty string means the word was applied.
 */
#include "imaging/PageOptions.h"

#include <charconv>
#include <string>

namespace {

// A cap past any file the reader can hold (512 MiB of 18-byte directories).
constexpr int MostMaxPages = 1000000000;

// The mode named by text, or Level with level set; reason says why not.
BinarizeMode ModeNamed(const std::string& text, int& level, std::string& reason) {
  if (text == "auto") return BinarizeMode::Auto;
  if (text == "none") return BinarizeMode::None;
  if (text == "otsu") return BinarizeMode::Otsu;
  if (text == "sauvola") return BinarizeMode::Sauvola;
  // from_chars stops at the first character that is no digit, so "140x" leaves end short of the
  // text and is refused.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), level);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || level < 1 || level > 255) {
    reason = "bad --binarize " + text + " (auto, none, otsu, sauvola or a grey level 1..255)";
  }
  return BinarizeMode::Level;
}

}  // namespace

std::string ApplyPageOption(PageOptions& options, const std::string& word, const char* value) {
  // A missing value becomes empty text, which the options that need one refuse; the plain switches
  // ignore it.
  const std::string text = value ? value : "";
  std::string reason;
  if (word == "--invert") {
    options.BlackAndWhite.Invert = true;
  } else if (word == "--no-invert") {
    options.BlackAndWhite.RefuseDark = true;
  } else if (word == "--fit") {
    options.Fit = true;
  } else if (word == "--binarize") {
    int level = 0;
    const BinarizeMode mode = ModeNamed(text, level, reason);
    // The mode alone cannot show failure, since a refused text also comes back as Level.
    if (reason.empty()) {
      options.BlackAndWhite.Mode = mode;
      if (mode == BinarizeMode::Level) options.BlackAndWhite.Level = level;
    }
  } else if (word == "--max-pages") {
    int pages = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), pages);
    // A number too large for int sets error, so it is refused like 0 or "12x".
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || pages < 1 || pages > MostMaxPages) {
      reason = "bad --max-pages " + text + " (a page count 1.." + std::to_string(MostMaxPages) + ")";
    } else {
      options.MaxPages = pages;
    }
  } else if (word == "--pdf-dpi") {
    int dpi = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), dpi);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || dpi < MinPdfDpi || dpi > MaxPdfDpi) {
      reason = "bad --pdf-dpi " + text + " (a resolution " + std::to_string(MinPdfDpi) + ".." + std::to_string(MaxPdfDpi) + ")";
    } else {
      options.PdfDpi = dpi;
    }
  } else if (word == "--deskew" && (text == "auto" || text == "off")) {
    options.Deskew = text == "auto";
  } else {
    // Unknown words end here, and so does --deskew with a value other than auto or off.
    reason = "bad " + word + " " + text + (word == "--deskew" ? " (auto or off)" : "");
  }
  return reason;
}
