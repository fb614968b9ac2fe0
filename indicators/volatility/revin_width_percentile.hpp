// Where the width of the first Revin ribbon ranks among its recent widths.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "indicators/internal/error.hpp"

namespace velmoric::indicators::volatility {

struct RevinWidthPercentileConfig {
  std::optional<std::uint32_t> period, atr_period;
  std::optional<double> s1_mult;
  std::optional<std::uint32_t> lookback;
  static constexpr auto spec() {
    using R = RevinWidthPercentileConfig;
    return config::record<R>("RevinWidthPercentileConfig", "", config::field("period", &R::period, 20u),
                             config::field("atrPeriod", &R::atr_period, 14u), config::field("s1Mult", &R::s1_mult, 1.5),
                             config::field("lookback", &R::lookback, 100u));
  }
};

// The width r1 - s1 in percent of the midline's magnitude, ranked 0 to 100
// (the share of at most equal widths) among the widths of the `lookback`
// bars before it. NaN for the first `lookback` bars, where the midline is 0
// or undefined, and where no earlier width exists. Non-finite prices and an
// `s1Mult` that is not finite and above 0 are refused.
Result<Series> revin_width_percentile(In highs, In lows, In closes,
                                      const std::optional<RevinWidthPercentileConfig>& config = std::nullopt);

}  // namespace velmoric::indicators::volatility
