// Revin ribbons: an exponential midline with three pairs of average-true-range
// bands and two half bands.
#pragma once

#include <cstdint>
#include <optional>
#include <tuple>

#include "core/config.hpp"
#include "indicators/internal/error.hpp"

namespace velmoric::indicators::volatility {

struct RevinRibbonsConfig {
  std::optional<std::uint32_t> period, atr_period;
  std::optional<double> s1_mult, s2_mult, s3_mult;
  static constexpr auto spec() {
    using R = RevinRibbonsConfig;
    return config::record<R>("RevinRibbonsConfig", "", config::field("period", &R::period, 20u),
                             config::field("atrPeriod", &R::atr_period, 14u), config::field("s1Mult", &R::s1_mult, 1.5),
                             config::field("s2Mult", &R::s2_mult, 2.5), config::field("s3Mult", &R::s3_mult, 3.5));
  }
};

// An s line lies below the midline, the r line of the same number above it.
struct RevinRibbonsResult {
  Series midline, s1, r1, s2, r2, s3, r3, mid_upper, mid_lower;
  static constexpr auto fields() {
    using R = RevinRibbonsResult;
    return std::tuple{result_field("midline", &R::midline), result_field("s1", &R::s1), result_field("r1", &R::r1),
                      result_field("s2", &R::s2),           result_field("r2", &R::r2), result_field("s3", &R::s3),
                      result_field("r3", &R::r3),           result_field("mid_upper", &R::mid_upper),
                      result_field("mid_lower", &R::mid_lower)};
  }
};

// The midline is the exponential average of the closes over `period` bars;
// band pair k lies `skMult` average true ranges (over `atrPeriod` bars) from
// it, and the half bands halfway to the first pair. Non-finite prices and
// multipliers, and multipliers of 0 or below, are refused.
Result<RevinRibbonsResult> revin_ribbons(In highs, In lows, In closes,
                                         const std::optional<RevinRibbonsConfig>& config = std::nullopt);

}  // namespace velmoric::indicators::volatility
