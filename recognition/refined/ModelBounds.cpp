// The bounds follow from the quantization: a feature is a whole number of
// 2^-16 within +-8, so one drawing adds at most 2^19 to a sum and 2^38 to a
// product; a letter of Count drawings can hold no more.
#include "recognition/refined/ModelBounds.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "core/Characters.h"
#include "recognition/refined/ModelFile.h"

namespace {

constexpr std::int64_t MostFeatureUnits = std::int64_t{8} << FeatureFractionBits;  // FeatureLimit * 2^16

[[noreturn]] void Damaged(const std::string& name, const std::string& what) {
  throw ModelFileError(name + " is damaged: " + what);
}

// "letter C", "letter q", "digit 5", "character %": the class as a reader knows it.
std::string LetterName(std::size_t letter) {
  const CharacterClass& c = Characters[letter];
  const char* kind = c.Kind == CharacterKind::Digit ? "digit " : c.Kind == CharacterKind::Punctuation ? "character " : "letter ";
  return kind + std::string(c.Text);
}

std::string Number(float value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

void CheckSums(const LetterSums& sums, std::size_t letter, const std::string& name) {
  // With Count <= 2^24 these products fit in 63 bits.
  if (sums.Count > MaxLetterDrawings) Damaged(name, LetterName(letter) + "'s drawing count is beyond 2^24");
  const auto count = static_cast<std::int64_t>(sums.Count);
  const std::int64_t mostSum = count * MostFeatureUnits;
  const std::int64_t mostProduct = count * MostFeatureUnits * MostFeatureUnits;
  // One flag, without a branch a number (a load checks some hundred
  // thousand sums): value + most, wrapping as unsigned, is within 2 most
  // exactly when value is within +-most.
  std::uint64_t beyond = 0;
  for (const std::int64_t sum : sums.Sum) {
    beyond |= static_cast<std::uint64_t>(sum) + static_cast<std::uint64_t>(mostSum) > 2 * static_cast<std::uint64_t>(mostSum);
  }
  for (const std::int64_t product : sums.Scatter) {
    beyond |= static_cast<std::uint64_t>(product) + static_cast<std::uint64_t>(mostProduct) > 2 * static_cast<std::uint64_t>(mostProduct);
  }
  for (std::size_t i = 0; i < sums.Sum.size(); ++i) beyond |= sums.Scatter[i * (i + 3) / 2] < 0;  // (i, i): a square's sum
  if (beyond != 0) {
    Damaged(name, LetterName(letter) + "'s sums are more than its " + std::to_string(sums.Count) + " drawings can give");
  }
}

void CheckFactors(const std::vector<float>& values, const std::string& whose, const std::string& name) {
  // One branchless pass; the first number at fault is sought only on a fault.
  int beyond = 0;
  for (const float value : values) beyond |= !(std::fabs(value) <= MaxFactorMagnitude);  // NaN too
  if (beyond == 0) return;
  for (const float value : values) {
    if (!std::isfinite(value)) Damaged(name, whose + " holds a number that is not finite");
    if (std::fabs(value) > MaxFactorMagnitude) Damaged(name, whose + " holds " + Number(value) + ", beyond any model's");
  }
}

}  // namespace

void CheckModelPath(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) throw ModelFileError("Cannot open model file " + path);
  if (S_ISDIR(status.st_mode)) throw ModelFileError("Model file " + path + " is a folder, not a model file");
  if (!S_ISREG(status.st_mode)) {
    throw ModelFileError("Model file " + path + " is not a regular file (a FIFO, a device or a socket)");
  }
  if (static_cast<std::uint64_t>(status.st_size) > MaxModelFileBytes) {
    throw ModelFileError("Model file " + path + " is " + std::to_string(status.st_size) +
                         " bytes, more than any model file (at most " + std::to_string(MaxModelFileBytes) + ")");
  }
}

void CheckModelBounds(const LetterModel& model, const std::string& name) {
  for (std::size_t letter = 0; letter < model.Sums.size(); ++letter) CheckSums(model.Sums[letter], letter, name);
  CheckFactors(model.Weight, "a feature weight", name);
  for (std::size_t letter = 0; letter < model.Letters.size(); ++letter) {
    const LetterGaussian& gaussian = model.Letters[letter];
    const std::string whose = LetterName(letter) + "'s Gaussian";
    CheckFactors({gaussian.Constant}, whose, name);
    CheckFactors(gaussian.Mean, whose, name);
    CheckFactors(gaussian.Factor, whose, name);
  }
  CheckFactors(model.SharedFactor, "the shared factor", name);
  for (std::size_t letter = 0; letter < model.SharedMeans.size(); ++letter) {
    CheckFactors(model.SharedMeans[letter], LetterName(letter) + "'s shared mean", name);
  }
}
