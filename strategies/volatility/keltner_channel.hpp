// The channel the Keltner strategies trade, with the closes standing in for
// absent highs or lows.
#pragma once

#include <cstdint>

#include "indicators/volatility/bands.hpp"
#include "strategies/registry/registration.hpp"
#include "strategies/utils/strategy_checks.hpp"

namespace velmoric::strategies::volatility {

inline StrategyResult<indicators::volatility::BBResult> keltner_channel_of(const StrategyInput& input,
                                                                           std::uint32_t period) {
  auto channel = indicators::volatility::keltner_channel(or_closes(input.highs, input), or_closes(input.lows, input),
                                                         input.closes, period);
  if (!channel) return std::unexpected(StrategyError(std::move(channel.error())));
  return std::move(*channel);
}

}  // namespace velmoric::strategies::volatility
