/*
 * Measures the width of the first Revin ribbon pair against its midline, then ranks each width
 * with shared::percent_rank. It reuses revin_ribbons with its own period, ATR period and first
 * multiplier, so both indicators share one band definition. The second and third multipliers are
 * fixed positive values whose bands go unused here.
 */
#include "indicators/volatility/revin_width_percentile.hpp"

#include <cmath>

#include "indicators/shared/percent_rank.hpp"
#include "indicators/volatility/common.hpp"
#include "indicators/volatility/revin_ribbons.hpp"

namespace velmoric::indicators::volatility {

Result<Series> revin_width_percentile(In highs, In lows, In closes,
                                      const std::optional<RevinWidthPercentileConfig>& config) {
  using R = RevinWidthPercentileConfig;
  if (auto r = detail::check_price_lengths(highs, lows, closes); !r) return std::unexpected(r.error());
  if (auto r = detail::check_prices_finite(highs, lows, closes); !r) return std::unexpected(r.error());
  const std::uint32_t lookback = config::get(config, &R::lookback);
  // The lookback goes through the same period check as the two ribbon periods before any series is
  // built.
  for (std::uint32_t period : {config::get(config, &R::period), config::get(config, &R::atr_period), lookback})
    if (auto r = detail::checked_period(period); !r) return std::unexpected(r.error());
  const double m1 = config::get(config, &R::s1_mult);
  // The multiplier is checked here so the error names this indicator rather than the ribbons.
  if (!std::isfinite(m1) || !(m1 > 0.0))
    return std::unexpected(IndicatorError::invalid_input("RevinWidthPercentile s1_mult must be finite and > 0"));

  auto ribbons = revin_ribbons(highs, lows, closes,
                               RevinRibbonsConfig{config::get(config, &R::period),
                                                  config::get(config, &R::atr_period), m1, 2.5, 3.5});
  if (!ribbons) return std::unexpected(ribbons.error());
  const std::size_t n = closes.size();
  Series width(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double mid = ribbons->midline[i];
    // A zero midline gives NaN instead of an infinity. For r1 103, s1 97 and midline 100, the
    // width is 6.
    width[i] = std::isnan(mid) || mid == 0.0 ? kNaN : (ribbons->r1[i] - ribbons->s1[i]) / std::fabs(mid) * 100.0;
  }
  return shared::percent_rank(width, lookback);
}

}  // namespace velmoric::indicators::volatility
