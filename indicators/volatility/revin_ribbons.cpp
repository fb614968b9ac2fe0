/*
 * Checks the prices and the configuration, then builds the ribbons from two shared series: an
 * exponential average of the closes as the midline, and an average true range that
 * detail::envelope scales by each multiplier to place one r line and one s line. The half bands
 * are then derived bar by bar from the first pair and the midline.
 */
#include "indicators/volatility/revin_ribbons.hpp"

#include <cmath>

#include "indicators/internal/primitives.hpp"
#include "indicators/volatility/common.hpp"

namespace velmoric::indicators::volatility {

Result<RevinRibbonsResult> revin_ribbons(In highs, In lows, In closes, const std::optional<RevinRibbonsConfig>& config) {
  using R = RevinRibbonsConfig;
  if (auto r = detail::check_price_lengths(highs, lows, closes); !r) return std::unexpected(r.error());
  if (auto r = detail::check_prices_finite(highs, lows, closes); !r) return std::unexpected(r.error());
  // An unset period takes the default the spec declares (20 here, 14 for the ATR period).
  auto period = detail::checked_period(config::get(config, &R::period));
  if (!period) return std::unexpected(period.error());
  auto atr_period = detail::checked_period(config::get(config, &R::atr_period));
  if (!atr_period) return std::unexpected(atr_period.error());
  const double m1 = config::get(config, &R::s1_mult), m2 = config::get(config, &R::s2_mult),
               m3 = config::get(config, &R::s3_mult);
  // Finiteness is checked first: NaN <= 0.0 is false, so the sign test alone would let a NaN
  // multiplier through.
  for (double m : {m1, m2, m3})
    if (!std::isfinite(m)) return std::unexpected(IndicatorError::invalid_input("RevinRibbons multipliers must be finite"));
  for (double m : {m1, m2, m3})
    if (m <= 0.0) return std::unexpected(IndicatorError::invalid_input("RevinRibbons multipliers must be > 0"));

  const Series atr = detail::average_true_range(highs, lows, closes, *atr_period);
  RevinRibbonsResult out;
  out.midline = internal::ema(closes, *period);
  detail::envelope(out.midline, atr, m1, out.r1, out.s1);
  detail::envelope(out.midline, atr, m2, out.r2, out.s2);
  detail::envelope(out.midline, atr, m3, out.r3, out.s3);
  const std::size_t n = closes.size();
  out.mid_upper.assign(n, kNaN);
  out.mid_lower.assign(n, kNaN);
  for (std::size_t i = 0; i < n; ++i) {
    // Where the first band is NaN, both half bands stay NaN.
    if (std::isnan(out.r1[i])) continue;
    // With midline 100, ATR 2 and s1Mult 1.5, r1 is 103 and s1 is 97, so mid_upper is 101.5 and
    // mid_lower is 98.5.
    out.mid_upper[i] = (out.r1[i] + out.midline[i]) * 0.5;
    out.mid_lower[i] = (out.midline[i] + out.s1[i]) * 0.5;
  }
  return out;
}

}  // namespace velmoric::indicators::volatility
