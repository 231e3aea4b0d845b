// The annotated page: the page as read, each component's box outlined in a
// colour that says how sure the read was, and the letter read for it drawn
// (a capital from the template's own bitmap, any other character from the
// label font) above the box, or below it where the space
// above holds other text, so that no letter covers another mark.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "reading/PageReading.h"

// Outline and letter colours (0x00BBGGRR) by confidence band.
inline constexpr std::uint32_t SureColour = 0x0000A000u;     // green: confidence >= 50
inline constexpr std::uint32_t UnsureColour = 0x000080FFu;   // orange: 20 .. 50
inline constexpr std::uint32_t DoubtfulColour = 0x000000FFu; // red: below 20

// AnnotationColour(confidence): the band colour for a letter's confidence.
std::uint32_t AnnotationColour(double confidence);

// AnnotatedPixels(page)
// Workspace.WorkImage's pixels (row-major, top row first) with a one-pixel
// outline just outside each component's box, rows MinY-1 .. MaxY+1 and
// columns MinX-1 .. MaxX+1, clipped to the page, and the letter drawn from
// TemplateTable's bitmap (a capital) or LabelGlyphFor's (any other
// character but ~), its ink scaled to about half the box's height (7 to 24
// rows), from the box's left edge: above the box with two white rows
// between, else below it, else a row smaller each time down to 5 rows, at
// the first place where it stays on the page and touches (with a pixel to
// spare) no other outline and no letter drawn before; a letter with no such
// place is left out. Pixels inside the boxes are left as they were.
std::vector<std::uint32_t> AnnotatedPixels(const PageReading& page);

// AnnotationFileName(directory, file)
// directory/<file's name without folder and extension>.annotated.png;
// "stdin" stands for "-".
// Example: ("out", "samples/word.bmp") gives "out/word.annotated.png".
std::string AnnotationFileName(const std::string& directory, const std::string& file);

// WriteAnnotation(directory, file, page)
// AnnotatedPixels as a PNG (a palette of its few colours) at
// AnnotationFileName. Throws
// std::runtime_error "cannot write <path>: <reason>" when it cannot be
// written.
void WriteAnnotation(const std::string& directory, const std::string& file, const PageReading& page);
