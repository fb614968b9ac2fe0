// Buys where the force index rises through the oversold level and sells
// where it falls through the overbought level.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::volume {

struct ForceIndexConfig {
  std::optional<std::uint32_t> period;
  std::optional<double> oversold;
  std::optional<double> overbought;

  static constexpr auto spec() {
    using R = ForceIndexConfig;
    return config::record<R>("ForceIndexConfig", "Force Index Strategy configuration",
                             config::field("period", &R::period, 13u), config::field("oversold", &R::oversold, -0.1),
                             config::field("overbought", &R::overbought, 0.1));
  }
};

namespace force_index {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace force_index

}  // namespace velmoric::strategies::volume
