// What the candlestick detectors share: the terms of a bar and one scan.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "indicators/internal/error.hpp"

namespace velmoric::indicators::patterns::detail {

// Comparisons are written so that NaN never passes one.
struct Candles {
  In open, high, low, close;

  double body(std::size_t i) const { return std::fabs(close[i] - open[i]); }
  double range(std::size_t i) const { return high[i] - low[i]; }
  double upper_shadow(std::size_t i) const { return high[i] - std::max(open[i], close[i]); }
  double lower_shadow(std::size_t i) const { return std::min(open[i], close[i]) - low[i]; }
  bool bullish(std::size_t i) const { return close[i] > open[i]; }
  bool bearish(std::size_t i) const { return open[i] > close[i]; }
  // The body ratio exists only for a bar with a range above 0.
  bool body_ratio_at_least(std::size_t i, double ratio) const { return range(i) > 0.0 && body(i) / range(i) >= ratio; }
  bool body_ratio_at_most(std::size_t i, double ratio) const { return range(i) > 0.0 && body(i) / range(i) <= ratio; }
};

// Highs, lows and closes are checked against the opens' length; then every
// bar from `first` on gets mark(bars, i): 0, +1 or -1.
template <class Mark>
Result<Series> scan_candles(In opens, In highs, In lows, In closes, std::size_t first, Mark mark) {
  if (auto ok = check_lengths({opens.size(), highs.size(), lows.size(), closes.size()}); !ok)
    return std::unexpected(ok.error());
  Series out(opens.size(), 0.0);
  const Candles bars{opens, highs, lows, closes};
  for (std::size_t i = first; i < out.size(); ++i) out[i] = mark(bars, i);
  return out;
}

}  // namespace velmoric::indicators::patterns::detail
