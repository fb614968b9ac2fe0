#include "strategies/momentum/ichimoku.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/utils/strategy_checks.hpp"

namespace velmoric::strategies::momentum::ichimoku {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<IchimokuCloudConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));

  const auto& closes = input.closes;
  const std::size_t n = closes.size();
  if ((input.highs && input.highs->size() != n) || (input.lows && input.lows->size() != n))
    return std::unexpected(StrategyError::validation("All input arrays must have equal length"));
  const std::size_t longest = std::max({*c->short_period, *c->medium_period, *c->long_period, *c->close_shift});
  if (n <= longest)
    return std::unexpected(StrategyError::validation("Insufficient data for Ichimoku strategy: requires at least " +
                                                     std::to_string(longest + 1) + " points, got " +
                                                     std::to_string(n)));

  const auto cloud =
      indicators::momentum::ichimoku_cloud(or_closes(input.highs, input), or_closes(input.lows, input), closes, *c);
  // fmax / fmin give the other span where one is NaN.
  std::vector<double> top(n, indicators::kNaN), bottom(n, indicators::kNaN);
  const std::size_t spans = std::min({n, cloud.ssa.size(), cloud.ssb.size()});
  for (std::size_t i = 0; i < spans; ++i) {
    top[i] = std::fmax(cloud.ssa[i], cloud.ssb[i]);
    bottom[i] = std::fmin(cloud.ssa[i], cloud.ssb[i]);
  }
  return signals::line_crossings(closes, top, bottom, n, longest);
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "short", "min": 5.0, "max": 15.0, "step": 1.0},
	{"param_name": "medium", "min": 20.0, "max": 35.0, "step": 1.0},
	{"param_name": "long", "min": 40.0, "max": 70.0, "step": 2.0},
	{"param_name": "close", "min": 20.0, "max": 35.0, "step": 1.0}
])";
constexpr StrategyInfo kInfo{
    "ichimoku", "Ichimoku Cloud Trend", "momentum", timeframes::kHourlyToDaily,
    "Generates buy signals when price crosses above cloud top and sell signals when price crosses below cloud "
    "bottom",
    kBounds};
const Registrar kRegistrar{registration<IchimokuCloudConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::momentum::ichimoku
