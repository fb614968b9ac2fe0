/*
 * Runs the Awesome Oscillator strategy. It reads the configuration with defaults and checks the
 * two periods. It takes highs and lows, using closes where either is absent, computes the
 * oscillator and turns its zero crossings into signals. Each stage that fails returns at once as
 * an unexpected StrategyError, in this order: configuration, period ranges, length, equal array
 * lengths, indicator.
 */
#include "strategies/momentum/awesome_oscillator.hpp"

#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/utils/strategy_checks.hpp"

namespace velmoric::strategies::momentum::awesome_oscillator {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<AwesomeOscillatorConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t fast = *c->fast_period, slow = *c->slow_period;
  // Fast 50 with slow 30 lies inside both ranges, so only the ordering rule rejects it.
  if (auto ok = validate({{outside(fast, 2, 100), "Awesome Oscillator fast period must be between 2 and 100"},
                          {outside(slow, 5, 200), "Awesome Oscillator slow period must be between 5 and 200"},
                          {fast >= slow, "Awesome Oscillator fast period must be less than slow period"}});
      !ok)
    return std::unexpected(std::move(ok.error()));

  const auto highs = or_closes(input.highs, input), lows = or_closes(input.lows, input);
  // At least slow + 1 bars are needed: with slow 34, 34 bars are rejected and 35 pass.
  if (highs.size() <= slow)
    return std::unexpected(StrategyError::insufficient_data("Insufficient data for Awesome Oscillator strategy"));
  // The length check runs first, so an input that is both short and mismatched reports
  // insufficient data.
  if (lows.size() != highs.size())
    return std::unexpected(StrategyError::validation("Highs and lows arrays must have the same length"));
  auto line = indicators::momentum::awesome_oscillator(highs, lows, *c);
  if (!line) return std::unexpected(StrategyError(std::move(line.error())));
  // Both levels are 0.0, so buys and sells are both judged at the zero line.
  return signals::rising_buy_falling_sell(*line, highs.size(), 0.0, 0.0);
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "fastPeriod", "min": 3.0, "max": 10.0, "step": 1.0},
	{"param_name": "slowPeriod", "min": 20.0, "max": 50.0, "step": 1.0}
])";
constexpr StrategyInfo kInfo{"awesome_oscillator", "Awesome Oscillator Momentum Strategy", "momentum",
                             timeframes::kIntraday,
                             "Generates buy signals when AO crosses above zero and sell signals when AO crosses below zero",
                             kBounds};
const Registrar kRegistrar{registration<AwesomeOscillatorConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::momentum::awesome_oscillator
