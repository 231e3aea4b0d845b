/*
 * Turns what a PreparedPage records into two strings that follow the same branches: JSON members
 * to splice behind others already in an object, and a phrase for people. Both are empty unless
 * Changed(), and both leave out whatever has nothing to tell, such as a scale of exactly 1.
 */
#include "reader/PageReport.h"

#include <cstdio>

namespace {

std::string Fixed(double value, const char* format) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

std::string PageReportJson(const PreparedPage& prepared) {
  if (!prepared.Changed()) return "";
  std::string out = ",\"binarize\":\"" + prepared.BlackAndWhite.Method + "\"";
  // A negative threshold marks a page without one single grey level; 0 still counts as a level and
  // is written.
  if (prepared.BlackAndWhite.Threshold >= 0) out += ",\"threshold\":" + std::to_string(prepared.BlackAndWhite.Threshold);
  if (prepared.BlackAndWhite.Inverted) out += ",\"inverted\":true";
  if (prepared.SkewMeasured) {
    out += ",\"skew_degrees\":" + Fixed(prepared.SkewDegrees, "%.2f");
    // The angle is given as measured even when the page was left alone, so this flag tells the two
    // cases apart.
    out += std::string(",\"turned\":") + (prepared.Geometry.TurnedDegrees != 0.0 ? "true" : "false");
  }
  if (prepared.Geometry.Scale != 1.0) out += ",\"scale\":" + Fixed(prepared.Geometry.Scale, "%.6g");
  return out;
}

std::string PageReportText(const PreparedPage& prepared) {
  if (!prepared.Changed()) return "";
  std::string out = "binarize " + prepared.BlackAndWhite.Method;
  if (prepared.BlackAndWhite.Threshold >= 0) out += "; threshold " + std::to_string(prepared.BlackAndWhite.Threshold);
  if (prepared.BlackAndWhite.Inverted) out += "; light on dark, inverted";
  if (prepared.SkewMeasured) {
    out += "; skew " + Fixed(prepared.SkewDegrees, "%.2f");
    if (prepared.Geometry.TurnedDegrees != 0.0) out += " turned";
  }
  if (prepared.Geometry.Scale != 1.0) out += "; scale " + Fixed(prepared.Geometry.Scale, "%.6g");
  return out;
}
