#include "recognition/refined/ModelFile.h"

#include <cmath>
#include <cstring>
#include <fstream>

#include "recognition/refined/Crc32.h"

namespace {

constexpr char Magic[8] = {'Z', 'R', 'D', 'M', 'O', 'D', 'E', 'L'};
constexpr std::size_t ChecksumOffset = 12;
constexpr std::size_t HeaderSize = 60;
constexpr std::size_t PointSize = 7 * 4 + 1;
constexpr std::uint32_t MaxFaceNameLength = 1024;

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutFloat(std::vector<std::uint8_t>& out, float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  PutU32(out, bits);
}

// Reads forward through the bytes; running out is the file's truncation.
class Reader {
 public:
  Reader(const std::vector<std::uint8_t>& bytes, const std::string& name) : bytes_(bytes), name_(name) {}

  std::uint32_t U32() {
    Need(4);
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(bytes_[at_ + static_cast<std::size_t>(i)]) << (8 * i);
    at_ += 4;
    return value;
  }
  std::uint16_t U16() {
    Need(2);
    const auto value = static_cast<std::uint16_t>(bytes_[at_] | (bytes_[at_ + 1] << 8));
    at_ += 2;
    return value;
  }
  float Float() {
    const std::uint32_t bits = U32();
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  std::uint8_t Byte() {
    Need(1);
    return bytes_[at_++];
  }
  std::string Text(std::size_t length) {
    Need(length);
    std::string text(reinterpret_cast<const char*>(bytes_.data() + at_), length);
    at_ += length;
    return text;
  }
  void Need(std::size_t count) const {
    if (bytes_.size() - at_ < count) throw ModelFileError(name_ + " is truncated");
  }
  std::size_t Left() const { return bytes_.size() - at_; }

 private:
  const std::vector<std::uint8_t>& bytes_;
  const std::string& name_;
  std::size_t at_ = 0;
};

[[noreturn]] void Damaged(const std::string& name, const std::string& what) {
  throw ModelFileError(name + " is damaged: " + what);
}

}  // namespace

std::vector<std::uint8_t> SerializeModel(const RefinedModel& model) {
  std::vector<std::uint8_t> out(Magic, Magic + sizeof Magic);
  PutU32(out, ModelFileVersion);
  PutU32(out, 0);  // the checksum, filled in last
  PutU32(out, model.Neighbours);
  PutFloat(out, model.HalfConfidenceDistance);
  for (float s : model.Scale) PutFloat(out, s);
  PutU32(out, static_cast<std::uint32_t>(model.Faces.size()));
  PutU32(out, static_cast<std::uint32_t>(model.Points.size()));
  for (const std::string& face : model.Faces) {
    const std::size_t length = face.size() < MaxFaceNameLength ? face.size() : MaxFaceNameLength;
    out.push_back(static_cast<std::uint8_t>(length));
    out.push_back(static_cast<std::uint8_t>(length >> 8));
    out.insert(out.end(), face.begin(), face.begin() + static_cast<std::ptrdiff_t>(length));
  }
  for (const StoredPoint& point : model.Points) {
    for (float phi : point.Phi) PutFloat(out, phi);
    out.push_back(point.Letter);
  }
  const std::uint32_t checksum = Crc32(out.data() + ChecksumOffset + 4, out.size() - ChecksumOffset - 4);
  for (std::size_t i = 0; i < 4; ++i) out[ChecksumOffset + i] = static_cast<std::uint8_t>(checksum >> (8 * i));
  return out;
}

RefinedModel ParseModel(const std::vector<std::uint8_t>& bytes, const std::string& name) {
  if (bytes.size() < sizeof Magic || std::memcmp(bytes.data(), Magic, sizeof Magic) != 0) {
    throw ModelFileError(name + " is not a model file");
  }
  Reader reader(bytes, name);
  reader.Text(sizeof Magic);
  const std::uint32_t version = reader.U32();
  if (version != ModelFileVersion) {
    throw ModelFileError(name + " is a model file of version " + std::to_string(version) +
                         "; this program reads version " + std::to_string(ModelFileVersion));
  }
  reader.Need(HeaderSize - sizeof Magic - 4);
  const std::uint32_t checksum = reader.U32();

  RefinedModel model;
  model.Neighbours = reader.U32();
  model.HalfConfidenceDistance = reader.Float();
  for (float& s : model.Scale) s = reader.Float();
  const std::uint32_t faceCount = reader.U32();
  const std::uint32_t pointCount = reader.U32();
  // Each face takes at least its two length bytes: a count the file cannot
  // hold is truncation, found before anything is reserved.
  reader.Need(static_cast<std::size_t>(faceCount) * 2);
  for (std::uint32_t f = 0; f < faceCount; ++f) model.Faces.push_back(reader.Text(reader.U16()));
  reader.Need(static_cast<std::size_t>(pointCount) * PointSize);

  if (Crc32(bytes.data() + ChecksumOffset + 4, bytes.size() - ChecksumOffset - 4) != checksum) {
    throw ModelFileError(name + " fails its checksum");
  }

  model.Points.resize(pointCount);
  for (StoredPoint& point : model.Points) {
    for (float& phi : point.Phi) {
      phi = reader.Float();
      if (!std::isfinite(phi)) Damaged(name, "an invariant is not a finite number");
    }
    point.Letter = reader.Byte();
    if (point.Letter > 25) Damaged(name, "a letter beyond Z");
  }
  if (reader.Left() != 0) Damaged(name, "bytes after the last point");
  if (pointCount == 0) Damaged(name, "no points");
  if (model.Neighbours < 1 || model.Neighbours > MaxNeighbours) Damaged(name, "a neighbour count outside 1..8");
  for (float s : model.Scale) {
    if (!(s > 0.0f) || !std::isfinite(s)) Damaged(name, "a scale that is not a positive number");
  }
  if (!(model.HalfConfidenceDistance > 0.0f) || !std::isfinite(model.HalfConfidenceDistance)) {
    Damaged(name, "a confidence scale that is not a positive number");
  }
  return model;
}

RefinedModel LoadModelFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) throw ModelFileError("Cannot open model file " + path);
  // One read of the size the file has now: nothing is allocated beyond it.
  const std::streamoff size = file.tellg();
  if (size < 0) throw ModelFileError("Cannot read model file " + path);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  file.seekg(0);
  file.read(reinterpret_cast<char*>(bytes.data()), size);
  if (file.gcount() != size) throw ModelFileError("Cannot read model file " + path);
  return ParseModel(bytes, "Model file " + path);
}

void WriteModelFile(const std::string& path, const RefinedModel& model) {
  const std::vector<std::uint8_t> bytes = SerializeModel(model);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) throw ModelFileError("Cannot write model file " + path);
}
