/*
 * Runs the percent rank strategy on the closes alone: it reads its configuration with defaults,
 * checks the period and percentiles, ranks each close over the period with the shared indicator
 * and signals when the rank crosses the entry and exit percentiles.
 */
#include "strategies/statistics/percent_rank.hpp"

#include "indicators/shared/percent_rank.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/utils/strategy_checks.hpp"

namespace velmoric::strategies::statistics::percent_rank {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<PercentRankConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t period = *c->period;
  const double entry = *c->entry_percentile, exit = *c->exit_percentile;
  // Percentiles are on a 0 to 100 scale, not 0 to 1 as the correlation thresholds are.
  if (auto ok = validate({{outside(period, 2, 100), "Period must be between 2 and 100"},
                          {outside(entry, 0.0, 100.0) || outside(exit, 0.0, 100.0),
                           "Percentiles must be between 0 and 100"}});
      !ok)
    return std::unexpected(std::move(ok.error()));

  const auto& closes = input.closes;
  // More closes than the period are needed: with the default 20, 21 closes is the fewest accepted.
  if (closes.size() <= period)
    return std::unexpected(StrategyError::insufficient_data("Insufficient data for Percent Rank strategy"));
  auto rank = indicators::shared::percent_rank(closes, period);
  if (!rank) return std::unexpected(StrategyError(std::move(rank.error())));
  // With defaults, a rise through 80 buys and a fall through 50 sells; the period is handed on as
  // the warmup.
  return signals::rising_buy_falling_sell(*rank, closes.size(), entry, exit, period);
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "period", "min": 10.0, "max": 50.0, "step": 1.0},
	{"param_name": "entryPercentile", "min": 50.0, "max": 95.0, "step": 5.0},
	{"param_name": "exitPercentile", "min": 5.0, "max": 50.0, "step": 5.0}
])";
constexpr StrategyInfo kInfo{
    "percent_rank_ranking", "Percent Rank Strategy", "statistics", timeframes::kHourlyToDaily,
    "Generates buy signals when percent rank crosses over entry percentile and sell signals when percent rank "
    "crosses under exit percentile",
    kBounds};
const Registrar kRegistrar{registration<PercentRankConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::statistics::percent_rank
