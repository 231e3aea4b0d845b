#include "core/Workspace.h"

// Static storage: every member starts at zero, ResultText empty.
RecognitionWorkspace Workspace;

// Constant-initialised, so that it is right before any code runs.
constinit LabelCellStorage LabelCells{Workspace.LabelGrid.data(), MaxImageSide, MaxImageSide};

void UseLabelCells(const LabelCellStorage& storage) noexcept { LabelCells = storage; }

LabelCellStorage DefaultLabelCells() noexcept { return {Workspace.LabelGrid.data(), MaxImageSide, MaxImageSide}; }
