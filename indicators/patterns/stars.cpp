/*
 * Marks three-candle star reversals on the third bar i, judged from bars i - 2, i - 1 and i. It
 * needs the star's body to be small against the first body, and the third body to be larger than
 * the star's. The star's body edges are then checked against the first bar's low or high.
 */
#include "indicators/patterns/stars.hpp"

#include <algorithm>

#include "indicators/patterns/candle_frame.hpp"

namespace velmoric::indicators::patterns {

Result<Series> stars(In opens, In highs, In lows, In closes, std::optional<double> body_ratio_threshold,
                     std::optional<double> gap_threshold) {
  const double ratio = body_ratio_threshold.value_or(0.3);
  const double gap = gap_threshold.value_or(0.001);
  return detail::scan_candles(opens, highs, lows, closes, 2, [&](const detail::Candles& c, std::size_t i) {
    const std::size_t first = i - 2, star = i - 1;
    const bool small = c.body(star) < ratio * c.body(first);
    const bool confirmed = small && c.body(i) > c.body(star);
    if (!confirmed) return 0.0;
    const double star_top = std::max(c.open[star], c.close[star]);
    const double star_bottom = std::min(c.open[star], c.close[star]);
    // The gap loosens the bound. With gap 0.001 and a first low of 100, a star top up to just
    // below 100.1 still counts.
    if (c.bearish(first) && c.bullish(i) && star_top < c.low[first] * (1.0 + gap)) return 1.0;
    if (c.bullish(first) && c.bearish(i) && star_bottom > c.high[first] * (1.0 - gap)) return -1.0;
    return 0.0;
  });
}

}  // namespace velmoric::indicators::patterns
