/*
 * Computes two Arnaud Legoux averages of the closes with the same offset and the shared sigma: one
 * over the fast period and one over the slow. Both go to the shared line_crossings routine.
 * Configuration fields fall back to their defaults, and the period ranges are checked only when a
 * configuration was supplied. The strategy registers itself with its bounds at file scope.
 */
#include "strategies/trend/alma_crossover.hpp"

#include "indicators/trend/averages.hpp"
#include "strategies/trend/common.hpp"
#include "strategies/utils/level_signals.hpp"

namespace velmoric::strategies::trend::alma_crossover {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_trend_config<AlmacrossoverConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  // Dereferencing is sound since read_trend_config resolves every field, given or default.
  const std::uint32_t fast = *c->values.fast_period, slow = *c->values.slow_period;
  const double offset = *c->values.offset;
  if (auto ok = validate_given(c->given, {{outside(fast, 2, 100), "ALMA fast period must be between 2 and 100"},
                                          {outside(slow, 2, 200), "ALMA slow period must be between 2 and 200"}});
      !ok)
    return std::unexpected(std::move(ok.error()));

  const auto& closes = input.closes;
  // The minimum length is the slow period, 21 closes with the defaults, and the same value is the
  // last argument to line_crossings.
  if (auto ok = require_bars(closes.size(), slow, "Insufficient data for ALMA Crossover strategy"); !ok)
    return std::unexpected(std::move(ok.error()));
  using indicators::trend::ALMAConfig;
  // Each call builds its own ALMAConfig, so the two lines differ only in their period.
  auto fast_line = indicators::trend::alma(closes, ALMAConfig{fast, offset, kAlmaSigma});
  if (!fast_line) return std::unexpected(StrategyError(fast_line.error()));
  auto slow_line = indicators::trend::alma(closes, ALMAConfig{slow, offset, kAlmaSigma});
  if (!slow_line) return std::unexpected(StrategyError(slow_line.error()));
  // The slow line fills two argument positions of line_crossings, followed by the output length
  // and the slow period.
  return signals::line_crossings(*fast_line, *slow_line, *slow_line, closes.size(), slow);
}

namespace {
// These published ranges are narrower than the checks in run, for example fast 5 to 20 against 2
// to 100.
constexpr std::string_view kBounds = R"([
	{"param_name": "fastPeriod", "min": 5.0, "max": 20.0, "step": 1.0},
	{"param_name": "slowPeriod", "min": 15.0, "max": 50.0, "step": 1.0},
	{"param_name": "offset", "min": 0.5, "max": 1.0, "step": 0.05}
])";
constexpr StrategyInfo kInfo{"alma_crossover", "ALMA Crossover Trend", "trend", timeframes::kIntraday,
                             "Generates buy signals when fast ALMA crosses above slow ALMA and sell signals when fast "
                             "ALMA crosses below slow ALMA",
                             kBounds};
const Registrar kRegistrar{registration<AlmacrossoverConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::trend::alma_crossover
