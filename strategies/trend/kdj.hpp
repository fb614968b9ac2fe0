// Buys when the J line of the stochastic oscillator (three times %K less
// twice %D) rises through the oversold level and sells when it falls
// through the overbought level.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::trend {

// `period2` is read, checked and published, but the lines use only the
// look-back and the %D length.
struct KdjConfig {
  std::optional<std::uint32_t> period;
  std::optional<std::uint32_t> period1;
  std::optional<std::uint32_t> period2;
  std::optional<double> overbought;
  std::optional<double> oversold;

  static constexpr auto spec() {
    using R = KdjConfig;
    return config::record<R>("KdjConfig", "KDJ Strategy configuration", config::field("period", &R::period, 14u),
                             config::field("period1", &R::period1, 3u), config::field("period2", &R::period2, 3u),
                             config::field("overbought", &R::overbought, 80.0),
                             config::field("oversold", &R::oversold, 20.0));
  }
};

namespace kdj {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace kdj

}  // namespace velmoric::strategies::trend
