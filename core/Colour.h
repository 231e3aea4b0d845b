// Colours are 0x00BBGGRR. Exactly white is background and exactly black is
// ink; everything else, the outside answer 0xFFFFFFFF included, is "other".
// No thresholds anywhere.
#pragma once

#include <cstdint>

inline constexpr std::uint32_t WhiteColour = 0x00FFFFFFu;
inline constexpr std::uint32_t BlackColour = 0x00000000u;

enum class ColourClass : std::uint8_t { White, Black, Other };

constexpr ColourClass ClassOf(std::uint32_t colour) noexcept {
  if (colour == WhiteColour) return ColourClass::White;
  if (colour == BlackColour) return ColourClass::Black;
  return ColourClass::Other;
}

constexpr bool IsWhite(std::uint32_t colour) noexcept { return colour == WhiteColour; }
constexpr bool IsBlack(std::uint32_t colour) noexcept { return colour == BlackColour; }
