/*
 * Splices one argument into a message pattern; a pattern without "%s" comes back unchanged and the
 * argument is dropped.
 */
#include "platform/Exception.h"

#include <string_view>

std::string FormatMessage(const char* pattern, const std::string& argument) {
  const std::string_view text(pattern);
  const auto at = text.find("%s");
  if (at == std::string_view::npos) return std::string(text);
  std::string result(text.substr(0, at));
  result += argument;
  result += text.substr(at + 2);
  return result;
}
