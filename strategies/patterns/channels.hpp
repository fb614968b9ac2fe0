// Buys a close above the upper line of a rising parallel channel and sells
// one below the lower line of a falling channel.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::patterns {

struct ChannelsConfig {
  std::optional<std::uint32_t> min_points;
  std::optional<double> min_slope;
  std::optional<double> parallelism_tolerance;
  std::optional<std::uint32_t> lookback;

  static constexpr auto spec() {
    using R = ChannelsConfig;
    return config::record<R>("ChannelsConfig", "Channels Breakout Strategy configuration",
                             config::field("minPoints", &R::min_points, 3u),
                             config::field("minSlope", &R::min_slope, 0.0005),
                             config::field("parallelismTolerance", &R::parallelism_tolerance, 0.5),
                             config::field("lookback", &R::lookback, 120u));
  }
};

namespace channels {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace channels

}  // namespace velmoric::strategies::patterns
