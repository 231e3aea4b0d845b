// The program's one exception class. Every error the user can see travels as
// an Exception whose message is the exact text shown in the error box.
#pragma once

#include <exception>
#include <string>

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}

  const std::string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// Fills the first "%s" of a message pattern, as the class library's formatted
// messages do ("Cannot open file %s", "%s property out of range").
std::string FormatMessage(const char* pattern, const std::string& argument);
