/*
 * Rolling maximum and minimum over a window that ends at index and reaches back lookback bars,
 * clipped to the data.
 */
#include "strategies/utils/signals.hpp"

#include <algorithm>
#include <limits>

namespace velmoric::strategies::signals {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct Window {
  std::size_t begin, end;
};

Window clip(std::size_t size, std::size_t index, std::size_t lookback) {
  // An empty series or a zero lookback gives an empty window, so highest returns -infinity and
  // lowest +infinity.
  if (size == 0 || lookback == 0) return {0, 0};
  // Example: size 10, index 4, lookback 3 gives bars 2 to 4. An index past the end is clamped:
  // size 5, index 9, lookback 3 gives end 5 and begin 7, which min pulls down to 5, leaving an
  // empty window.
  const std::size_t end = std::min(index, size - 1) + 1;
  const std::size_t begin = index >= lookback - 1 ? index - (lookback - 1) : 0;
  return {std::min(begin, end), end};
}

// A value replaces the running result only when strictly better, so NaN
// never does.
template <class Better>
double extreme(Line values, std::size_t index, std::size_t lookback, double start, Better better) {
  const auto w = clip(values.size(), index, lookback);
  for (std::size_t j = w.begin; j < w.end; ++j)
    if (better(values[j], start)) start = values[j];
  return start;
}

}  // namespace

double highest(Line values, std::size_t index, std::size_t lookback) {
  return extreme(values, index, lookback, -kInf, [](double v, double r) { return v > r; });
}

double lowest(Line values, std::size_t index, std::size_t lookback) {
  return extreme(values, index, lookback, kInf, [](double v, double r) { return v < r; });
}

Extremes highest_lowest(Line highs, Line lows, std::size_t index, std::size_t lookback) {
  Extremes out{-kInf, kInf};
  // Clipping to the shorter series keeps both reads in range. As in extreme, a NaN in either
  // series never replaces a bound.
  const auto w = clip(std::min(highs.size(), lows.size()), index, lookback);
  for (std::size_t j = w.begin; j < w.end; ++j) {
    if (highs[j] > out.high) out.high = highs[j];
    if (lows[j] < out.low) out.low = lows[j];
  }
  return out;
}

}  // namespace velmoric::strategies::signals
