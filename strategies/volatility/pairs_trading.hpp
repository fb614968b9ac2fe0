// A position held from bar to bar on the z-score of the closes: flat, it
// goes long below -entryThreshold and short above +entryThreshold; it closes
// a long once the z-score is back above -exitThreshold and a short once it
// is back below +exitThreshold. Signals mark the changes only.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::volatility {

struct PairsTradingConfig {
  std::optional<std::uint32_t> period;
  std::optional<double> entry_threshold;
  std::optional<double> exit_threshold;

  static constexpr auto spec() {
    using R = PairsTradingConfig;
    return config::record<R>("PairsTradingConfig", "Pairs Trading Strategy configuration",
                             config::field("period", &R::period, 100u),
                             config::field("entryThreshold", &R::entry_threshold, 2.0),
                             config::field("exitThreshold", &R::exit_threshold, 0.5));
  }
};

namespace pairs_trading {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace pairs_trading

}  // namespace velmoric::strategies::volatility
