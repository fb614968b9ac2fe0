/*
 * Turns the SuperTrend direction series into flip signals. The config is read and its period
 * checked only when given, and highs and lows come from or_closes. The indicator, which compares
 * the lengths, returns a direction for each bar. The loop marks a buy where the direction goes
 * from -1 to 1 and a sell where it goes from 1 to -1.
 */
#include "strategies/trend/super_trend.hpp"

#include "indicators/trend/trailing_stops.hpp"
#include "strategies/trend/common.hpp"

namespace velmoric::strategies::trend::super_trend {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_trend_config<SuperTrendConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t period = *c->values.period;
  if (auto ok = validate_given(c->given, {{outside(period, 2, 100), "SuperTrend period must be between 2 and 100"}});
      !ok)
    return std::unexpected(std::move(ok.error()));

  const auto highs = or_closes(input.highs, input), lows = or_closes(input.lows, input);
  if (auto ok = require_bars(highs.size(), period, "Insufficient data for SuperTrend strategy"); !ok)
    return std::unexpected(std::move(ok.error()));
  // The indicator compares the lengths.
  auto r = indicators::trend::super_trend(highs, lows, input.closes, period, *c->values.multiplier);
  if (!r) return std::unexpected(StrategyError(r.error()));

  // The first direction, at bar period - 1, follows a warm-up of 0 and is
  // never itself a flip.
  const auto& dir = r->direction;
  // The output is sized by highs, so any bar past the end of dir stays 0.
  Signals out(highs.size(), 0);
  // Each test needs both values to be ±1, so a move out of 0 never signals. Example with period 3
  // and dir 0, 0, 1, -1: bar 3 sees 1 then -1 and gets -1.
  for (std::size_t i = period; i < dir.size(); ++i) {
    if (dir[i] == 1 && dir[i - 1] == -1) out[i] = 1;
    else if (dir[i] == -1 && dir[i - 1] == 1) out[i] = -1;
  }
  return out;
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "period", "min": 2.0, "max": 20.0, "step": 1.0},
	{"param_name": "multiplier", "min": 1.0, "max": 5.0, "step": 0.5}
])";
constexpr StrategyInfo kInfo{"super_trend", "Super Trend Trend", "trend", timeframes::kIntraday,
                             "Generates buy signals when trend changes to up and sell signals when trend changes to "
                             "down",
                             kBounds};
const Registrar kRegistrar{registration<SuperTrendConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::trend::super_trend
