// The refined reading's model in the batch reader: where it is looked for,
// and the one loaded copy every read (and every forked worker) uses.
#pragma once

#include <string>

#include "recognition/refined/LetterModel.h"

// ModelFileChoice: the model file and the rule that chose it.
struct ModelFileChoice {
  std::string Path;  // empty only when the program's own path cannot be read
  std::string Rule;  // "--model", CheckoutRule, "installed"
};

// ChooseModelFile(option): option (the --model value) when not empty; else,
// for a program run in the build tree, its checkout's model; else the model
// installed with the program, found relative to the running binary like
// the templates.
ModelFileChoice ChooseModelFile(const std::string& option);

// LoadReaderModel(path): loads the model for the refined reading; ModelFileError (one line) when the file is refused.
void LoadReaderModel(const std::string& path);

// ReaderModel(): the loaded model; LoadReaderModel must have succeeded.
const LetterModel& ReaderModel();
