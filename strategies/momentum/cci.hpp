// Contrarian CCI: buys when the commodity channel index falls through the
// oversold level and sells when it rises through the overbought level.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::momentum {

struct CciConfig {
  std::optional<std::uint32_t> period;
  std::optional<double> overbought;
  std::optional<double> oversold;

  static constexpr auto spec() {
    using R = CciConfig;
    return config::record<R>("CciConfig", "CCI Strategy configuration", config::field("period", &R::period, 20u),
                             config::field("overbought", &R::overbought, 100.0),
                             config::field("oversold", &R::oversold, -100.0));
  }
};

namespace cci {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace cci

}  // namespace velmoric::strategies::momentum
