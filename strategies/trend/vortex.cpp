/*
 * Signals where the positive vortex line crosses the negative one. The period is read and
 * range-checked only when given, and at least period closes are required. The indicator gets highs
 * and lows from or_closes and returns both lines. line_crossings then buys on a VI+ crossover and
 * sells on a crossunder, from bar period on.
 */
#include "strategies/trend/vortex.hpp"

#include "indicators/trend/direction.hpp"
#include "strategies/trend/common.hpp"
#include "strategies/utils/level_signals.hpp"

namespace velmoric::strategies::trend::vortex {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_trend_config<VortexConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t period = *c->values.period;
  if (auto ok = validate_given(c->given, {{outside(period, 2, 100), "Vortex period must be between 2 and 100"}}); !ok)
    return std::unexpected(std::move(ok.error()));

  const auto& closes = input.closes;
  // Only the closes are counted here, because the indicator itself rejects any mismatch in length.
  if (auto ok = require_bars(closes.size(), period, "Insufficient data for Vortex strategy"); !ok)
    return std::unexpected(std::move(ok.error()));
  // The indicator refuses empty series and compares the lengths.
  auto r = indicators::trend::vortex(or_closes(input.highs, input), or_closes(input.lows, input), closes, period);
  if (!r) return std::unexpected(StrategyError(r.error()));
  // The warm-up is period, so with the default of 14, bars 0 to 13 stay 0.
  return signals::line_crossings(r->plus, r->minus, r->minus, closes.size(), period);
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "period", "min": 5.0, "max": 50.0, "step": 1.0}
])";
constexpr StrategyInfo kInfo{"vortex", "Vortex Trend", "trend", timeframes::kIntraday,
                             "Generates buy signals when VI+ crosses above VI- and sell signals when VI+ crosses below "
                             "VI-",
                             kBounds};
const Registrar kRegistrar{registration<VortexConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::trend::vortex
