/*
 * Runs the correlation pair strategy: after reading its configuration with defaults and checking
 * the period, thresholds and second series, it computes the rolling correlation of the closes with
 * the second series and signals when that crosses the entry and exit thresholds.
 */
#include "strategies/statistics/correlation_pair.hpp"

#include "indicators/shared/correlation.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/utils/strategy_checks.hpp"

namespace velmoric::strategies::statistics::correlation_pair {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<CorrelationPairConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t period = *c->period;
  const double entry = *c->entry_threshold, exit = *c->exit_threshold;
  // Both thresholds must lie in 0 to 1, so neither can sit in the negative half of the correlation
  // range.
  if (auto ok = validate({{outside(period, 2, 100), "Period must be between 2 and 100"},
                          {outside(entry, 0.0, 1.0) || outside(exit, 0.0, 1.0), "Thresholds must be between 0 and 1"}});
      !ok)
    return std::unexpected(std::move(ok.error()));
  const auto second = second_closes(c->second_closes, input);
  if (auto ok = check_second_closes(second, input); !ok) return std::unexpected(std::move(ok.error()));

  const auto& closes = input.closes;
  // More closes than the period are needed: with the default 20, 20 closes are rejected and 21
  // pass.
  if (closes.size() <= period)
    return std::unexpected(StrategyError::insufficient_data("Insufficient data for Correlation Pair strategy"));
  auto r = indicators::shared::correlation(closes, second, period);
  if (!r) return std::unexpected(StrategyError(std::move(r.error())));
  // Entry is the buy level (default 0.7) and exit the sell level (default 0.3); the period is
  // passed as the warmup, as for the length check.
  return signals::rising_buy_falling_sell(*r, closes.size(), entry, exit, period);
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "period", "min": 10.0, "max": 50.0, "step": 1.0},
	{"param_name": "entryThreshold", "min": 0.1, "max": 0.9, "step": 0.05},
	{"param_name": "exitThreshold", "min": 0.1, "max": 0.9, "step": 0.05}
])";
constexpr StrategyInfo kInfo{
    "correlation_pair_trading", "Correlation Pair Trading Strategy", "statistics", timeframes::kHourlyToDaily,
    "Generates buy signals when correlation between two assets crosses over entry threshold and sell signals when "
    "correlation crosses under exit threshold",
    kBounds};
const Registrar kRegistrar{registration<CorrelationPairConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::statistics::correlation_pair
