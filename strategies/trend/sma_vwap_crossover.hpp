// Buys when a simple average of the closes crosses above the volume-weighted
// average price and sells when it crosses below.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::trend {

struct SmaVwapCrossoverConfig {
  std::optional<std::uint32_t> sma_period;
  std::optional<std::uint32_t> vwap_period;
  std::optional<std::string> price_source;
  std::optional<bool> anchored;
  std::optional<std::uint32_t> session_length;

  static constexpr auto spec() {
    using R = SmaVwapCrossoverConfig;
    return config::record<R>("SmaVwapCrossoverConfig", "SMA-VWAP Crossover configuration",
                             config::field("smaPeriod", &R::sma_period, 3u),
                             config::field("vwapPeriod", &R::vwap_period, 14u),
                             config::field("priceSource", &R::price_source, "hlc3"),
                             config::field("anchored", &R::anchored, true),
                             config::field("sessionLength", &R::session_length, 1440u));
  }
};

namespace sma_vwap_crossover {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace sma_vwap_crossover

}  // namespace velmoric::strategies::trend
