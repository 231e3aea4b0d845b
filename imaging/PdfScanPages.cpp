// A scanned page is recognised by its content stream, not guessed from its
// size: the operators must be only q, Q, cm and one Do of an image, and
// the image's matrix must map it onto the whole crop box. Anything else
// (text, vector drawing, a second image, a form) is drawn at --pdf-dpi.
#include "imaging/PdfScanPages.h"

// qpdf's headers without its old smart pointer, which this file never uses.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <qpdf/QPDFExc.hh>

#include <cmath>
#include <string>
#include <vector>

#include "imaging/PdfPages.h"
#include "platform/Exception.h"

namespace {

// More tokens than a page that draws one picture needs.
constexpr int MostScanTokens = 64;
// How far the picture may miss the crop box, in points.
constexpr double BoxTolerance = 1.0;

// The content's tokens: the operators of a one-picture page and their
// numbers; anything else ends the parse with Plain false.
class OnePictureContent : public QPDFObjectHandle::ParserCallbacks {
 public:
  void handleObject(QPDFObjectHandle object) override {
    if (++tokens_ > MostScanTokens) Stop();
    if (object.isNumber()) {
      numbers_.push_back(object.getNumericValue());
    } else if (object.isName()) {
      name_ = object.getName();
    } else if (object.isOperator()) {
      const std::string op = object.getOperatorValue();
      if (op == "cm" && numbers_.size() == 6) {
        matrix_ = numbers_;
      } else if (op == "Do" && numbers_.empty() && !name_.empty() && drawn_.empty()) {
        drawn_ = name_;
      } else if (!((op == "q" || op == "Q") && numbers_.empty())) {
        Stop();
      }
      numbers_.clear();
      name_.clear();
    } else {
      Stop();
    }
  }
  void handleEOF() override {}

  bool Plain() const { return plain_ && !drawn_.empty() && matrix_.size() == 6; }
  const std::string& Drawn() const { return drawn_; }
  const std::vector<double>& Matrix() const { return matrix_; }

 private:
  void Stop() {
    plain_ = false;
    terminateParsing();
  }
  bool plain_ = true;
  int tokens_ = 0;
  std::vector<double> numbers_;
  std::vector<double> matrix_;  // the last cm's, the one in force at the Do
  std::string name_;
  std::string drawn_;
};

// Every value of a dictionary or array direct and plain (no stream, no
// reference a copy of its text would leave dangling).
bool AllDirect(QPDFObjectHandle object, int depth = 0) {
  if (object.isIndirect() || object.isStream() || depth > 4) return false;
  if (object.isArray()) {
    for (int i = 0; i < object.getArrayNItems(); ++i) {
      if (!AllDirect(object.getArrayItem(i), depth + 1)) return false;
    }
  }
  if (object.isDictionary()) {
    for (const std::string& key : object.getKeys()) {
      if (!AllDirect(object.getKey(key), depth + 1)) return false;
    }
  }
  return true;
}

// A single filter name (or an array of one), or none.
bool OneFilter(QPDFObjectHandle filter, std::string& name) {
  if (filter.isArray() && filter.getArrayNItems() == 1) filter = filter.getArrayItem(0);
  if (filter.isNull()) return true;
  if (!filter.isName()) return false;
  name = filter.getName().substr(1);
  return name == "CCITTFaxDecode" || name == "DCTDecode" || name == "FlateDecode";
}

// The image's stream for a searchable PDF, when it can go in as it is.
PdfPicture PictureAsItIs(QPDFObjectHandle image, int width, int height, double dpiX, double dpiY) {
  PdfPicture picture;
  QPDFObjectHandle dictionary = image.getDict();
  QPDFObjectHandle space = dictionary.getKey("/ColorSpace");
  QPDFObjectHandle bits = dictionary.getKey("/BitsPerComponent");
  QPDFObjectHandle parameters = dictionary.getKey("/DecodeParms");
  if (parameters.isArray() && parameters.getArrayNItems() == 1) parameters = parameters.getArrayItem(0);
  std::string filter;
  const bool grey = space.isNameAndEquals("/DeviceGray"), rgb = space.isNameAndEquals("/DeviceRGB");
  if ((!grey && !rgb) || !bits.isInteger() || (bits.getIntValue() != 1 && bits.getIntValue() != 8) ||
      (rgb && bits.getIntValue() != 8) || !OneFilter(dictionary.getKey("/Filter"), filter) ||
      dictionary.hasKey("/SMask") || dictionary.hasKey("/Mask") || dictionary.hasKey("/ImageMask") ||
      dictionary.hasKey("/Decode") || !(parameters.isNull() || (parameters.isDictionary() && AllDirect(parameters)))) {
    return picture;
  }
  const std::shared_ptr<Buffer> data = image.getRawStreamData();
  picture.Width = width;
  picture.Height = height;
  picture.Dpi = dpiX;
  picture.DpiY = dpiY;
  picture.Bits = static_cast<int>(bits.getIntValue());
  picture.Colour = rgb;
  picture.DecodeParms = parameters.isNull() ? std::string() : parameters.unparse();
  picture.Data.assign(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
  picture.Filter = filter;
  picture.AsItIs = true;
  return picture;
}

// qpdf's reason as one short line.
std::string Trimmed(const std::string& reason) {
  std::string line;
  for (const char c : reason) {
    if (line.size() >= 200) break;
    line += c == '\n' || c == '\r' || c == '\t' ? ' ' : c;
  }
  return line.empty() ? "unreadable" : line;
}

}  // namespace

PdfScanPages::PdfScanPages(const std::uint8_t* data, std::size_t size) : pdf_(std::make_unique<QPDF>()) {
  const auto damaged = [](const std::string& reason) {
    return Exception(std::string(PdfDamagedMessage) + ": " + Trimmed(reason));
  };
  try {
    pdf_->setSuppressWarnings(true);
    pdf_->setAttemptRecovery(false);
    pdf_->processMemoryFile("pdf", reinterpret_cast<const char*>(data), size);
    pdf_->getAllPages();
  } catch (const QPDFExc& error) {
    if (error.getErrorCode() == qpdf_e_password) throw Exception(PdfLockedMessage);
    throw damaged(error.getMessageDetail());
  } catch (const std::exception& error) {
    throw damaged(error.what());
  }
  if (pdf_->anyWarnings()) throw damaged(pdf_->getWarnings().front().getMessageDetail());
  encrypted_ = pdf_->isEncrypted();
}

PdfScanPages::~PdfScanPages() = default;

std::optional<PdfScanPage> PdfScanPages::ScanPage(int index) const {
  if (encrypted_) return std::nullopt;
  try {
    const std::vector<QPDFObjectHandle>& pages = pdf_->getAllPages();
    if (index < 0 || static_cast<std::size_t>(index) >= pages.size()) return std::nullopt;
    QPDFPageObjectHelper page(pages[static_cast<std::size_t>(index)]);
    QPDFObjectHandle rotate = page.getAttribute("/Rotate", false);
    if (rotate.isInteger() && rotate.getIntValue() % 360 != 0) return std::nullopt;
    if (!page.getFormXObjects().empty()) return std::nullopt;
    const std::map<std::string, QPDFObjectHandle> images = page.getImages();
    if (images.size() != 1) return std::nullopt;
    OnePictureContent content;
    page.parseContents(&content);
    if (!content.Plain() || content.Drawn() != images.begin()->first) return std::nullopt;
    const QPDFObjectHandle::Rectangle box = page.getCropBox(false, false).getArrayAsRectangle();
    const std::vector<double>& m = content.Matrix();  // [a b c d e f]: the unit square onto the picture's place
    const double boxWidth = box.urx - box.llx, boxHeight = box.ury - box.lly;
    if (m[1] != 0 || m[2] != 0 || std::fabs(m[0] - boxWidth) > BoxTolerance || std::fabs(m[3] - boxHeight) > BoxTolerance ||
        std::fabs(m[4] - box.llx) > BoxTolerance || std::fabs(m[5] - box.lly) > BoxTolerance) {
      return std::nullopt;
    }
    QPDFObjectHandle image = images.begin()->second;
    QPDFObjectHandle width = image.getDict().getKey("/Width"), height = image.getDict().getKey("/Height");
    if (!width.isInteger() || !height.isInteger() || width.getIntValue() <= 0 || height.getIntValue() <= 0 ||
        width.getIntValue() > 1000000 || height.getIntValue() > 1000000 || boxWidth <= 0 || boxHeight <= 0) {
      return std::nullopt;
    }
    PdfScanPage scan;
    scan.DpiX = static_cast<double>(width.getIntValue()) * 72.0 / boxWidth;
    scan.DpiY = static_cast<double>(height.getIntValue()) * 72.0 / boxHeight;
    scan.Picture = PictureAsItIs(image, static_cast<int>(width.getIntValue()), static_cast<int>(height.getIntValue()),
                                 scan.DpiX, scan.DpiY);
    return scan;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}
