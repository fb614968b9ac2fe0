/*
 * Builds the Bollinger bands directly from a simple average and a moving standard deviation of the
 * closes, and takes the Keltner channel from keltner_channel. The four bands are then compared bar
 * by bar. A bar is in a squeeze when both Bollinger bands lie inside the channel. A breakout is
 * recorded only on the bar right after a squeeze ends.
 */
#include "indicators/volatility/ttm_squeeze.hpp"

#include <cmath>

#include "indicators/internal/primitives.hpp"
#include "indicators/volatility/bands.hpp"
#include "indicators/volatility/common.hpp"

namespace velmoric::indicators::volatility {

Result<TtmSqueezeResult> ttm_squeeze(In highs, In lows, In closes, std::optional<std::uint32_t> bb_period,
                                     std::optional<double> bb_std_dev, std::optional<std::uint32_t> kc_period) {
  if (auto r = detail::check_price_lengths(highs, lows, closes); !r) return std::unexpected(r.error());
  // Only the Bollinger period is checked here; errors in the Keltner period come back from
  // keltner_channel.
  auto p = detail::checked_period(bb_period.value_or(20));
  if (!p) return std::unexpected(p.error());
  auto kc = keltner_channel(highs, lows, closes, kc_period.value_or(20));
  if (!kc) return std::unexpected(kc.error());
  BBResult bb;
  bb.middle = internal::sma(closes, *p);
  detail::envelope(bb.middle, internal::moving_std(closes, *p), bb_std_dev.value_or(2.0), bb.upper, bb.lower);

  const std::size_t n = closes.size();
  TtmSqueezeResult out{std::vector<std::uint8_t>(n, 0), std::vector<SqueezeBreakout>(n, SqueezeBreakout::None)};
  for (std::size_t i = 0; i < n; ++i) {
    const double bu = bb.upper[i], bl = bb.lower[i], ku = kc->upper[i], kl = kc->lower[i];
    // A bar with any NaN band keeps in_squeeze 0 and breakout None.
    if (std::isnan(bu) || std::isnan(bl) || std::isnan(ku) || std::isnan(kl)) continue;
    out.in_squeeze[i] = kl <= bl && bu <= ku;
    if (i == 0 || out.in_squeeze[i] || !out.in_squeeze[i - 1]) continue;
    // Up needs the upper band now above the channel, with last bar's upper band at or below this
    // bar's channel top. Only otherwise is the lower band tested the mirror way, so Up wins when
    // both bands left.
    if (bu > ku && ku >= bb.upper[i - 1]) out.breakout[i] = SqueezeBreakout::Up;
    else if (kl > bl && bb.lower[i - 1] >= kl) out.breakout[i] = SqueezeBreakout::Down;
  }
  return out;
}

}  // namespace velmoric::indicators::volatility
