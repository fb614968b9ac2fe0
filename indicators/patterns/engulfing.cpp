#include "indicators/patterns/engulfing.hpp"

#include <cmath>

#include "indicators/patterns/candle_frame.hpp"

namespace velmoric::indicators::patterns::engulfing {

namespace {

// The second body engulfs the first one of the opposite colour; mark is
// +1 when the second bar rises, -1 when it falls.
Result<Series> engulfing_pairs(In opens, In highs, In lows, In closes, bool bullish) {
  return detail::scan_candles(opens, highs, lows, closes, 1, [&](const detail::Candles& b, std::size_t i) {
    const std::size_t p = i - 1;
    const double *o = b.open.data(), *c = b.close.data();
    if (!(std::isfinite(o[p]) && std::isfinite(c[p]) && std::isfinite(o[i]) && std::isfinite(c[i]))) return 0.0;
    if (bullish) return b.bearish(p) && b.bullish(i) && o[i] < c[p] && c[i] > o[p] ? 1.0 : 0.0;
    return b.bullish(p) && b.bearish(i) && o[i] > c[p] && c[i] < o[p] ? -1.0 : 0.0;
  });
}

}  // namespace

Result<Series> bullish_engulfing(In opens, In highs, In lows, In closes) {
  return engulfing_pairs(opens, highs, lows, closes, true);
}

Result<Series> bearish_engulfing(In opens, In highs, In lows, In closes) {
  return engulfing_pairs(opens, highs, lows, closes, false);
}

}  // namespace velmoric::indicators::patterns::engulfing
