#include "core/Characters.h"

namespace {

constexpr std::string_view Table =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,:;-/()'\"!?&#%+=*@[]_<>$";
static_assert(Table.size() == CharacterCount);

constexpr CharacterKind KindAt(int c) {
  if (c < 26) return CharacterKind::Capital;
  if (c < 52) return CharacterKind::Lower;
  if (c < 62) return CharacterKind::Digit;
  return CharacterKind::Punctuation;
}

// Pieces of a whole drawing: dots over stems, two strokes side by side or
// above each other; the per cent sign's rings may or may not touch its bar.
constexpr std::uint8_t PiecesOf(char c) {
  switch (c) {
    case 'i': case 'j': case ':': case ';': case '!': case '?': case '"': case '=': return 2;
    case '%': return 3;
    default: return 1;
  }
}

// What a word processor or a typesetter sets in place of the ASCII
// character: the text writes the ASCII one.
constexpr std::u32string_view AlternatesOf(char c) {
  switch (c) {
    case '\'': return U"\u2019\u2018";          // right and left single quotes
    case '"': return U"\u201C\u201D";           // left and right double quotes
    case '-': return U"\u2010\u2013\u2014\u2212";  // hyphen, en and em dash, minus
    default: return U"";
  }
}

constexpr std::array<CharacterClass, CharacterCount> MakeTable() {
  std::array<CharacterClass, CharacterCount> table{};
  for (int c = 0; c < CharacterCount; ++c) {
    const char ch = Table[static_cast<std::size_t>(c)];
    table[static_cast<std::size_t>(c)] =
        CharacterClass{Table.substr(static_cast<std::size_t>(c), 1), static_cast<char32_t>(ch), KindAt(c), PiecesOf(ch),
                       AlternatesOf(ch)};
  }
  return table;
}

// The same-shape pairs and the top (share of the upper level) that parts
// them, fitted on training drawings: round letters overshoot the x-height.
constexpr std::string_view SameShapeCases = "cosuvwxz";
constexpr double Thresholds[] = {0.87, 0.87, 0.87, 0.86, 0.86, 0.86, 0.86, 0.87};

}  // namespace

const std::array<CharacterClass, CharacterCount> Characters = MakeTable();

std::string_view CharacterKindName(CharacterKind kind) {
  switch (kind) {
    case CharacterKind::Capital: return "capital";
    case CharacterKind::Lower: return "lower";
    case CharacterKind::Digit: return "digit";
    case CharacterKind::Punctuation: return "punctuation";
  }
  return "punctuation";
}

std::string_view CharacterTable() { return Table; }

int ClassOf(char character) {
  const std::size_t at = Table.find(character);
  return character == '\0' || at == std::string_view::npos ? -1 : static_cast<int>(at);
}

int CasePartner(int c) {
  if (c < 0 || c >= 52) return -1;
  const char lower = static_cast<char>(c < 26 ? 'a' + c : 'a' + (c - 26));
  if (SameShapeCases.find(lower) == std::string_view::npos) return -1;
  return c < 26 ? c + 26 : c - 26;
}

double CaseThreshold(int c) {
  if (CasePartner(c) < 0) return 1.0;
  const char lower = static_cast<char>(c < 26 ? 'a' + c : 'a' + (c - 26));
  return Thresholds[SameShapeCases.find(lower)];
}

bool SameShape(int capital, int c) {
  if (c == capital || CasePartner(c) == capital) return true;
  if (capital == ClassOf('I')) return c == ClassOf('l') || c == ClassOf('1');
  if (capital == ClassOf('O')) return c == ClassOf('0');
  return false;
}

int TwinOfKind(int c, CharacterKind kind) {
  if (c < 0 || c >= CharacterCount || kind == CharacterKind::Punctuation) return -1;
  // Each family as capital, lower case, digit.
  for (const std::string_view family : {std::string_view("Il1"), std::string_view("Oo0")}) {
    if (family.find(Table[static_cast<std::size_t>(c)]) == std::string_view::npos) continue;
    const std::size_t at = kind == CharacterKind::Capital ? 0 : kind == CharacterKind::Lower ? 1 : 2;
    return ClassOf(family[at]);
  }
  return -1;
}
