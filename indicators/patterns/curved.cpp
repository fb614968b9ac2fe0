/*
 * Finds three curved formations, each checking that input lengths agree and then writing +1 or -1
 * into zero-filled series. cup_and_handle walks troughs of lows, finds rims and the handle through
 * range queries on highs and lows, and leaves the breakout bar to support::mark_first_break on
 * closes. rounding fits a parabola over a window only at bars where the close crosses that
 * window's midpoint. diamond slides a window over peak and trough pivots and fits lines to each
 * half; its pivot cursors advance forward only, as bars rise.
 */
#include "indicators/patterns/curved.hpp"

#include <algorithm>
#include <cmath>

#include "indicators/patterns/helpers.hpp"
#include "indicators/patterns/support.hpp"

namespace velmoric::indicators::patterns {

using support::RangeExtremes;

Result<Series> cup_and_handle(std::size_t opens_len, In highs, In lows, In closes, std::optional<double> cup_depth,
                              std::optional<double> handle_retracement, std::optional<std::uint32_t> min_duration) {
  if (auto ok = check_lengths({opens_len, highs.size(), lows.size(), closes.size()}); !ok)
    return std::unexpected(ok.error());
  const double depth = cup_depth.value_or(0.15), retracement = handle_retracement.value_or(0.3);
  const std::size_t duration = min_duration.value_or(20), half = duration / 2, quarter = duration / 4;
  const std::size_t n = opens_len;
  Series out(n, 0.0);
  // A rim needs bars on both sides of the bottom.
  if (n < duration || half < 2) return out;
  const RangeExtremes high_range(highs, true), low_range(lows, false), close_range(closes, true);
  for (std::size_t t : helpers::find_troughs(lows, 5)) {
    // Skips troughs too near either end for both rim windows to fit inside the series.
    if (t < half || t + half > n) continue;
    // Equal highs: the earliest bar makes the left rim, the latest the right.
    const double left_high = high_range.over(t - half, t), right_high = high_range.over(t + 1, t + half);
    if (std::isnan(left_high) || std::isnan(right_high)) continue;
    const std::size_t left = high_range.first_reaching(t - half, left_high);
    const std::size_t rim = high_range.last_reaching(t + half, right_high);
    const double level = (highs[left] + highs[rim]) / 2;
    // The negated test also drops a NaN ratio; e.g. rims averaging 100 over a low of 80 give 0.2,
    // which passes the default 0.15.
    if (!((level - lows[t]) / std::fabs(level) >= depth)) continue;
    // The handle spans quarter + 1 bars after the rim, clamped to the last bar; duration 20 gives
    // 6 bars and passes, while duration 16 gives 5 and is skipped.
    const std::size_t end = std::min(n - 1, rim + quarter + 1);
    if (end - rim < 6) continue;
    const double height = highs[rim] - lows[t];
    if (!(height > 0)) continue;
    // The handle's lowest low may give back at most `retracement` of the cup height, and a NaN
    // ratio fails.
    if (!((highs[rim] - low_range.over(rim + 1, end + 1)) / height <= retracement)) continue;
    // The breakout level is the handle's highest high, checked from `end` onward.
    support::mark_first_break(close_range, end, high_range.over(rim + 1, end + 1), 1.0, out);
  }
  return out;
}

Result<Series> rounding(std::size_t opens_len, std::size_t highs_len, std::size_t lows_len, In closes, bool bottom,
                        double curvature_tolerance, std::uint32_t lookback) {
  if (auto ok = check_lengths({opens_len, highs_len, lows_len, closes.size()}); !ok)
    return std::unexpected(ok.error());
  const std::size_t span = lookback, n = opens_len;
  Series out(n, 0.0);
  // Comparing in 64 bits keeps lookback + 2 from wrapping.
  if (n < static_cast<std::uint64_t>(span) + 2) return out;
  const double scale = static_cast<double>(span), count = static_cast<double>(span) + 1;
  // Starting at bar 1 or later keeps closes[i - 1] valid when lookback is 0.
  for (std::size_t i = std::max<std::size_t>(span, 1); i < n; ++i) {
    const std::size_t first = i - span;
    const double level = (closes[first] + closes[i]) / 2;
    // The crossing is cheap and rare, so the parabola is fitted only behind it.
    const bool crossing = bottom ? closes[i - 1] <= level && closes[i] > level
                                 : closes[i - 1] >= level && closes[i] < level;
    if (!crossing) continue;
    support::QuadSums sums;
    double total = 0.0;
    for (std::size_t x = 0; x <= span; ++x) {
      sums.add(static_cast<double>(x), closes[first + x]);
      total += closes[first + x];
    }
    // The x² coefficient times span² gives the bend across the whole window, and dividing by the
    // mean close makes it relative; a = 0.02, span 10, mean 100 gives 0.02.
    const double curvature = sums.coefficients()[0] * scale * scale / std::fabs(total / count);
    if (bottom ? curvature >= curvature_tolerance : curvature <= -curvature_tolerance) out[i] = bottom ? 1.0 : -1.0;
  }
  return out;
}

Result<DiamondMarks> diamond(std::size_t opens_len, In highs, In lows, In closes, std::uint32_t min_points,
                             double tolerance, double breakout_threshold, std::uint32_t lookback) {
  if (auto ok = check_lengths({opens_len, highs.size(), lows.size(), closes.size()}); !ok)
    return std::unexpected(ok.error());
  const std::size_t reach = lookback, n = opens_len;
  // Twice min_points per kind, so each half can hold min_points pivots.
  const std::uint64_t needed = 2 * static_cast<std::uint64_t>(min_points);
  DiamondMarks out{Series(n, 0.0), Series(n, 0.0)};
  // An empty window (lookback 0) never holds two pivots per half.
  if (n < static_cast<std::uint64_t>(reach) + 10 || reach == 0) return out;
  const helpers::Pivots peaks = helpers::find_peaks(highs, 1), troughs = helpers::find_troughs(lows, 1);
  if (peaks.size() < 4 || troughs.size() < 4) return out;
  support::PivotFit left_upper, left_lower, right_upper, right_lower;
  const auto relative = [](const helpers::LineFit& f) { return f.slope() / std::fabs(f.mean); };
  std::size_t pb = 0, pe = 0, tb = 0, te = 0;  // window pivots [b, e)
  for (std::size_t i = reach; i < n; ++i) {
    // Window pivots lie at bars i - reach + 1 up to i - 1; bar i itself is excluded.
    pb = support::count_below(peaks, pb, i - reach + 1);
    pe = support::count_below(peaks, pe, i);
    tb = support::count_below(troughs, tb, i - reach + 1);
    te = support::count_below(troughs, te, i);
    if (pe - pb < needed || te - tb < needed) continue;
    // Splits at the middle pivot; with 7 pivots the older half gets 3 and the newer 4.
    const std::size_t pm = pb + (pe - pb) / 2, tm = tb + (te - tb) / 2;
    // The older half broadens: its upper line rises and its lower line falls, both measured
    // against their mean price.
    if (!(relative(left_upper.over(peaks, pb, pm, highs)) > tolerance &&
          relative(left_lower.over(troughs, tb, tm, lows)) < -tolerance))
      continue;
    const helpers::LineFit& upper = right_upper.over(peaks, pm, pe, highs);
    if (!(relative(upper) < -tolerance)) continue;
    const helpers::LineFit& lower = right_lower.over(troughs, tm, te, lows);
    if (!(relative(lower) > tolerance)) continue;
    const double x = static_cast<double>(i);
    // The newer half's lines must not have met by bar i.
    if (!(lower.at(x) < upper.at(x))) continue;
    // A mark needs the previous close inside the line and the current one beyond it by the
    // threshold.
    if (closes[i - 1] <= upper.at(x - 1) && closes[i] > upper.at(x) * (1 + breakout_threshold)) out.bottoms[i] = 1.0;
    if (closes[i - 1] >= lower.at(x - 1) && closes[i] < lower.at(x) * (1 - breakout_threshold)) out.tops[i] = -1.0;
  }
  return out;
}

}  // namespace velmoric::indicators::patterns
