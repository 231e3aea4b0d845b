// Which reading the window's read button runs: exact (the 26 templates,
// the default) or refined (the reading room's default reading), chosen
// once on the command line.
#pragma once

#include <string>

#include "recognition/refined/LetterModel.h"

// ChooseReading(argc, argv): "--reading exact|refined" and "--model FILE"
// (or "--opt=value")
// (default: ../model/faces.zmodel, where the installed model lies from the
// templates folder the launcher starts in). Returns an empty string when
// the choice is made (the refined model loaded), else the one-line reason.
std::string ChooseReading(int argc, char** argv);

// RefinedReading(): the loaded model, or null for the exact reading.
const LetterModel* RefinedReading();

// RefinedReadingText(model)
// The page in WorkImage read through the reading room the default way, as
// zerdali-read reads the same BMP: its --one-line text. WorkImage, which
// the window draws, is left as loaded. Errors: the room's, in the reader's
// words.
std::string RefinedReadingText(const LetterModel& model);
