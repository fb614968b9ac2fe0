/*
 * MAD reversion strategy. run reads period and deviation_multiplier, filling defaults, and rejects
 * values outside 2..100 and 0.1..10.0. It then compares each close with the window mean plus or
 * minus k times the moving standard deviation. Both series use the same period, so they line up
 * bar for bar. buy_first is given the buy test and then the sell test.
 */
#include "strategies/volatility/mad_reversion.hpp"

#include "indicators/internal/primitives.hpp"
#include "indicators/volatility/dispersion.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/utils/strategy_checks.hpp"

namespace velmoric::strategies::volatility::mad_reversion {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<MadReversionConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t period = *c->period;
  const double k = *c->deviation_multiplier;
  if (auto ok = validate({{outside(period, 2, 100), "MAD Reversion period must be between 2 and 100"},
                          {outside(k, 0.1, 10.0), "MAD Reversion deviation_multiplier must be between 0.1 and 10.0"}});
      !ok)
    return std::unexpected(std::move(ok.error()));

  const auto closes = input.closes;
  // The deviation refuses non-finite closes, so the mean is taken of finite
  // ones only.
  auto sd = indicators::volatility::moving_standard_deviation(closes, indicators::volatility::MSTDConfig{period});
  // A failure in the deviation indicator is wrapped in a StrategyError, and run returns it instead
  // of signals.
  if (!sd) return std::unexpected(StrategyError(std::move(sd.error())));
  const auto mean = indicators::internal::sma(closes, period);
  const auto& dev = *sd;
  // Example: mean 100, deviation 2 and k 2.0 give bands at 96 and 104. A close of 95 buys, 105
  // sells, and anything from 96 to 104 meets neither test.
  return signals::buy_first(
      closes.size(), period, [&](std::size_t i) { return closes[i] < mean[i] - dev[i] * k; },
      [&](std::size_t i) { return closes[i] > mean[i] + dev[i] * k; });
}

namespace {
// Tuning ranges for the optimiser. They are narrower than the limits run enforces, so values
// outside them can still be configured by hand.
constexpr std::string_view kBounds = R"([
		{"param_name": "period", "min": 5.0, "max": 50.0, "step": 1.0},
		{"param_name": "deviationMultiplier", "min": 1.0, "max": 3.0, "step": 0.1}
	])";
constexpr StrategyInfo kInfo{
    "mad_reversion", "MAD Reversion Strategy", "volatility", timeframes::kIntraday,
    "Generates buy signals when price falls below mean minus deviation and sell signals when price exceeds mean plus "
    "deviation",
    kBounds};
const Registrar kRegistrar{registration<MadReversionConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::volatility::mad_reversion
