// Buys a close above the rising upper line of an expanding range and sells
// one below its falling lower line.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::patterns {

struct BroadeningConfig {
  std::optional<std::uint32_t> min_points;
  std::optional<double> tolerance;
  std::optional<std::uint32_t> lookback;

  static constexpr auto spec() {
    using R = BroadeningConfig;
    return config::record<R>("BroadeningConfig", "Broadening Formation Strategy configuration",
                             config::field("minPoints", &R::min_points, 3u),
                             config::field("tolerance", &R::tolerance, 0.0005),
                             config::field("lookback", &R::lookback, 120u));
  }
};

namespace broadening {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace broadening

}  // namespace velmoric::strategies::patterns
