// The two users of ComputeWindowInvariants: one component of WorkImage during
// a read, and the 26 templates once at start-up. They differ only in the
// bitmap, the window and where the seven values go.
#include "core/Workspace.h"
#include "recognition/HuMoments.h"
#include "recognition/Recognition.h"

void ComputeComponentFeatures(std::int32_t k) {
  const ComponentBox& box = Workspace.BoxTable[static_cast<std::size_t>(k)];
  // The box holds the component's own (non-white) pixels and lies inside the
  // image, so the window is read straight from the rows.
  ComputeWindowInvariants(*Workspace.WorkImage, ScanWindow{box.MinX, box.MinY, box.MaxX, box.MaxY},
                          Workspace.CurrentFeatures);
}

void ComputeTemplateFeatures() {
  // Template 0's size for every template: a smaller one is ink beyond its
  // edge, a larger one is scanned only in its top-left part.
  const ScanWindow window{0, 0, Workspace.TemplateWidth - 1, Workspace.TemplateHeight - 1};
  for (LetterTemplate& entry : Workspace.TemplateTable) {
    ComputeWindowInvariants(*entry.Bitmap, window, entry.Features);
  }
}
