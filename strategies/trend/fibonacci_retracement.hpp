// The side of a fixed configured level on which the close stands, on every
// bar after the warm-up. The level is the configured number itself, not a
// retracement of any price range.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::trend {

struct FibonacciRetracementConfig {
  std::optional<std::uint32_t> period;  // the warm-up and the minimum length
  std::optional<double> fib_level;

  static constexpr auto spec() {
    using R = FibonacciRetracementConfig;
    return config::record<R>("FibonacciRetracementConfig", "Fibonacci Retracement Strategy configuration",
                             config::field("period", &R::period, 50u), config::field("fibLevel", &R::fib_level, 0.618));
  }
};

namespace fibonacci_retracement {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace fibonacci_retracement

}  // namespace velmoric::strategies::trend
