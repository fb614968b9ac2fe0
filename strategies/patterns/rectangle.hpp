// Trades the break out of a flat trading range in the direction of the trend
// that led into it.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::patterns {

// Settings for the rectangle detector; spec() gives each optional field its JSON key and default.
struct RectangleConfig {
  std::optional<std::uint32_t> min_points;
  std::optional<double> slope_tolerance;
  std::optional<double> min_spread;
  // Together with trendBars and 5 extra bars, sets the shortest input run will detect on: 155 bars
  // with these defaults.
  std::optional<std::uint32_t> lookback;
  std::optional<std::uint32_t> trend_bars;
  // The default is 0.03, tuned between 0.01 and 0.1.
  std::optional<double> min_trend;

  static constexpr auto spec() {
    using R = RectangleConfig;
    return config::record<R>("RectangleConfig", "Rectangle Breakout Strategy configuration",
                             config::field("minPoints", &R::min_points, 3u),
                             config::field("slopeTolerance", &R::slope_tolerance, 0.0002),
                             config::field("minSpread", &R::min_spread, 0.01),
                             config::field("lookback", &R::lookback, 120u),
                             config::field("trendBars", &R::trend_bars, 30u),
                             config::field("minTrend", &R::min_trend, 0.03));
  }
};

namespace rectangle {
// Returns the signals, or a config, length or detector error.
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace rectangle

}  // namespace velmoric::strategies::patterns
