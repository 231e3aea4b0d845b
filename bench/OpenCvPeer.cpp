// The peer pipeline of OpenCvPeer.h: stock OpenCV calls, glued the plain way.
#include "bench/OpenCvPeer.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Turns a colour image into a mask of its non-white pixels, boxes the connected marks, sorts the
// boxes into reading order and names each by its closest template in Hu-moment space. PeerRead
// calls PeerSegment first, then works from the mask, statistics and order left in the
// PeerWorkspace. Templates pass through the same mask and moment helpers, so both sides of a
// distance are computed alike.
const cv::Scalar White(255, 255, 255);

void MarkNonWhite(const cv::Mat& image, cv::Mat& nonWhite) {
  cv::inRange(image, White, White, nonWhite);
  cv::bitwise_not(nonWhite, nonWhite);
}

// The true flag makes moments count each non-zero pixel as 1, so the mask's 255 does not scale the
// result.
std::array<double, 7> HuOfWindow(const cv::Mat& nonWhite, const cv::Rect& box) {
  double hu[7];
  cv::HuMoments(cv::moments(nonWhite(box), true), hu);
  std::array<double, 7> result{};
  std::copy(hu, hu + 7, result.begin());
  return result;
}

bool RowHasInk(const cv::Mat& nonWhite, int y) { return cv::countNonZero(nonWhite.row(y)) > 0; }

// The first row with ink and the line pitch, the same search as ours.
void FirstLines(const cv::Mat& nonWhite, int& top, int& pitch) {
  const int height = nonWhite.rows;
  int y = 0;
  while (y < height && !RowHasInk(nonWhite, y)) ++y;
  top = y;
  ++y;
  while (y < height && RowHasInk(nonWhite, y)) ++y;
  if (y >= height) {
    // No second line was found, or no ink at all. On a blank page top equals height, and the floor
    // of 1 keeps the later division by pitch valid.
    pitch = std::max(height - top, 1);
    return;
  }
  ++y;
  while (y < height && !RowHasInk(nonWhite, y)) ++y;
  // Top to top: ink on rows 10 to 29 and again from row 50 gives top 10 and pitch 40.
  pitch = y - top;
}

}  // namespace

PeerTemplates LoadPeerTemplates(const std::string& directory) {
  PeerTemplates templates{};
  cv::Mat nonWhite;
  cv::Rect window;
  for (int index = 0; index < 26; ++index) {
    const std::string name = directory + "/arial36_" + std::to_string(index) + ".bmp";
    const cv::Mat image = cv::imread(name, cv::IMREAD_COLOR);
    if (image.empty()) throw std::runtime_error("cannot read " + name);
    if (index == 0) window = cv::Rect(0, 0, image.cols, image.rows);
    MarkNonWhite(image, nonWhite);
    // Clipping to the image keeps the region valid when a template is smaller than template 0.
    templates[static_cast<std::size_t>(index)] = HuOfWindow(nonWhite, window & cv::Rect(0, 0, image.cols, image.rows));
  }
  return templates;
}

int PeerSegment(const cv::Mat& image, PeerWorkspace& work) {
  MarkNonWhite(image, work.NonWhite);
  const int labels = cv::connectedComponentsWithStats(work.NonWhite, work.Labels, work.Stats, work.Centroids, 8,
                                                      CV_32S, cv::CCL_GRANA);
  // Label 0 is the background.
  const int components = labels - 1;
  int top = 0;
  int pitch = 1;
  FirstLines(work.NonWhite, top, pitch);
  work.Order.resize(static_cast<std::size_t>(components));
  work.Keys.resize(static_cast<std::size_t>(labels));
  for (int label = 1; label < labels; ++label) {
    const int* stat = work.Stats.ptr<int>(label);
    const int minX = stat[cv::CC_STAT_LEFT];
    const int minY = stat[cv::CC_STAT_TOP];
    const int maxX = minX + stat[cv::CC_STAT_WIDTH] - 1;
    const int maxY = minY + stat[cv::CC_STAT_HEIGHT] - 1;
    const int row = ((minY + maxY) / 2 - top) / pitch;
    // One row weighs one and a half image widths, more than any centre x, so rows cannot mix. With
    // 1000 columns, row 2 and centre 300 the key is 3300, while row 1 ends at 2499.
    work.Keys[static_cast<std::size_t>(label)] = 3 * image.cols * row / 2 + (minX + maxX) / 2;
    work.Order[static_cast<std::size_t>(label - 1)] = label;
  }
  std::stable_sort(work.Order.begin(), work.Order.end(), [&work](int a, int b) {
    return work.Keys[static_cast<std::size_t>(a)] < work.Keys[static_cast<std::size_t>(b)];
  });
  return components;
}

void PeerRead(const cv::Mat& image, const PeerTemplates& templates, PeerWorkspace& work) {
  const int components = PeerSegment(image, work);
  work.Text.clear();
  // Leaves the text empty and avoids dividing by zero below.
  if (components == 0) return;
  long long widthSum = 0;
  for (int label = 1; label <= components; ++label) widthSum += work.Stats.ptr<int>(label)[cv::CC_STAT_WIDTH] - 1;
  const long long averageWidth = widthSum / components;

  int previousMaxX = 0;
  for (std::size_t k = 0; k < work.Order.size(); ++k) {
    const int* stat = work.Stats.ptr<int>(work.Order[k]);
    const cv::Rect box(stat[cv::CC_STAT_LEFT], stat[cv::CC_STAT_TOP], stat[cv::CC_STAT_WIDTH],
                       stat[cv::CC_STAT_HEIGHT]);
    const std::array<double, 7> hu = HuOfWindow(work.NonWhite, box);
    const long long gap = static_cast<long long>(box.x) - previousMaxX;
    // A negative gap means the box starts left of the previous right edge, as on a new line.
    // Otherwise the gap must exceed half the average width: with an average of 20, 10 adds no
    // space and 11 does.
    if (k > 0 && (gap < 0 || 2 * gap > averageWidth)) work.Text.push_back(' ');
    previousMaxX = box.x + box.width - 1;

    int nearest = 0;
    double best = 1e10;
    for (int index = 0; index < 26; ++index) {
      double sum = 0;
      for (int i = 0; i < 7; ++i) {
        const double d = hu[static_cast<std::size_t>(i)] - templates[static_cast<std::size_t>(index)][static_cast<std::size_t>(i)];
        sum += d * d;
      }
      const double distance = std::sqrt(sum) / 7;
      // Strict comparison keeps the earlier letter on a tie.
      if (distance < best) {
        best = distance;
        nearest = index;
      }
    }
    work.Text.push_back(static_cast<char>('A' + nearest));
  }
}
