// The bands both Bollinger strategies trade: their shared configuration read
// and checked with each strategy's own messages, then the library's bands of
// the closes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/json.hpp"
#include "indicators/volatility/bands.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::volatility {

struct BollingerMessages {
  std::string_view period, std_dev;
};

struct BollingerBands {
  indicators::Series upper, lower;
  std::uint32_t period;
};

StrategyResult<BollingerBands> bollinger_bands_of(const StrategyInput& input, const std::optional<json::Value>& config,
                                                  BollingerMessages messages);

}  // namespace velmoric::strategies::volatility
