// The reading room's entry: one page of a file, or the page a caller put in
// WorkImage, prepared and read, and the page result the front-ends format.
// The default reading's whole road is in ReadPage.cpp, stage by stage.
#pragma once

#include <vector>

#include "core/Characters.h"
#include "core/MarkScore.h"
#include "core/Workspace.h"
#include "imaging/PageLoad.h"
#include "imaging/PageOptions.h"
#include "imaging/PagePreparation.h"
#include "layout/PageBudget.h"
#include "reading/RefinedPageRead.h"
#include "recognition/refined/LetterModel.h"

// Exact: the 26 templates, as the window reads. Refined: the model of each
// letter's upright shape (the default).
enum class ReadingKind { Exact, Refined };

struct PageRequest {
  ReadingKind Reading = ReadingKind::Refined;
  PageOptions Page;                    // how the page is prepared; InkPage is the room's
  const LetterModel* Model = nullptr;  // the default reading's scores; must outlive the read
  CharacterSet Characters = CharacterSet::Every;  // what the default reading may read
  bool KeepPage = false;               // the prepared page stays in WorkImage (a picture draws it)
  PageBudget Budget;                   // what the default reading's page stage may spend
};

struct PageRead {
  PreparedPage Prepared;  // what was done to the page before the read; Ink let go
  // The default reading: the marks found and laid out, in the file's pixels;
  // with KeepPage also as read, in WorkImage's pixels (otherwise empty).
  RefinedPageRead Layout;
  RefinedPageRead AsRead;
  // The exact reading: the invariants the classifier computed, entry i for
  // component i + 1; BoxTable, LabelCount, AverageWidth and ResultText hold
  // the rest, as ReadLoadedPage leaves them.
  std::vector<HuFeatures> Features;
};

// ReadPage(file, index, request)
// Page index of file decoded and prepared (imaging/), then read as
// request.Reading says: the default reading labels the page's ink
// (segmentation/ LabelInkRuns), lays it out in lines, words and letters
// (layout/ LayOutPage) and scores every mark it weighs with request.Model
// (recognition/refined/ ScoreMark); the exact reading runs the window's
// stages over WorkImage. Errors: the stages' own, in the window's words
// for some; ReaderMessage gives the reader's.
PageRead ReadPage(const PageFile& file, int index, const PageRequest& request);

// ReadWorkImage(request)
// The same for the page the caller decoded into WorkImage (the window's
// loaded BMP, the module's pixels), prepared as PrepareBmpPage does.
// WorkImage afterwards holds the prepared page, or nothing when the
// default reading had the ink page instead (request.KeepPage false).
PageRead ReadWorkImage(const PageRequest& request);

// ModelScorer(model, set): ScoreMark with model, which must outlive the
// scorer, choosing among set; a mark scored with its line's levels.
LineMarkScorer ModelScorer(const LetterModel& model, CharacterSet set = CharacterSet::Every);
