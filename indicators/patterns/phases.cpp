#include "indicators/patterns/phases.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "indicators/internal/primitives.hpp"
#include "indicators/patterns/helpers.hpp"
#include "indicators/patterns/support.hpp"

namespace velmoric::indicators::patterns {

namespace {

using support::npos;


// The series seen from one direction: the bearish counts are the bullish
// ones on negated prices, with peaks and troughs trading places. Negation is
// exact, so both directions share one set of tests.
struct Direction {
  bool bullish;
  In highs, lows;
  const helpers::Pivots &tops, &bottoms;
  const support::RangeExtremes& breaks;

  double hi(std::size_t i) const { return bullish ? highs[i] : -lows[i]; }
  double lo(std::size_t i) const { return bullish ? lows[i] : -highs[i]; }
  double price(double seen) const { return bullish ? seen : -seen; }
  double mark(double size) const { return bullish ? size : -size; }
};

// The pivot of `list` strictly between bars a and b with the greatest key;
// among equal keys the later one when `later`, else the earlier. npos if none.
// `from` is a position in `list` at or before the first pivot after a; each
// caller asks with rising a, so it only moves forward.
template <class Key>
std::size_t best_between(const helpers::Pivots& list, std::size_t& from, std::size_t a, std::size_t b, bool later,
                         Key key) {
  while (from < list.size() && list[from] <= a) ++from;
  std::size_t best = npos;
  double best_key = 0.0;
  for (std::size_t j = from; j < list.size() && list[j] < b; ++j) {
    const double k = key(list[j]);
    if (best == npos || k > best_key || (later && k == best_key)) {
      best = list[j];
      best_key = k;
    }
  }
  return best;
}

struct Waves {
  double wave2, wave4, extension, tolerance;
  std::size_t separation;

  bool in_band(double ratio, double target) const {
    return ratio >= target * (1 - tolerance) && ratio <= target * (1 + tolerance);
  }
  bool apart(std::size_t a, std::size_t b) const { return b - a >= separation; }

  // Troughs t0 < t1 < t2 rising, the highest peaks p1 and p2 between them.
  void impulse(const Direction& d, Series& out) const {
    const auto top = [&](std::size_t i) { return d.hi(i); };
    std::size_t after_t0 = 0, after_t1 = 0;
    for (std::size_t k = 2; k < d.bottoms.size(); ++k) {
      const std::size_t t0 = d.bottoms[k - 2], t1 = d.bottoms[k - 1], t2 = d.bottoms[k];
      const std::size_t p1 = best_between(d.tops, after_t0, t0, t1, d.bullish, top);
      const std::size_t p2 = best_between(d.tops, after_t1, t1, t2, d.bullish, top);
      if (p1 == npos || p2 == npos) continue;
      if (!(apart(t0, p1) && apart(p1, t1) && apart(t1, p2) && apart(p2, t2))) continue;
      if (!(d.hi(p1) < d.hi(p2) && d.lo(t0) < d.lo(t1) && d.lo(t1) < d.lo(t2))) continue;
      const double w1 = d.hi(p1) - d.lo(t0), w3 = d.hi(p2) - d.lo(t1);
      if (!(w1 > 0 && w3 > 0)) continue;
      if (!(in_band((d.hi(p1) - d.lo(t1)) / w1, wave2) && in_band((d.hi(p2) - d.lo(t2)) / w3, wave4) &&
            w3 / w1 >= extension))
        continue;
      support::mark_first_break(d.breaks, t2, d.price(d.hi(p1)), d.mark(1.0), out);
    }
  }

  // Swing from M up to A, pulled back to B, then a higher top C.
  void pullback(const Direction& d, Series& out) const {
    const auto bottom = [&](std::size_t i) { return -d.lo(i); };
    std::size_t before = 0, after_a = 0;
    for (std::size_t k = 0; k + 1 < d.tops.size(); ++k) {
      const std::size_t a = d.tops[k], c = d.tops[k + 1];
      before = support::count_below(d.bottoms, before, a);
      if (before == 0) continue;
      const std::size_t m = d.bottoms[before - 1];
      const std::size_t b = best_between(d.bottoms, after_a, a, c, !d.bullish, bottom);
      if (b == npos) continue;
      if (!(apart(m, a) && apart(a, b) && apart(b, c))) continue;
      const double swing = d.hi(a) - d.lo(m);
      if (!(swing > 0 && d.hi(c) > d.hi(a))) continue;
      const double depth = (d.hi(a) - d.lo(b)) / swing;
      if (!(depth >= 0.618 * (1 - tolerance) && depth <= 1 + tolerance)) continue;
      support::mark_first_break(d.breaks, c, d.price(d.hi(a)), d.mark(2.0), out);
    }
  }
};

}  // namespace

Result<Series> elliott_wave(std::size_t opens_len, In highs, In lows, In closes,
                            std::optional<double> wave2_retracement, std::optional<double> wave4_retracement,
                            std::optional<double> wave3_min_extension, std::optional<std::uint32_t> min_wave_separation,
                            std::optional<std::uint32_t> lookaround, std::optional<double> retracement_tolerance) {
  if (auto ok = check_lengths({opens_len, highs.size(), lows.size(), closes.size()}); !ok)
    return std::unexpected(ok.error());
  const Waves waves{wave2_retracement.value_or(0.618), wave4_retracement.value_or(0.382),
                    wave3_min_extension.value_or(1.618), retracement_tolerance.value_or(0.1),
                    min_wave_separation.value_or(5)};
  const std::size_t k = lookaround.value_or(2), n = opens_len;
  Series out(n, 0.0);
  if (n < 20) return out;
  const helpers::Pivots peaks = helpers::find_peaks(highs, k), troughs = helpers::find_troughs(lows, k);
  if (peaks.size() < 2 || troughs.size() < 2) return out;
  const support::RangeExtremes up(closes, true), down(closes, false);
  const Direction bull{true, highs, lows, peaks, troughs, up}, bear{false, highs, lows, troughs, peaks, down};
  waves.impulse(bull, out);
  waves.impulse(bear, out);
  waves.pullback(bull, out);
  waves.pullback(bear, out);
  return out;
}

Result<Series> power_of_three(In highs, In lows, In closes, std::optional<std::uint32_t> accumulation_period,
                              std::optional<double> accumulation_threshold,
                              std::optional<double> manipulation_threshold,
                              std::optional<std::uint32_t> manipulation_bars) {
  if (auto ok = check_lengths({highs.size(), lows.size(), closes.size()}); !ok) return std::unexpected(ok.error());
  const std::size_t period = accumulation_period.value_or(20), sweep = manipulation_bars.value_or(5);
  const double width_limit = accumulation_threshold.value_or(0.015), reach = manipulation_threshold.value_or(0.005);
  const std::size_t n = highs.size();
  Series out(n, 0.0);
  if (n <= static_cast<std::uint64_t>(period) + sweep || !(width_limit > 0) || !(reach >= 0) || period == 0 ||
      sweep == 0)
    return out;
  // Both windows slide one bar a step, so their extremes come from running
  // window maxima; a window holding a NaN has none.
  const Series top = utils::rolling_max(highs, period), bottom = utils::rolling_min(lows, period);
  const Series sweep_top = utils::rolling_max(highs, sweep), sweep_bottom = utils::rolling_min(lows, sweep);
  const support::NanCounts high_nans(highs), low_nans(lows);
  for (std::size_t i = period + sweep; i < n; ++i) {
    const std::size_t start = i - sweep - period, turn = i - sweep;
    const double hi = high_nans.any(start, turn) ? kNaN : top[turn - 1];
    const double lo = low_nans.any(start, turn) ? kNaN : bottom[turn - 1];
    if (!(std::isfinite(hi) && std::isfinite(lo) && lo > 0)) continue;
    const double width = hi - lo, mid = (hi + lo) / 2;
    if (!(width >= 1e-9 && mid > 0 && width / mid <= width_limit)) continue;
    const double prev = closes[i - 1], close = closes[i];
    const double sweep_low = low_nans.any(turn, i) ? kNaN : sweep_bottom[i - 1];
    const double sweep_high = high_nans.any(turn, i) ? kNaN : sweep_top[i - 1];
    if (sweep_low < lo * (1 - reach) && prev > lo && prev <= hi && close > hi) {
      out[i] = 1.0;
    } else if (sweep_high > hi * (1 + reach) && prev >= lo && prev < hi && close < lo) {
      out[i] = -1.0;
    }
  }
  return out;
}

}  // namespace velmoric::indicators::patterns
