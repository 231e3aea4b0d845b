// What a word says of its letters that a mark alone cannot: a vertical
// bar is a 1 among digits, an I among capitals and an l among lower case;
// a ring is a 0 among digits and a letter among letters.
#pragma once

#include <vector>

#include "layout/Glyph.h"

// ReadByWord(glyphs): glyphs of one line, StartsWord set. First a word gap
// between two digits is closed unless it is wider, beyond the white a
// narrow digit leaves in a digit's width, than 0.3 of the line's median
// digit width (figures are set in one width). Then in each word of
// two or more characters, when every other letter or digit of the word is
// of one kind, I, l and 1 become that kind's (1, I or l) and O, o and 0
// likewise (0, O, o); a word of capitals and lower case counts as lower
// case. A digit read with confidence 50 or more stays a digit among
// letters (NW1), and a letter so read among digits; a word holding both
// letters and digits (a part number) is left as read. A bar starting a
// word of lower case is l before a vowel and I before a consonant (lake,
// It); a ring starting one keeps its reading (Oslo). Last, on a line with
// capitals and no lower-case letter, a word of bars and rings read as
// letters (III) becomes capitals.
void ReadByWord(std::vector<Glyph>& glyphs);
