/*
 * Runs the Aroon indicator over highs and lows and scans from the period onward. A bar is a buy
 * where the Up line crosses above the upper level, and otherwise a sell where the Down line
 * crosses below the lower level. The levels come from the shared overbought and oversold fields
 * and are not range-checked. The period is checked only when a configuration was given.
 */
#include "strategies/trend/aroon.hpp"

#include "indicators/trend/direction.hpp"
#include "strategies/trend/common.hpp"

namespace velmoric::strategies::trend::aroon {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_trend_config<AroonConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t period = *c->values.period;
  const double upper = *c->values.overbought, lower = *c->values.oversold;
  if (auto ok = validate_given(c->given, {{outside(period, 2, 100), "Aroon period must be between 2 and 100"}}); !ok)
    return std::unexpected(std::move(ok.error()));

  // Only highs and lows are read by index, so the closes' length does not
  // matter once both are given; the indicator compares the two.
  const auto highs = or_closes(input.highs, input), lows = or_closes(input.lows, input);
  const std::size_t n = highs.size();
  // The minimum length equals the period, which is also the first index scanned. A series of
  // exactly period bars therefore passes the check and returns all zeros.
  if (auto ok = require_bars(n, period, "Insufficient data for Aroon strategy"); !ok)
    return std::unexpected(std::move(ok.error()));
  auto r = indicators::trend::aroon(highs, lows, period);
  if (!r) return std::unexpected(StrategyError(r.error()));

  Signals out(n, 0);
  for (std::size_t i = period; i < n; ++i) {
    // The buy test comes first, so a bar on which both crossings occur gives 1.
    if (signals::crossed_above(r->up, i, upper)) out[i] = 1;
    else if (signals::crossed_below(r->down, i, lower)) out[i] = -1;
  }
  return out;
}

namespace {
// These published ranges are narrower than run's period check of 2 to 100.
constexpr std::string_view kBounds = R"([
	{"param_name": "period", "min": 5.0, "max": 30.0, "step": 1.0},
	{"param_name": "overbought", "min": 60.0, "max": 90.0, "step": 5.0},
	{"param_name": "oversold", "min": 10.0, "max": 40.0, "step": 5.0}
])";
constexpr StrategyInfo kInfo{"aroon", "Aroon Trend", "trend", timeframes::kHourlyToDaily,
                             "Generates buy signals when Aroon Up crosses over overbought level and sell signals when "
                             "Aroon Down crosses under oversold level",
                             kBounds};
const Registrar kRegistrar{registration<AroonConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::trend::aroon
