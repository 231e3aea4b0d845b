// The refined reading's model in the batch reader: where it is looked for,
// and the one loaded copy every read (and every forked worker) uses.
#pragma once

#include <string>

#include "recognition/refined/LetterModel.h"

// InstalledModelFile(): the model installed with the program, found
// relative to the running binary like the templates; empty without /proc.
std::string InstalledModelFile();

// LoadReaderModel(path): loads the model for the refined reading; ModelFileError (one line) when the file is refused.
void LoadReaderModel(const std::string& path);

// ReaderModel(): the loaded model; LoadReaderModel must have succeeded.
const LetterModel& ReaderModel();
