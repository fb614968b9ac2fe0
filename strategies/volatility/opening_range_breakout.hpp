// The range of the last `lookback` bars, highest high less lowest low, as a
// fraction of the close: wider than `thresholdPct` is a breakout from
// consolidation and buys, no wider sells. Every bar signals; the bars before
// the first full window buy.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::volatility {

struct OpeningRangeBreakoutConfig {
  std::optional<std::uint32_t> lookback;
  std::optional<double> threshold_pct;

  static constexpr auto spec() {
    using R = OpeningRangeBreakoutConfig;
    return config::record<R>("OpeningRangeBreakoutConfig", "Opening Range Breakout Strategy configuration",
                             config::field("lookback", &R::lookback, 10u),
                             config::field("thresholdPct", &R::threshold_pct, 0.02));
  }
};

namespace opening_range_breakout {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace opening_range_breakout

}  // namespace velmoric::strategies::volatility
