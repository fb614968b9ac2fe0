// Buys when the close crosses above the rolling least-squares line of the
// closes and sells when it crosses below. Despite the name there are no
// channel bands: the line alone decides.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::trend {

struct LinRegChannelConfig {
  std::optional<std::uint32_t> period;
  // Bars back from the newest bar of each window at which the line is read,
  // negative ahead of it; truncated to whole bars.
  std::optional<double> offset;

  static constexpr auto spec() {
    using R = LinRegChannelConfig;
    return config::record<R>("LinRegChannelConfig",
                             "LinRegChannelConfig is used for Linear Regression Channel trend strategy",
                             config::field("period", &R::period, 20u), config::field("offset", &R::offset, 0.0));
  }
};

namespace lin_reg_channel {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace lin_reg_channel

}  // namespace velmoric::strategies::trend
