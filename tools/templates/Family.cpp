// The split rule lives here and nowhere else: a size is held out as a whole
// (every kind, every phase), and so is a phase (the odd eighths), so no
// held-out rendering shares its size or its phase with anything the search
// sees.
#include "tools/templates/Family.h"

#include <algorithm>

namespace {

// The order here is the order of the requests within each letter and size. A new kind needs an
// entry as well as a higher RendererKindCount: an element left out would be zero-initialised and
// repeat TrueTypeMono.
constexpr RendererKind AllKinds[RendererKindCount] = {
    RendererKind::TrueTypeMono, RendererKind::AutoNormal,     RendererKind::AutoLight,
    RendererKind::AutoMono,     RendererKind::UnhintedMono,   RendererKind::UnhintedGray50,
    RendererKind::HintedGray50};

constexpr int TrainingPhases[] = {0, 2, 4, 6};  // quarters, in eighths
constexpr int HeldOutPhases[] = {1, 3, 5, 7};   // the odd eighths

// Appends 37 requests for one letter at one size when given four phases: one for each of the five
// hinted kinds, and 4 x 4 phase pairs for each of the two unhinted ones.
template <class Phases>
void AddLetterRenderings(std::vector<RenderRequest>& out, int letter, int size, const Phases& phases) {
  for (RendererKind kind : AllKinds) {
    if (!HasSubPixelPhases(kind)) {
      out.push_back(RenderRequest{letter, kind, size, 0, 0, 0, 0});
      continue;
    }
    for (int py : phases) {
      for (int px : phases) out.push_back(RenderRequest{letter, kind, size, px, py, 0, 0});
    }
  }
}

}  // namespace

const char* RendererKindName(RendererKind kind) {
  switch (kind) {
    case RendererKind::TrueTypeMono: return "tt-mono";
    case RendererKind::AutoNormal: return "auto-normal";
    case RendererKind::AutoLight: return "auto-light";
    case RendererKind::AutoMono: return "auto-mono";
    case RendererKind::UnhintedMono: return "unhinted-mono";
    case RendererKind::UnhintedGray50: return "unhinted-grey50";
    case RendererKind::HintedGray50: return "hinted-grey50";
  }
  // Reached only by a value outside the enum. With no default label in the switch, compilers can
  // warn about a kind that has no name.
  return "?";
}

bool HasSubPixelPhases(RendererKind kind) {
  return kind == RendererKind::UnhintedMono || kind == RendererKind::UnhintedGray50;
}

// Gives 81 sizes, 4 of them held out, so 77 are left for training. Held-out sizes must also be
// listed in Sizes, because HeldOutRequests walks that list, and must stay out of PoolExtraSizes,
// which PoolRequests uses unfiltered.
FamilyConfig FullFamily() {
  FamilyConfig config;
  for (int size = 20; size <= 100; ++size) config.Sizes.push_back(size);
  config.HeldOutSizes = {28, 36, 56, 72};
  for (int size = 102; size <= 128; size += 2) config.PoolExtraSizes.push_back(size);
  config.PoolEmbolden64 = {-24, -16, -8, 8, 16, 24};
  return config;
}

// Comparing with 0 rather than 1 also suits negative odd values, whose remainder is -1.
bool IsHeldOutPhase(int eighths) { return eighths % 2 != 0; }

bool IsHeldOutSize(const FamilyConfig& config, int pixelsPerEm) {
  return std::find(config.HeldOutSizes.begin(), config.HeldOutSizes.end(), pixelsPerEm) !=
         config.HeldOutSizes.end();
}

// Training sizes get only even phases and HeldOutRequests gives its sizes only odd ones, so an
// unhinted drawing of a training size at an odd phase is in neither set.
std::vector<RenderRequest> TrainingRequests(const FamilyConfig& config) {
  std::vector<RenderRequest> out;
  for (int size : config.Sizes) {
    if (IsHeldOutSize(config, size)) continue;
    for (int letter = 0; letter < 26; ++letter) AddLetterRenderings(out, letter, size, TrainingPhases);
  }
  return out;
}

std::vector<RenderRequest> HeldOutRequests(const FamilyConfig& config) {
  std::vector<RenderRequest> out;
  for (int size : config.Sizes) {
    if (!IsHeldOutSize(config, size)) continue;
    for (int letter = 0; letter < 26; ++letter) AddLetterRenderings(out, letter, size, HeldOutPhases);
  }
  return out;
}

// Starting from TrainingRequests makes the pool inherit the split. With FullFamily one letter gets
// (77 + 14) x 37 = 3367 plain requests; 7 per size have phase 0 and bring 8 variations each, 5096
// more, for 8463 in all.
std::vector<RenderRequest> PoolRequests(const FamilyConfig& config, int letter) {
  std::vector<RenderRequest> out;
  std::vector<RenderRequest> base;  // the letter's training renderings
  for (const RenderRequest& request : TrainingRequests(config)) {
    if (request.Letter == letter) base.push_back(request);
  }
  for (int size : config.PoolExtraSizes) AddLetterRenderings(base, letter, size, TrainingPhases);
  // The variations go into this copy because appending to base while looping over it could
  // invalidate the loop's iterators.
  out = base;
  // Variations only of the phase-0 renderings: enough to move a shape's
  // stroke weight without multiplying the pool by the phases again.
  for (const RenderRequest& request : base) {
    if (request.PhaseX8 != 0 || request.PhaseY8 != 0) continue;
    for (int morph : {-1, 1}) {
      // Each variation starts from the plain request, so morph and embolden are never combined.
      RenderRequest varied = request;
      varied.Morph = morph;
      out.push_back(varied);
    }
    for (int strength : config.PoolEmbolden64) {
      RenderRequest varied = request;
      varied.Embolden64 = strength;
      out.push_back(varied);
    }
  }
  return out;
}

// Parts at their neutral value are left out, and phases appear only for unhinted kinds, even when
// 0: "A unhinted-mono 48px +2/8,+0/8 embolden -8/64". GlyphRenderer puts this text in its error
// messages.
std::string Describe(const RenderRequest& request) {
  const char32_t code = request.Code != 0 ? request.Code : static_cast<char32_t>('A' + request.Letter);
  std::string text = code < 0x80 ? std::string(1, static_cast<char>(code)) : "U+" + std::to_string(code);
  text += std::string(" ") + RendererKindName(request.Kind) + " " + std::to_string(request.PixelsPerEm) + "px";
  if (HasSubPixelPhases(request.Kind)) {
    text += " +" + std::to_string(request.PhaseX8) + "/8,+" + std::to_string(request.PhaseY8) + "/8";
  }
  if (request.Embolden64 != 0) text += " embolden " + std::to_string(request.Embolden64) + "/64";
  if (request.Morph != 0) text += request.Morph > 0 ? " dilated" : " eroded";
  if (request.Turn != 0) text += request.Turn > 0 ? " turned left and back" : " turned right and back";
  return text;
}
