// Four momentum scores on one scale of -100 to 100 and their mean.
#pragma once

#include <cstdint>
#include <optional>
#include <tuple>

#include "core/config.hpp"
#include "indicators/internal/error.hpp"

namespace velmoric::indicators::momentum {

struct RevinMomentumOscillatorConfig {
  std::optional<std::uint32_t> period, fast_period, slow_period, rsi_period;
  static constexpr auto spec() {
    using R = RevinMomentumOscillatorConfig;
    return config::record<R>("RevinMomentumOscillatorConfig", "", config::field("period", &R::period, 20u),
                             config::field("fastPeriod", &R::fast_period, 10u),
                             config::field("slowPeriod", &R::slow_period, 30u),
                             config::field("rsiPeriod", &R::rsi_period, 14u));
  }
};

// duration: how long the close has stayed on one side of its EMA baseline,
// reaching +-100 after 2 x period bars; price_move and separation: the
// close's and the fast EMA's distance from the baseline and the slow EMA in
// tenths of the average true range; level: the RSI's distance from 50;
// combined: the mean of those that have a value. NaN during the baseline's
// warm-up.
struct RevinMomentumOscillatorResult {
  Series duration, price_move, separation, level, combined;
  static constexpr auto fields() {
    using R = RevinMomentumOscillatorResult;
    return std::tuple{result_field("duration", &R::duration), result_field("price_move", &R::price_move),
                      result_field("separation", &R::separation), result_field("level", &R::level),
                      result_field("combined", &R::combined)};
  }
};

// Refuses unequal lengths, then non-finite prices, then a zero period.
Result<RevinMomentumOscillatorResult> revin_momentum_oscillator(
    In highs, In lows, In closes, const std::optional<RevinMomentumOscillatorConfig>& config = std::nullopt);

}  // namespace velmoric::indicators::momentum
