// The class library's own message texts, defined once. They are English
// because the original class library never translated them.
#pragma once

inline constexpr const char* SCannotOpenFile = "Cannot open file %s";
inline constexpr const char* SStreamReadError = "Stream read error";
inline constexpr const char* SInvalidBitmap = "Bitmap image is not valid";
inline constexpr const char* SPropertyOutOfRange = "%s property out of range";
