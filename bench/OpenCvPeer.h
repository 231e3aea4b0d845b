// The peer baseline: the same read built from OpenCV's stock parts, so that
// our pipeline's speed is judged against a well-tuned library in the same
// run. It does the same job with the library's own rules (true union of
// groups, double arithmetic), so its text may differ from ours in places;
// only its time matters.
#pragma once

#include <opencv2/core.hpp>

#include <array>
#include <string>
#include <vector>

// Hu's seven invariants of every template, in letter order.
using PeerTemplates = std::array<std::array<double, 7>, 26>;

// LoadPeerTemplates(directory)
// cv::imread of arial36_0.bmp .. arial36_25.bmp and their invariants over
// template 0's size; std::runtime_error when a file does not load.
PeerTemplates LoadPeerTemplates(const std::string& directory);

// PeerWorkspace: the buffers one read reuses, as ours does its workspace.
struct PeerWorkspace {
  cv::Mat NonWhite;   // 8-bit, 255 where the pixel is not exactly white
  cv::Mat Labels, Stats, Centroids;
  std::vector<int> Order;
  std::vector<int> Keys;
  std::string Text;
};

// PeerSegment(image, work)
// cv::inRange for "not white", connectedComponentsWithStats (8-connected,
// CCL_GRANA), one box per component, reading-order keys from the first two
// text lines and std::stable_sort by key. Leaves work.Order in reading order.
// Returns the number of components.
int PeerSegment(const cv::Mat& image, PeerWorkspace& work);

// PeerRead(image, templates, work)
// PeerSegment, then per box in reading order cv::moments(box, true) and
// cv::HuMoments, the space rule and the nearest template; the text goes to
// work.Text.
void PeerRead(const cv::Mat& image, const PeerTemplates& templates, PeerWorkspace& work);
