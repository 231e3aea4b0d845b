// Words into PDF text operators. The widths are Helvetica's own (its
// metric-compatible free twin's AFM), written into the font dictionary
// too, so a viewer lays each word out exactly as it was measured here.
#include "reader/PdfTextLayer.h"

#include <cmath>
#include <cstdio>

#include "reader/Utf8.h"

namespace {

// Codes 32 .. 255.
constexpr int Widths[224] = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,
    333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584, 0,
    556, 0, 222, 556, 333, 1000, 556, 556, 333, 1000, 667, 333, 1000, 0, 611, 0,
    0, 222, 222, 333, 333, 350, 556, 1000, 333, 1000, 500, 333, 944, 0, 500, 667,
    278, 333, 556, 556, 556, 556, 260, 556, 333, 737, 370, 556, 584, 333, 737, 333,
    400, 584, 333, 333, 333, 556, 537, 278, 333, 333, 365, 556, 834, 834, 834, 611,
    667, 667, 667, 667, 667, 667, 1000, 722, 667, 667, 667, 667, 278, 278, 278, 278,
    722, 722, 778, 778, 778, 778, 778, 584, 778, 722, 722, 722, 722, 667, 667, 611,
    556, 556, 556, 556, 556, 556, 889, 500, 556, 556, 556, 556, 278, 278, 278, 278,
    556, 556, 556, 556, 556, 556, 556, 584, 611, 556, 556, 556, 556, 500, 556, 500,
};

// Helvetica's capital height, of its size.
constexpr double CapHeight = 0.718;

// Two decimals with the idle ones cut, to keep the content stream short: 12.50 gives "12.5" and
// 100.00 gives "100". The format always writes a point for a finite value, so stripping zeros
// stops there and cannot eat into 100 itself. A tiny negative value prints as "-0.00", shrinks to
// "-0" and comes out as "0".
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  std::string number = text;
  while (number.back() == '0') number.pop_back();
  if (number.back() == '.') number.pop_back();
  return number == "-0" ? "0" : number;
}

// The WinAnsi code of a character beyond Latin-1, or 0.
unsigned char WinAnsiBeyondLatin1(char32_t c) {
  struct Code {
    char32_t Character;
    unsigned char Byte;
  };
  static constexpr Code Codes[] = {
      {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86},
      {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C},
      {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95},
      {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B},
      {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F},
      // No WinAnsi code: the letter without its mark.
      {0x0131, 'i'}, {0x0130, 'I'}, {0x011F, 'g'}, {0x011E, 'G'}, {0x015F, 's'}, {0x015E, 'S'},
  };
  for (const Code& code : Codes) {
    if (code.Character == c) return code.Byte;
  }
  // No row maps to byte 0, so 0 is free to mean that the character was not found.
  return 0;
}

}  // namespace

// One pass over the components, which must already stand in reading order: a word is opened by a
// change of line or by StartsWord, and every letter then widens the box of the last word and adds
// its text. EndsLine can only be known once the next line begins, so it is set backwards on the
// word before, and after the loop for the last one.
std::vector<PdfWord> PdfWordsOf(const PageReading& page) {
  std::vector<PdfWord> words;
  for (std::size_t i = 0; i < page.Components.size(); ++i) {
    const ComponentReading& letter = page.Components[i];
    const bool newLine = i == 0 || letter.Line != page.Components[i - 1].Line;
    if (newLine && !words.empty()) words.back().EndsLine = true;
    if (words.empty() || newLine || letter.StartsWord) {
      // Component boxes include their last column and row while PdfWord ends one past them, hence
      // the + 1: a box from 10 to 19 becomes X0 10, X1 20, which is 10 pixels wide.
      words.push_back({letter.Box.MinX, letter.Box.MinY, letter.Box.MaxX + 1, letter.Box.MaxY + 1, {}, false});
    }
    PdfWord& word = words.back();
    word.X0 = std::min(word.X0, letter.Box.MinX);
    word.Y0 = std::min(word.Y0, letter.Box.MinY);
    word.X1 = std::max(word.X1, letter.Box.MaxX + 1);
    word.Y1 = std::max(word.Y1, letter.Box.MaxY + 1);
    word.Text += letter.Letter;
  }
  if (!words.empty()) words.back().EndsLine = true;
  return words;
}

// Each character becomes exactly one byte, which lets TextLayer add up a word's width byte by
// byte.
std::string WinAnsiText(std::string_view utf8) {
  std::string bytes;
  for (std::size_t at = 0; at < utf8.size();) {
    const std::size_t length = Utf8SequenceLength(utf8, at);
    if (length == 0) {
      bytes += '?';
      // Only one byte is skipped after a bad one, so a valid sequence right behind it is still
      // read.
      ++at;
      continue;
    }
    const auto lead = static_cast<unsigned char>(utf8[at]);
    // The shift leaves the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. For 0xC3 0xA7, 0xC3 gives 3, and 3 << 6 | 0x27 is 0xE7.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) c = c << 6 | (static_cast<unsigned char>(utf8[at + k]) & 0x3F);
    at += length;
    // In these ranges the WinAnsi byte equals the code point. 0x7F to 0x9F is left out because
    // WinAnsi puts other characters there than Unicode does; those controls end up as '?'.
    if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF)) {
      bytes += static_cast<char>(c);
    } else if (const unsigned char code = WinAnsiBeyondLatin1(c); code != 0) {
      bytes += static_cast<char>(code);
    } else {
      bytes += '?';
    }
  }
  return bytes;
}

int HelveticaWidth(unsigned char code) { return code < 32 ? 0 : Widths[code - 32]; }

std::string PdfLiteral(std::string_view bytes) {
  std::string literal = "(";
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '(' || c == ')' || c == '\\') {
      literal += '\\';
      literal += c;
    } else if (byte < 0x20 || byte >= 0x7F) {
      char octal[8];
      // Three digits every time, since a reader takes up to three: 0xE7 before a "1" is written
      // \3471, and a shorter escape could swallow the digit that follows.
      std::snprintf(octal, sizeof octal, "\\%03o", byte);
      literal += octal;
    } else {
      literal += c;
    }
  }
  return literal + ")";
}

std::string TextLayer(const std::vector<PdfWord>& words, int pictureHeight, double pointsAcross, double pointsDown) {
  std::string layer;
  for (const PdfWord& word : words) {
    const std::string text = WinAnsiText(word.Text);
    double advance = 0;  // thousandths of the size
    for (const char c : text) advance += HelveticaWidth(static_cast<unsigned char>(c));
    const double width = (word.X1 - word.X0) * pointsAcross, height = (word.Y1 - word.Y0) * pointsDown;
    // Besides skipping what cannot be seen, this keeps the division for stretch below away from
    // zero.
    if (text.empty() || advance <= 0 || width <= 0 || height <= 0) continue;
    const double size = height / CapHeight;
    // Tz is a percentage of the natural width. "AB" advances 667 + 667 = 1334; in a box 24 points
    // wide and 7.2 high the size is 7.2 / 0.718 = 10.03, the natural width 13.38 and the stretch
    // about 179.4.
    const double stretch = 100.0 * width / (advance / 1000.0 * size);
    // PDF counts y upwards from the bottom, so the row is flipped. Tm sets an absolute position,
    // so neither the trailing space nor a skipped word shifts the words after it. The space is not
    // part of advance and falls outside the box.
    layer += "/F1 " + Number(size) + " Tf " + Number(stretch) + " Tz 1 0 0 1 " + Number(word.X0 * pointsAcross) +
             " " + Number((pictureHeight - word.Y1) * pointsDown) + " Tm " +
             PdfLiteral(word.EndsLine ? text : text + " ") + " Tj\n";
  }
  return layer.empty() ? layer : "BT\n3 Tr\n" + layer + "ET\n";
}

std::string HelveticaWidths() {
  std::string widths = "/FirstChar 32 /LastChar 255 /Widths [";
  // The 224 entries must match /FirstChar 32 and /LastChar 255 above; they are broken into lines
  // of 16.
  for (int i = 0; i < 224; ++i) widths += (i % 16 == 0 ? "\n" : " ") + std::to_string(Widths[i]);
  return widths + "]";
}
