#include "core/Workspace.h"

// Static storage: every member starts at zero, ResultText empty.
RecognitionWorkspace Workspace;
