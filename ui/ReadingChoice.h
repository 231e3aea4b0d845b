// Which reading the window's read button runs: exact (the 26 templates,
// the default) or refined, chosen once on the command line.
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
