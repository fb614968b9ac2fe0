/*
 * Runs the ADX indicator over highs, lows and closes with the periodAdx period. From three periods
 * in, each bar is set to adx_rise_direction at the threshold. Unlike the ADX strategy, no sell is
 * added when the index falls back under the threshold, so bars without a rising cross stay 0. Both
 * periods are range-checked when a configuration is given.
 */
#include "strategies/trend/dmi.hpp"

#include "indicators/trend/direction.hpp"
#include "strategies/trend/common.hpp"
#include "strategies/trend/levels.hpp"

namespace velmoric::strategies::trend::dmi {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_trend_config<DmiConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t period_di = *c->values.period_di, period = *c->values.period_adx;
  const double threshold = *c->values.adx_threshold;
  if (auto ok = validate_given(c->given, {{outside(period_di, 2, 100), "DMI DI period must be between 2 and 100"},
                                          {outside(period, 2, 100), "DMI ADX period must be between 2 and 100"}});
      !ok)
    return std::unexpected(std::move(ok.error()));

  // The indicator compares the lengths.
  const PriceBars b{or_closes(input.highs, input), or_closes(input.lows, input), input.closes};
  // The length is taken from the highs. With the default period of 14 the warm-up is 42, which is
  // both the minimum length and the first bar written.
  const std::size_t n = b.highs.size(), warmup = 3 * std::size_t{period};
  if (auto ok = require_bars(n, warmup, "Insufficient data for DMI strategy"); !ok)
    return std::unexpected(std::move(ok.error()));
  auto r = indicators::trend::adx(b.highs, b.lows, b.closes, period);
  if (!r) return std::unexpected(StrategyError(r.error()));

  Signals out(n, 0);
  // Bars before the warm-up keep the 0 from the initialiser.
  for (std::size_t i = warmup; i < n; ++i) out[i] = adx_rise_direction(*r, i, threshold);
  return out;
}

namespace {
// These published ranges are narrower than the checks in run of 2 to 100.
constexpr std::string_view kBounds = R"([
	{"param_name": "periodDi", "min": 5.0, "max": 30.0, "step": 1.0},
	{"param_name": "periodAdx", "min": 5.0, "max": 30.0, "step": 1.0},
	{"param_name": "adxThreshold", "min": 15.0, "max": 35.0, "step": 1.0}
])";
constexpr StrategyInfo kInfo{
    "dmi", "DMI Trend", "trend", timeframes::kHourlyToDaily,
    "Uses ADX and Directional Indicators for trend signals when ADX crosses over threshold with directional bias",
    kBounds};
const Registrar kRegistrar{registration<DmiConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::trend::dmi
