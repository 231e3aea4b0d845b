// The default reading's road for one page, in the order the stages run:
// decode and prepare (imaging/), label the ink (segmentation/), lay out
// lines, words and letters (layout/), scoring through the model
// (recognition/refined/), and the result put in the file's pixels.
#include "reading/ReadPage.h"

#include <memory>
#include <stdexcept>
#include <utility>

#include "imaging/PixConversion.h"
#include "layout/PageLayout.h"
#include "reading/LoadedPageRead.h"
#include "recognition/refined/MarkScoring.h"
#include "segmentation/InkRuns.h"

namespace {

// The default reading asks for the page as 1-bit ink unless a picture will
// draw it from WorkImage.
PageOptions PreparationOf(const PageRequest& request) {
  PageOptions options = request.Page;
  options.InkPage = request.Reading == ReadingKind::Refined && !request.KeepPage;
  return options;
}

// Label: every 8-connected group of ink, from the ink page or, when the
// page was kept, from WorkImage. A missing or empty WorkImage has no marks.
InkMarks LabelPage(std::shared_ptr<Pix> ink) {
  if (ink) return LabelInkRuns(InkBitsOf(ink.get()));
  if (!Workspace.WorkImage || Workspace.WorkImage->Empty()) return InkMarks{};
  return LabelInkRuns(*Workspace.WorkImage);
}

// Label, then the page stage scoring through the model.
RefinedPageRead LayOut(std::shared_ptr<Pix> ink, const LetterModel& model) {
  RefinedPageRead read;
  const InkMarks marks = LabelPage(std::move(ink));  // the ink page's memory goes before the page stage
  if (marks.Width == 0 || marks.Height == 0) return read;
  read.Width = marks.Width;
  read.Height = marks.Height;
  read.MarkCount = marks.MarkCount();
  read.Layout = LayOutPage(marks, ModelScorer(model));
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
  RefinedPageRead read = LayOut(std::move(prepared.Ink), *request.Model);
  page.Layout = InOriginalPixels(read, prepared.Geometry);
  if (request.KeepPage) page.AsRead = std::move(read);
  page.Prepared = std::move(prepared);
  return page;
}

}  // namespace

MarkScorer ModelScorer(const LetterModel& model) {
  return [&model](const MarkPixels& pixels) { return ScoreMark(model, pixels); };
}

PageRead ReadPage(const PageFile& file, int index, const PageRequest& request) {
  return ReadPrepared(file.Load(index, PreparationOf(request)), request);
}

PageRead ReadWorkImage(const PageRequest& request) { return ReadPrepared(PrepareBmpPage(PreparationOf(request)), request); }
