/*
 * Detects triangles, wedges, and flags or pennants, marking the breakout bar with +1 or -1.
 * Triangles and wedges share PivotLines: peaks and troughs are found once. Then, for each bar,
 * lines are fitted through the newest peaks and troughs before it, as long as the oldest of them
 * lies in the bar's window. The two slopes choose the pattern, and a close crossing one line marks
 * it. Flags instead measure the pole and consolidation ranges with SlidingExtreme and fit lines
 * over the consolidation bars.
 */
#include "indicators/patterns/converging.hpp"

#include <algorithm>
#include <cmath>

#include "indicators/internal/primitives.hpp"
#include "indicators/patterns/helpers.hpp"
#include "indicators/patterns/support.hpp"

namespace velmoric::indicators::patterns {

namespace {

using helpers::LineFit;

// The extreme of every window of `width` bars as the window slides forward,
// NaN for a window that holds a NaN (as a range query gives it), in O(1) per
// window once the moving extreme is built.
class SlidingExtreme {
 public:
  SlidingExtreme(In values, std::size_t width, bool highest)
      : width_(width), extreme_(highest ? trend::moving_max(values, width) : trend::moving_min(values, width)) {
    // NaN positions are stored in ascending order, so ending_at can walk one cursor over them.
    for (std::size_t i = 0; i < values.size(); ++i)
      if (std::isnan(values[i])) nans_.push_back(i);
  }
  // The window ending at `last`; calls must not go back in time.
  double ending_at(std::size_t last) {
    // Requires last + 1 >= width; e.g. width 11 and last 20 give first 10. The cursor skips NaNs
    // left of the window, and one that remains at or before `last` makes the window NaN.
    const std::size_t first = last + 1 - width_;
    while (next_nan_ < nans_.size() && nans_[next_nan_] < first) ++next_nan_;
    return next_nan_ < nans_.size() && nans_[next_nan_] <= last ? kNaN : extreme_[last];
  }

 private:
  std::size_t width_;
  Series extreme_;
  std::vector<std::size_t> nans_;
  // The first NaN not yet left behind; it only grows, which is why calls must move forward.
  std::size_t next_nan_ = 0;
};

bool crosses_above(In closes, std::size_t i, const LineFit& line) {
  const double x = static_cast<double>(i);
  // Each close is compared with the line's value at its own bar: at or below before, strictly
  // above now.
  return closes[i - 1] <= line.at(x - 1) && closes[i] > line.at(x);
}

bool crosses_below(In closes, std::size_t i, const LineFit& line) {
  const double x = static_cast<double>(i);
  return closes[i - 1] >= line.at(x - 1) && closes[i] < line.at(x);
}

// The lines through the last `count` peaks and troughs before bar i, given
// that all of them lie in the bar's window.
class PivotLines {
 public:
  PivotLines(In highs, In lows, std::size_t count)
      : highs_(highs), lows_(lows), peaks_(helpers::find_peaks(highs, 1)), troughs_(helpers::find_troughs(lows, 1)),
        count_(count) {}

  const helpers::Pivots& peaks() const { return peaks_; }
  const helpers::Pivots& troughs() const { return troughs_; }

  // `inside(p)` tells whether pivot p lies in the window of bar i.
  template <class Inside>
  bool fit(std::size_t i, Inside inside) {
    // Counts are of pivots before bar i and resume from the previous call, so fit must be called
    // with rising i.
    np_ = support::count_below(peaks_, np_, i);
    nt_ = support::count_below(troughs_, nt_, i);
    const auto enough = [&](const helpers::Pivots& p, std::size_t k) {
      // A count of 0 always passes. Otherwise each side needs at least count_ pivots, and the
      // oldest of the newest count_ must pass `inside`.
      return count_ == 0 || (k >= count_ && inside(p[k - count_]));
    };
    if (!enough(peaks_, np_) || !enough(troughs_, nt_)) return false;
    // The pointers change only on a successful fit, so after a failed one they still show earlier
    // lines.
    upper = &upper_fit_.over(peaks_, np_ - count_, np_, highs_);
    lower = &lower_fit_.over(troughs_, nt_ - count_, nt_, lows_);
    return true;
  }

  const LineFit* upper = nullptr;
  const LineFit* lower = nullptr;

 private:
  In highs_, lows_;
  helpers::Pivots peaks_, troughs_;
  std::size_t count_, np_ = 0, nt_ = 0;
  support::PivotFit upper_fit_, lower_fit_;
};

}  // namespace

Result<Series> triangles(std::size_t opens_len, In highs, In lows, In closes, std::optional<std::uint32_t> min_points,
                         std::optional<double> tolerance, std::optional<double> convergence_tolerance) {
  if (auto ok = check_lengths({opens_len, highs.size(), lows.size(), closes.size()}); !ok)
    return std::unexpected(ok.error());
  // Pivots more than 120 bars before i fall outside the window, and scanning starts at bar 120.
  constexpr std::size_t window = 120;
  const double tol = tolerance.value_or(0.01), conv = convergence_tolerance.value_or(0.001);
  const std::size_t n = opens_len;
  Series out(n, 0.0);
  // Fewer than 20 bars give all zeros.
  if (n < 20) return out;
  PivotLines lines(highs, lows, min_points.value_or(4));
  // Fewer than two peaks or troughs over the whole series give all zeros too.
  if (lines.peaks().size() < 2 || lines.troughs().size() < 2) return out;
  for (std::size_t i = window; i < n; ++i) {
    if (!lines.fit(i, [&](std::size_t p) { return p + window >= i; })) continue;
    const double up = lines.upper->slope(), low = lines.lower->slope();
    // A flat top over a rising bottom breaks upward, and a flat bottom under a falling top breaks
    // downward. When both lines converge, an upward cross is checked before a downward one. Slopes
    // are in price per bar, so a 0.01 tolerance means a move under 0.01 per bar counts as flat.
    if (std::fabs(up) < tol && low > conv) {
      if (crosses_above(closes, i, *lines.upper)) out[i] = 1.0;
    } else if (std::fabs(low) < tol && up < -conv) {
      if (crosses_below(closes, i, *lines.lower)) out[i] = -1.0;
    } else if (low > conv && up < -conv) {
      if (crosses_above(closes, i, *lines.upper)) out[i] = 1.0;
      else if (crosses_below(closes, i, *lines.lower)) out[i] = -1.0;
    }
  }
  return out;
}

Result<Series> wedges(std::size_t opens_len, In highs, In lows, In closes, std::optional<std::uint32_t> min_points,
                      std::optional<double> slope_tolerance, std::optional<std::uint32_t> lookback) {
  if (auto ok = check_lengths({opens_len, highs.size(), lows.size(), closes.size()}); !ok)
    return std::unexpected(ok.error());
  // A line needs two points, so e.g. a min_points of 1 becomes 2.
  const std::size_t count = std::max<std::uint32_t>(min_points.value_or(4), 2), reach = lookback.value_or(120);
  const double tol = slope_tolerance.value_or(0.0001);
  const std::size_t n = opens_len;
  Series out(n, 0.0);
  // Fewer than reach + 5 bars give all zeros, the 64-bit sum keeping it from wrapping.
  if (n < static_cast<std::uint64_t>(reach) + 5) return out;
  PivotLines lines(highs, lows, count);
  if (lines.peaks().size() < count || lines.troughs().size() < count) return out;
  for (std::size_t i = reach; i < n; ++i) {
    // Wedges take only pivots strictly within `reach` bars of i.
    if (!lines.fit(i, [&](std::size_t p) { return p + reach > i; })) continue;
    const LineFit &upper = *lines.upper, &lower = *lines.lower;
    // Slopes are divided by each line's mean so the tolerance is relative. A mean at or below 0,
    // or NaN, skips the bar. E.g. slope 0.05 over mean 100 gives 0.0005, above the 0.0001 default.
    if (!(upper.mean > 0 && lower.mean > 0)) continue;
    const double up = upper.slope() / upper.mean, low = lower.slope() / lower.mean;
    // Both lines rise and the lower one faster, or both fall and the upper one
    // faster: either way they converge.
    if (low > up && up > tol && low > tol) {
      if (crosses_below(closes, i, lower)) out[i] = -1.0;
    } else if (up < low && up < -tol && low < -tol) {
      if (crosses_above(closes, i, upper)) out[i] = 1.0;
    }
  }
  return out;
}

Result<Series> flags_pennants(std::size_t opens_len, In highs, In lows, In closes,
                              std::optional<std::uint32_t> pole_length, std::optional<std::uint32_t> consolidation_bars,
                              std::optional<double> breakout_threshold) {
  if (auto ok = check_lengths({opens_len, highs.size(), lows.size(), closes.size()}); !ok)
    return std::unexpected(ok.error());
  const std::size_t pole = pole_length.value_or(10), rest = consolidation_bars.value_or(10);
  const double r = breakout_threshold.value_or(0.02);
  constexpr double flat = 1e-4;
  const std::size_t n = opens_len;
  Series out(n, 0.0);
  // With the defaults at least 25 bars are needed.
  if (n < static_cast<std::uint64_t>(pole) + rest + 5) return out;
  // Both windows slide one bar per bar: the pole's pole + 1 bars and the
  // consolidation's rest + 1.
  SlidingExtreme pole_high(highs, pole + 1, true), pole_low_of(lows, pole + 1, false);
  SlidingExtreme rest_high(highs, rest + 1, true), rest_low(lows, rest + 1, false);
  // Bar i ends a consolidation of rest + 1 bars from joint to i, after a pole of pole + 1 bars
  // from start to joint; the joint bar belongs to both. With the defaults, i = 20 gives start 0
  // and joint 10.
  for (std::size_t i = pole + rest; i < n; ++i) {
    const std::size_t start = i - rest - pole, joint = i - rest;
    const double pole_low = pole_low_of.ending_at(joint);
    const double pole_range = pole_high.ending_at(joint) - pole_low;
    const double top = rest_high.ending_at(i), bottom = rest_low.ending_at(i);
    // The pole must span at least 5% of its low; e.g. low 100 and high 106 pass. A NaN range
    // fails.
    if (!(pole_range / std::fabs(pole_low) >= 0.05)) continue;
    // The consolidation range may be at most half the pole's.
    if (!(top - bottom <= pole_range / 2)) continue;
    const double u = support::fit_bars(highs, joint, i + 1).slope(), l = support::fit_bars(lows, joint, i + 1).slope();
    const double au = std::fabs(u), al = std::fabs(l);
    // Accepted are slopes both beyond 1e-4 with opposite signs, or both under 1e-4 in size;
    // anything else skips the bar.
    const bool sloped = au > flat && al > flat && ((u < 0 && l > 0) || (u > 0 && l < 0));
    if (!sloped && !(au < flat && al < flat)) continue;
    // A close at joint above the one at start makes it bullish. Equal closes count as bearish, and
    // a NaN close skips the bar.
    const bool bullish = closes[start] < closes[joint];
    if (!bullish && !(closes[start] >= closes[joint])) continue;
    // The breakout level is the consolidation top raised by r, or the bottom lowered by r; e.g.
    // top 50 with r 0.02 gives 51.
    const double target = bullish ? top * (1 + r) : bottom * (1 - r);
    // Only the next four bars are searched, and the first close beyond the target is marked. A
    // later i may set the same bar again.
    for (std::size_t j = i + 1; j < n && j <= i + 4; ++j) {
      if (bullish ? closes[j] > target : closes[j] < target) {
        out[j] = bullish ? 1.0 : -1.0;
        break;
      }
    }
  }
  return out;
}

}  // namespace velmoric::indicators::patterns
