// The crossing tests and window extremes every technical strategy decides
// its signals with. The previous bar compares inclusively, the current bar
// strictly, and any comparison with NaN is false, so an indicator's warm-up
// never produces a crossing.
#pragma once

#include <cstddef>
#include <span>

namespace velmoric::strategies::signals {

using Line = std::span<const double>;

inline bool crossed_above(Line s, std::size_t i, double level) {
  return i != 0 && i < s.size() && s[i - 1] <= level && s[i] > level;
}
inline bool crossed_below(Line s, std::size_t i, double level) {
  return i != 0 && i < s.size() && s[i - 1] >= level && s[i] < level;
}
inline bool crossover(Line a, Line b, std::size_t i) {
  return i != 0 && i < a.size() && i < b.size() && a[i - 1] <= b[i - 1] && a[i] > b[i];
}
inline bool crossunder(Line a, Line b, std::size_t i) {
  return i != 0 && i < a.size() && i < b.size() && a[i - 1] >= b[i - 1] && a[i] < b[i];
}

// Extremes of the `lookback` bars ending at `index`; NaN values are skipped,
// so an empty or all-NaN window gives -infinity (highest) / +infinity
// (lowest). A window reaching outside the series is clipped to it.
double highest(Line values, std::size_t index, std::size_t lookback);
double lowest(Line values, std::size_t index, std::size_t lookback);

struct Extremes {
  double high;
  double low;
};
// The highest high and the lowest low of one window, in a single pass.
Extremes highest_lowest(Line highs, Line lows, std::size_t index, std::size_t lookback);

}  // namespace velmoric::strategies::signals
