/*
 * Builds a percentage oscillator in place from the closes. One regression over period + 1 bars
 * supplies most forecasts, and a second over the first period closes supplies the value at index
 * period - 1. The loop then replaces each forecast with the close's distance from it, as a percent
 * of the close. The result goes to falling_buy_rising_sell with the oversold and overbought levels
 * and the period.
 */
#include "strategies/trend/chande_forecast_oscillator.hpp"

#include "indicators/trend/linreg.hpp"
#include "strategies/trend/common.hpp"
#include "strategies/utils/level_signals.hpp"

namespace velmoric::strategies::trend::chande_forecast_oscillator {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_trend_config<ChandeForecastOscillatorConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t period = *c->values.period;
  const double overbought = *c->values.overbought, oversold = *c->values.oversold;
  if (auto ok = validate_given(c->given, {{outside(period, 2, 100), "CFO period must be between 2 and 100"}}); !ok)
    return std::unexpected(std::move(ok.error()));

  const auto& closes = input.closes;
  const std::size_t n = closes.size();
  // Meeting this minimum also keeps closes.first(period) below in range.
  if (auto ok = require_bars(n, period, "Insufficient data for Chande Forecast Oscillator strategy"); !ok)
    return std::unexpected(std::move(ok.error()));

  // Each forecast is the fitted line at the current bar through that bar and
  // the `period` before it; the first bar read, period - 1, has only the
  // bars from 0 to fit.
  using indicators::trend::LinRegConfig;
  auto forecast = indicators::trend::linreg(closes, LinRegConfig{period + 1, 0});
  if (!forecast) return std::unexpected(StrategyError(forecast.error()));
  auto first = indicators::trend::linreg(closes.first(period), LinRegConfig{period, 0});
  if (!first) return std::unexpected(StrategyError(first.error()));
  auto& cfo = *forecast;
  // back() is the fit at the last of the first period closes, index period - 1.
  cfo[period - 1] = first->back();
  // Each slot is read as a forecast and overwritten with the oscillator in the same step, so the
  // order within the loop matters.
  for (std::size_t i = 0; i < n; ++i) {
    const double close = closes[i];
    // Bars below period - 1 give 0, and a zero close gives 0 to avoid dividing by zero. Example:
    // close 102 and forecast 100 give (102 - 100) / 102 * 100 ≈ 1.96.
    cfo[i] = i + 1 < period || close == 0.0 ? 0.0 : (close - cfo[i]) / close * 100.0;
  }
  // The oversold level is passed before the overbought one, and the period follows as the last
  // argument.
  return signals::falling_buy_rising_sell(cfo, n, oversold, overbought, period);
}

namespace {
// These published ranges are narrower than the period check of 2 to 100 in run.
constexpr std::string_view kBounds = R"([
	{"param_name": "period", "min": 5.0, "max": 30.0, "step": 1.0},
	{"param_name": "overbought", "min": 60.0, "max": 90.0, "step": 5.0},
	{"param_name": "oversold", "min": 10.0, "max": 40.0, "step": 5.0}
])";
constexpr StrategyInfo kInfo{"chande_forecast_oscillator", "Chande Forecast Oscillator Trend", "trend",
                             timeframes::kHourlyToDaily,
                             "Generates buy signals when CFO crosses under oversold level and sell signals when CFO "
                             "crosses over overbought level",
                             kBounds};
const Registrar kRegistrar{registration<ChandeForecastOscillatorConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::trend::chande_forecast_oscillator
