// The proportions of a mark's box: the one number the ink grid, which
// stretches every box to a square, no longer holds.
#pragma once

// LogProportion(width, height): log(width / height) in Extended, stored as
// a float; width, height >= 1. Example: LogProportion(1, 1) is 0,
// LogProportion(2, 1) is 0.6931472.
float LogProportion(int width, int height);
