// The three ways into a read differ only in how the page reaches WorkImage;
// the rest is the reader's library.
#include "python/module/ModuleRead.h"

#include <mutex>
#include <stdexcept>
#include <utility>

#include "platform/Exception.h"
#include "python/module/WorkspaceLock.h"
#include "reader/LoadedPageRead.h"
#include "imaging/PageLoad.h"
#include "reader/RefinedScorer.h"

namespace {

// After the read: the workspace's fields, in the file's pixels as the JSON
// gives them.
PageResult CollectResult(std::vector<HuFeatures> features, const std::vector<RefinedChoice>* refined,
                         const PreparedPage& prepared, int pageCount) {
  const PageGeometry& geometry = prepared.Geometry;
  const bool mapped = !geometry.Identity();
  PageResult result;
  result.PageCount = pageCount;
  result.Width = mapped ? geometry.OriginalWidth : Workspace.WorkImage->Width();
  result.Height = mapped ? geometry.OriginalHeight : Workspace.WorkImage->Height();
  result.LabelCount = Workspace.LabelCount;
  result.AverageWidth = Workspace.AverageWidth;
  for (std::int32_t k = 1; k < Workspace.LabelCount; ++k) {
    const ComponentBox& box = Workspace.BoxTable[static_cast<std::size_t>(k)];
    result.Boxes.push_back(mapped ? ToOriginalBox(geometry, box) : box);
  }
  result.Text = Workspace.ResultText;
  result.Letters = InOriginalPixels(CollectPageReading(features, refined), geometry);
  result.Refined = refined != nullptr;
  result.Features = std::move(features);
  result.Prepared = prepared;
  return result;
}

// The refined reading: the page stage's letters, in the file's pixels.
PageResult ReadLoadedRefined(PreparedPage prepared, int pageCount, const LetterModel& model, bool rejects) {
  PageResult result;
  result.Layout = InOriginalPixels(ReadLoadedPageRefined(ModelScorer(model), std::move(prepared.Ink)), prepared.Geometry);
  result.Rejects = rejects;
  result.PageCount = pageCount;
  result.Width = result.Layout.Width;
  result.Height = result.Layout.Height;
  result.Letters = RefinedPageReading(result.Layout, rejects);
  for (const ComponentReading& letter : result.Letters.Components) {
    ComponentBox box = letter.Box;
    box.OrderKey = letter.Line;
    result.Boxes.push_back(box);
  }
  result.Text = LayoutText(result.Layout.Layout, false, rejects);
  result.Refined = true;
  result.Prepared = prepared;
  return result;
}

// The loaded page read as the reader reads it: exactly, or refined with model.
PageResult ReadLoaded(PreparedPage prepared, int pageCount, const LetterModel* model, bool rejects) {
  if (model != nullptr) return ReadLoadedRefined(std::move(prepared), pageCount, *model, rejects);
  std::vector<HuFeatures> features = ReadLoadedPage();
  return CollectResult(std::move(features), nullptr, prepared, pageCount);
}

PageResult ReadPageOf(const PageFile& file, int page, const PageOptions& options, const LetterModel* model,
                      bool rejects) {
  const int count = file.PageCount();
  if (page < 0 || page >= count) {
    // Named as Python and the reader name pages: from 1.
    throw std::out_of_range("no page " + std::to_string(page + 1) + " in a file of " + std::to_string(count) +
                            (count == 1 ? " page" : " pages"));
  }
  // The refined reading labels the 1-bit page: no 4-byte copy of it.
  PageOptions pageOptions = options;
  pageOptions.InkPage = model != nullptr;
  pageOptions.BlackAndWhite.EvenLight = model != nullptr;
  return ReadLoaded(file.Load(page, pageOptions), count, model, rejects);
}

// Under the lock: install the templates, read, and turn a failure into the
// reader's words (which may look at the page in the workspace).
template <class Read>
PageResult Locked(const TemplateSet& templates, Read read) {
  const std::lock_guard lock(WorkspaceMutex());
  try {
    templates.Install();
    return read();
  } catch (const std::out_of_range&) {
    throw;
  } catch (const std::exception& error) {
    throw Exception(ReaderMessage(error.what()));
  }
}

}  // namespace

PageResult ReadFilePage(const std::string& path, int page, const PageOptions& options, const TemplateSet& templates,
                        const LetterModel* model, bool rejects) {
  return Locked(templates, [&] { return ReadPageOf(PageFile(path, options.Fit), page, options, model, rejects); });
}

PageResult ReadBytesPage(std::vector<std::uint8_t> bytes, int page, const PageOptions& options,
                         const TemplateSet& templates, const LetterModel* model, bool rejects) {
  return Locked(templates, [&] { return ReadPageOf(PageFile(std::move(bytes)), page, options, model, rejects); });
}

PageResult ReadPixelPage(const PixelPage& pixels, const PageOptions& options, const TemplateSet& templates,
                         const LetterModel* model, bool rejects) {
  return Locked(templates, [&] {
    LoadPixelPage(pixels);
    PageOptions pageOptions = options;
    pageOptions.InkPage = model != nullptr;
    pageOptions.BlackAndWhite.EvenLight = model != nullptr;
    return ReadLoaded(PrepareBmpPage(pageOptions), 1, model, rejects);
  });
}
