#include "reading/PageFiles.h"

#include <unistd.h>

#include <exception>
#include <memory>
#include <optional>

#include "platform/Exception.h"

namespace {

struct StandardInputRead {
  std::shared_ptr<InputPage> Input;
  std::size_t Uses = 2;  // the "-" names still to read it; the last one may take it
  std::string Error;     // not empty: the read failed
};
std::optional<StandardInputRead> StandardInput;

}  // namespace

void ReadStandardInputOnce(bool fit, std::size_t uses) {
  if (StandardInput) return;
  StandardInput.emplace();
  StandardInput->Uses = uses;
  try {
    StandardInput->Input = std::make_shared<InputPage>(ReadInput(STDIN_FILENO, 0, fit));
  } catch (const std::exception& error) {
    StandardInput->Error = error.what();
  }
}

PageFile OpenPageFile(const std::string& file, bool fit, bool greyBmp) {
  if (file != StdinName) return PageFile(file, fit, greyBmp);
  ReadStandardInputOnce(fit);
  if (!StandardInput->Error.empty()) throw Exception(StandardInput->Error);
  // Every "-" reads the same page; the last one takes it rather than a copy.
  const bool last = StandardInput->Uses <= 1;
  if (StandardInput->Uses > 0) --StandardInput->Uses;
  return PageFile(*StandardInput->Input, last);
}
