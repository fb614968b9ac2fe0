// Buys when the Money Flow Index rises through oversold while On-Balance
// Volume rises, sells when it falls through overbought while OBV falls.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::composite {

struct MfiObvConfig {
  std::optional<std::uint32_t> mfi_period;
  std::optional<double> overbought;
  std::optional<double> oversold;

  static constexpr auto spec() {
    using R = MfiObvConfig;
    return config::record<R>("MfiObvConfig", "MFI OBV Strategy configuration",
                             config::field("mfiPeriod", &R::mfi_period, 14u),
                             config::field("overbought", &R::overbought, 80.0),
                             config::field("oversold", &R::oversold, 20.0));
  }
};

namespace mfi_obv {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace mfi_obv

}  // namespace velmoric::strategies::composite
