// The default reading's road for one page, in the order the stages run:
// decode and prepare (imaging/), label the ink (segmentation/), lay out
// lines, words and letters (layout/), scoring through the model
// (recognition/refined/), and the result put in the file's pixels.
#include "reading/ReadPage.h"

#include <leptonica/allheaders.h>

#include <memory>
#include <stdexcept>
#include <utility>

#include "imaging/PixConversion.h"
#include "layout/Orientation.h"
#include "layout/PageLayout.h"
#include "platform/Exception.h"
#include "reading/LoadedPageRead.h"
#include "recognition/refined/MarkScoring.h"
#include "segmentation/InkRuns.h"

namespace {

// The default reading asks for the page as 1-bit ink unless a picture will
// draw it from WorkImage, and for its light evened; the exact reading takes
// the page as the window's read would.
PageOptions PreparationOf(const PageRequest& request) {
  PageOptions options = request.Page;
  options.InkPage = request.Reading == ReadingKind::Refined && !request.KeepPage;
  options.BlackAndWhite.EvenLight = request.Reading == ReadingKind::Refined;
  return options;
}

// Label: every 8-connected group of ink, from the ink page or, when the
// page was kept, from WorkImage. A missing or empty WorkImage has no marks.
// The runs are counted first: a page of more than the budget's is refused
// before the labeling's tables are made.
InkMarks LabelPage(std::shared_ptr<Pix> ink, const PageBudget& budget) {
  const bool bitmap = !ink && Workspace.WorkImage && !Workspace.WorkImage->Empty();
  if (!ink && !bitmap) return InkMarks{};
  const std::uint64_t runs = ink ? CountInkRuns(InkBitsOf(ink.get())) : CountInkRuns(*Workspace.WorkImage);
  if (MostRuns(budget) != 0 && runs > MostRuns(budget)) throw Exception(TooManyRunsMessage(runs, budget));
  InkMarks marks = ink ? LabelInkRuns(InkBitsOf(ink.get())) : LabelInkRuns(*Workspace.WorkImage);
  // More marks than the budget cannot be read whole: refused before the
  // page stage sizes its lines and glyphs by them.
  if (budget.MostMarks != 0 && marks.MarkCount() > budget.MostMarks) {
    throw Exception(MarksPastBudgetMessage(marks.MarkCount(), budget));
  }
  return marks;
}

// The budget for the page about to be labelled, by its size.
PageBudget PageSizedBudget(const std::shared_ptr<Pix>& ink, const PageBudget& budget) {
  if (ink) return ForPage(budget, pixGetWidth(ink.get()), pixGetHeight(ink.get()));
  if (Workspace.WorkImage) return ForPage(budget, Workspace.WorkImage->Width(), Workspace.WorkImage->Height());
  return budget;
}

// The marks' ink as a 1-bit page, turned clockwise by quarters: the same
// for a page labelled from its ink page or from WorkImage.
PixHandle TurnedMarks(const InkMarks& marks, int quarters) {
  PixHandle page(pixCreate(marks.Width, marks.Height, 1));
  if (!page) throw Exception("out of memory");
  for (const InkRun& run : marks.Runs) pixRasterop(page.get(), run.X0, run.Y, run.X1 - run.X0 + 1, 1, PIX_SET, nullptr, 0, 0);
  PixHandle turned(pixRotateOrth(page.get(), quarters));
  if (!turned) throw Exception("out of memory");
  return turned;
}

// Label, turn a page lying on its side or upside down upright, then the
// page stage, every mark it weighs scored through the model.
RefinedPageRead LayOut(std::shared_ptr<Pix> ink, const LetterModel& model, CharacterSet set, const PageBudget& given) {
  const LineMarkScorer score = ModelScorer(model, set);
  RefinedPageRead read;
  const PageBudget budget = PageSizedBudget(ink, given);
  InkMarks marks = LabelPage(std::move(ink), budget);  // the page goes before the page stage
  if (marks.Width == 0 || marks.Height == 0) return read;
  read.Width = marks.Width;
  read.Height = marks.Height;
  // The page is read upright, its boxes then put back where they lie;
  // scored each way without a line: each mark as a capital on its own.
  const MarkScorer alone = [&score](const MarkPixels& pixels) { return score(pixels, LineLevels{}); };
  int quarters = FindQuarterTurns(marks, alone);
  const auto turn = [&](int by) {
    const PixHandle upright = TurnedMarks(marks, by);
    marks = InkMarks{};
    // Turned, the same ink may lie in many more runs (strokes across).
    const std::uint64_t runs = CountInkRuns(InkBitsOf(upright.get()));
    if (MostRuns(budget) != 0 && runs > MostRuns(budget)) throw Exception(TooManyRunsMessage(runs, budget));
    marks = LabelInkRuns(InkBitsOf(upright.get()));
  };
  if (quarters != 0) turn(quarters);
  read.Layout = LayOutPage(marks, score, set, budget);
  // Lower case turned half round reads as letters too (u for n, p for d):
  // the lines' ascenders and descenders tell which way up they stand.
  if (LinesLookUpsideDown(read.Layout)) {
    turn(2);
    quarters = (quarters + 2) % 4;
    read.Layout = LayOutPage(marks, score, set, budget);
  }
  read.MarkCount = marks.MarkCount();
  if (quarters != 0) UnturnLayout(read.Layout, quarters, read.Width, read.Height);
  return read;
}

PageRead ReadPrepared(PreparedPage prepared, const PageRequest& request) {
  PageRead page;
  if (request.Reading == ReadingKind::Exact) {
    page.Features = ReadLoadedPage();
    page.Prepared = std::move(prepared);
    return page;
  }
  if (request.Model == nullptr) throw std::logic_error("the default reading needs its model");
  RefinedPageRead read = LayOut(std::move(prepared.Ink), *request.Model, request.Characters, request.Budget);
  read.Layout.SkewDegrees = prepared.Geometry.TurnedDegrees;
  page.Layout = InOriginalPixels(read, prepared.Geometry);
  if (request.KeepPage) page.AsRead = std::move(read);
  page.Prepared = std::move(prepared);
  return page;
}

}  // namespace

LineMarkScorer ModelScorer(const LetterModel& model, CharacterSet set) {
  return [&model, set](const MarkPixels& pixels, const LineLevels& line) { return ScoreMark(model, pixels, line, set); };
}

PageRead ReadPage(const PageFile& file, int index, const PageRequest& request) {
  return ReadPrepared(file.Load(index, PreparationOf(request)), request);
}

PageRead ReadWorkImage(const PageRequest& request) { return ReadPrepared(PrepareBmpPage(PreparationOf(request)), request); }
