/*
 * Flattens a laid-out read into one letter list and maps a read's boxes to the file's pixels; the
 * list copies boxes as they stand, so the mapping comes first when file pixels are wanted.
 */
#include "reading/RefinedPageRead.h"

ComponentBox ToComponentBox(const PageBox& box) { return ComponentBox{box.MinX, box.MinY, box.MaxX, box.MaxY, 0}; }

PageReading RefinedPageReading(const RefinedPageRead& read, bool rejects) {
  PageReading page;
  page.Width = read.Width;
  page.Height = read.Height;
  // ReadPrepared fills SkewDegrees from the page's geometry, after the layout is made.
  page.TextAngle = read.Layout.Orientation + read.Layout.SkewDegrees;
  for (std::size_t l = 0; l < read.Layout.Lines.size(); ++l) {
    for (const Glyph& glyph : read.Layout.Lines[l].Glyphs) {
      ComponentReading letter{};
      letter.Box = ToComponentBox(glyph.Box);
      letter.Letter = GlyphCharacter(glyph, rejects);
      letter.Distance = 0;
      letter.Score = glyph.Score.Score;
      // Tested on the letter just chosen: a rejected glyph gets confidence 0, while Score keeps
      // the classifier's value.
      letter.Confidence = letter.Letter == RejectedCharacter ? 0.0 : glyph.Score.Confidence;
      letter.Line = static_cast<int>(l);
      letter.StartsWord = glyph.StartsWord;
      letter.Block = static_cast<int>(read.Layout.Lines[l].Block);
      page.Components.push_back(letter);
    }
  }
  return page;
}

RefinedPageRead InOriginalPixels(RefinedPageRead read, const PageGeometry& geometry) {
  if (geometry.Identity()) return read;
  // Overwrites the box in place, so each may pass only once; a second pass would map file pixels
  // again.
  const auto map = [&](PageBox& box) { box = ToOriginalBox(geometry, box); };
  read.Width = geometry.OriginalWidth;
  read.Height = geometry.OriginalHeight;
  PageLayout& layout = read.Layout;
  for (TextLine& line : layout.Lines) {
    map(line.Box);
    for (Glyph& glyph : line.Glyphs) map(glyph.Box);
  }
  // Cuts and joins hold boxes of their own, which mapping the lines and glyphs does not reach.
  for (MarkCut& cut : layout.Cuts) {
    map(cut.Whole);
    for (PageBox& part : cut.Parts) map(part);
  }
  for (MarkJoin& join : layout.Joins) {
    map(join.Joined);
    for (PageBox& mark : join.Marks) map(mark);
  }
  for (PageBox& speck : layout.Specks) map(speck);
  for (TextBlock& block : layout.Blocks) map(block.Box);
  for (PageRule& rule : layout.Rules) map(rule.Box);
  for (PageBox& panel : layout.Inverted) map(panel);
  return read;
}
