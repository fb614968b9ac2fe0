/*
 * Signals from the bar-to-bar change of a weighted moving average, judged against a threshold. Two
 * sets of defaults exist: the record's values when no configuration is supplied, and the struct's
 * omitted-key constants for keys left out of a supplied one. After validation the closes must be
 * finite and number at least period + 1. slope_signals then judges every bar from period on.
 */
#include "strategies/trend/wma_confirmation.hpp"

#include "indicators/trend/averages.hpp"
#include "strategies/trend/common.hpp"
#include "strategies/utils/level_signals.hpp"

namespace velmoric::strategies::trend::wma_confirmation {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  using R = WmaConfirmationConfig;
  auto c = read_config<R>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  // given decides both which defaults fill the gaps and whether the ranges are checked.
  const bool given = c->has_value();
  // Example: a config of only {"period": 30} gives period 30 and threshold 0.001, while no config
  // at all gives period 14 and threshold 0.02.
  const R p = given ? R{(*c)->period.value_or(R::kPeriodWhenOmitted),
                        (*c)->threshold.value_or(R::kThresholdWhenOmitted)}
                    : config::resolve<R>(std::nullopt);
  const std::uint32_t period = *p.period;
  const double threshold = *p.threshold;
  // Writing the test as !(threshold > 0.0) also rejects NaN, since NaN fails every comparison.
  if (auto ok = validate_given(given, {{outside(period, 2, 100), "WMA period must be between 2 and 100"},
                                       {!(threshold > 0.0), "WMA threshold must be positive"}});
      !ok)
    return std::unexpected(std::move(ok.error()));

  const auto& closes = input.closes;
  // One bar beyond the period is needed, because the first slope at bar period reads the line at
  // period - 1. Period 14 therefore needs 15 closes.
  if (auto ok = require_bars(closes.size(), std::size_t{period} + 1,
                             "Insufficient data for WMA Confirmation strategy");
      !ok)
    return std::unexpected(std::move(ok.error()));
  if (auto ok = require_finite(closes); !ok) return std::unexpected(std::move(ok.error()));
  const auto line = indicators::trend::wma(closes, period);
  return signals::slope_signals(line, closes.size(), threshold, period);
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "period", "min": 5.0, "max": 50.0, "step": 1.0},
	{"param_name": "threshold", "min": 0.0001, "max": 0.01, "step": 0.0001}
])";
constexpr StrategyInfo kInfo{"wma_confirmation", "WMA Confirmation Trend", "trend", timeframes::kIntraday,
                             "Generates buy signals when WMA slope is above threshold and sell signals when WMA "
                             "slope is below negative threshold",
                             kBounds};
const Registrar kRegistrar{registration<WmaConfirmationConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::trend::wma_confirmation
