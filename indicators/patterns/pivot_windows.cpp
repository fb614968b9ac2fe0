#include "indicators/patterns/pivot_windows.hpp"

#include <algorithm>
#include <cmath>

#include "indicators/patterns/helpers.hpp"
#include "indicators/patterns/support.hpp"

namespace velmoric::indicators::patterns {

namespace {

using helpers::LineFit;

// The pivots of one kind inside the trailing window, kept by two cursors
// that only move forward, and the line through them.
class WindowLine {
 public:
  WindowLine(In values, helpers::Pivots pivots) : values_(values), pivots_(std::move(pivots)) {}

  std::size_t total() const { return pivots_.size(); }

  // Pivots p with bar - lookback < p < bar, for bars visited in ascending order.
  std::size_t enter(std::size_t bar, std::uint64_t lookback) {
    while (last_ < pivots_.size() && pivots_[last_] < bar) ++last_;
    while (first_ < last_ && pivots_[first_] + lookback <= bar) ++first_;
    return last_ - first_;
  }
  const LineFit& line() { return fit_.over(pivots_, first_, last_, values_); }

 private:
  In values_;
  helpers::Pivots pivots_;
  std::size_t first_ = 0, last_ = 0;
  support::PivotFit fit_;
};

// Relative measures divide by the magnitude of their base, so a negative
// price level does not turn a rise into a fall.
double relative_slope(const LineFit& line) { return line.slope() / std::fabs(line.mean); }

bool crosses_up(In closes, std::size_t i, double level) { return closes[i - 1] <= level && closes[i] > level; }
bool crosses_down(In closes, std::size_t i, double level) { return closes[i - 1] >= level && closes[i] < level; }

// Every bar from `first` on whose window holds min_points pivots of each kind
// gets mark(i, upper line, lower pivots). Bar 0 has no previous close to cross
// from, so it is never tested. The mark fits the lower line only for a bar the
// upper line has not already ruled out; a fit skipped changes no later line,
// as every line is summed as a fresh pass would sum it.
template <class Mark>
Result<Series> scan_windows(std::size_t opens_len, In highs, In lows, In closes, std::uint32_t min_points,
                            std::uint32_t lookback, std::uint64_t first, Mark mark) {
  if (auto ok = check_lengths({opens_len, highs.size(), lows.size(), closes.size()}); !ok)
    return std::unexpected(ok.error());
  const std::size_t n = opens_len;
  Series out(n, 0.0);
  WindowLine upper(highs, helpers::find_peaks(highs, 1)), lower(lows, helpers::find_troughs(lows, 1));
  if (upper.total() < min_points || lower.total() < min_points) return out;
  for (std::uint64_t i = std::max<std::uint64_t>(first, 1); i < n; ++i) {
    const bool enough_peaks = upper.enter(i, lookback) >= min_points;
    if (lower.enter(i, lookback) < min_points || !enough_peaks) continue;
    out[i] = mark(i, upper.line(), lower);
  }
  return out;
}

}  // namespace

Result<Series> broadening(std::size_t opens_len, In highs, In lows, In closes, std::uint32_t min_points,
                          double tolerance, std::uint32_t lookback) {
  return scan_windows(opens_len, highs, lows, closes, min_points, lookback, lookback,
                      [&](std::size_t i, const LineFit& upper, WindowLine& lower_pivots) {
                        if (!(relative_slope(upper) > tolerance)) return 0.0;
                        const LineFit& lower = lower_pivots.line();
                        if (!(relative_slope(lower) < -tolerance)) return 0.0;
                        const double x = static_cast<double>(i);
                        if (crosses_up(closes, i, upper.at(x))) return 1.0;
                        return crosses_down(closes, i, lower.at(x)) ? -1.0 : 0.0;
                      });
}

Result<Series> channels(std::size_t opens_len, In highs, In lows, In closes, std::uint32_t min_points,
                        double min_slope, double parallelism_tolerance, std::uint32_t lookback) {
  return scan_windows(opens_len, highs, lows, closes, min_points, lookback, lookback,
                      [&](std::size_t i, const LineFit& upper, WindowLine& lower_pivots) {
                        const double up = relative_slope(upper);
                        if (!(up > min_slope || up < -min_slope)) return 0.0;
                        const LineFit& lower = lower_pivots.line();
                        const double low = relative_slope(lower);
                        const bool rising = up > min_slope && low > min_slope;
                        const bool falling = up < -min_slope && low < -min_slope;
                        if (!rising && !falling) return 0.0;
                        if (std::fabs(up - low) > parallelism_tolerance * std::max(std::fabs(up), std::fabs(low)))
                          return 0.0;
                        const double x = static_cast<double>(i);
                        if (rising && crosses_up(closes, i, upper.at(x))) return 1.0;
                        return falling && crosses_down(closes, i, lower.at(x)) ? -1.0 : 0.0;
                      });
}

Result<Series> rectangle(std::size_t opens_len, In highs, In lows, In closes, std::uint32_t min_points,
                         double slope_tolerance, double min_spread, std::uint32_t lookback,
                         std::uint32_t trend_bars, double min_trend) {
  const std::uint64_t reach = lookback, trend = trend_bars;
  return scan_windows(opens_len, highs, lows, closes, min_points, lookback, reach + trend,
                      [&](std::size_t i, const LineFit& upper, WindowLine& lower_pivots) {
                        // A slope or spread that cannot be measured (an empty
                        // window's line 0 = 0) is no flat, wide range.
                        if (!(std::fabs(relative_slope(upper)) <= slope_tolerance)) return 0.0;
                        const LineFit& lower = lower_pivots.line();
                        if (!(std::fabs(relative_slope(lower)) <= slope_tolerance)) return 0.0;
                        const double x = static_cast<double>(i), u = upper.at(x), l = lower.at(x);
                        if (!((u - l) / std::fabs(l) >= min_spread)) return 0.0;
                        const double start = closes[i - reach - trend], end = closes[i - reach];
                        const double change = (end - start) / std::fabs(start);
                        if (change > min_trend && crosses_up(closes, i, u)) return 1.0;
                        return change < -min_trend && crosses_down(closes, i, l) ? -1.0 : 0.0;
                      });
}

}  // namespace velmoric::indicators::patterns
