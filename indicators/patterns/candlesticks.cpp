/*
 * Candlestick pattern detectors, each a marking lambda handed to scan_candles. scan_candles checks
 * the lengths and calls the lambda for every bar from a first index that leaves room for the bars
 * the pattern looks back at. Each detector resolves its defaults and then tests the completing bar
 * i against its predecessors with comparisons that fail on NaN, giving +1, -1 or 0. Where a trend
 * matters, it compares the close trend + 1 bars back with the close just before i.
 */
#include "indicators/patterns/candlesticks.hpp"

#include <cmath>

#include "indicators/patterns/candle_frame.hpp"

namespace velmoric::indicators::patterns::candlesticks {

using detail::Candles;
using detail::scan_candles;

Result<Series> hammer_like(In opens, In highs, In lows, In closes, OptF64 body_ratio, OptF64 shadow_multiplier,
                           std::optional<std::uint32_t> trend_bars, bool bullish, bool lower_shadow) {
  const double ratio = body_ratio.value_or(0.3), multiplier = shadow_multiplier.value_or(2.0);
  const std::size_t trend = trend_bars.value_or(5);
  // Scanning starts at trend + 1, so close[i - 1 - trend] exists; with trend 5, a shape at bar 10
  // is judged by closes 4 and 9.
  return scan_candles(opens, highs, lows, closes, trend + 1, [&](const Candles& b, std::size_t i) {
    if (!b.body_ratio_at_most(i, ratio)) return 0.0;
    const double body = b.body(i);
    const double long_shadow = lower_shadow ? b.lower_shadow(i) : b.upper_shadow(i);
    const double other_shadow = lower_shadow ? b.upper_shadow(i) : b.lower_shadow(i);
    // The long shadow must be at least multiplier bodies and the other at most one body. E.g. with
    // body 1 and multiplier 2, a lower shadow of 2.5 and an upper one of 0.8 pass as a hammer.
    if (!(long_shadow >= multiplier * body && other_shadow <= body)) return 0.0;
    const double before = b.close[i - 1 - trend], last = b.close[i - 1];
    // Bullish forms need a fall into the bar (the earlier close above the last one) and bearish
    // forms a rise; an unchanged close marks nothing.
    if (bullish) return before > last ? 1.0 : 0.0;
    return last > before ? -1.0 : 0.0;
  });
}

Result<Series> harami(In opens, In highs, In lows, In closes, OptF64 body_ratio, bool bullish) {
  const double ratio = body_ratio.value_or(0.5);
  return scan_candles(opens, highs, lows, closes, 1, [&](const Candles& b, std::size_t i) {
    const std::size_t p = i - 1;
    const double *o = b.open.data(), *c = b.close.data();
    // A prior bar with open equal to close has no body to hold the new one. The current body may
    // be at most ratio times the prior one; with 0.5, a prior body of 4 allows up to 2.
    if (c[p] - o[p] == 0.0 || !(b.body(i) <= ratio * b.body(p))) return 0.0;
    // Bullish: a bearish bar followed by a bullish one whose open and close both lie between the
    // prior close and the prior open.
    if (bullish) return b.bearish(p) && b.bullish(i) && o[i] >= c[p] && c[i] <= o[p] ? 1.0 : 0.0;
    return b.bullish(p) && b.bearish(i) && o[i] <= c[p] && c[i] >= o[p] ? -1.0 : 0.0;
  });
}

Result<Series> piercing_dark_cloud(In opens, In highs, In lows, In closes, bool bullish) {
  return scan_candles(opens, highs, lows, closes, 1, [&](const Candles& b, std::size_t i) {
    const std::size_t p = i - 1;
    const double *o = b.open.data(), *c = b.close.data();
    // The midpoint of the prior body; e.g. open 20 and close 10 give 15, so a piercing line must
    // close between 15 and 20 after opening below the prior low.
    const double mid = (c[p] + o[p]) * 0.5;
    if (bullish) return b.bearish(p) && c[i] < o[p] && c[i] > mid && o[i] < b.low[p] ? 1.0 : 0.0;
    return b.bullish(p) && c[i] > o[p] && c[i] < mid && o[i] > b.high[p] ? -1.0 : 0.0;
  });
}

Result<Series> tweezer(In opens, In highs, In lows, In closes, OptF64 shadow_tolerance, bool bottom) {
  const double tolerance = shadow_tolerance.value_or(0.001);
  // The pair (i - 1, i) is marked at i, with the trend read from bar i - 4.
  return scan_candles(opens, highs, lows, closes, 4, [&](const Candles& b, std::size_t i) {
    const In x = bottom ? b.low : b.high;
    // The relative gap of the two extremes, scaled by the current one with a 1e-9 floor for a zero
    // price. E.g. lows of 100 and 100.05 give 0.0005, within the 0.001 default.
    const double gap = std::fabs(x[i] - x[i - 1]) / std::max(std::fabs(x[i]), 1e-9);
    if (!(gap <= tolerance)) return 0.0;
    const double *c = b.close.data();
    // A bottom needs the close at i - 4 above the one at i - 1, a fall into the pair; a top needs
    // the reverse.
    if (bottom) return c[i - 4] > c[i - 1] ? 1.0 : 0.0;
    return c[i - 1] > c[i - 4] ? -1.0 : 0.0;
  });
}

Result<Series> three_soldiers_crows(In opens, In highs, In lows, In closes, OptF64 min_body_ratio, bool bullish) {
  const double ratio = min_body_ratio.value_or(0.5);
  return scan_candles(opens, highs, lows, closes, 2, [&](const Candles& b, std::size_t i) {
    // All three bars must point the pattern's way with bodies of at least `ratio` of their ranges.
    for (std::size_t k = i - 2; k <= i; ++k)
      if (!((bullish ? b.bullish(k) : b.bearish(k)) && b.body_ratio_at_least(k, ratio))) return 0.0;
    const double *o = b.open.data(), *c = b.close.data();
    // Each bar opens inside the previous body and closes beyond its close.
    for (std::size_t k = i - 1; k <= i; ++k) {
      const std::size_t j = k - 1;
      const bool step = bullish ? o[j] < o[k] && o[k] < c[j] && c[k] > c[j] : c[j] < o[k] && o[k] < o[j] && c[k] < c[j];
      if (!step) return 0.0;
    }
    return bullish ? 1.0 : -1.0;
  });
}

Result<Series> three_inside(In opens, In highs, In lows, In closes, OptF64 min_body_ratio, bool bullish) {
  const double ratio = min_body_ratio.value_or(0.3);
  return scan_candles(opens, highs, lows, closes, 2, [&](const Candles& b, std::size_t i) {
    const std::size_t a = i - 2, m = i - 1;
    const double *o = b.open.data(), *c = b.close.data();
    // Only the third bar's body ratio is tested. In the bullish form the second bar opens at or
    // above the first close and closes at or below the first open, and the third closes above the
    // first open.
    if (!b.body_ratio_at_least(i, ratio)) return 0.0;
    if (bullish) return c[a] <= o[m] && c[m] <= o[a] && b.bullish(i) && c[i] > o[a] ? 1.0 : 0.0;
    return o[a] <= c[m] && o[m] <= c[a] && b.bearish(i) && c[i] < c[a] ? -1.0 : 0.0;
  });
}

Result<Series> three_outside(In opens, In highs, In lows, In closes, OptF64 min_body_ratio, bool bullish) {
  const double ratio = min_body_ratio.value_or(0.5);
  return scan_candles(opens, highs, lows, closes, 2, [&](const Candles& b, std::size_t i) {
    const std::size_t a = i - 2, m = i - 1;
    const double *o = b.open.data(), *c = b.close.data();
    // Only the second bar's body ratio is tested. In the bullish form a bearish bar is engulfed by
    // a bullish one, and a third bullish bar closes above the second.
    if (!b.body_ratio_at_least(m, ratio)) return 0.0;
    if (bullish)
      return b.bearish(a) && o[m] <= c[a] && c[m] >= o[a] && b.bullish(m) && b.bullish(i) && c[i] > c[m] ? 1.0 : 0.0;
    return b.bullish(a) && o[m] >= c[a] && c[m] <= o[a] && b.bearish(m) && b.bearish(i) && c[i] < c[m] ? -1.0 : 0.0;
  });
}

Result<Series> abandoned_baby(In opens, In highs, In lows, In closes, OptF64 body_ratio, OptF64 min_body_ratio) {
  const double doji = body_ratio.value_or(0.1), ratio = min_body_ratio.value_or(0.3);
  return scan_candles(opens, highs, lows, closes, 2, [&](const Candles& b, std::size_t i) {
    const std::size_t a = i - 2, m = i - 1;
    // A middle doji (body at most `doji` of its range) and outer bars with bodies of at least
    // `ratio` are required first; a bar with zero range fails either test.
    if (!b.body_ratio_at_most(m, doji) || !b.body_ratio_at_least(a, ratio) || !b.body_ratio_at_least(i, ratio))
      return 0.0;
    const double *h = b.high.data(), *l = b.low.data(), *c = b.close.data();
    // The doji gaps away from the first bar's close and the third bar gaps back.
    if (b.bearish(a) && h[m] < c[a] && l[i] > h[m] && b.bullish(i)) return 1.0;
    if (b.bullish(a) && l[m] > c[a] && h[i] < l[m] && b.bearish(i)) return -1.0;
    return 0.0;
  });
}

Result<Series> doji(In opens, In highs, In lows, In closes, OptF64 body_ratio, OptF64 shadow_multiplier,
                    std::optional<std::uint32_t> trend_bars, Doji kind) {
  // Spinning tops default to the wider body ratio of 0.3 and always use a multiplier of 1, so a
  // given shadow_multiplier is ignored for them.
  const double ratio = body_ratio.value_or(kind == Doji::SpinningTop ? 0.3 : 0.1);
  const double multiplier = kind == Doji::SpinningTop ? 1.0 : shadow_multiplier.value_or(2.0);
  const std::size_t trend = trend_bars.value_or(5);
  return scan_candles(opens, highs, lows, closes, trend + 1, [&](const Candles& b, std::size_t i) {
    if (!b.body_ratio_at_most(i, ratio)) return 0.0;
    const double body = b.body(i), upper = b.upper_shadow(i), lower = b.lower_shadow(i);
    const double before = b.close[i - 1 - trend], last = b.close[i - 1];
    // An unchanged close over the trend sets neither flag, and every kind then marks 0.
    const bool after_fall = before > last, after_rise = last > before;
    switch (kind) {
      case Doji::SpinningTop:
      case Doji::LongLegged:
        // Spinning tops and long-legged dojis share this test and differ only in the ratio and
        // multiplier chosen above.
        if (!(upper >= multiplier * body && lower >= multiplier * body)) return 0.0;
        return after_fall ? 1.0 : (after_rise ? -1.0 : 0.0);
      case Doji::Dragonfly:
        // E.g. with body 0.1 and multiplier 2, a lower shadow of 0.3 and an upper one of 0.05 pass
        // after a fall.
        return lower >= multiplier * body && upper <= body && after_fall ? 1.0 : 0.0;
      case Doji::Gravestone:
        return upper >= multiplier * body && lower <= body && after_rise ? -1.0 : 0.0;
    }
    // Reached only for a kind outside the four enumerators.
    return 0.0;
  });
}

}  // namespace velmoric::indicators::patterns::candlesticks
