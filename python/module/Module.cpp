// zerdali._zerdali: the extension the zerdali package wraps. It takes
// Python's sources apart (path, bytes, pixel array), releases the GIL for
// the read and hands back plain Python values; the package builds its
// result objects and chooses the default templates.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <climits>
#include <cstdint>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "python/module/ModuleRead.h"
#include "recognition/refined/ModelFile.h"
#include "imaging/EncodedImage.h"
#include "imaging/ImageMessages.h"
#include "imaging/PageLimits.h"
#include "imaging/PageOptions.h"

namespace py = pybind11;

namespace {

// Raised as zerdali.ReadError with the program's message.
class ReadFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <class Read>
PageResult WithoutGil(Read read) {
  try {
    const py::gil_scoped_release release;
    return read();
  } catch (const std::out_of_range& error) {
    throw py::index_error(error.what());
  } catch (const std::exception& error) {
    throw ReadFailure(error.what());
  }
}

// The reader's page options by their Python names, onto its own structure
// through its own parser, so both take the same values with the same
// defaults: invert, no_invert and fit are flags (a bool), binarize and deskew take
// the option's value (deskew also a bool for auto or off), pdf_dpi a number.
PageOptions PageOptionsFrom(const py::dict& options, PageBudget& budget) {
  PageOptions page;
  for (const auto& [key, value] : options) {
    const std::string name = py::str(key);
    const std::string word = "--" + name;
    std::string reason;
    if (name == "invert" || name == "fit" || name == "no_invert") {
      if (!py::isinstance<py::bool_>(value)) throw py::type_error("zerdali.read: " + name + " is True or False");
      if (value.cast<bool>()) reason = ApplyPageOption(page, name == "no_invert" ? "--no-invert" : word, nullptr);
    } else if (name == "pdf_dpi") {
      if (!py::isinstance<py::int_>(value) || py::isinstance<py::bool_>(value)) {
        throw py::type_error("zerdali.read: pdf_dpi is a whole number");
      }
      reason = ApplyPageOption(page, "--pdf-dpi", std::string(py::str(value)).c_str());
    } else if (name == "binarize" || name == "deskew") {
      std::string text = py::str(value);
      if (name == "deskew" && py::isinstance<py::bool_>(value)) text = value.cast<bool>() ? "auto" : "off";
      reason = ApplyPageOption(page, word, text.c_str());
    } else if (name == "max_marks" || name == "max_seconds") {
      // Whole numbers from 0 (0: no bound), as the reader's --max-marks.
      const bool whole = py::isinstance<py::int_>(value) && !py::isinstance<py::bool_>(value);
      if (!whole || value.cast<py::int_>() < py::int_(0) || value.cast<py::int_>() > py::int_(std::int64_t{1} << 53)) {
        throw py::value_error("zerdali.read: " + name + " is a whole number from 0 (0: no bound), not " +
                              std::string(py::repr(value)));
      }
      const auto number = value.cast<std::uint64_t>();
      if (name == "max_marks") {
        budget.MostMarks = number;
        budget.ByPage = false;
      }
      else budget.MostSeconds = static_cast<double>(number);
    } else {
      throw py::type_error("zerdali.read: unknown option " + name);
    }
    if (!reason.empty()) throw py::value_error("zerdali.read: " + reason);
  }
  return page;
}

py::tuple BoxTuple(const ComponentBox& box) {
  return py::make_tuple(box.MinX, box.MinY, box.MaxX, box.MaxY, box.OrderKey);
}

py::tuple InvariantsTuple(const HuFeatures& features) {
  py::tuple out(7);
  for (std::size_t slot = 1; slot <= 7; ++slot) out[slot - 1] = py::float_(static_cast<double>(features[slot]));
  return out;
}

// What the JSON adds for a page the read did not see as the file has it
// (PageReportJson): empty for a page read as decoded.
py::dict PreparationDict(const PreparedPage& prepared) {
  py::dict out;
  if (!prepared.Changed()) return out;
  out["binarize"] = prepared.BlackAndWhite.Method;
  if (prepared.BlackAndWhite.Threshold >= 0) out["threshold"] = prepared.BlackAndWhite.Threshold;
  if (prepared.SkewMeasured) {
    out["skew_degrees"] = prepared.SkewDegrees;
    out["turned"] = prepared.Geometry.TurnedDegrees != 0.0;
  }
  if (prepared.Geometry.Scale != 1.0) out["scale"] = prepared.Geometry.Scale;
  return out;
}

py::tuple BoxOf(const PageBox& box) { return py::make_tuple(box.MinX, box.MinY, box.MaxX, box.MaxY); }

py::list BoxList(const std::vector<PageBox>& boxes) {
  py::list out;
  for (const PageBox& box : boxes) out.append(BoxOf(box));
  return out;
}

// The refined reading's page stage as the reader's JSON gives it: lines of
// words, cuts, joins and specks, each with its boxes.
void AddLayout(const PageLayout& layout, bool rejects, py::dict& out) {
  py::list lines;
  for (const TextLine& line : layout.Lines) {
    py::list words;
    for (std::size_t from = 0; from < line.Glyphs.size();) {
      PageBox box;
      std::string text;
      std::size_t to = from;
      do {
        box = Enclosing(box, line.Glyphs[to].Box);
        text.push_back(GlyphCharacter(line.Glyphs[to], rejects));
        ++to;
      } while (to < line.Glyphs.size() && !line.Glyphs[to].StartsWord);
      py::dict word;
      word["box"] = BoxOf(box);
      word["text"] = text;
      words.append(word);
      from = to;
    }
    py::dict entry;
    entry["box"] = BoxOf(line.Box);
    entry["words"] = words;
    lines.append(entry);
  }
  py::list cuts;
  for (const MarkCut& cut : layout.Cuts) {
    py::dict entry;
    entry["mark"] = BoxOf(cut.Whole);
    entry["parts"] = BoxList(cut.Parts);
    cuts.append(entry);
  }
  py::list joins;
  for (const MarkJoin& join : layout.Joins) {
    py::dict entry;
    entry["marks"] = BoxList(join.Marks);
    entry["joined"] = BoxOf(join.Joined);
    joins.append(entry);
  }
  out["lines"] = lines;
  out["cuts"] = cuts;
  out["joins"] = joins;
  out["specks"] = BoxList(layout.Specks);
}

py::dict ResultDict(const PageResult& result) {
  py::list boxes;
  for (const ComponentBox& box : result.Boxes) boxes.append(BoxTuple(box));
  py::list features;
  for (const HuFeatures& invariants : result.Features) features.append(InvariantsTuple(invariants));
  py::list letters;
  for (const ComponentReading& letter : result.Letters.Components) {
    const ComponentBox& box = letter.Box;
    // The refined reading's letters carry the classifier's score instead.
    const double distance = result.Refined ? letter.Score : static_cast<double>(letter.Distance);
    letters.append(py::make_tuple(std::string(1, letter.Letter), py::make_tuple(box.MinX, box.MinY, box.MaxX, box.MaxY),
                                  distance, letter.Confidence));
  }
  py::dict out;
  out["pages"] = result.PageCount;
  out["width"] = result.Width;
  out["height"] = result.Height;
  out["components"] = result.Refined ? static_cast<std::int64_t>(result.Layout.MarkCount) : result.LabelCount - 1;
  out["label_count"] = result.LabelCount;
  out["average_width"] = result.AverageWidth;
  out["boxes"] = boxes;
  out["features"] = features;
  out["text"] = result.Text;
  out["letters"] = letters;
  out["preparation"] = PreparationDict(result.Prepared);
  out["reading"] = result.Refined ? "refined" : "exact";
  // What the page stage's budget left out; empty when the page was read whole.
  out["unread"] = result.Refined ? result.Layout.Layout.CutNote : std::string();
  if (result.Refined) AddLayout(result.Layout.Layout, result.Rejects, out);
  return out;
}

// A pixel array's page over the reader's limit, refused in the reader's
// words with its size as given.
void RefuseOverLimit(py::ssize_t width, py::ssize_t height, bool fit) {
  constexpr auto limit = static_cast<py::ssize_t>(MaxPageSide);
  if (width <= limit && height <= limit) return;
  if (width <= INT_MAX && height <= INT_MAX) {
    throw ReadFailure(PageOverLimitMessage(static_cast<int>(width), static_cast<int>(height), fit));
  }
  throw ReadFailure("page is " + std::to_string(width) + " x " + std::to_string(height) + " pixels, over the reader's limit of " +
                    std::to_string(MaxPageSide) + " x " + std::to_string(MaxPageSide) + ", and more than --fit scales down");
}

PixelKind KindOf(const py::array& pixels) {
  const bool oneChannel = pixels.ndim() == 2;
  const bool threeChannels = pixels.ndim() == 3 && pixels.shape(2) == 3;
  if (pixels.dtype().is(py::dtype::of<bool>()) && oneChannel) return PixelKind::Black;
  if (pixels.dtype().is(py::dtype::of<std::uint8_t>())) {
    if (oneChannel) return PixelKind::Grey;
    if (threeChannels) return PixelKind::Rgb;
  }
  throw py::type_error("zerdali.read: a pixel array is H x W x 3 uint8 (RGB), H x W uint8 (grey) or H x W bool "
                       "(True black), not " + std::string(py::str(pixels.dtype())) + " of shape " +
                       std::string(py::str(pixels.attr("shape"))));
}

// A loaded model of the refined reading; read-only once built, so reads
// share it without copying.
struct ReadingModel {
  std::shared_ptr<const LetterModel> Model;
};

// "every" or "capitals", as zerdali-read's --characters takes them.
CharacterSet CharactersFrom(const std::string& name) {
  if (name == "every") return CharacterSet::Every;
  if (name == "capitals") return CharacterSet::Capitals;
  throw py::value_error("zerdali.read: characters is every or capitals, not '" + name + "'");
}

py::dict ReadPath(const std::string& path, std::int64_t page, const TemplateSet* templates, const ReadingModel* model,
                  const py::dict& options, bool rejects, const std::string& characters) {
  const CharacterSet set = CharactersFrom(characters);
  PageBudget budget;
  const PageOptions pageOptions = PageOptionsFrom(options, budget);
  const LetterModel* letters = model ? model->Model.get() : nullptr;
  return ResultDict(WithoutGil([&] { return ReadFilePage(path, page, pageOptions, templates, letters, rejects, budget, set); }));
}

py::dict ReadBytes(const py::bytes& bytes, std::int64_t page, const TemplateSet* templates, const ReadingModel* model,
                   const py::dict& options, bool rejects, const std::string& characters) {
  const CharacterSet set = CharactersFrom(characters);
  const LetterModel* letters = model ? model->Model.get() : nullptr;
  PageBudget budget;
  const PageOptions pageOptions = PageOptionsFrom(options, budget);
  const std::string_view data(bytes);  // the bytes object outlives the read
  return ResultDict(WithoutGil([&] {
    const auto* first = reinterpret_cast<const std::uint8_t*>(data.data());
    return ReadBytesPage(std::vector<std::uint8_t>(first, first + data.size()), page, pageOptions, templates, letters, rejects,
                         budget, set);
  }));
}

py::dict ReadPixels(const py::array& pixels, const TemplateSet* templates, const ReadingModel* model,
                    const py::dict& options, bool rejects, const std::string& characters) {
  const CharacterSet set = CharactersFrom(characters);
  const LetterModel* letters = model ? model->Model.get() : nullptr;
  PageBudget budget;
  const PageOptions pageOptions = PageOptionsFrom(options, budget);
  const PixelKind kind = KindOf(pixels);
  // The size before any copy: a broadcast view may stand for more pixels
  // than memory holds.
  RefuseOverLimit(pixels.shape(1), pixels.shape(0), pageOptions.Fit);
  // A C-ordered copy only when the caller's array is not one already.
  const py::array rows = py::array::ensure(pixels, py::array::c_style);
  if (!rows) throw py::error_already_set();
  const PixelPage page{static_cast<const std::uint8_t*>(rows.data()), static_cast<std::size_t>(rows.shape(0)),
                       static_cast<std::size_t>(rows.shape(1)), kind};
  return ResultDict(WithoutGil([&] { return ReadPixelPage(page, pageOptions, templates, letters, rejects, budget, set); }));
}

}  // namespace

PYBIND11_MODULE(_zerdali, module) {
  module.doc() = "The read of zerdali-read, bit for bit, from Python; see the zerdali package.";
  py::register_exception<ReadFailure>(module, "ReadError");
  // A bad page gives its one ReadError, not the imaging library's own lines.
  QuietImagingLibrary();

  py::class_<TemplateSet>(module, "TemplateSet")
      .def(py::init([](const std::string& folder) {
             try {
               const py::gil_scoped_release release;
               return new TemplateSet(folder);
             } catch (const std::exception& error) {
               throw ReadFailure(error.what());
             }
           }),
           py::arg("folder"))
      .def_property_readonly("folder", &TemplateSet::Folder)
      .def_property_readonly("width", &TemplateSet::Width)
      .def_property_readonly("height", &TemplateSet::Height)
      .def("invariants", [](const TemplateSet& set, std::size_t index) { return InvariantsTuple(set.Features(index)); },
           py::arg("index"));

  py::class_<ReadingModel>(module, "ReadingModel")
      .def(py::init([](const std::string& path) {
             try {
               const py::gil_scoped_release release;
               return new ReadingModel{std::make_shared<const LetterModel>(LoadModelFile(path))};
             } catch (const std::exception& error) {
               throw ReadFailure(error.what());
             }
           }),
           py::arg("path"));

  module.def("read_path", &ReadPath, py::arg("path"), py::arg("page"), py::arg("templates").none(true), py::arg("model").none(true),
             py::arg("options"), py::arg("rejects") = true, py::arg("characters") = "every");
  module.def("read_bytes", &ReadBytes, py::arg("data"), py::arg("page"), py::arg("templates").none(true),
             py::arg("model").none(true), py::arg("options"), py::arg("rejects") = true, py::arg("characters") = "every");
  module.def("read_pixels", &ReadPixels, py::arg("pixels"), py::arg("templates").none(true), py::arg("model").none(true),
             py::arg("options"), py::arg("rejects") = true, py::arg("characters") = "every");
}
