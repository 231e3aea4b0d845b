// Report: the held-out measure as Markdown, for docs/accuracy.md, and the
// held-out pages that the accuracy test reads.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct ReportInputs {
  std::string Font;               // the face the templates are for
  std::string TemplateDirectory;  // arial36_0.bmp .. arial36_25.bmp
  std::string PageDirectory;      // where the held-out pages are written
  std::vector<std::pair<std::string, std::string>> RobustFonts;  // name, file
};

// BuildReport(inputs): measures the set in TemplateDirectory, the earlier
// autohinted 48 px set and a plain unhinted 48 px set on the held-out
// renderings, writes the held-out pages, reads them with the set through
// the reader's own read path, and returns the Markdown.
std::string BuildReport(const ReportInputs& inputs);
