// BmpError: the decoder's one failure type. It carries the exact text the
// user sees ("Stream read error" or "Bitmap image is not valid") and, apart
// from it, a short internal reason that says which check failed, so tests
// can tell one refusal from another without the user ever seeing it.
#pragma once

#include <string>
#include <utility>

#include "platform/Exception.h"
#include "platform/PlatformMessages.h"

class BmpError : public Exception {
 public:
  // userMessage is one of the platform messages; reason is for tests and
  // debugging only, e.g. "bit depth 7 unsupported".
  BmpError(const char* userMessage, std::string reason)
      : Exception(userMessage), reason_(std::move(reason)) {}

  // Which check refused the file.
  const std::string& Reason() const noexcept { return reason_; }

 private:
  std::string reason_;
};

// ThrowTruncated(reason)
// The file ended before something it declares: "Stream read error".
[[noreturn]] inline void ThrowTruncated(std::string reason) {
  throw BmpError(SStreamReadError, std::move(reason));
}

// ThrowInvalid(reason)
// The bytes are there but do not describe an image we accept:
// "Bitmap image is not valid".
[[noreturn]] inline void ThrowInvalid(std::string reason) {
  throw BmpError(SInvalidBitmap, std::move(reason));
}
