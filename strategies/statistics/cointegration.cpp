/*
 * Runs the cointegration pair strategy: it reads its configuration with defaults, checks the
 * parameter ranges and the second series, then turns the shared cointegration indicator's spread
 * z-score into buy and sell signals around minus and plus the entry threshold. The registrar at
 * namespace scope puts it on the strategy list under its id.
 */
#include "strategies/statistics/cointegration.hpp"

#include <algorithm>

#include "indicators/shared/cointegration.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/utils/strategy_checks.hpp"

namespace velmoric::strategies::statistics::cointegration {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<CointegrationConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  // Defaults resolution leaves every field engaged, so these dereferences need no check.
  const std::uint32_t period = *c->period, beta_period = *c->beta_period;
  const double entry = *c->entry_threshold;
  if (auto ok = validate({{outside(period, 2, 100), "Period must be between 2 and 100"},
                          {outside(beta_period, 2, 200), "Beta period must be between 2 and 200"},
                          {entry <= 0.0, "Entry threshold must be positive"}});
      !ok)
    return std::unexpected(std::move(ok.error()));
  // A series the caller supplied wins over the configuration's; an absent one is empty, so it
  // fails the length check unless the closes are empty too.
  const auto second = second_closes(c->second_closes, input);
  if (auto ok = check_second_closes(second, input); !ok) return std::unexpected(std::move(ok.error()));

  const auto& closes = input.closes;
  // Defaults give max(20, 60) = 60, so 59 closes are rejected and 60 pass.
  const std::size_t warmup = std::max(period, beta_period);
  if (closes.size() < warmup)
    return std::unexpected(StrategyError::insufficient_data("Insufficient data for Cointegration strategy"));
  auto z = indicators::shared::cointegration(closes, second,
                                             indicators::shared::CointegrationIndicatorConfig{period, beta_period});
  if (!z) return std::unexpected(StrategyError(std::move(z.error())));
  // With the default entry of 2.0 the buy level is -2.0 and the sell level 2.0; the same warmup
  // that gated the length check is handed on.
  return signals::falling_buy_rising_sell(*z, closes.size(), -entry, entry, warmup);
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "period", "min": 10.0, "max": 50.0, "step": 1.0},
	{"param_name": "betaPeriod", "min": 20.0, "max": 100.0, "step": 5.0},
	{"param_name": "entryThreshold", "min": 1.0, "max": 3.0, "step": 0.1}
])";
constexpr StrategyInfo kInfo{
    "cointegration_pair_trading", "Cointegration Pair Trading Strategy", "statistics", timeframes::kHourlyToDaily,
    "Generates buy signals when spread z-score crosses under negative entry threshold and sell signals when spread "
    "z-score crosses over entry threshold",
    kBounds};
const Registrar kRegistrar{registration<CointegrationConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::statistics::cointegration
