// The hOCR document of a whole run on standard output: its head names the
// pages written, known only at the end, so the pages wait in a temporary
// file (in memory where none can be made) and are numbered as they come.
// A worker process keeps its file's pages, of any output, in one too.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

class HocrSpool {
 public:
  HocrSpool();
  ~HocrSpool();
  HocrSpool(const HocrSpool&) = delete;
  HocrSpool& operator=(const HocrSpool&) = delete;

  // Add(pages): a file's ocr_page elements, in the order of the files;
  // their ppageno continue from the pages before them. False when the
  // temporary file took not all of them, or not all of a page before
  // (errno says why).
  bool Add(std::string_view pages);
  // Append(chunk): part of one page written as it is made, already
  // numbered Pages(); PageAppended() counts it once it is whole.
  void Append(std::string_view chunk) { Write(chunk); }
  void PageAppended() { ++pages_; }
  // Size(): the bytes kept.
  std::size_t Size() const { return bytes_; }
  // Pages(): how many ocr_page elements were added.
  std::size_t Pages() const { return pages_; }
  // Failed(): whether some page was not all kept (errno said why).
  bool Failed() const { return failed_; }
  // Replay(write): hands everything added, in order, to write, in chunks.
  void Replay(const std::function<void(std::string_view)>& write);

 private:
  std::FILE* file_;
  std::string memory_;  // used when there is no file
  std::size_t pages_ = 0;
  bool failed_ = false;
  std::size_t bytes_ = 0;

  bool Write(std::string_view bytes);
};
