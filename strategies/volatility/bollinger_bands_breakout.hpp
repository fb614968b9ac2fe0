// Bollinger band strategies on the closes: the breakout buys when the close
// crosses over the upper band and sells when it crosses under the lower one;
// the mean reversion buys when the close crosses back over the lower band
// and sells when it crosses back under the upper one.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::volatility {

// Shared by the breakout and the mean reversion.
struct BollingerBandsConfig {
  std::optional<std::uint32_t> period;
  std::optional<double> std_dev;

  static constexpr auto spec() {
    using R = BollingerBandsConfig;
    return config::record<R>("BollingerBandsConfig", "Bollinger Bands Strategy configuration",
                             config::field("period", &R::period, 20u), config::field("stdDev", &R::std_dev, 2.0));
  }
};

namespace bollinger_bands_breakout {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace bollinger_bands_breakout

namespace bollinger_bands_mean_reversion {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace bollinger_bands_mean_reversion

}  // namespace velmoric::strategies::volatility
