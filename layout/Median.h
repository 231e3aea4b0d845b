// The medians the page stage takes of a page's or a line's measures.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// UpperMedian(values)
// The value at index size / 2 of values in order: the median of an odd
// count, the upper of the two middle values of an even one; T{} for none.
// Example: {4, 1, 3, 2} gives 3.
template <class T>
T UpperMedian(std::vector<T> values) {
  if (values.empty()) return T{};
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

// MidpointMedian(values)
// The median of values, at least one: the middle value of an odd count,
// the mean of the two middle values of an even one.
// Example: {4, 1, 3, 2} gives 2.5.
inline double MidpointMedian(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
