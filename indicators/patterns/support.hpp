// Machinery the chart-pattern detectors share: the sums behind every line and
// parabola fit, range extremes and breakout searches over a series, and a fit
// that is only recomputed when its pivots change.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "indicators/internal/error.hpp"
#include "indicators/patterns/helpers.hpp"

namespace velmoric::indicators::patterns::support {

inline constexpr std::size_t npos = std::numeric_limits<std::size_t>::max();
inline constexpr double kInf = std::numeric_limits<double>::infinity();

// Least-squares sums, added point by point in the caller's order.
class LineSums {
 public:
  LineSums() = default;
  // Sums taken elsewhere, as `count` calls of add would have left them.
  LineSums(std::size_t count, double sx, double sy, double sxy, double sxx)
      : count_(count), sx_(sx), sy_(sy), sxy_(sxy), sxx_(sxx) {}
  void add(double x, double y) {
    ++count_;
    sx_ += x;
    sy_ += y;
    sxy_ += x * y;
    sxx_ += x * x;
  }
  // Defined here so that a fit is worked out in registers where it is
  // stored: returned from a call, its two coefficients went to memory in
  // halves and were read back whole at once, which stalls the load.
  std::array<double, 2> coefficients() const {
    if (count_ < 2) return {0.0, 0.0};
    const double m = static_cast<double>(count_);
    const double d = m * sxx_ - sx_ * sx_;
    const double slope = std::fabs(d) > 1e-10 ? (m * sxy_ - sy_ * sx_) / d : 0.0;
    return {slope, (sy_ - slope * sx_) / m};
  }
  // The coefficients with the mean of the y values (NaN without points).
  helpers::LineFit fit() const { return {coefficients(), sy_ / static_cast<double>(count_)}; }

 private:
  std::size_t count_ = 0;
  double sx_ = 0.0, sy_ = 0.0, sxy_ = 0.0, sxx_ = 0.0;
};

class QuadSums {
 public:
  void add(double x, double y) {
    const double x2 = x * x, x3 = x2 * x;
    ++count_;
    sx_ += x;
    sx2_ += x2;
    sx3_ += x3;
    sx4_ += x3 * x;
    sy_ += y;
    sxy_ += x * y;
    sx2y_ += x2 * y;
  }
  std::array<double, 3> coefficients() const;  // a, b, c

 private:
  std::size_t count_ = 0;
  double sx_ = 0.0, sx2_ = 0.0, sx3_ = 0.0, sx4_ = 0.0, sy_ = 0.0, sxy_ = 0.0, sx2y_ = 0.0;
};

// Line through (b, values[b]) for every bar b in [first, last).
helpers::LineFit fit_bars(In values, std::size_t first, std::size_t last);

// Whether adding `count` integers x below `bound`, and their squares, as
// doubles is exact at every step: each partial sum stays below 2^53. Their
// integer sums, converted once, are then the very doubles LineSums adds up.
bool exact_integer_sums(std::size_t count, std::size_t bound);

// Fits computed side by side: each lane is its own chain of additions in the
// plain order, but the chains overlap rather than wait on one another.
inline constexpr std::size_t kLanes = 8;

// The lines through (b, values[b]) for the `count` bars from first + j on,
// for every lane j < lanes (at most kLanes): each the line of
//   LineSums s;
//   for (std::size_t b = first + j; b < first + j + count; ++b) s.add(b, values[b]);
// or none (every term NaN) where one of those values is not finite, as
// PivotFit gives it for bars that are their own pivots.
std::array<helpers::LineFit, kLanes> fit_bar_runs(In values, std::size_t first, std::size_t count,
                                                  std::size_t lanes);

// Whether a range of bars holds a NaN, from running counts kept only for a
// series that has one.
class NanCounts {
 public:
  explicit NanCounts(In values);
  bool any(std::size_t first, std::size_t last) const { return !before_.empty() && before_[last] != before_[first]; }
  bool none() const { return before_.empty(); }

 private:
  std::vector<std::size_t> before_;  // NaN count of bars [0, i)
};

// Highest (or lowest) values of one series over any range of bars, and the
// first bar from a point on that goes beyond a level. Both answer in
// logarithmic time, so a detector may ask once per bar or per pivot.
class RangeExtremes {
 public:
  RangeExtremes(In values, bool highest);

  // Extreme over [first, last). A NaN inside the range makes it NaN, so a
  // pattern drawn over such a range never matches; an empty range gives
  // -inf for the highest and +inf for the lowest.
  double over(std::size_t first, std::size_t last) const;
  // First bar >= from strictly above `level` (below it for the lowest kind);
  // NaN bars never qualify. npos when there is none.
  std::size_t first_beyond(std::size_t from, double level) const;
  // First bar >= from, and last bar < before, at or beyond `level`.
  std::size_t first_reaching(std::size_t from, double level) const;
  std::size_t last_reaching(std::size_t before, double level) const;

 private:
  template <class Pred>
  std::size_t first_where(std::size_t node, std::size_t lo, std::size_t hi, std::size_t from, Pred pred) const;
  template <class Pred>
  std::size_t last_where(std::size_t node, std::size_t lo, std::size_t hi, std::size_t before, Pred pred) const;

  double sign_;
  std::size_t n_, leaves_;
  std::unique_ptr<double[]> tree_;       // sign * value; written once, never zeroed first
  NanCounts nans_;
};

// The extreme of values[first, last) just as RangeExtremes::over gives it,
// by scanning the range: for a detector whose ranges barely overlap, where
// scanning them all costs less than building the tree.
double scan_extreme(In values, std::size_t first, std::size_t last, bool highest);

// Writes `mark` on the first bar after `after` that breaks `level`, in the
// direction of `series` (above for the highest kind, below for the lowest).
void mark_first_break(const RangeExtremes& series, std::size_t after, double level, double mark, Series& out);

// The sums of pivots[first + j, last) on `values` for every lane j < kLanes
// (empty where first + j >= last), each as
//   LineSums s;
//   for (std::size_t k = first + j; k < last; ++k) s.add(pivots[k], values[pivots[k]]);
// leaves it: every lane is its own chain of additions in that order, but the
// chains run side by side rather than one after another. The sums of x are
// taken in integers, so the result holds only under
// exact_integer_sums(last - first, values.size()).
std::array<LineSums, kLanes> shared_end_sums(std::span<const std::size_t> pivots, std::size_t first,
                                             std::size_t last, In values);

// The line through pivots[first, last) on `values`, refitted only when the
// range differs from the previous request. The points are added oldest first,
// or newest first where a detector fits from the latest pivot back. A line is
// exactly what linear_regression gives for the same points in the same order:
// a range that loses points is summed afresh, as sums slid past the points
// that left would still carry their rounding and tilt a line through equal
// values. A range holding a value that is not finite has no line (every term
// NaN).
class PivotFit {
 public:
  explicit PivotFit(bool newest_first = false) : newest_first_(newest_first) {}
  const helpers::LineFit& over(std::span<const std::size_t> pivots, std::size_t first, std::size_t last, In values);

 private:
  bool newest_first_;
  std::size_t first_ = npos, last_ = npos;
  LineSums sums_;  // of the current range, in the order added
  helpers::LineFit fit_;
  // Oldest first, a range of 2 * kLanes pivots or more summed afresh is
  // summed in the first lane of shared_end_sums: the other lanes hold the
  // ranges that start at the next pivots, ready for when the range moves on.
  // Points joining its end are then added to every lane, each point once.
  // Shorter ranges are summed faster on their own.
  std::array<LineSums, kLanes> lanes_;
  std::size_t lanes_first_ = npos, lanes_last_ = npos;  // lane j: [lanes_first_ + j, lanes_last_)
};

// Pivots below `bar`, counted on from `known`, a count for a bar no later.
inline std::size_t count_below(std::span<const std::size_t> pivots, std::size_t known, std::size_t bar) {
  while (known < pivots.size() && pivots[known] < bar) ++known;
  return known;
}

// Relative difference |a - b| / |base|.
inline double relative_gap(double a, double b, double base) { return std::fabs(a - b) / std::fabs(base); }

}  // namespace velmoric::indicators::patterns::support
