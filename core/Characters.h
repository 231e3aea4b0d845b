// The characters the refined reading tells apart: each class's text (UTF-8),
// the code the font draws it from, its kind, and how many pieces of ink a
// whole drawing of it may have. The capitals come first, so class n < 26 is
// 'A' + n as the capital-only readings number their letters.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

enum class CharacterKind : std::uint8_t { Capital, Lower, Digit, Punctuation };

struct CharacterClass {
  std::string_view Text;  // what the text output writes
  char32_t Code;          // the character a face draws for it
  CharacterKind Kind;
  std::uint8_t Pieces;    // most pieces a whole drawing has (the dot of an i is one)
  std::u32string_view Alternates;  // what typesetters draw for it besides Code: curly quotes, dashes
};

inline constexpr int CapitalCount = 26;

// Which classes a reading may choose: every character, or the capitals
// alone for pages known to hold nothing else (and the window's read).
enum class CharacterSet : std::uint8_t { Every, Capitals };
inline constexpr int CharacterCount = 87;

// Characters[c]: A-Z, a-z, 0-9, then the punctuation.
extern const std::array<CharacterClass, CharacterCount> Characters;

// CharacterKindName(kind): "capital", "lower", "digit" or "punctuation".
std::string_view CharacterKindName(CharacterKind kind);

// CharacterTable(): every class's text in order, one string: what a model
// file records of the table it was built for.
std::string_view CharacterTable();

// CasePartner(c): the other case of a letter whose two cases share one
// shape (c o s u v w x z), else -1.
int CasePartner(int c);

// CaseThreshold(c): for such a letter, the top above the baseline (as a
// share of the line's upper level) from which it is the capital.
double CaseThreshold(int c);

// SameShape(capital, c): c is the capital itself, its lower case, or a
// character drawn alike (l and 1 for I, 0 for O).
bool SameShape(int capital, int c);

// TwinOfKind(c, kind): for a bar (I, l, 1) or a ring (O, o, 0), the one of
// that kind (capital I, lower l, digit 1; O, o, 0); -1 for any other c.
int TwinOfKind(int c, CharacterKind kind);

// ClassOf(character): the class of an ASCII character, -1 when none.
int ClassOf(char character);
