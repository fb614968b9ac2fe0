// Trades one Japanese candlestick pattern, chosen by name, on the bar that
// completes it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::patterns {

// Settings for the candlestick strategy. Only pattern has a default. The numeric fields stay empty
// unless the caller sets them and are passed to the detectors still optional.
struct CandlestickConfig {
  // Matched exactly against the names detect accepts.
  std::optional<std::string> pattern;
  // Read by the hammer-like, doji, harami and abandoned-baby detectors.
  std::optional<double> body_ratio;
  // Read only by the hammer-like and doji detectors.
  std::optional<double> shadow_multiplier;
  // Read only by the hammer-like and doji detectors.
  std::optional<std::uint32_t> trend_bars;
  // Read by the three-candle detectors and by abandoned baby.
  std::optional<double> min_body_ratio;
  // Read only by the tweezer detectors.
  std::optional<double> shadow_tolerance;

  static constexpr auto spec() {
    using R = CandlestickConfig;
    return config::record<R>("CandlestickConfig",
                             "Candlestick Reversal Strategy configuration\n\n`pattern` selects which candlestick "
                             "pattern to detect (e.g. `\"hammer\"`, `\"shooting_star\"`, "
                             "`\"three_white_soldiers\"`, ...). `None`-valued numeric fields fall through to each "
                             "detector's own per-pattern defaults.",
                             config::field("pattern", &R::pattern, "hammer"),
                             config::field("bodyRatio", &R::body_ratio),
                             config::field("shadowMultiplier", &R::shadow_multiplier),
                             config::field("trendBars", &R::trend_bars),
                             config::field("minBodyRatio", &R::min_body_ratio),
                             config::field("shadowTolerance", &R::shadow_tolerance));
  }
};

namespace candlesticks {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace candlesticks

}  // namespace velmoric::strategies::patterns
