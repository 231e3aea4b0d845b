// The proportions of a mark's box: the one number the ink grid, which
// stretches every box to a square, no longer holds.
#pragma once

// LogAspect(width, height): log(width / height) in Extended, stored as a
// float; width, height >= 1. Example: LogAspect(1, 1) is 0, LogAspect(2, 1)
// is 0.6931472.
float LogAspect(int width, int height);
