// Z-score strategies on the closes. The breakout follows the move: it buys
// when the z-score crosses over +threshold and sells when it crosses under
// -threshold, its mean and deviation over windows of their own. The
// reversion bets on the return: it buys every bar whose z-score lies below
// -threshold and sells every bar above +threshold.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::volatility {

struct ZScoreConfig {
  std::optional<std::uint32_t> mean_period;
  std::optional<std::uint32_t> std_period;
  std::optional<double> threshold;

  static constexpr auto spec() {
    using R = ZScoreConfig;
    return config::record<R>("ZScoreConfig", "Z-Score Strategy configuration",
                             config::field("meanPeriod", &R::mean_period, 20u),
                             config::field("stdPeriod", &R::std_period, 20u),
                             config::field("threshold", &R::threshold, 2.0));
  }
};

struct ZScoreReversionConfig {
  std::optional<std::uint32_t> period;
  std::optional<double> threshold;

  static constexpr auto spec() {
    using R = ZScoreReversionConfig;
    return config::record<R>("ZScoreReversionConfig", "Z-Score Reversion Strategy configuration",
                             config::field("period", &R::period, 20u), config::field("threshold", &R::threshold, 2.0));
  }
};

namespace z_score_breakout {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace z_score_breakout

namespace z_score_reversion {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace z_score_reversion

}  // namespace velmoric::strategies::volatility
