/*
 * Runs the correlation reversion strategy: after reading and checking its configuration and the
 * second series, it computes the rolling correlation of the closes with that series and marks each
 * bar by the level of the correlation, not by a crossing.
 */
#include "strategies/statistics/correlation_reversion.hpp"

#include "indicators/shared/correlation.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/strategy_checks.hpp"

namespace velmoric::strategies::statistics::correlation_reversion {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<CorrelationReversionConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t period = *c->period;
  const double threshold = *c->reversion_threshold;
  if (auto ok = validate({{outside(period, 2, 100), "Period must be between 2 and 100"},
                          {outside(threshold, 0.0, 1.0), "Reversion threshold must be between 0 and 1"}});
      !ok)
    return std::unexpected(std::move(ok.error()));
  const auto second = second_closes(c->second_closes, input);
  if (auto ok = check_second_closes(second, input); !ok) return std::unexpected(std::move(ok.error()));

  const auto& closes = input.closes;
  const std::size_t n = closes.size();
  if (n <= period)
    return std::unexpected(StrategyError::insufficient_data("Insufficient data for Correlation Reversion strategy"));
  auto r = indicators::shared::correlation(closes, second, period);
  if (!r) return std::unexpected(StrategyError(std::move(r.error())));
  // The sell level is one and a half times the buy level: the default 0.2 gives buy below 0.2 and
  // sell above 0.3, with bars in between left at 0.
  const double upper = 1.5 * threshold;
  Signals out(n, 0);
  // Bars before the period keep 0, and the bound on the indicator's size keeps a shorter result
  // from being read past its end.
  for (std::size_t i = period; i < n && i < r->size(); ++i) {
    // Every bar below the threshold is a buy, so a run of low correlation yields a run of buys
    // rather than one.
    if ((*r)[i] < threshold) out[i] = 1;
    else if ((*r)[i] > upper) out[i] = -1;
  }
  return out;
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "period", "min": 10.0, "max": 50.0, "step": 1.0},
	{"param_name": "reversionThreshold", "min": 0.1, "max": 0.5, "step": 0.05},
	{"param_name": "holdingPeriod", "min": 1.0, "max": 20.0, "step": 1.0}
])";
constexpr StrategyInfo kInfo{
    "correlation_mean_reversion", "Correlation Mean Reversion Strategy", "statistics", timeframes::kHourlyToDaily,
    "Generates buy signals when correlation drops below reversion threshold and sell signals when correlation "
    "exceeds 1.5x reversion threshold",
    kBounds};
const Registrar kRegistrar{registration<CorrelationReversionConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::statistics::correlation_reversion
