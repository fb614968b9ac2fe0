/*
 * Compares each close with its bar's typical price once the warm-up has passed. The config is read
 * and its period range-checked only when one was given. The three series are bundled, required to
 * be long enough and of equal length, and the shared sides helper turns the comparison into
 * signals.
 */
#include "strategies/trend/pivot_points.hpp"

#include "indicators/trend/typical_price.hpp"
#include "strategies/trend/common.hpp"
#include "strategies/trend/levels.hpp"

namespace velmoric::strategies::trend::pivot_points {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_trend_config<PivotPointsConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t period = *c->values.period;
  // validate_given applies the range check only when a configuration was supplied, so the default
  // period of 20 is never checked here.
  if (auto ok = validate_given(c->given, {{outside(period, 2, 100), "Pivot Points period must be between 2 and 100"}});
      !ok)
    return std::unexpected(std::move(ok.error()));

  const PriceBars b{or_closes(input.highs, input), or_closes(input.lows, input), input.closes};
  if (auto ok = require_bars(b.highs.size(), period, "Insufficient data for Pivot Points strategy"); !ok)
    return std::unexpected(std::move(ok.error()));
  if (auto ok = require_same_lengths(b); !ok) return std::unexpected(std::move(ok.error()));
  // The pivot is the typical price; non-finite bars just compare false.
  const auto pivot = indicators::trend::typical_price::unchecked(b.highs, b.lows, b.closes);
  // The warm-up passed is period - 1. With period 20, indices 0 to 18 stay out and index 19, the
  // last bar of the first full window, is the first judged.
  return sides(b.closes, period - 1, [&](std::size_t i) { return pivot[i]; });
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "period", "min": 5.0, "max": 50.0, "step": 1.0}
])";
constexpr StrategyInfo kInfo{"pivot_points", "Pivot Points Trend", "trend", timeframes::kHourlyToDaily,
                             "Generates signals based on price position relative to pivot levels", kBounds};
const Registrar kRegistrar{registration<PivotPointsConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::trend::pivot_points
