// Where the batch reader takes its letter templates from, and why.
#pragma once

#include <string>

// TemplateFolder: the folder and the rule that chose it.
struct TemplateFolder {
  std::string Path;  // never empty
  std::string Rule;  // "--templates", "ZERDALI_TEMPLATES", "current directory", CheckoutRule, "installed"
};

// The rule's words for the checkout a build tree's program was built from.
inline constexpr const char* CheckoutRule = "source tree it was built from";

// ChooseTemplateFolder(option)
// The first rule that applies: option (the --templates value) when not
// empty; else the environment variable ZERDALI_TEMPLATES when set and not
// empty; else "." when the current directory holds arial36_0.bmp; else, for
// a program run in the build tree, the templates of its checkout
// (CheckoutAssets); else the installed templates folder, the build-time path relative to the binaries'
// folder resolved against the folder of the running program, so a moved
// install tree still finds its own templates. Checks nothing beyond that:
// a wrong folder fails later, when the templates load.
// Example: installed as /opt/z/bin/zerdali-read, "/opt/z/share/zerdali/templates".
TemplateFolder ChooseTemplateFolder(const std::string& option);

// InstalledTemplateFolder()
// The folder of the running program joined with the build-time relative
// path, normalised; "" when the program's own path cannot be read.
std::string InstalledTemplateFolder();

// TemplateFailure(folder, message)
// The reader's words for a template load that failed with message: the
// first template file of folder that cannot be opened, with the system's
// reason, or that does not load, named with the loader's message; when
// every file loads (a blank template, say), the folder and message.
// Example: "Cannot open file t/arial36_3.bmp: No such file or directory".
std::string TemplateFailure(const std::string& folder, const std::string& message);
