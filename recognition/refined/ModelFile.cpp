/*
 * Turns a LetterModel into one block of little-endian bytes and back, and moves that block to and
 * from disk. Loading checks the path, maps the file or falls back to reading it, and hands the
 * bytes to ParseModel, which pulls every field through a bounds-checked Reader in the order
 * SerializeModel wrote them. The writer, the parser and BodySize each spell out the same layout,
 * so a change to one has to be made in all three. Direction and Bias are not stored; they are
 * derived again after the stored factors pass their checks.
 */
#include "recognition/refined/ModelFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <span>
#include <string_view>
#include <utility>

#include "recognition/refined/Crc32.h"
#include "recognition/refined/ModelBounds.h"
#include "recognition/refined/ModelFactors.h"

namespace {

constexpr char Magic[8] = {'Z', 'R', 'D', 'M', 'O', 'D', 'E', 'L'};
// Eight magic bytes and four of version come before the checksum, which makes its offset 12; the
// bytes it covers start at 16.
constexpr std::size_t ChecksumOffset = 12;
constexpr std::size_t HeaderSize = 28;
// Applied when writing: a longer name is cut to its first 1024 bytes, which keeps the length
// within its two-byte field.
constexpr std::uint32_t MaxFaceNameLength = 1024;

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  // Lowest byte first whatever the machine's own order: 300 goes out as 2C 01 00 00.
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutU64(std::vector<std::uint8_t>& out, std::uint64_t value) {
  for (int shift = 0; shift < 64; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutFloats(std::vector<std::uint8_t>& out, const std::vector<float>& values) {
  for (float value : values) {
    std::uint32_t bits = 0;
    // The bit pattern is copied, not the value converted, so a float comes back exactly as it was
    // stored.
    std::memcpy(&bits, &value, sizeof bits);
    PutU32(out, bits);
  }
}

// Reads forward through the bytes; running out is the file's truncation.
class Reader {
 public:
  // Both the bytes and the name are borrowed, so the caller's buffer and string must outlive the
  // reader.
  Reader(std::span<const std::uint8_t> bytes, const std::string& name) : bytes_(bytes), name_(name) {}

  std::uint64_t Unsigned(int size) {
    Need(static_cast<std::size_t>(size));
    std::uint64_t value = 0;
    // Byte i lands 8 * i bits up, so the two bytes 2C 01 read as 0x2C + 0x01 * 256 = 300.
    for (int i = 0; i < size; ++i) value |= static_cast<std::uint64_t>(bytes_[at_ + static_cast<std::size_t>(i)]) << (8 * i);
    at_ += static_cast<std::size_t>(size);
    return value;
  }
  std::uint32_t U32() { return static_cast<std::uint32_t>(Unsigned(4)); }
  std::int64_t I64() {
    const std::uint64_t bits = Unsigned(8);
    std::int64_t value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  std::vector<float> Floats(std::size_t count) {
    // Checked before the vector is made, so a length the file cannot back never turns into an
    // allocation.
    Need(count * 4);
    std::vector<float> values(count);
    if constexpr (std::endian::native == std::endian::little) {
      // On a little-endian machine the file's bytes already are the floats in memory, and one copy
      // replaces a decode for each number.
      std::memcpy(values.data(), bytes_.data() + at_, count * 4);
      at_ += count * 4;
    } else {
      for (float& value : values) {
        const std::uint32_t bits = U32();
        std::memcpy(&value, &bits, sizeof value);
      }
    }
    return values;
  }
  // Fills the vector at the size it already has; the caller sizes it first, and an empty one reads
  // nothing.
  void Int64s(std::vector<std::int64_t>& values) {
    Need(values.size() * 8);
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(values.data(), bytes_.data() + at_, values.size() * 8);
      at_ += values.size() * 8;
    } else {
      for (std::int64_t& value : values) value = I64();
    }
  }
  std::string Text(std::size_t length) {
    Need(length);
    std::string text(reinterpret_cast<const char*>(bytes_.data() + at_), length);
    at_ += length;
    return text;
  }
  void Need(std::size_t count) const {
    // at_ moves only after a successful Need, so it never passes the end and this subtraction
    // cannot wrap below zero.
    if (bytes_.size() - at_ < count) throw ModelFileError(name_ + " is truncated");
  }
  std::size_t Left() const { return bytes_.size() - at_; }

 private:
  std::span<const std::uint8_t> bytes_;
  const std::string& name_;
  std::size_t at_ = 0;
};

// Bytes after the face names of a model of n features: each letter's
// count, sums and scatter, the weights, each letter's Gaussian, the shared
// factor and the whitened means.
std::size_t BodySize(int n) {
  // With n = 2, t is 3: each class takes 48 bytes of count and sums, 24 of Gaussian and 8 of
  // whitened mean, and the file adds 8 bytes of weights and 12 of shared factor once.
  const std::size_t d = static_cast<std::size_t>(n), t = static_cast<std::size_t>(TriangleSize(n));
  return ClassCount * 8 * (1 + d + t) + 4 * d + ClassCount * 4 * (1 + d + t) + 4 * t + ClassCount * 4 * d;
}

[[noreturn]] void Damaged(const std::string& name, const std::string& what) {
  throw ModelFileError(name + " is damaged: " + what);
}

// Without a branch a number, so the loop runs in vector steps.
void RequireFinite(const std::vector<float>& values, const std::string& name) {
  int infinite = 0;
  // The comparison is negated on purpose: a NaN fails every ordering, so asking for "greater than
  // max" would let it through.
  for (float value : values) infinite |= !(std::fabs(value) <= std::numeric_limits<float>::max());  // NaN too
  if (infinite != 0) Damaged(name, "a factor that is not a finite number");
}

// A triangular factor's diagonal: positive, or the factor whitens nothing.
void RequirePositiveDiagonal(const std::vector<float>& factor, int n, const std::string& name) {
  for (int i = 0; i < n; ++i) {
    // Row i of the packed triangle starts at TriangleSize(i) and its diagonal is its last entry:
    // for row 2 that is 3 + 2 = 5.
    if (!(factor[static_cast<std::size_t>(TriangleSize(i) + i)] > 0.0f)) Damaged(name, "a factor with a diagonal that is not positive");
  }
}

}  // namespace

std::vector<std::uint8_t> SerializeModel(const LetterModel& model) {
  std::vector<std::uint8_t> out(Magic, Magic + sizeof Magic);
  PutU32(out, ModelFileVersion);
  PutU32(out, 0);  // the checksum, filled in last
  PutU32(out, static_cast<std::uint32_t>(model.GridSide));
  PutU32(out, static_cast<std::uint32_t>(model.Features()));
  PutU32(out, static_cast<std::uint32_t>(model.Faces.size()));
  for (const std::string& face : model.Faces) {
    const std::size_t length = face.size() < MaxFaceNameLength ? face.size() : MaxFaceNameLength;
    out.push_back(static_cast<std::uint8_t>(length));
    out.push_back(static_cast<std::uint8_t>(length >> 8));
    out.insert(out.end(), face.begin(), face.begin() + static_cast<std::ptrdiff_t>(length));
  }
  const std::string_view table = CharacterTable();
  PutU32(out, static_cast<std::uint32_t>(table.size()));
  out.insert(out.end(), table.begin(), table.end());
  for (const LetterSums& sums : model.Sums) {
    PutU64(out, sums.Count);
    // The cast keeps the two's complement bits, so -1 is written as eight FF bytes and I64 or
    // Int64s reads -1 back.
    for (std::int64_t value : sums.Sum) PutU64(out, static_cast<std::uint64_t>(value));
    for (std::int64_t value : sums.Scatter) PutU64(out, static_cast<std::uint64_t>(value));
  }
  PutFloats(out, model.Weight);
  for (const LetterGaussian& letter : model.Letters) {
    PutFloats(out, {letter.Constant});
    PutFloats(out, letter.Mean);
    PutFloats(out, letter.Factor);
  }
  PutFloats(out, model.SharedFactor);
  for (const std::vector<float>& mean : model.SharedMeans) PutFloats(out, mean);
  // Taken once everything else is in place, since it runs to the end of the buffer. Magic and
  // version lie before the covered bytes; ParseModel compares those two by value instead.
  const std::uint32_t checksum = Crc32(out.data() + ChecksumOffset + 4, out.size() - ChecksumOffset - 4);
  for (std::size_t i = 0; i < 4; ++i) out[ChecksumOffset + i] = static_cast<std::uint8_t>(checksum >> (8 * i));
  return out;
}

LetterModel ParseModel(std::span<const std::uint8_t> bytes, const std::string& name) {
  if (bytes.size() < sizeof Magic || std::memcmp(bytes.data(), Magic, sizeof Magic) != 0) {
    throw ModelFileError(name + " is not a model file");
  }
  Reader reader(bytes, name);
  reader.Text(sizeof Magic);
  const std::uint32_t version = reader.U32();
  // Settled before any later field is read, because the rest of the layout is only known for this
  // version.
  if (version != ModelFileVersion) {
    throw ModelFileError(name + " is a model file of version " + std::to_string(version) +
                         "; this program reads version " + std::to_string(ModelFileVersion));
  }
  reader.Need(HeaderSize - sizeof Magic - 4);
  const std::uint32_t checksum = reader.U32();
  const std::uint32_t side = reader.U32();
  const std::uint32_t features = reader.U32();
  const std::uint32_t faceCount = reader.U32();
  // Each face takes at least its two length bytes: a count the file cannot
  // hold is truncation, found before anything is read.
  reader.Need(static_cast<std::size_t>(faceCount) * 2);
  std::vector<std::string> faces;
  for (std::uint32_t f = 0; f < faceCount; ++f) faces.push_back(reader.Text(reader.Unsigned(2)));
  const std::uint32_t tableLength = reader.U32();
  const std::string table = reader.Text(tableLength);
  const bool sideFits = side >= 1 && side <= static_cast<std::uint32_t>(MaxGridSide);
  // Asked before the checksum, so a file cut short is reported as truncated and not as failing its
  // checksum. The size is only worked out for a side in range and a matching table; otherwise the
  // stored numbers say nothing reliable about the length, and the checksum gets the first word.
  if (sideFits && table == CharacterTable()) reader.Need(BodySize(FeatureCount(static_cast<int>(side))));
  if (Crc32(bytes.data() + ChecksumOffset + 4, bytes.size() - ChecksumOffset - 4) != checksum) {
    throw ModelFileError(name + " fails its checksum");
  }
  // Content checks wait until the checksum has passed, so an accidentally changed byte is reported
  // as such and "damaged" is left for files whose checksum agrees with impossible contents.
  if (!sideFits) Damaged(name, "a grid side outside 1..8");
  if (table != CharacterTable()) throw ModelFileError(name + " is drawn for other characters than this program reads");
  // Besides the empty model this gives Sum and Scatter their sizes, which decide how much Int64s
  // reads below.
  LetterModel model = EmptyModel(static_cast<int>(side));
  const int n = model.Features();
  if (features != static_cast<std::uint32_t>(n)) Damaged(name, "a feature count that does not fit its grid");
  model.Faces = std::move(faces);
  for (LetterSums& sums : model.Sums) {
    reader.Need(8 * (1 + sums.Sum.size() + sums.Scatter.size()));
    sums.Count = reader.Unsigned(8);
    // Two is the fewest DeriveFactors accepts as well. The upper end keeps the permitted sums
    // inside 64 bits: 2^24 drawings * 2^38 is 2^62.
    if (sums.Count < 2 || sums.Count > MaxLetterDrawings) Damaged(name, "a character's drawing count outside 2..2^24");
    reader.Int64s(sums.Sum);
    reader.Int64s(sums.Scatter);
  }
  model.Weight = reader.Floats(static_cast<std::size_t>(n));
  RequireFinite(model.Weight, name);
  for (float weight : model.Weight) {
    if (!(weight > 0.0f)) Damaged(name, "a feature weight that is not positive");
  }
  for (LetterGaussian& letter : model.Letters) {
    letter.Constant = reader.Floats(1)[0];
    letter.Mean = reader.Floats(static_cast<std::size_t>(n));
    letter.Factor = reader.Floats(static_cast<std::size_t>(TriangleSize(n)));
    RequireFinite({letter.Constant}, name);
    RequireFinite(letter.Mean, name);
    RequireFinite(letter.Factor, name);
    RequirePositiveDiagonal(letter.Factor, n, name);
  }
  model.SharedFactor = reader.Floats(static_cast<std::size_t>(TriangleSize(n)));
  RequireFinite(model.SharedFactor, name);
  RequirePositiveDiagonal(model.SharedFactor, n, name);
  for (std::vector<float>& mean : model.SharedMeans) {
    mean = reader.Floats(static_cast<std::size_t>(n));
    RequireFinite(mean, name);
  }
  // The earlier size check only sets a minimum; this one makes the length exact.
  if (reader.Left() != 0) Damaged(name, "bytes after the last factor");
  // Must come before DeriveShortlist, which sums products of these factors and means and narrows
  // them to float: with each within 1e6, a product is at most 1e12, far inside float's range.
  CheckModelBounds(model, name);
  DeriveShortlist(model);
  return model;
}

namespace {

// The file's pages mapped and filled at once: no copy, and no fault a page
// as a buffer of megabytes would take.
class MappedFile {
 public:
  MappedFile(int descriptor, std::size_t size) : size_(size) {
    void* at = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, descriptor, 0);
    // A failed mapping is not an error here: bytes_ stays null, and the caller takes that as the
    // sign to read the file instead.
    if (at != MAP_FAILED) bytes_ = static_cast<const std::uint8_t*>(at);
  }
  ~MappedFile() {
    if (bytes_ != nullptr) munmap(const_cast<std::uint8_t*>(bytes_), size_);
  }
  // A copy would unmap the same pages a second time.
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  const std::uint8_t* Bytes() const { return bytes_; }

 private:
  const std::uint8_t* bytes_ = nullptr;
  std::size_t size_;
};

struct Descriptor {
  int Value;
  ~Descriptor() {
    if (Value >= 0) close(Value);
  }
};

}  // namespace

LetterModel LoadModelFile(const std::string& path) {
  CheckModelPath(path);
  const Descriptor file{open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.Value < 0) throw ModelFileError("Cannot open model file " + path);
  // The size the file has now: nothing is read or allocated beyond it.
  struct stat status {};
  // Asked of the open descriptor and not the path, so the size belongs to the very file that is
  // read, even if the path has since been given to another.
  if (fstat(file.Value, &status) != 0 || status.st_size < 0) throw ModelFileError("Cannot read model file " + path);
  const auto size = static_cast<std::size_t>(status.st_size);
  const std::string name = "Model file " + path;
  // mmap refuses a length of zero. An empty file skips it and the read loop too, and ParseModel
  // then refuses it as no model file.
  if (size > 0) {
    const MappedFile mapped(file.Value, size);
    // The mapping ends with this return, which is fine because the model holds its own copies of
    // all it read.
    if (mapped.Bytes() != nullptr) return ParseModel({mapped.Bytes(), size}, name);
  }
  // Where the file cannot be mapped: one read into unzeroed bytes.
  const auto bytes = std::unique_ptr<std::uint8_t[]>(new std::uint8_t[size + 1]);
  std::size_t got = 0;
  while (got < size) {
    const ssize_t count = read(file.Value, bytes.get() + got, size - got);
    // A read may return fewer bytes than asked, so the loop goes on from got; zero before size is
    // reached means the file has become shorter since fstat.
    if (count <= 0) throw ModelFileError("Cannot read model file " + path);
    got += static_cast<std::size_t>(count);
  }
  return ParseModel({bytes.get(), size}, name);
}

void WriteModelFile(const std::string& path, const LetterModel& model) {
  // Serialized before the file is opened, since opening truncates it: should this step throw, the
  // old file is still whole.
  const std::vector<std::uint8_t> bytes = SerializeModel(model);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so a full disk may only show here; the one test after
  // it covers open, write and close.
  file.close();
  if (!file) throw ModelFileError("Cannot write model file " + path);
}
