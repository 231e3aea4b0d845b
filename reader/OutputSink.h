// Output handed on as it is made: a page's JSON can be larger than the
// page itself, so it gathers in a small buffer that goes to its
// destination whenever it fills, and is never held whole.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class OutputSink {
 public:
  using Destination = std::function<void(std::string_view chunk)>;

  // Chunks of at most about 64 KiB go to destination, in order.
  explicit OutputSink(Destination destination) : destination_(std::move(destination)) {}
  // Everything appended to text, for outputs that are kept (a worker's frame).
  explicit OutputSink(std::string& text) : text_(&text) {}
  ~OutputSink() { Flush(); }
  OutputSink(const OutputSink&) = delete;
  OutputSink& operator=(const OutputSink&) = delete;

  OutputSink& operator<<(std::string_view text) {
    if (text_ != nullptr) {
      text_->append(text);
      return *this;
    }
    buffer_.append(text);
    if (buffer_.size() >= ChunkSize) Flush();
    return *this;
  }
  // Flush(): what is buffered goes to the destination now.
  void Flush() {
    if (buffer_.empty()) return;
    destination_(buffer_);
    buffer_.clear();
  }

 private:
  static constexpr std::size_t ChunkSize = std::size_t{1} << 16;
  Destination destination_;
  std::string* text_ = nullptr;
  std::string buffer_;
};
