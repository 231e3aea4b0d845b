#include "layout/WordContext.h"

#include <algorithm>
#include <string_view>

#include "core/Characters.h"

namespace {

enum class Family : std::uint8_t { Bar, Ring, Other };

const int Bar[3] = {ClassOf('1'), ClassOf('I'), ClassOf('l')};   // digit, capital, lower case
const int Ring[3] = {ClassOf('0'), ClassOf('O'), ClassOf('o')};

Family FamilyOf(int c) {
  for (int k = 0; k < 3; ++k) {
    if (c == Bar[k]) return Family::Bar;
    if (c == Ring[k]) return Family::Ring;
  }
  return Family::Other;
}

// 0 digit, 1 capital, 2 lower case, -1 punctuation.
int KindIndex(int c) {
  switch (Characters[static_cast<std::size_t>(c)].Kind) {
    case CharacterKind::Digit: return 0;
    case CharacterKind::Capital: return 1;
    case CharacterKind::Lower: return 2;
    case CharacterKind::Punctuation: return -1;
  }
  return -1;
}

// Confidence from which a digit's reading (or a letter's) is its own.
constexpr double SureConfidence = 50;

// The bar that starts a word before this letter: l before a vowel (la, le,
// ly), I before a consonant (In, It, Is).
int BarBefore(const Glyph& next) {
  if (next.Score.Rejected || next.Score.Class >= CharacterCount) return Bar[2];
  const char c = Characters[next.Score.Class].Text.front();
  return std::string_view("aeiouy").find(c) != std::string_view::npos ? Bar[2] : Bar[1];
}

void ReadWord(std::vector<Glyph>& glyphs, std::size_t begin, std::size_t end) {
  int kinds[3] = {0, 0, 0};
  int sure = 0, ambiguous = 0;
  for (std::size_t g = begin; g < end; ++g) {
    const Glyph& glyph = glyphs[g];
    if (glyph.Score.Rejected || glyph.Score.Class >= CharacterCount) continue;
    const int kind = KindIndex(glyph.Score.Class);
    if (kind < 0) continue;
    if (FamilyOf(glyph.Score.Class) != Family::Other) {
      ++ambiguous;
      continue;
    }
    ++kinds[kind];
    ++sure;
  }
  if (sure == 0 || ambiguous == 0) return;
  int kind = -1;
  for (int k = 0; k < 3; ++k) {
    if (kinds[k] == sure) kind = k;
  }
  // Capitals and lower case together (a capitalised word) count as lower
  // case for what follows the first letter.
  if (kind < 0 && kinds[0] == 0) kind = 2;
  if (kind < 0) return;
  for (std::size_t g = begin; g < end; ++g) {
    Glyph& glyph = glyphs[g];
    if (glyph.Score.Rejected || glyph.Score.Class >= CharacterCount) continue;
    const Family family = FamilyOf(glyph.Score.Class);
    if (family == Family::Other) continue;
    const int* members = family == Family::Bar ? Bar : Ring;
    // A digit read with confidence has a shape of its own (the flag of a
    // 1): only a letter's twin of one shape is told by the word.
    const bool digitOrNot = (KindIndex(glyph.Score.Class) == 0) != (kind == 0);
    if (digitOrNot && glyph.Score.Confidence >= SureConfidence) continue;
    if (kind == 2 && g == begin) {
      // A bar starting a word of lower case: In, It, Is against la, le, lo.
      if (family == Family::Bar && g + 1 < end) glyph.Score.Class = static_cast<std::uint8_t>(BarBefore(glyphs[g + 1]));
      continue;
    }
    // A ring's case among letters is its height's, already read.
    if (family == Family::Ring && kind != 0 && KindIndex(glyph.Score.Class) != 0) continue;
    glyph.Score.Class = static_cast<std::uint8_t>(members[kind]);
  }
}

bool IsDigit(const Glyph& glyph) {
  return !glyph.Score.Rejected && glyph.Score.Class < CharacterCount &&
         Characters[glyph.Score.Class].Kind == CharacterKind::Digit;
}

// Figures are set in one width: a digit narrower than the others (a 1)
// leaves the rest of that width white either side. A gap between two
// digits counts as a word gap only by what it has beyond that, against
// this share of the line's median digit width (a space is about half).
constexpr double DigitSpaceShare = 0.3;

// Word gaps inside numbers (1187, 12.03) closed.
void CloseNumberGaps(std::vector<Glyph>& glyphs) {
  std::vector<std::int32_t> widths;
  for (const Glyph& glyph : glyphs) {
    if (IsDigit(glyph) && Characters[glyph.Score.Class].Text != "1") widths.push_back(glyph.Box.Width());
  }
  if (widths.empty()) return;
  std::nth_element(widths.begin(), widths.begin() + static_cast<std::ptrdiff_t>(widths.size() / 2), widths.end());
  const double width = widths[widths.size() / 2];
  const auto white = [width](const Glyph& glyph) { return std::max(0.0, width - glyph.Box.Width()) / 2; };
  for (std::size_t g = 1; g < glyphs.size(); ++g) {
    if (!glyphs[g].StartsWord || !IsDigit(glyphs[g]) || !IsDigit(glyphs[g - 1])) continue;
    const double gap = glyphs[g].Box.MinX - glyphs[g - 1].Box.MaxX - 1;
    if (gap - white(glyphs[g]) - white(glyphs[g - 1]) < DigitSpaceShare * width) glyphs[g].StartsWord = false;
  }
}

bool IsLetterOf(const Glyph& glyph, CharacterKind kind) {
  return !glyph.Score.Rejected && glyph.Score.Class < CharacterCount && Characters[glyph.Score.Class].Kind == kind;
}

// A line of capitals (no lower-case letter read on it) has no lower-case
// word: a word whose letters are all bars and rings (III, OIL read lll, oIl)
// has nothing of its own to tell their case, so the line's capitals do.
// Only letters are touched: a digit (10, 101) stays as read.
void ReadBarWordsOfCapitalLine(std::vector<Glyph>& glyphs) {
  bool capital = false;
  for (const Glyph& glyph : glyphs) {
    if (IsLetterOf(glyph, CharacterKind::Lower) && FamilyOf(glyph.Score.Class) == Family::Other) return;
    if (IsLetterOf(glyph, CharacterKind::Capital) && FamilyOf(glyph.Score.Class) == Family::Other) capital = true;
  }
  if (!capital) return;
  std::size_t begin = 0;
  for (std::size_t g = 1; g <= glyphs.size(); ++g) {
    if (g < glyphs.size() && !glyphs[g].StartsWord) continue;
    bool letters = false, others = false;
    for (std::size_t k = begin; k < g; ++k) {
      const Glyph& glyph = glyphs[k];
      if (glyph.Score.Rejected || glyph.Score.Class >= CharacterCount) continue;
      const int kind = KindIndex(glyph.Score.Class);
      if (kind < 0) continue;
      if (kind == 0 || FamilyOf(glyph.Score.Class) == Family::Other) others = true;
      else letters = true;
    }
    if (letters && !others) {
      for (std::size_t k = begin; k < g; ++k) {
        Glyph& glyph = glyphs[k];
        if (glyph.Score.Rejected || glyph.Score.Class >= CharacterCount || KindIndex(glyph.Score.Class) < 1) continue;
        glyph.Score.Class = static_cast<std::uint8_t>(FamilyOf(glyph.Score.Class) == Family::Bar ? Bar[1] : Ring[1]);
      }
    }
    begin = g;
  }
}

}  // namespace

void ReadByWord(std::vector<Glyph>& glyphs) {
  CloseNumberGaps(glyphs);
  std::size_t begin = 0;
  for (std::size_t g = 1; g <= glyphs.size(); ++g) {
    if (g == glyphs.size() || glyphs[g].StartsWord) {
      if (g - begin >= 2) ReadWord(glyphs, begin, g);
      begin = g;
    }
  }
  ReadBarWordsOfCapitalLine(glyphs);
}
