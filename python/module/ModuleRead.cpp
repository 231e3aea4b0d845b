// The three ways into a read differ only in how the page reaches the
// reading room; the rest is the room's, as for the reader.
#include "python/module/ModuleRead.h"

#include <mutex>
#include <stdexcept>
#include <utility>

#include "platform/Exception.h"
#include "python/module/WorkspaceLock.h"
#include "imaging/PageLoad.h"
#include "reading/PageFiles.h"
#include "reading/ReadPage.h"
#include "reading/ReaderMessages.h"

namespace {

// The exact reading: the workspace's fields after the read, in the file's
// pixels as the JSON gives them.
PageResult ExactResult(PageRead read, int pageCount) {
  const PreparedPage& prepared = read.Prepared;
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
  result.Letters = InOriginalPixels(CollectPageReading(read.Features), geometry);
  result.Features = std::move(read.Features);
  result.Prepared = prepared;
  return result;
}

// The default reading: the page stage's letters, in the file's pixels.
PageResult DefaultResult(PageRead read, int pageCount, bool rejects) {
  PageResult result;
  result.Layout = std::move(read.Layout);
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
  result.Prepared = std::move(read.Prepared);
  return result;
}

// The room's request: exactly, or the default reading with model.
PageRequest RequestOf(const PageOptions& options, const LetterModel* model, const PageBudget& budget,
                      CharacterSet characters) {
  PageRequest request;
  request.Characters = characters;
  request.Reading = model != nullptr ? ReadingKind::Refined : ReadingKind::Exact;
  request.Page = options;
  request.Model = model;
  request.Budget = budget;
  return request;
}

PageResult ResultOf(PageRead read, int pageCount, const LetterModel* model, bool rejects) {
  return model != nullptr ? DefaultResult(std::move(read), pageCount, rejects) : ExactResult(std::move(read), pageCount);
}

PageResult ReadPageOf(const PageFile& file, std::int64_t page, const PageOptions& options, const LetterModel* model,
                      bool rejects, const PageBudget& budget, CharacterSet characters) {
  const int count = file.PageCount();
  if (page < 0 || page >= count) {
    // Named as Python and the reader name pages: from 1.
    throw std::out_of_range("no page " + std::to_string(page + 1) + " in a file of " + std::to_string(count) +
                            (count == 1 ? " page" : " pages"));
  }
  return ResultOf(ReadPage(file, static_cast<int>(page), RequestOf(options, model, budget, characters)), count, model, rejects);
}

// Under the lock: install the templates the exact reading needs (the
// default reading needs none), read, and turn a failure into the reader's
// words (which may look at the page in the workspace).
template <class Read>
PageResult Locked(const TemplateSet* templates, const LetterModel* model, Read read) {
  const std::lock_guard lock(WorkspaceMutex());
  try {
    if (model == nullptr) {
      if (templates == nullptr) throw std::logic_error("the exact reading needs its templates");
      templates->Install();
    }
    return read();
  } catch (const std::out_of_range&) {
    throw;
  } catch (const std::exception& error) {
    throw Exception(ReaderMessage(error.what()));
  }
}

}  // namespace

PageResult ReadFilePage(const std::string& path, std::int64_t page, const PageOptions& options,
                        const TemplateSet* templates, const LetterModel* model, bool rejects, const PageBudget& budget,
                        CharacterSet characters) {
  return Locked(templates, model,
                [&] {
                  // The default reading takes a BMP as its grey page (PageFile's greyBmp).
                  const bool greyBmp = model != nullptr && options.BlackAndWhite.Mode != BinarizeMode::None;
                  return ReadPageOf(OpenPageFile(path, options.Fit, greyBmp), page, options, model, rejects, budget,
                                    characters);
                });
}

PageResult ReadBytesPage(std::vector<std::uint8_t> bytes, std::int64_t page, const PageOptions& options,
                         const TemplateSet* templates, const LetterModel* model, bool rejects, const PageBudget& budget,
                         CharacterSet characters) {
  return Locked(templates, model,
                [&] { return ReadPageOf(PageFile(std::move(bytes)), page, options, model, rejects, budget, characters); });
}

PageResult ReadPixelPage(const PixelPage& pixels, const PageOptions& options, const TemplateSet* templates,
                         const LetterModel* model, bool rejects, const PageBudget& budget, CharacterSet characters) {
  return Locked(templates, model, [&] {
    // The default reading takes a black-and-white page as the PBM file of
    // its pixels: a bit a pixel where the window's bitmap takes four bytes.
    if (model != nullptr && pixels.Kind == PixelKind::Black) {
      return ReadPageOf(PageFile(PixelPageAsPbm(pixels)), 0, options, model, rejects, budget, characters);
    }
    LoadPixelPage(pixels);
    return ResultOf(ReadWorkImage(RequestOf(options, model, budget, characters)), 1, model, rejects);
  });
}
